// Packed DIBs as pictures hold them (header, colour table and bits in one block): drawing one stretched onto a
// context, making one from a bitmap, and the palette of a colour table. The header's own arithmetic (colour count,
// colour table size, image size) and the decoding of the bits are the graphics layer's.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gfx/device_context.h"
#include "platform/gfx/dib.h"
#include "platform/gfx/palette.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

// Draws the `source` part of a packed DIB (x from the left, y from the bottom row, as StretchDIBits counts) onto
// `destination`, with RGB colours; the source is cut to what the DIB holds from its corner on. True when drawn or
// when nothing of it was visible; false when the bits cannot be read, or nothing was drawn where something showed.
bool dib_draw(gfx::DeviceContext& dc, ByteSpan packed, const Rect& source, const Rect& destination, gfx::RasterOp op);

namespace dib_flag {
// The DIB leaves out the bitmap's bottom row.
inline constexpr uint16_t one_row_shorter = 0x8000;
}  // namespace dib_flag

// A packed DIB of a bitmap: 1, 4, 8 or 24 bits a pixel (the least of these that holds `bits_per_pixel`, or the
// bitmap's own depth for 0), its colours taken through `palette` (the default palette for none) as the screen
// realises it. Any flag but one_row_shorter asks for run-length coding of 4- and 8-bit images.
[[nodiscard]] Result<Bytes> dib_from_bitmap(const gfx::Bitmap& bitmap, uint16_t flags, int32_t bits_per_pixel,
                                            const std::shared_ptr<gfx::Palette>& palette);

// A logical palette of a colour table (32-bit pixels as DIB colour tables hold them).
std::vector<gfx::PaletteEntry> dib_logpalette_from_rgb(std::span<const Pixel> colors);
// The palette of a packed DIB's colour table; none when it has no table or cannot be read.
std::shared_ptr<gfx::Palette> dib_palette(ByteSpan packed);

}  // namespace qs
