/*
 * Turns a compiled block into an array of steps that run without further decoding. ev_prepare_code
 * decodes the header, walks the instructions once, loads each operand into its step and puts a
 * fail step where an operand does not hold. fuse then rewrites the array in place. It has to come
 * last: its patterns match on checked actions, so a fail step is never absorbed into a joined one.
 * Step indexes equal instruction indexes throughout, which keeps stored jump targets usable.
 */
#include "language/prepared_code.h"

#include "language/compiled_expression.h"
#include "language/evaluator.h"

namespace qs {
namespace {

bool accepts_unary(TokenCode t) { return t == TokenCode::plus || t == TokenCode::minus || t == TokenCode::logical_not; }
// The range test leans on the order of TokenCode: a code added between times and minus would be
// accepted as a binary operator.
bool accepts_binary(TokenCode t) {
    return (t >= TokenCode::times && t <= TokenCode::minus) || t == TokenCode::concatenate || t == TokenCode::power;
}
bool accepts_compare(TokenCode t) { return t >= TokenCode::equal && t <= TokenCode::not_equal; }

bool valid_variable(VariableId id) { return is_user_variable(id) || is_system_variable(id) || is_runtime_variable(id); }

// Joins the sequences that statements and conditions compile to into single steps. The steps a joined one covers
// stay in place, so that a jump into the middle of a sequence runs it as stored.
void fuse(std::vector<CodeStep>& steps, size_t count) {
    // The bound is count, not steps.size(), so the extra end step after the last instruction takes
    // no part in a pattern.
    const auto follows = [&](size_t i, StepAction action) { return i < count && steps[i].action == action; };
    for (size_t i = 0; i < count; ++i) {
        CodeStep& step = steps[i];
        // The forward pass looks ahead at steps it has not yet changed. Once this step is joined,
        // the ones after it are still examined and may become joined forms of their own.
        if (step.action == StepAction::compare && follows(i + 1, StepAction::collapse) &&
            follows(i + 2, StepAction::jump_if_false)) {
            step.action = StepAction::compare_and_branch;
            step.target = steps[i + 2].target;
            step.next = static_cast<uint32_t>(i + 3);
        } else if (step.action == StepAction::push_integer && follows(i + 1, StepAction::compare) &&
                   follows(i + 2, StepAction::collapse) && follows(i + 3, StepAction::jump_if_false)) {
            // The literal stays in this step's integer; the operator comes from the compare and
            // the target from the jump. Pushing 5 at step 10 before such a comparison gives next =
            // 14.
            step.action = StepAction::compare_integer_and_branch;
            step.token = steps[i + 1].token;
            step.target = steps[i + 3].target;
            step.next = static_cast<uint32_t>(i + 4);
        } else if (step.action == StepAction::push_integer && follows(i + 1, StepAction::binary) &&
                   steps[i + 1].token != TokenCode::concatenate) {
            step.action = StepAction::binary_with_integer;
            step.token = steps[i + 1].token;
            step.next = static_cast<uint32_t>(i + 2);
        } else if (step.action == StepAction::assign && follows(i + 1, StepAction::pop)) {
            step.action = StepAction::assign_and_pop;
            step.next = static_cast<uint32_t>(i + 2);
        }
    }
    // A variable read just before one of the literal forms joins it, from the end so that each joins once.
    for (size_t i = count; i-- > 0;) {
        CodeStep& step = steps[i];
        if (step.action != StepAction::push_variable || i + 1 >= count) continue;
        const CodeStep& then = steps[i + 1];
        if (then.action != StepAction::binary_with_integer && then.action != StepAction::compare_integer_and_branch)
            continue;
        // The variable stays in ref, outside the union, so copying the literal over does not
        // disturb it. For a variable at step 4, a literal at 5 and an operator at 6, the step at 5
        // already has next = 7, and step 4 takes that over.
        step.action = then.action == StepAction::binary_with_integer ? StepAction::variable_with_integer
                                                                     : StepAction::variable_compare_integer_and_branch;
        step.token = then.token;
        step.integer = then.integer;
        step.target = then.target;
        step.next = then.next;
    }
}

}  // namespace

// Checks every operand against the block: pool offsets must lie in the pool, jumps inside the code, argument
// counts within the stack and variables within their ranges.
std::vector<CodeStep> ev_prepare_code(ByteSpan block, EvError& error) {
    std::vector<CodeStep> steps;
    const std::optional<CompiledHeader> header = CompiledHeader::decode(block);
    if (!header) {
        // This is the one place that sets error; a bad instruction shows up as a fail step
        // instead.
        error = EvError::bad_code;
        return steps;
    }
    const size_t count = header->instruction_count();
    const ByteSpan pool = block.first(header->code_start());
    // The extra step keeps its default action, end, so code that runs off its last instruction
    // stops there.
    steps.resize(count + 1);
    ByteReader code{block, header->code_start()};
    for (size_t i = 0; i < count; ++i) {
        const Instruction instruction = decode_instruction(code);
        CodeStep& step = steps[i];
        const auto offset = static_cast<uint16_t>(instruction.operand);
        ByteReader literal{pool};
        // Offsets count from the start of the block, so one that points into the header is
        // replaced by a position past the pool, for the literal.ok() tests to catch.
        literal.seek(offset < compiled_header_size ? pool.size() + 1 : offset);
        const auto bad = [&](EvError why) {
            step.action = StepAction::fail;
            step.failure = why;
        };
        if (instruction.opcode >= Opcode::end && instruction.opcode <= Opcode::pop) {
            // The cast works because StepAction begins with the opcodes in their stored order; the
            // two enums have to change together.
            step.action = static_cast<StepAction>(instruction.opcode);
        }
        switch (instruction.opcode) {
            case Opcode::end:
            case Opcode::collapse:
            case Opcode::pop: break;
            case Opcode::push_real: step.real = literal.f64(); break;
            case Opcode::push_string: {
                const std::string_view text = literal.c_string();
                // The step keeps a pointer and a length, not a copy of the text, so the block must
                // outlive the steps.
                step.text = text.data();
                step.text_length = static_cast<uint32_t>(text.size());
                break;
            }
            case Opcode::push_true:
            case Opcode::push_on:
            case Opcode::push_false:
            case Opcode::push_off: step.integer = instruction.operand; break;
            case Opcode::push_integer: step.integer = literal.i32(); break;
            case Opcode::push_variable:
            case Opcode::push_reference:
            case Opcode::assign: {
                const uint16_t icon = literal.u16();
                step.ref = {icon, literal.u16()};
                if (literal.ok() && !valid_variable(step.ref.id)) bad(EvError::bad_code);
                break;
            }
            case Opcode::unary:
            case Opcode::binary:
            case Opcode::compare: {
                step.token = static_cast<TokenCode>(static_cast<uint8_t>(instruction.operand));
                // The whole operand is tested because the cast above keeps just its low byte: 257
                // would otherwise pass as token 1.
                const bool in_table = instruction.operand >= 0 && instruction.operand < token_code_count;
                const bool accepted = instruction.opcode == Opcode::unary    ? accepts_unary(step.token)
                                      : instruction.opcode == Opcode::binary ? accepts_binary(step.token)
                                                                             : accepts_compare(step.token);
                if (!in_table || !accepted) bad(EvError::bad_operator);
                break;
            }
            case Opcode::call: {
                const int16_t arguments = literal.i16();
                step.function = literal.i16();
                // A call has no jump, so target carries its argument count; function takes the
                // union.
                step.target = static_cast<uint32_t>(arguments);
                if (literal.ok() && (arguments < 0 || static_cast<size_t>(arguments) > value_stack_size)) {
                    bad(EvError::bad_code);
                }
                break;
            }
            case Opcode::logical_and:
            case Opcode::logical_or:
            case Opcode::jump_if_false:
            case Opcode::jump:
                step.target = static_cast<uint16_t>(instruction.operand);
                // A target equal to count is allowed, since it lands on the final end step.
                if (step.target > count) bad(EvError::bad_code);
                break;
            default: bad(EvError::bad_code); break;
        }
        if (!literal.ok() && step.action != StepAction::fail) {
            // The reader is positioned for every opcode, even where the operand is a jump index or
            // a token code, so a failed read matters just for those that take a literal from the
            // pool.
            const bool uses_pool =
                instruction.opcode == Opcode::push_real || instruction.opcode == Opcode::push_string ||
                instruction.opcode == Opcode::push_integer || instruction.opcode == Opcode::push_variable ||
                instruction.opcode == Opcode::push_reference || instruction.opcode == Opcode::assign ||
                instruction.opcode == Opcode::call;
            if (uses_pool) bad(EvError::bad_code);
        }
    }
    fuse(steps, count);
    return steps;
}

}  // namespace qs
