/*
 * Checks how much of a text a wildcard pattern covers. Matching starts at a given position and not
 * at the next place that fits, and "no match" is kept apart from a match of zero characters. The
 * table covers the wildcards, escapes and options, and the last test uses one matcher for many
 * starts in a long text.
 */
#include "language/wildcard_match.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qs {
namespace {

// Zero is a real answer, as for "*" on an empty text, so failure needs a value that no length can
// have.
constexpr size_t no_match = static_cast<size_t>(-1);

size_t consumed(std::string_view text, std::string_view pattern, WildcardOptions options) {
    return mt_match_wildcard(text, pattern, options).value_or(no_match);
}

TEST(WildcardMatch, ConsumesWhatThePatternCovers) {
    const WildcardOptions first{};
    const WildcardOptions furthest{.keep_looking = true};
    const struct {
        const char* text;
        const char* pattern;
        WildcardOptions options;
        size_t consumed;
    } cases[] = {
        {"colour", "colo?r*", first, 6},
        {"colours", "colo?r*", first, 7},
        {"colors", "colo?r*", first, no_match},
        {"abcd", "b", first, no_match},  // anchored at the start
        {"abcd", "ab", first, 2},        // a pattern used up early matches what it covered
        {"abcbd", "a*b", first, 2},
        {"abcbd", "a*b", furthest, 4},
        {"a*b", "a\\*b", first, 3},
        {"axb", "a\\*b", first, no_match},
        // A back-slash that ends the pattern escapes nothing, and the pattern cannot be used up.
        {"ab", "ab\\", first, no_match},
        {"abcd", "abc\\", first, no_match},
        {"", "*", first, 0},
        {"", "?", first, no_match},
        {"ABC", "abc", first, no_match},
        {"ABC", "abc", {.ignore_case = true}, 3},
        {"\xC9t\xC9", "\xE9t\xE9", {.ignore_case = true}, 3},
        {"don't", "dont", {.skip_punctuation = true}, 5},
        {"don't", "dont", first, no_match},
    };
    // The count is in characters of the text: "dont" covers 5 in "don't" because the skipped
    // apostrophe counts. "a*b" on "abcbd" stops at the first b with 2, or at the last with 4 when
    // it keeps looking.
    for (const auto& c : cases) {
        EXPECT_EQ(consumed(c.text, c.pattern, c.options), c.consumed) << c.pattern << " on " << c.text;
    }
}

TEST(WildcardMatch, OneMatcherServesEveryStartOfALongText) {
    const std::string text(50000, 'a');
    WildcardMatcher matcher{text, "*a*a*a*b", {.keep_looking = true}};
    // The text has no b, so every start fails; searching afresh from each of the 50000 would make
    // this very slow.
    for (size_t start = 0; start < text.size(); ++start) ASSERT_FALSE(matcher.match_at(start)) << start;
    const std::string ended = text + "b";
    WildcardMatcher ending{ended, "a*a*b", {.keep_looking = true}};
    // The answer is a position in the text, 50001, and not the 49991 characters covered from
    // position 10.
    EXPECT_EQ(ending.match_at(10), ended.size());
}

}  // namespace
}  // namespace qs
