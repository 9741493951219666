// The stored form of compiled code: a header, a literal pool, 4-byte instructions for the stack machine and the
// token stream of the source. One codec reads and writes the header and the instructions.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/os/bytes.h"

namespace qs {

enum class Opcode : int16_t {
    end = 0,
    push_real = 1,
    push_string = 2,
    push_true = 3,
    push_on = 4,
    push_false = 5,
    push_off = 6,
    push_integer = 7,
    push_variable = 8,
    push_reference = 9,
    assign = 10,
    unary = 11,
    binary = 12,
    compare = 13,
    call = 14,
    collapse = 15,
    logical_and = 16,
    logical_or = 17,
    jump_if_false = 18,
    jump = 19,
    pop = 20,
};

inline constexpr int opcode_count = 21;

struct Instruction {
    Opcode opcode = Opcode::end;
    int16_t operand = 0;
    friend bool operator==(const Instruction&, const Instruction&) = default;
};

inline constexpr size_t instruction_size = 4;
inline constexpr size_t compiled_header_size = 6;
// No block grows past this.
inline constexpr size_t compiled_size_limit = 0xFFE0;

// Offsets are stored as 16-bit fields and read unsigned, since blocks reach past 32767 bytes.
struct CompiledHeader {
    uint16_t total_size = 0;
    uint16_t code_offset = 0;  // in instructions
    uint16_t token_offset = 0;

    size_t code_start() const { return size_t{code_offset} * instruction_size; }
    // The code ends where the token stream begins.
    size_t instruction_count() const {
        return token_offset > code_start() ? (token_offset - code_start()) / instruction_size : 0;
    }

    // None when the offsets do not lie inside the block in order.
    static std::optional<CompiledHeader> decode(ByteSpan block);
    void encode(ByteWriter& out) const;
};

Instruction decode_instruction(ByteReader& in);
void encode_instruction(const Instruction& instruction, ByteWriter& out);

// A block from its parts: the pool (whose first 6 bytes are room for the header), the code and the token stream.
// None when it would pass the size limit.
std::optional<Bytes> assemble_compiled(ByteSpan pool, const std::vector<Instruction>& code, ByteSpan tokens);

}  // namespace qs
