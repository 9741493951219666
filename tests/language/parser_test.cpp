/*
 * Tests how source becomes instructions and where compile errors point. Most tests share the
 * Scripts fixture, which registers a handful of variables and an Add function; they either run a
 * script and read the variables back, or compile a source and compare the decoded instructions or
 * the error with its position and length. The language's hosts and the compile flags are installed
 * globally, so the tests that replace them put the former ones back before they end.
 */
#include "language/parser.h"

#include <gtest/gtest.h>

#include "language/compiled_expression.h"
#include "language/evaluator.h"
#include "support/language_world.h"

namespace qs {
namespace {

// The instructions of a compiled block.
std::vector<Instruction> code_of(const Bytes& block) {
    // The reader starts at the first instruction and moves on with each decode, so the order of
    // the result is the order jump operands count in. A block whose header does not decode gives
    // an empty list.
    std::vector<Instruction> code;
    const std::optional<CompiledHeader> header = CompiledHeader::decode(block);
    if (!header) return code;
    ByteReader in{block, header->code_start()};
    for (size_t i = 0; i < header->instruction_count(); ++i) code.push_back(decode_instruction(in));
    return code;
}

class Scripts : public ::testing::Test {
protected:
    Scripts() {
        // The order fixes the ids, i being 1, j 2, s 3 and so on, and later tests rely on them.
        for (const char* name : {"i", "j", "s", "Total Score", "log"}) world.add_variable(name);
        // Two arguments are required and the third type describes an optional one. A value that is
        // not an integer adds nothing to the sum.
        world.add_function("Add", 31010, {2, {ValueType::number, ValueType::number, ValueType::number}},
                           [](std::span<Value> arguments, Value& result) {
                               int32_t sum = 0;
                               for (Value& a : arguments) sum += a.is_integer() ? a.integer() : 0;
                               result.set_int(sum);
                           });
    }

    // A script that runs through yields an empty text and a failed one its error in brackets, so
    // comparing with "" also proves that nothing went wrong.
    std::string script(std::string_view source) { return world.eval(source, ScanMode::script); }

    test::LanguageWorld world;
};

TEST_F(Scripts, RepeatWithStepsPastItsLimitAndHonoursNextRepeat) {
    // The next repeat at i = 2 has to go through the step of the loop; if it jumped straight to
    // the test, i would stay at 2 for good. The limit is tested before each pass, which is why i
    // ends at 6.
    EXPECT_EQ(script("s := 0\r"
                     "repeat with i := 1 to 5\r"
                     "  if i = 2 then next repeat\r"
                     "  if i > 3 then\r"
                     "    s := s + 10\r"
                     "  else\r"
                     "    s := s + i\r"
                     "  end if\r"
                     "end repeat"),
              "");
    EXPECT_EQ(world.text_of("i"), "6");
    EXPECT_EQ(world.text_of("s"), "24");  // 1 + 3 + 10 + 10

    // In a script the loop header takes = for :=. The variable log starts as 0, and that digit
    // stays in front of 3, 2 and 1.
    EXPECT_EQ(script("repeat with j = 3 down to 1\rlog := log ^ j\rend repeat"), "");
    EXPECT_EQ(world.text_of("log"), "0321");
    EXPECT_EQ(world.text_of("j"), "0");
}

TEST_F(Scripts, RepeatWhileAndExitRepeat) {
    // The condition is constantly true, so only the exit can end this loop, and it does so from
    // inside a one-line if.
    EXPECT_EQ(script("i := 0\rrepeat while 1\r i := i + 1\r if i >= 7 then exit repeat\rend repeat"), "");
    EXPECT_EQ(world.text_of("i"), "7");
    // exit alone stops everything.
    EXPECT_EQ(script("i := 1\rexit\ri := 2"), "");
    EXPECT_EQ(world.text_of("i"), "1");
}

TEST_F(Scripts, ElseIfChainsShareOneEndIf) {
    const auto grade = [&](int s) {
        world.set_value("s", Value::of_int(s));
        // One end if closes the whole chain, however many else if parts it has; 60 fails the first
        // condition, passes the second and must then skip the last else.
        EXPECT_EQ(
            script("if s > 90 then\r log := \"A\"\relse if s > 50 then\r log := \"B\"\relse\r log := \"C\"\rend if"),
            "");
        return world.text_of("log");
    };
    EXPECT_EQ(grade(95), "A");
    EXPECT_EQ(grade(60), "B");
    EXPECT_EQ(grade(10), "C");
    // The one-line form takes an else on the next line.
    EXPECT_EQ(script("if 0 then log := 1\relse log := 2"), "");
    EXPECT_EQ(world.text_of("log"), "2");
}

TEST_F(Scripts, TestAsAStatementAssignsInItsBranches) {
    world.set_value("i", Value::of_int(0));
    // The first argument is a condition, so its = compares, while = in the branches assigns. Used
    // for its value and without a third argument, Test gives 0 when the condition is false: i is
    // 0, so s does not become 5.
    EXPECT_EQ(script("Test(i = 0, j = 1, j = 2)\rs = Test(i, 5)"), "");
    EXPECT_EQ(world.text_of("j"), "1");
    EXPECT_EQ(world.text_of("s"), "0");
}

TEST_F(Scripts, ReferenceArgumentsPassTheVariableItself) {
    world.add_function("Swap", 31011, {2, {ValueType::reference, ValueType::reference}},
                       [](std::span<Value> arguments, Value& result) {
                           result.set_int(arguments[0].reference().id * 100 + arguments[1].reference().id);
                       });
    // The function receives the ids 1 and 3 and returns 1 * 100 + 3. A literal has no variable
    // behind it, so it is refused when compiling, before the function could be called.
    EXPECT_EQ(world.eval("Swap(i, s)"), "103");
    EXPECT_EQ(ev_compile(world.icon, "Swap(i, 1)", {}).error, EvError::argument_not_variable);
}

TEST_F(Scripts, NamesHoldBlanksAndCallsTakeEmptyArguments) {
    EXPECT_EQ(script("Total Score := Add(1,,3)\rTotal Score := Total Score + 1"), "");
    EXPECT_EQ(world.text_of("Total Score"), "5");
    const CompileResult compiled = ev_compile(world.icon, "Add(1,,3)", {});
    // The empty argument becomes push_false and takes no room in the pool, so the integers lie at
    // 6 and 10 and the call's entry at 14. The sum is then 1 + 0 + 3, and the script's second line
    // makes it 5.
    const std::vector<Instruction> expected = {{Opcode::push_integer, 6},
                                               {Opcode::push_false, 0},
                                               {Opcode::push_integer, 10},
                                               {Opcode::call, 14},
                                               {Opcode::end, 0}};
    EXPECT_EQ(code_of(compiled.block), expected);
}

TEST_F(Scripts, ComparisonChainsCompileToJumpsOverTheLaterOperands) {
    const CompileResult compiled = ev_compile(world.icon, "i > 1 & < 5", {});
    // The jump operand counts instructions, not bytes: 6 is the index of collapse. If i > 1 is
    // false, the jump skips the second operand and its comparison. Both ways meet at collapse,
    // with the value of i still kept beneath the outcome.
    const std::vector<Instruction> expected = {
        {Opcode::push_variable, 6},
        {Opcode::push_integer, 10},
        {Opcode::compare, static_cast<int16_t>(TokenCode::greater)},
        {Opcode::logical_and, 6},
        {Opcode::push_integer, 14},
        {Opcode::compare, static_cast<int16_t>(TokenCode::less)},
        {Opcode::collapse, 0},
        {Opcode::end, 0},
    };
    EXPECT_EQ(code_of(compiled.block), expected);
}

TEST_F(Scripts, ErrorsAndWhereTheyPoint) {
    struct Case {
        const char* source;
        ScanMode mode;
        EvError error;
        size_t position;
        size_t length;
    };
    const ScanMode e = ScanMode::expression;
    const ScanMode s = ScanMode::script;
    // Where the source ends too soon, the error covers the whole of it, as in the 16 characters of
    // the open if. Elsewhere it covers the offending token: the wrong closing word in end repeat
    // is the six letters at 21, after 9 + 1 + 6 + 1 characters and "end ".
    const Case cases[] = {
        {"(1 + 2", e, EvError::missing_close_parenthesis, 0, 6},
        {"1 +", e, EvError::operand_missing, 0, 3},
        {"1 + * 2", e, EvError::operand_missing, 4, 1},
        {"i = 1 = 2", e, EvError::syntax, 6, 1},
        {"Test(1)", e, EvError::test_arguments, 6, 1},
        {"Add(1)", e, EvError::not_enough_arguments, 5, 1},
        {"Add(1, 2, 3, 4)", e, EvError::too_many_arguments, 11, 1},
        {"Add(1, 2", e, EvError::missing_close_parenthesis, 0, 8},
        {"i := 1\r(2)", s, EvError::bad_statement_start, 7, 1},
        {"if i then\ri := 1", s, EvError::expected_end, 0, 16},
        {"if i then\ri := 1\rend repeat", s, EvError::expected_if, 21, 6},
        {"if i + 1 i := 1", s, EvError::expected_then, 9, 1},
        {"repeat i := 1", s, EvError::expected_while_or_with, 7, 1},
        {"repeat with i := 1\ri := 2\rend repeat", s, EvError::malformed_repeat_with, 18, 1},
        {"repeat while i > 1 j := 1\rend repeat", s, EvError::expected_line_end, 19, 1},
        {"repeat while 1\ri := 2\rend if", s, EvError::expected_repeat, 26, 2},
        {"next repeat", s, EvError::outside_loop, 5, 6},
    };
    for (const Case& c : cases) {
        const CompileResult compiled = ev_compile(world.icon, c.source, {c.mode});
        EXPECT_EQ(compiled.error, c.error) << c.source;
        EXPECT_EQ(compiled.error_position, c.position) << c.source;
        EXPECT_EQ(compiled.error_length, c.length) << c.source;
        // No half-built block may come out of a failed compile.
        EXPECT_TRUE(compiled.block.empty()) << c.source;
    }
}

TEST_F(Scripts, CallsForCalculationIconsNeedTheirOption) {
    FunctionSignature only_in_calculations{0, {}};
    only_in_calculations.calculation_only = true;
    world.add_function("Restricted", 31020, only_in_calculations, [](std::span<Value>, Value& r) { r.set_int(7); });
    EXPECT_EQ(world.eval("Restricted()"), "<30>");
    // The flags outlive the call, and the setter returns the former ones. The last line of the
    // test puts those back, so that later tests do not compile with this permission.
    const uint8_t old = ev_set_compile_flags(compile_flag::calculation_icon);
    EXPECT_EQ(world.eval("Restricted()"), "7");
    EXPECT_EQ(ev_set_compile_flags(old), compile_flag::calculation_icon);
}

TEST_F(Scripts, UserCodeFunctionsForgiveTheirArgumentCounts) {
    FunctionSignature forgiving{2, {ValueType::any, ValueType::any}};
    forgiving.forgiving = true;
    world.add_function("Ext", 5, forgiving,
                       [](std::span<Value> arguments, Value& r) { r.set_int(static_cast<int32_t>(arguments.size())); });
    // Four arguments are cut to the two of the signature, and none at all are filled up to two, so
    // the function can count on its number of arguments.
    EXPECT_EQ(world.eval("Ext(1, 2, 3, (4))"), "2");
    EXPECT_EQ(world.eval("Ext()"), "2");
    // Without a signature the call cannot be compiled.
    const CompileResult compiled = [&] {
        struct NoSignature final : FunctionTable {
            EvError lookup(IconId, std::string_view, FunctionId& id) override {
                // The name is found, which leaves the absent signature as the only reason for the
                // failure.
                id = 6;
                return EvError::none;
            }
            std::optional<std::string> name(IconId, FunctionId) override { return std::nullopt; }
            std::optional<FunctionSignature> signature(IconId, FunctionId) override { return std::nullopt; }
            void call(IconId, FunctionId, std::span<Value>, Value&) override {}
        } none;
        ev_install({&world, &none, &world});
        CompileResult result = ev_compile(world.icon, "Unreadable(1)", {});
        // The table is a local object, so the world must be installed again before the lambda
        // returns and destroys it.
        ev_install({&world, &world, &world});
        return result;
    }();
    EXPECT_EQ(compiled.error, EvError::no_signature);
}

TEST_F(Scripts, DeepNestingIsRefused) {
    // Bare parentheses leave no values waiting, so it is the parser's own limit on nesting that
    // stops this, not the forty values of the stack.
    const std::string deep = std::string(150, '(') + "1" + std::string(150, ')');
    EXPECT_EQ(ev_compile(world.icon, deep, {}).error, EvError::too_complex);
}

}  // namespace
}  // namespace qs
