// stage/palette_block.cpp: the codec of the saved palette.
#include "presentation/stage/palette_block.h"

namespace qs {

std::optional<PaletteBlock> PaletteBlock::decode(ByteReader& in) {
    PaletteBlock block;
    const uint16_t marker = in.u16();
    block.keeps_static = in.u32() != 0;
    const uint16_t version = in.u16();
    const uint16_t count = in.u16();
    // The count is checked before it sizes the vector. A count of 0 passes and leaves the entries
    // empty.
    if (!in.ok() || marker != 0 || version != gfx::log_palette::version || count > gfx::max_palette_entries) {
        return std::nullopt;
    }
    block.entries.resize(count);
    for (gfx::PaletteEntry& e : block.entries) {
        e.red = in.u8();
        e.green = in.u8();
        e.blue = in.u8();
        e.flags = in.u8();
    }
    // One check after the loop covers all the entry reads, so a block cut short inside the entries
    // yields nothing rather than a partial palette.
    if (!in.ok()) return std::nullopt;
    return block;
}

void PaletteBlock::encode(ByteWriter& out) const {
    // The header takes 10 bytes and each entry 4, so 256 entries make 1034 bytes.
    out.u16(0).u32(keeps_static ? 1 : 0).u16(gfx::log_palette::version).u16(static_cast<uint16_t>(entries.size()));
    for (const gfx::PaletteEntry& e : entries) out.u8(e.red).u8(e.green).u8(e.blue).u8(e.flags);
}

}  // namespace qs
