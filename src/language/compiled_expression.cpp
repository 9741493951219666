/*
 * Reads, checks and builds stored blocks of compiled code. The decode and encode halves must name
 * the same fields in the same order, since nothing in a block describes its layout.
 */
#include "language/compiled_expression.h"

#include <algorithm>

namespace qs {

std::optional<CompiledHeader> CompiledHeader::decode(ByteSpan block) {
    ByteReader in{block};
    CompiledHeader header;
    header.total_size = in.u16();
    header.code_offset = in.u16();
    header.token_offset = in.u16();
    if (!in.ok()) return std::nullopt;
    // The stored size may exceed the bytes at hand; the smaller of the two is the bound that the
    // token offset must stay below.
    const size_t end = std::min<size_t>(header.total_size, block.size());
    if (header.code_start() < compiled_header_size || header.code_start() > header.token_offset ||
        header.token_offset >= end) {
        return std::nullopt;
    }
    return header;
}

void CompiledHeader::encode(ByteWriter& out) const { out.u16(total_size).u16(code_offset).u16(token_offset); }

Instruction decode_instruction(ByteReader& in) {
    const auto opcode = static_cast<Opcode>(in.i16());
    return {opcode, in.i16()};
}

void encode_instruction(const Instruction& instruction, ByteWriter& out) {
    out.i16(static_cast<int16_t>(instruction.opcode)).i16(instruction.operand);
}

std::optional<Bytes> assemble_compiled(ByteSpan pool, const std::vector<Instruction>& code, ByteSpan tokens) {
    // Rounded up because the header counts the code offset in instructions: a 10-byte pool gives 3
    // units, so code starts at byte 12 after 2 bytes of padding.
    const size_t code_units = (pool.size() + instruction_size - 1) / instruction_size;
    const size_t token_offset = code_units * instruction_size + code.size() * instruction_size;
    const size_t total = token_offset + tokens.size();
    // Checked before the casts below, so every offset fits its 16 bits.
    if (total > compiled_size_limit || pool.size() < compiled_header_size) return std::nullopt;
    ByteWriter out;
    CompiledHeader{static_cast<uint16_t>(total), static_cast<uint16_t>(code_units), static_cast<uint16_t>(token_offset)}
        .encode(out);
    out.bytes(pool.subspan(compiled_header_size)).pad_to(code_units * instruction_size);
    for (const Instruction& instruction : code) encode_instruction(instruction, out);
    out.bytes(tokens);
    return out.take();
}

}  // namespace qs
