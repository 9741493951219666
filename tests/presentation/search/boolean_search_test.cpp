/*
 * Checks boolean search expressions from pattern to answer: compiling to a flat list of numbers,
 * evaluating that list, collecting the terms that matched, and reporting errors. Compiled code
 * refers to terms by their place in the pattern, so evaluation needs the same pattern string
 * beside the code. Text supplies it and plays the searched document: its callback cuts the term
 * out of the pattern, logs it and looks it up in a set of words. The log shows which operands were
 * skipped, and hits turn back into words through the same pattern.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "foundation/messages/alerts.h"
#include "presentation/search/boolean_compiler.h"
#include "presentation/search/boolean_evaluator.h"

namespace qs::test {
namespace {

// A failed compile is reported with EXPECT because ASSERT can't be used in a function that returns
// a value; the caller still gets a code to compare.
BooleanSearchCode compiled(std::string_view pattern) {
    BooleanSearchCode code;
    EXPECT_EQ(srch_compile_boolean(pattern, code), BooleanError::none) << pattern;
    return code;
}

TEST(BooleanCompiler, OperatorsChainLeftToRightWithSkipCounts) {
    // A term appears as 6, start, length and a fourth value: b has offset 4 and length 1, hence 6,
    // 4, 1, 0. A skip count is measured from its own cell: the 5 at index 5 leads to index 10, the
    // next operator. In the grouped pattern below, the 11 at index 5 leads to index 16, the final
    // 0.
    EXPECT_EQ(compiled("a | b & c"), (BooleanSearchCode{6, 0, 1, 0, 4, 5, 6, 4, 1, 0, 3, 5, 6, 8, 1, 0, 0}));
    // The group is the right operand: its skip count passes all of it.
    EXPECT_EQ(compiled("a|(b&c)"), (BooleanSearchCode{6, 0, 1, 0, 4, 11, 6, 3, 1, 0, 3, 5, 6, 5, 1, 0, 0}));
    EXPECT_EQ(compiled("!ab"), (BooleanSearchCode{7, 6, 1, 2, 0, 5, 0}));
    // A missing right operand is no error; the skip count of 1 leads straight to the final 0.
    EXPECT_EQ(compiled("a &"), (BooleanSearchCode{6, 0, 1, 0, 3, 1, 0}));
    EXPECT_EQ(compiled(""), (BooleanSearchCode{0}));
}

TEST(BooleanCompiler, TermsPhrasesAndImplicitAnd) {
    // Implicit and between terms and before "!"; a quoted phrase is one term; a backslash keeps "&" in a term.
    EXPECT_EQ(compiled("apple pear"), (BooleanSearchCode{6, 0, 5, 0, 3, 5, 6, 6, 4, 0, 0}));
    EXPECT_EQ(compiled("apple !pear"), (BooleanSearchCode{6, 0, 5, 0, 3, 7, 7, 6, 7, 4, 0, 5, 0}));
    EXPECT_EQ(compiled("(a) !b"), (BooleanSearchCode{6, 1, 1, 0, 3, 7, 7, 6, 5, 1, 0, 5, 0}));
    // The span leaves out the quotes: the phrase starts at 3 and has 7 characters. The fourth
    // value is 1 for the quoted terms in this test and 0 for the bare ones.
    EXPECT_EQ(compiled("x \"the end\""), (BooleanSearchCode{6, 0, 1, 0, 3, 5, 6, 3, 7, 1, 0}));
    EXPECT_EQ(compiled("say\\&do"), (BooleanSearchCode{6, 0, 7, 0, 0}));
    // An escaped quote doesn't end the phrase, and its backslash counts in the length of 6.
    EXPECT_EQ(compiled("\"a \\\" b\""), (BooleanSearchCode{6, 1, 6, 1, 0}));
}

TEST(BooleanCompiler, ErrorsLeaveNoCode) {
    const std::pair<const char*, BooleanError> cases[] = {
        {"(a | b", BooleanError::missing_right_parenthesis},
        {"((a)", BooleanError::missing_right_parenthesis},
        {"a)", BooleanError::missing_left_parenthesis},
        {"\"the end", BooleanError::trailing_text},  // an unterminated quote
        {"a (b)", BooleanError::trailing_text},      // no implicit and before "("
        {"(a) b", BooleanError::trailing_text},      // nor after ")"
        {"!!a", BooleanError::trailing_text},
    };
    for (const auto& [pattern, error] : cases) {
        // Filled beforehand, so that an empty result proves the compiler cleared it.
        BooleanSearchCode code{1, 2, 3};
        EXPECT_EQ(srch_compile_boolean(pattern, code), error) << pattern;
        EXPECT_TRUE(code.empty()) << pattern;
    }
}

// A text that holds some words; every test is recorded.
struct Text {
    std::set<std::string> words;
    std::string pattern;
    std::vector<std::string> tested;

    // The callback holds this, so the Text must outlive the evaluation. The pattern must be the
    // string that was compiled, or the offsets would cut out other words.
    BooleanTermTest test() {
        return [this](const BooleanTerm& term, bool) {
            tested.emplace_back(term.text_in(pattern));
            return words.count(tested.back()) > 0;
        };
    }
    // Hits are ranges in the pattern, not positions in the searched text.
    std::vector<std::string> terms(const std::vector<BooleanHit>& hits) const {
        std::vector<std::string> found;
        found.reserve(hits.size());
        for (const BooleanHit& hit : hits) found.push_back(pattern.substr(hit.start, hit.length));
        return found;
    }
};

TEST(BooleanEvaluation, PlainAnswers) {
    struct Case {
        const char* pattern;
        bool answer;
    };
    // The text holds "a" and "c".
    const Case cases[] = {
        {"a", true},           {"b", false},        {"a b", false},       {"a | b", true},
        {"b | c", true},       {"a | b & c", true}, {"c | b & b", false},  // left to right: (c | b) & b
        {"c | (b & b)", true}, {"!b", true},        {"!(a | b)", false},  {"a !b", true},
        {"a &", true},         {"b |", false},      {"", false},
    };
    // With the right operand missing, the left side decides: "a &" is true and "b |" is false.
    for (const Case& c : cases) {
        Text text{{"a", "c"}, c.pattern, {}};
        EXPECT_EQ(srch_eval_boolean_match(compiled(c.pattern), text.test()), c.answer) << c.pattern;
    }
}

TEST(BooleanEvaluation, PlainAnswersSkipOperandsThatCannotMatter) {
    // a is true, so b and then c are passed over. The "&" still needs its right side, so d is
    // tested, and its absence makes the whole false.
    Text text{{"a"}, "a | b | c & d", {}};
    EXPECT_FALSE(srch_eval_boolean_match(compiled(text.pattern), text.test()));
    EXPECT_EQ(text.tested, (std::vector<std::string>{"a", "d"}));
}

TEST(BooleanEvaluation, CollectingFindsTheTermsThatMadeItTrue) {
    struct Case {
        const char* pattern;
        bool answer;
        std::vector<std::string> hits;
    };
    // The text holds "a", "c" and "d".
    const Case cases[] = {
        {"a | c", true, {"a", "c"}},  // both sides are searched for hits
        {"a | b", true, {"a"}},
        {"b | d", true, {"d"}},
        {"(a | c) & d", true, {"a", "c", "d"}},
        {"a !b", true, {"a"}},
        {"!(b | d) | c", true, {"c"}},  // nothing is collected under "!"
        {"a &", false, {"a"}},          // the empty operand is false here
        {"b", false, {}},
    };
    for (const Case& c : cases) {
        Text text{{"a", "c", "d"}, c.pattern, {}};
        std::vector<BooleanHit> hits;
        EXPECT_EQ(srch_eval_boolean(compiled(c.pattern), text.test(), hits), c.answer) << c.pattern;
        // Hits gathered before the answer turned false stay in the list, as "a &" shows.
        EXPECT_EQ(text.terms(hits), c.hits) << c.pattern;
    }
}

TEST(BooleanErrors, ReportedAsSearchFailed) {
    std::vector<std::string> shown;
    msg_set_alert_presenter([&](const AlertBox& box) -> std::optional<int> {
        shown.emplace_back(box.text());
        return box.default_button();
    });
    BooleanSearchCode code;
    ::testing::internal::CaptureStderr();
    srch_report_boolean_error(srch_compile_boolean("(a | b", code));
    // This pattern compiles, and reporting BooleanError::none shows nothing, so three calls leave
    // two messages.
    srch_report_boolean_error(srch_compile_boolean("a | b", code));
    srch_report_boolean_error(srch_compile_boolean("a)", code));
    (void)::testing::internal::GetCapturedStderr();
    // The presenter refers to the local vector shown, so it is removed before the test returns.
    msg_set_alert_presenter(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"Search Failed - missing right parenthesis.",
                                               "Search Failed - missing left parenthesis."}));
    const AlertTemplate* search_failed = msg_find_template(alert::search_failed);
    ASSERT_NE(search_failed, nullptr);
    EXPECT_EQ(search_failed->subtexts.size(), 6u);
    EXPECT_EQ(search_failed->labels[0], "OK");
}

}  // namespace
}  // namespace qs::test
