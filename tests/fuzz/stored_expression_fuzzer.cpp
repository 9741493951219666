// Compiled code as a piece stores it, never checked when it was written: whatever the bytes, the block runs to a
// result or an error, leaves the stack as it found it, and its token stream rebuilds into some text.
#include <cstddef>
#include <cstdint>

#include "language/compiled_expression.h"
#include "language/evaluator.h"
#include "language/token_text.h"
#include "support/language_world.h"

namespace qs {
namespace {

// A fresh world for every input, so that no value outlives the run that made it.
void furnish(test::LanguageWorld& w) {
    for (const char* name : {"a", "b", "c"}) w.add_variable(name);
    w.add_function("Sum", 31000, {0, {ValueType::number}, true}, [](std::span<Value> arguments, Value& result) {
        result.set_int(static_cast<int32_t>(arguments.size()));
    });
}

}  // namespace
}  // namespace qs

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    test::LanguageWorld world;
    furnish(world);
    test::LanguageWorld& w = world;
    const ByteSpan block{data, size};
    // Stored loops may run for ever, as an author's can; only code whose jumps all go forward runs.
    if (const std::optional<CompiledHeader> header = CompiledHeader::decode(block)) {
        ByteReader code{block, header->code_start()};
        for (size_t i = 0; i < header->instruction_count(); ++i) {
            const Instruction instruction = decode_instruction(code);
            const bool jumps = instruction.opcode >= Opcode::logical_and && instruction.opcode <= Opcode::jump;
            if (jumps && static_cast<uint16_t>(instruction.operand) <= i) return 0;
        }
    }
    Value result;
    (void)ev_evaluate(w.icon, block, result, true);
    (void)ev_value_text(result);
    if (ev_stack_depth() != 0) __builtin_trap();
    (void)ev_tokens_to_text(w.icon, block);
    return 0;
}
