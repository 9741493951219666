// The program's own bitmaps and cursors, drawn as text in resources/artwork/: one row of pixels a line, lines
// starting with "# " being comments. Bitmaps (artwork/bitmaps/ID.txt) are monochrome, "#" ink and "o" paper, unless
// the file names colours of its own in lines "= C RRGGBB"; "." is clear, and a bitmap with clear pixels has a mask,
// bitmap ID + 3000, white where it is clear. Cursors (artwork/cursors/ID.txt) have a line "hot X Y"; "#" black,
// "o" white, "." clear and "~" the screen inverted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"

namespace qs {

// Bitmap resource numbers of masks lie this far above those of their images.
inline constexpr int32_t artwork_mask_offset = 3000;

// The program's bitmap resource `id` (an image or a mask), loaded once; none when the program has no such bitmap.
std::shared_ptr<gfx::Bitmap> art_bitmap(int32_t id);

// A cursor as ui::create_cursor takes it: both planes in rows padded to 16 bits, the leftmost pixel highest.
struct CursorArtwork {
    Size size;
    Point hot_spot;
    std::vector<uint8_t> and_mask;
    std::vector<uint8_t> xor_mask;
};
std::optional<CursorArtwork> art_cursor(int32_t id);

}  // namespace qs
