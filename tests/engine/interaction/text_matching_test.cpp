// Typed answers against anticipated texts: alternatives, attempts, negation, wildcards, word order, additional
// words, spaces, punctuation and case, and words gathered over attempts.
#include <gtest/gtest.h>

#include <string>

#include "engine/interaction/text_matching.h"

namespace qs {
namespace {

struct TextCase {
    const char* anticipated;  // as the title stores it
    const char* typed;
    TextMatchOptions options;
    int32_t attempt;
    bool matches;
};

constexpr TextMatchOptions plain{};
constexpr TextMatchOptions any_order{.any_order = true};
constexpr TextMatchOptions additional{.additional_words = true};
constexpr TextMatchOptions punctuation{.ignore_punctuation = true};
constexpr TextMatchOptions spaces{.ignore_spaces = true};
constexpr TextMatchOptions no_case{.ignore_case = true};
constexpr TextMatchOptions one_word{.minimum_words = 1};

const TextCase text_cases[] = {
    {"yes|#2maybe", "maybe", plain, 1, false},
    {"yes|#2maybe", "maybe", plain, 2, true},
    {"yes|#2maybe", "yes", plain, 2, true},
    {"#12x", "x", plain, 1, true},  // only the first digit is the attempt
    {"#12x", "x", plain, 12, false},
    {"~no", "I say no", additional, 1, false},
    {"~no", "I say yes", additional, 1, true},
    {"red green", "red green", plain, 1, true},
    {"red green", "green red", plain, 1, false},
    {"red green", "green red", additional, 1, false},  // one word matches, two are needed
    {"red green", "green red", any_order, 1, true},
    {"red green", "green red", one_word, 1, false},  // the out-of-order word is not allowed
    {"colo?r*", "colours", plain, 1, true},
    {"colo?r*", "colour", plain, 1, true},
    {"colo?r*", "colors", plain, 1, false},
    {"*", "anything", plain, 1, true},
    {"yes", "yes!", plain, 1, false},
    {"yes", "yes!", punctuation, 1, true},
    {"yes", "yes !", punctuation, 1, true},
    {"", "", plain, 1, true},
    {"Paris", "paris", plain, 1, false},
    {"Paris", "paris", no_case, 1, true},
    {"newyork", "new york", spaces, 1, true},
    {"a|b", "b", plain, 1, true},
};

TEST(TextMatching, AnticipatedTextsAcceptWhatTheirOptionsAllow) {
    for (const TextCase& c : text_cases) {
        Set16 matches;
        EXPECT_EQ(mt_match_text(mt_strip_escapes(c.anticipated), c.typed, c.options, c.attempt, matches), c.matches)
            << '"' << c.anticipated << "\" against \"" << c.typed << "\" on attempt " << c.attempt;
    }
}

TEST(TextMatching, EscapesAreStrippedBeforeTheAlternativesAreSplit) {
    EXPECT_EQ(mt_strip_escapes(R"(a\b -- a comment)"), "ab ");
    EXPECT_EQ(mt_strip_escapes(R"(x\-\-y--z)"), "x--y");
    Set16 matches;
    // One back-slash is gone before the split, so a literal bar in a title takes two.
    const std::string bar = mt_strip_escapes(R"(a\\|b)");
    EXPECT_EQ(bar, R"(a\|b)");
    EXPECT_TRUE(mt_match_text(bar, "a|b", plain, 1, matches));
    EXPECT_FALSE(mt_match_text(bar, "b", plain, 1, matches));
    EXPECT_TRUE(mt_match_text(mt_strip_escapes(R"(a\|b)"), "b", plain, 1, matches));
}

TEST(TextMatching, IncrementalWordsAccumulateOverAttempts) {
    const TextMatchOptions incremental{.incremental = true, .any_order = true};
    Set16 matches;
    EXPECT_FALSE(mt_match_text("red green", "red", incremental, 1, matches));
    EXPECT_TRUE(mt_match_text("red green", "green", incremental, 2, matches));
    // Typing a word already matched again still counts the words gathered.
    Set16 again;
    EXPECT_FALSE(mt_match_text("red green", "red", incremental, 1, again));
    EXPECT_FALSE(mt_match_text("red green", "red", incremental, 2, again));
    EXPECT_EQ(again.items, std::vector<uint16_t>{mt_word_mark(1, 1)});
}

TEST(TextMatching, WordsAreSeparatedByBlanks) {
    EXPECT_EQ(mt_count_words(" one\ttwo\r\nthree  "), 3u);
    EXPECT_EQ(mt_count_words(""), 0u);
    EXPECT_EQ(mt_find_unescaped(R"(a\|b|c)", '|'), 4u);
}

}  // namespace
}  // namespace qs
