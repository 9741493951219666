// Making a piece's palette fit the system palette of an 8-bit display: the reserved colours (the 20 static ones,
// or only black and white when the piece takes the rest) go to both ends, the piece's own colours in between,
// without repeats, and cut down by dropping those nearest to a reserved colour when there are too many. Also the
// hash by which pictures recognise the palette they were made for, and the two built-in palettes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/palette.h"

namespace qs {

using gfx::PaletteEntry;

// The hash of a palette in its stored form (version 0x300, count, entries): for every byte, the hash rotated right
// by 8 bits and exclusive-ored with it.
uint32_t clr_palette_hash(std::span<const PaletteEntry> entries);

// Removes every entry whose red, green and blue repeat an earlier entry's.
void clr_drop_duplicates(std::vector<PaletteEntry>& entries);
// Removes every entry whose red, green and blue equal one of `colors`.
void clr_remove_colors(std::vector<PaletteEntry>& entries, std::span<const PaletteEntry> colors);
// Removes `count` entries, those nearest to a reserved colour first: in each round every reserved colour names its
// nearest entry, and the entries named are removed nearest first, each once.
void clr_drop_nearest(std::vector<PaletteEntry>& entries, std::span<const PaletteEntry> reserved, size_t count);

// Lays `entries` out as a palette of `palette_size` entries: the first half of `reserved` at the start, the second
// half at the end, the own colours after the first half marked PC_NOCOLLAPSE, black between. With a palette size
// of 0 (a display without a palette) the entries stay as they are.
void clr_fit_system_colors(std::vector<PaletteEntry>& entries, std::span<const PaletteEntry> reserved,
                           uint32_t palette_size);

// The built-in palettes, for displays of 4 bits and of 8 bits and more.
enum class BuiltinPalette : uint16_t { colors16 = 16, colors256 = 256 };
std::vector<PaletteEntry> clr_builtin_palette(BuiltinPalette which);

}  // namespace qs
