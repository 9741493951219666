/*
 * Pins down what expressions evaluate to and what a run leaves behind. Source passes through the
 * compiler and the evaluator inside a LanguageWorld, which holds the variables, counts their reads
 * and turns the result into text; a failure comes back as its error number in angle brackets. The
 * value stack and the running icon are shared by nested runs, so several tests check that both are
 * back in their resting state once the outermost run ends.
 */
#include "language/evaluator.h"

#include <gtest/gtest.h>

#include <string>

#include "language/parser.h"
#include "support/language_world.h"

namespace qs {
namespace {

struct Case {
    const char* source;
    const char* result;
};

TEST(Evaluator, ExpressionsGiveTheLanguagesResults) {
    test::LanguageWorld world;
    // Unary minus binds tighter than a power, so -2 ** 2 is 4, and powers group from the left, so
    // 2 ** 3 ** 2 is 8 ** 2. Integer products wrap at 32 bits: 65536 * 32768 is 2 to the 31st. The
    // comparison of two thousand millions with its negative would go wrong if done by a 32-bit
    // subtraction, as the difference does not fit.
    const Case cases[] = {
        {"\"5\" + 3", "8"},
        {"\"5.0\" + 3", "8"},
        {"\"TRUE\" + 1", "2"},
        {"\"abc\" * 2", "0"},
        {"\"1 2\" + 0", "12"},
        {"7 / 2", "3.5"},
        {"2 ** 0.5", "1.41421356237"},
        {"1 / 0", "#"},
        {"-1 / 0", "#"},
        {"0.1 + 0.2", ".3"},
        {"65536 * 32768", "-2147483648"},  // ten digits would make a real literal
        {"-2 ** 2", "4"},
        {"2 ** 3 ** 2", "64"},
        {"10 - 4 - 3", "3"},
        {"2000000000 > -2000000000", "1"},
        {"\"abc\" = \"ABC\"", "0"},
        {"\"10\" = 10", "1"},
        {"\"10\" = \"10.0\"", "0"},
        {"0 | 5", "5"},
        {"1 & \"yes\"", "yes"},
        {"1 | 0 & 0", "0"},  // one level, left to right
        {"~\"ON\"", "0"},
        {"+\"text\"", "text"},
        {"-\"4\"", "-4"},
        {"\"a\" ^ 1 ^ 2.5", "a12.5"},
        {"Test(0, 1)", "0"},
        {"Test(1 = 1, \"yes\", \"no\")", "yes"},
        {"", ""},
        {"-- nothing but a comment", ""},
        {"Never", "0"},
    };
    world.add_variable("Never");
    for (const Case& c : cases) EXPECT_EQ(world.eval(c.source), c.result) << c.source;

    // Text meets a number as an integer unless it looks like a real; division and powers always give reals.
    const std::pair<const char*, ValueType> types[] = {
        {"\"5\" + 3", ValueType::integer}, {"\"5.0\" + 3", ValueType::real}, {"7 * 2", ValueType::integer},
        {"8 / 2", ValueType::real},        {"2 ** 2", ValueType::real},      {"1 < 2", ValueType::integer}};
    // The printed text cannot tell these apart, since 8 / 2 may show as a plain 4, so the type is
    // checked on the value itself.
    for (const auto& [source, type] : types) {
        Value result;
        ASSERT_EQ(world.run(source, result), EvError::none) << source;
        EXPECT_EQ(result.type(), type) << source;
    }
}

TEST(Evaluator, ChainedComparisonReadsItsLeftOperandOnce) {
    test::LanguageWorld world;
    world.add_variable("x");
    // 3 passes both comparisons, 7 fails the second and 0 the first; the count of reads stays at
    // one in each case, because the value of x is kept for the second comparison.
    const std::pair<int, const char*> cases[] = {{3, "1"}, {7, "0"}, {0, "0"}};
    for (const auto& [x, expected] : cases) {
        world.set_value("x", Value::of_int(x));
        const int before = world.reads();
        EXPECT_EQ(world.eval("x > 1 & < 5"), expected) << x;
        EXPECT_EQ(world.reads() - before, 1) << x;
    }
    world.set_value("x", Value::of_int(9));
    EXPECT_EQ(world.eval("x < 1 | > 8"), "1");
}

TEST(Evaluator, TheStackHoldsFortyValues) {
    test::LanguageWorld world;
    // Each opening parenthesis before a "1 +" leaves one more value waiting.
    const auto nested = [](int depth) {
        std::string text;
        // At depth 40 there are 39 waiting ones and the innermost 1, which fill the stack exactly
        // and add up to 40; one level more fails with error 10.
        for (int i = 1; i < depth; ++i) text += "1 + (";
        text += "1";
        text += std::string(static_cast<size_t>(depth - 1), ')');
        return text;
    };
    EXPECT_EQ(world.eval(nested(40)), "40");
    EXPECT_EQ(world.eval(nested(41)), "<10>");
    EXPECT_EQ(ev_stack_depth(), 0u);
}

TEST(Evaluator, AssignmentsNeedPermissionAndKeepTheirValue) {
    test::LanguageWorld world;
    world.add_variable("a");
    world.add_variable("b");
    EXPECT_EQ(world.eval("a := (b := 4) + 1"), "5");
    EXPECT_EQ(world.text_of("a"), "5");
    EXPECT_EQ(world.text_of("b"), "4");

    const CompileResult compiled = ev_compile(world.icon, "a := 9", {});
    Value result;
    // The last argument permits assignments. The block compiles without complaint, so the refusal
    // comes at run time, and before a is changed.
    EXPECT_EQ(ev_evaluate(world.icon, compiled.block, result, false), EvError::improper_assignment);
    EXPECT_EQ(world.text_of("a"), "5");
}

TEST(Evaluator, StringsFromTheBlockOutliveIt) {
    test::LanguageWorld world;
    Value result;
    {
        CompileResult compiled = ev_compile(world.icon, "\"a text longer than seven\"", {});
        EXPECT_EQ(ev_evaluate(world.icon, compiled.block, result, true), EvError::none);
        // The block's bytes are zeroed and then freed at the end of the scope, so a result that
        // still pointed into them could not give its text back.
        compiled.block.assign(compiled.block.size(), 0);
    }
    EXPECT_EQ(result.storage(), StringStorage::block);
    EXPECT_EQ(ev_value_text(result), "a text longer than seven");
}

TEST(Evaluator, ConcatenationStopsAtThirtyThousandCharacters) {
    test::LanguageWorld world;
    world.add_variable("half");
    Value half;
    ASSERT_TRUE(ev_value_set_text(half, std::string(20000, 'x')));
    world.set_value("half", std::move(half));
    // The joined text would have 40000 characters; it is cut at the limit and the run still
    // succeeds, as an error would come back as a few characters in brackets.
    EXPECT_EQ(world.eval("half ^ half").size(), 30000u);
}

TEST(Evaluator, AFunctionThatClosesTheWindowEndsTheRunQuietly) {
    test::LanguageWorld world;
    world.add_variable("after");
    world.add_function("Quit", 31002, {0, {}}, [&](std::span<Value>, Value& result) {
        // The window changes in the middle of the run, so the operand after the call is not
        // evaluated and after keeps its 0. The outcome is an empty text, not an error.
        world.set_window(WindowId{2});
        result.set_int(1);
    });
    EXPECT_EQ(world.eval("Quit() + (after := 1)"), "");
    EXPECT_EQ(world.eval("after"), "0");
}

TEST(Evaluator, NestedEvaluationsShareTheStackAndRestoreTheRunningIcon) {
    test::LanguageWorld world;
    const CompileResult inner = ev_compile(world.icon, "\"inner\" ^ 1", {});
    IconId seen = IconId{};
    world.add_function("Nest", 31003, {0, {}}, [&](std::span<Value>, Value& result) {
        // The outer run's 3 is waiting on the stack while the inner run uses it under another
        // icon. A wrong stack base would spoil the 3, and an icon not put back would show in seen.
        EXPECT_EQ(ev_evaluate(IconId{0x00010009}, inner.block, result, true), EvError::none);
        seen = ev_current_icon();
    });
    EXPECT_EQ(world.eval("1 + 2 ^ Nest()"), "3inner1");
    EXPECT_EQ(seen, world.icon);
    EXPECT_EQ(ev_current_icon(), IconId{});
    EXPECT_EQ(ev_stack_depth(), 0u);
}

TEST(Evaluator, ErrorTextsQuoteTheFaultySource) {
    EXPECT_EQ(ev_error_text(EvError::unknown_variable, "Scroe + 1", 0, 5), "Variable 'Scroe' is not defined.");
    EXPECT_EQ(ev_error_text(EvError::syntax, "1 2", 0, 3), "Syntax error.");
    EXPECT_EQ(ev_error_text(EvError::bad_operator, "", 0, 0), "An internal error -3 occurred.");
    EXPECT_EQ(ev_error_text(EvError::none, "x", 0, 1), "");
    // The quoted source is cut to 409 characters; the other 27 belong to the message around it.
    EXPECT_EQ(ev_error_text(EvError::unknown_icon, std::string(600, 'T'), 0, 600).size(), 409u + 27u);
}

TEST(Evaluator, ReferencesReachTheIconOfTheRunningWorld) {
    test::LanguageWorld world;
    world.add_system_variable("Checked", true, 1);
    const IconId box = world.add_icon("Box");
    world.open_piece();
    EXPECT_EQ(world.eval("Checked@\"Box\" := 1"), "1");
    EXPECT_EQ(world.eval("Checked@Box + @\"Box\""), "1");
    // One write and two reads, each reaching the same icon.
    const std::vector<IconId> expected(3, box);
    EXPECT_EQ(world.reference_icons(), expected);
}

}  // namespace
}  // namespace qs
