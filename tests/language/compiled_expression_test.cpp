/*
 * Tests compiled blocks from both sides: blocks written by hand in hex go to the evaluator, and
 * source goes through the compiler to be compared with known bytes. One block serves two readers:
 * ev_evaluate runs its instructions against the constant pool, and ev_tokens_to_text rebuilds the
 * source from its token stream. Variables and functions are stored by number, so those a test uses
 * are registered in its LanguageWorld first.
 */
#include "language/compiled_expression.h"

#include <gtest/gtest.h>

#include <cmath>

#include "language/evaluator.h"
#include "language/parser.h"
#include "language/scanner.h"
#include "language/token_text.h"
#include "support/hex.h"
#include "support/language_world.h"

namespace qs {
namespace {

// "Score + 7 * 1.5", Score being the file's first variable, assembled by hand: the header, the pool (the reference,
// the integer, the real, two bytes of padding), six instructions and the token stream.
const Bytes score_block = test::hex(
    "4D00 0600 3000"
    "0000 0100  07000000  000000000000F83F  0000"
    "0800 0600  0700 0A00  0100 0E00  0C00 0300  0C00 0500  0000 0000"
    "16 0000 0100 16  19 ' ' 19  05  19 ' ' 19  11 '7' 11  19 ' ' 19  03  19 ' ' 19  13 '1.5' 13  00");

// The header words are little-endian: 0x4D is the block's 77 bytes, 6 times four is offset 24,
// where the instructions begin, and 0x30 is offset 48, where the tokens begin. The operands 6, 10
// and 14 count from the start of the block, not of the pool.
TEST(CompiledExpression, HandAssembledBlockRunsAndIsWhatTheSourceCompilesTo) {
    test::LanguageWorld world;
    world.add_variable("Score");
    world.set_value("Score", Value::of_int(2));

    Value result;
    EXPECT_EQ(ev_evaluate(world.icon, score_block, result, false), EvError::none);
    ASSERT_TRUE(result.is_real());
    EXPECT_EQ(result.real(), 12.5);

    const CompileResult compiled = ev_compile(world.icon, "Score + 7 * 1.5", {});
    ASSERT_EQ(compiled.error, EvError::none);
    EXPECT_EQ(compiled.block, score_block);
    EXPECT_EQ(ev_tokens_to_text(world.icon, score_block), "Score + 7 * 1.5");
}

// A reader that looked for the next closing byte would stop inside these bodies, so they have to
// be taken by their fixed width.
TEST(CompiledExpression, BodiesThatHoldTheirOwnClosingByteRebuild) {
    // Variable 22 has the identifier's code in its body; LOG10 (31009, 0x7921) has the call's code in its low byte.
    test::LanguageWorld world;
    // Ids count up from 1, so 21 fillers give Level the id 22, which is 0x16.
    for (int i = 1; i < 22; ++i) world.add_variable("v" + std::to_string(i));
    EXPECT_EQ(world.add_variable("Level"), 22);
    world.add_function("LOG10", 31009, {1, {ValueType::real}}, [](std::span<Value> arguments, Value& result) {
        result.set_real(std::log10(arguments[0].is_real() ? arguments[0].real() : arguments[0].integer()));
    });

    const std::string source = "Level := LOG10(1000) + Level";
    const CompileResult compiled = ev_compile(world.icon, source, {ScanMode::script});
    ASSERT_EQ(compiled.error, EvError::none);
    const std::optional<CompiledHeader> header = CompiledHeader::decode(compiled.block);
    ASSERT_TRUE(header);
    const ByteSpan tokens = ByteSpan{compiled.block}.subspan(header->token_offset);
    EXPECT_EQ(Bytes(tokens.begin(), tokens.begin() + 6), test::hex("16 0000 1600 16"));
    EXPECT_EQ(Bytes(tokens.begin() + 13, tokens.begin() + 17), test::hex("21 2179 21"));
    EXPECT_EQ(ev_tokens_to_text(world.icon, compiled.block), source);

    Value result;
    EXPECT_EQ(ev_evaluate(world.icon, compiled.block, result, true), EvError::none);
    EXPECT_EQ(world.text_of("Level"), "3");
}

TEST(CompiledExpression, StoredCodeThatPointsOutsideTheBlockFailsWhenReached) {
    test::LanguageWorld world;
    struct Case {
        const char* what;
        Bytes block;
        EvError error;
    };
    // A block of six pool bytes and three instructions; each case spoils one field.
    const auto block = [](const char* code) {
        // 0x19 is 25 bytes in all; the code starts at 3 times four, 12, and the tokens at 0x18,
        // 24, which leaves room for exactly three instructions.
        return test::hex(std::string{"1900 0300 1800 0000 0000 0000"} + code + "00");
    };
    // Operator 0x0105 has the low byte of plus, so an operand cut to one byte would pass as an
    // addition. The variable case reads the zeroed pool and so asks for id 0, while ids start at
    // 1.
    const Case cases[] = {
        {"pool offset past the pool", block("0700 4000 0000 0000 0000 0000"), EvError::bad_code},
        {"pool offset inside the header", block("0700 0200 0000 0000 0000 0000"), EvError::bad_code},
        {"jump past the code", block("1300 0900 0000 0000 0000 0000"), EvError::bad_code},
        {"unknown opcode", block("1500 0000 0000 0000 0000 0000"), EvError::bad_code},
        {"unknown operator", block("0300 0100 0300 0100 0C00 2400"), EvError::bad_operator},
        {"operator beyond the token codes", block("0300 0100 0300 0100 0C00 0501"), EvError::bad_operator},
        {"operator with nothing under it", block("0300 0100 0C00 0500 0000 0000"), EvError::stack_underflow},
        {"variable id out of range", block("0800 0600 0000 0000 0000 0000"), EvError::bad_code},
        {"header past the block", test::hex("FF00 0200 F000 00"), EvError::bad_code},
    };
    for (const Case& c : cases) {
        // The 5 must be gone afterwards: a failed run empties its result and takes what it had
        // pushed off the stack.
        Value result = Value::of_int(5);
        EXPECT_EQ(ev_evaluate(world.icon, c.block, result, true), c.error) << c.what;
        EXPECT_TRUE(ev_value_is_empty(result)) << c.what;
        EXPECT_EQ(ev_stack_depth(), 0u) << c.what;
    }
    // The code ends where the token stream begins, even without its final opcode 0.
    Value result;
    // The code starts at 2 times four, 8, and the tokens at 12, so the single instruction pushes 1
    // and the run ends there.
    EXPECT_EQ(ev_evaluate(world.icon, test::hex("0D00 0200 0C00 0000 0300 0100 00"), result, true), EvError::none);
    EXPECT_EQ(ev_value_text(result), "1");
}

}  // namespace
}  // namespace qs
