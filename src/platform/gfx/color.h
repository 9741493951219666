// Colours as drawing takes them: 0x00BBGGRR, with the palette flags in the top byte, and the 32-bit pixels of
// colour bitmaps, 0x00RRGGBB (blue in the lowest byte, as a 32-bit DIB holds them).
#pragma once

#include <cstdint>

namespace qs {

enum class ColorRef : uint32_t {};

namespace color_flag {
inline constexpr uint32_t palette_index = 0x01000000;     // the low word is an index into the selected palette
inline constexpr uint32_t palette_relative = 0x02000000;  // the nearest entry of the selected palette
}  // namespace color_flag

constexpr ColorRef rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return ColorRef{uint32_t{blue} << 16 | uint32_t{green} << 8 | red};
}
constexpr uint8_t red_of(ColorRef color) { return static_cast<uint8_t>(static_cast<uint32_t>(color)); }
constexpr uint8_t green_of(ColorRef color) { return static_cast<uint8_t>(static_cast<uint32_t>(color) >> 8); }
constexpr uint8_t blue_of(ColorRef color) { return static_cast<uint8_t>(static_cast<uint32_t>(color) >> 16); }
constexpr uint32_t flags_of(ColorRef color) { return static_cast<uint32_t>(color) & 0xFF000000; }

// One pixel of a colour bitmap.
using Pixel = uint32_t;

constexpr Pixel pixel_of(ColorRef color) {
    return Pixel{red_of(color)} << 16 | Pixel{green_of(color)} << 8 | blue_of(color);
}
constexpr ColorRef color_of(Pixel pixel) {
    return rgb(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel));
}

namespace colors {
inline constexpr ColorRef black = rgb(0, 0, 0);
inline constexpr ColorRef white = rgb(255, 255, 255);
}  // namespace colors

}  // namespace qs
