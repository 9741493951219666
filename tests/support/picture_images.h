// Bitmaps for pictures, drawn as rows of characters, top row first: the image as pictures keep it (a header and
// bits, no colours) and the packed monochrome masks beside it.
#pragma once

#include <string_view>
#include <vector>

#include "platform/gfx/dib.h"
#include "platform/os/bytes.h"

namespace qs::test {

// Each character a colour index in hexadecimal ('0'-'9', 'a'-'f'; 8-bit images may use only these), in 1, 4 or 8
// bits a pixel, plain or run-length coded (RLE8 for 8 bits).
Bytes pig_image(uint16_t bit_count, const std::vector<std::string_view>& rows,
                gfx::DibCompression compression = gfx::DibCompression::rgb);
// 24 bits a pixel: each pixel given as 0x00RRGGBB, rows top first.
Bytes pig_image24(const std::vector<std::vector<uint32_t>>& rows);
// '#' opaque (1), anything else clear.
Bytes pig_mask(const std::vector<std::string_view>& rows);

}  // namespace qs::test
