// The saved form of the current palette, kept with the saved run state and handed to external code: u16 0, u32
// 1 when the piece keeps the static colours, then a logical palette (u16 0x300, u16 count, count entries of red,
// green, blue and flags). A count of 0 stands for the piece's default palette.
#pragma once

#include <optional>
#include <vector>

#include "platform/gfx/palette.h"
#include "platform/os/bytes.h"

namespace qs {

struct PaletteBlock {
    bool keeps_static = true;
    std::vector<gfx::PaletteEntry> entries;  // empty: the default palette

    // None for a block that does not begin with 0, has another version, or is cut short.
    static std::optional<PaletteBlock> decode(ByteReader& in);
    void encode(ByteWriter& out) const;
};

}  // namespace qs
