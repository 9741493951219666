// Single pixels of either kind of bitmap, read and written as 32-bit pixels: a monochrome pixel reads as black or
// white, and is written white when its pixel is nearer white than black.
#pragma once

#include <cstdint>

#include "platform/gfx/bitmap.h"

namespace qs::gfx {

inline constexpr Pixel white_pixel = 0x00FFFFFF;

inline bool mono_bit(const uint8_t* row, int32_t x) { return row[x >> 3] >> (7 - (x & 7)) & 1; }

inline void set_mono_bit(uint8_t* row, int32_t x, bool white) {
    const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
    row[x >> 3] = static_cast<uint8_t>(white ? row[x >> 3] | bit : row[x >> 3] & ~bit);
}

// The nearer of black and white by |dR| + |dG| + |dB| (black on a tie).
constexpr bool nearer_white(Pixel pixel) { return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF) > 382; }

inline Pixel read_pixel(const Bitmap& bitmap, int32_t x, int32_t y) {
    if (bitmap.is_mono()) return mono_bit(bitmap.row(y), x) ? white_pixel : 0;
    return bitmap.row32(y)[x] & white_pixel;
}

inline void write_pixel(Bitmap& bitmap, int32_t x, int32_t y, Pixel pixel) {
    if (bitmap.is_mono()) {
        set_mono_bit(bitmap.row(y), x, nearer_white(pixel));
    } else {
        bitmap.row32(y)[x] = pixel & white_pixel;
    }
}

}  // namespace qs::gfx
