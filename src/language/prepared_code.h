// Compiled code made ready to run: every stored instruction checked against its block once and decoded into a
// step that holds its operand, and the common sequences of statements and conditions joined into single steps.
#pragma once

#include <cstdint>
#include <vector>

#include "language/language_errors.h"
#include "language/language_ids.h"
#include "language/tokens.h"
#include "platform/os/bytes.h"

namespace qs {

// What a step does: the opcodes as stored, in their order, then the fused forms that the common sequences of
// statements and conditions become, and the step that fails.
enum class StepAction : uint8_t {
    end,
    push_real,
    push_string,
    push_true,
    push_on,
    push_false,
    push_off,
    push_integer,
    push_variable,
    push_reference,
    assign,
    unary,
    binary,
    compare,
    call,
    collapse,
    logical_and,
    logical_or,
    jump_if_false,
    jump,
    pop,
    assign_and_pop,                       // 10 20: an assignment statement
    binary_with_integer,                  // 7 12: an operator with a literal right operand
    compare_and_branch,                   // 13 15 18: the condition of an if or a loop
    compare_integer_and_branch,           // 7 13 15 18: the same against a literal
    variable_with_integer,                // 8 7 12: a variable and a literal
    variable_compare_integer_and_branch,  // 8 7 13 15 18: a variable against a literal
    fail,
};

// An instruction made ready to run: its pool operand read and checked once, so that the loop does no decoding.
// A stored instruction that cannot be run becomes a step that fails with its error when reached.
struct CodeStep {
    StepAction action = StepAction::end;
    EvError failure = EvError::none;
    TokenCode token = TokenCode::end;
    uint32_t target = 0;  // jump index, or argument count
    union {
        int32_t integer = 0;
        double real;
        FunctionId function;
        const char* text;
    };
    VariableRef ref;
    uint32_t text_length = 0;
    uint32_t next = 0;  // where a fused step goes on
};

// The steps of a block, one per instruction and a final end; a block whose header does not hold gives none and
// error -1. An instruction that cannot run (an unknown opcode, an operand outside the pool or the code, a variable
// outside its ranges) becomes a step that fails with its error when it is reached.
std::vector<CodeStep> ev_prepare_code(ByteSpan block, EvError& error);

}  // namespace qs
