// The drawing state that every vector shape is drawn from: mode, fill and pen with their colours and 8 x 8
// patterns, and arrowheads. Draw objects store its first 48 bytes and the picture interpreter all 56, so its stored
// form is fixed; in memory it is a plain value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/gfx/color.h"
#include "platform/os/bytes.h"

namespace qs {

// How a shape meets what is under it.
enum class DrawMode : uint8_t {
    opaque = 0,          // the pictures' default
    matte = 1,           // transparent: two passes
    exclusive_or = 2,    //
    erase = 3,           // painted in the caller's erase colour
    opaque_objects = 4,  // the draw objects' default
};
// Modes 5 to 255 leave the context's raster mode as it is.
inline constexpr uint8_t draw_mode_count = 5;

namespace shape_flag {
inline constexpr uint8_t close_polygons = 0x08;
}

namespace arrowheads {
inline constexpr uint8_t none = 0;
inline constexpr uint8_t at_start = 1;
inline constexpr uint8_t at_end = 2;
inline constexpr uint8_t at_both = 3;
}  // namespace arrowheads

// One byte per row, the leftmost pixel in the highest bit. Bits that are 0 paint the foreground colour and bits
// that are 1 the background colour, so the all-zero pattern is solid.
using FillPattern = std::array<uint8_t, 8>;
inline constexpr FillPattern solid_pattern{};
inline constexpr FillPattern white_pattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

struct DrawAttributes {
    uint8_t mode = static_cast<uint8_t>(DrawMode::opaque_objects);  // a DrawMode, or a value that changes nothing
    uint8_t shape_flags = 1;
    uint8_t picture_flag = 0;  // set and cleared by pictures; nothing that draws reads it
    uint8_t arrowheads = arrowheads::none;
    int16_t fill_on = 1;
    ColorRef fill_color = colors::black;
    ColorRef fill_background = colors::white;
    FillPattern fill_pattern = solid_pattern;
    int16_t pen_on = 1;
    int16_t pen_width = 1;
    int16_t pen_height = 1;
    ColorRef pen_color = colors::black;
    ColorRef pen_background = colors::white;
    FillPattern pen_pattern = solid_pattern;

    std::optional<DrawMode> draw_mode() const {
        return mode < draw_mode_count ? std::optional{static_cast<DrawMode>(mode)} : std::nullopt;
    }
    bool is(DrawMode wanted) const { return mode == static_cast<uint8_t>(wanted); }
    bool opaque() const { return is(DrawMode::opaque) || is(DrawMode::opaque_objects); }
    bool matte() const { return is(DrawMode::matte) || is(DrawMode::erase); }

    friend bool operator==(const DrawAttributes&, const DrawAttributes&) = default;
};

namespace draw_attributes {
// The stored form that draw objects keep.
inline constexpr size_t object_size = 48;

DrawAttributes decode_object(ByteReader& in);
void encode_object(ByteWriter& out, const DrawAttributes& attributes);
}  // namespace draw_attributes

// Mode 4, solid black on white fill and pen, pen 1 x 1, no arrowheads.
void gfx_default_attributes(DrawAttributes& attributes);

}  // namespace qs
