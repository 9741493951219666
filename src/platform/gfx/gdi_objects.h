// Pens and brushes as values that a device context holds, and the table that gives device contexts and palettes
// the 32-bit ids pieces and modules carry.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/os/integers.h"

namespace qs::gfx {

// Pen styles with their Windows numbers (PS_...).
enum class PenStyle : uint8_t {
    solid = 0,
    dash = 1,
    dot = 2,
    dash_dot = 3,
    dash_dot_dot = 4,
    null = 5,
    inside_frame = 6
};

struct Pen {
    PenStyle style = PenStyle::solid;
    int32_t width = 1;  // 0 draws one pixel wide, like 1
    ColorRef color = colors::black;

    static Pen solid(ColorRef color, int32_t width = 1) { return {PenStyle::solid, width, color}; }
    static Pen null() { return {PenStyle::null, 1, colors::black}; }
    bool is_null() const { return style == PenStyle::null; }
};

// Brush styles with their Windows numbers (BS_...).
enum class BrushStyle : uint8_t { solid = 0, null = 1, hatched = 2, pattern = 3 };

// Hatch styles with their Windows numbers (HS_...).
enum class HatchStyle : uint8_t {
    horizontal = 0,
    vertical = 1,
    forward_diagonal = 2,
    backward_diagonal = 3,
    cross = 4,
    diagonal_cross = 5
};

struct Brush {
    BrushStyle style = BrushStyle::solid;
    ColorRef color = colors::white;
    HatchStyle hatch = HatchStyle::horizontal;
    // An 8 x 8 pattern, monochrome or colour; a larger bitmap gives its top-left 8 x 8 pixels. A monochrome pattern
    // paints its 0 bits in the text colour and its 1 bits in the background colour of the device context.
    std::shared_ptr<const Bitmap> pattern;

    static Brush solid(ColorRef color) { return {BrushStyle::solid, color, {}, {}}; }
    static Brush null() { return {BrushStyle::null, colors::white, {}, {}}; }
    static Brush hatched(HatchStyle hatch, ColorRef color) { return {BrushStyle::hatched, color, hatch, {}}; }
    static Brush of_pattern(std::shared_ptr<const Bitmap> pattern) {
        return {BrushStyle::pattern, colors::black, {}, std::move(pattern)};
    }
    // A monochrome 8 x 8 pattern from eight bytes, one a row, the leftmost pixel in the highest bit.
    static Brush of_pattern_rows(std::span<const uint8_t, 8> rows);
    bool is_null() const { return style == BrushStyle::null; }
};

// The stock objects that a new device context starts with and that drawing code puts back.
namespace stock {
inline Pen black_pen() { return Pen::solid(colors::black); }
inline Pen white_pen() { return Pen::solid(colors::white); }
inline Pen null_pen() { return Pen::null(); }
inline Brush white_brush() { return Brush::solid(colors::white); }
inline Brush black_brush() { return Brush::solid(colors::black); }
inline Brush gray_brush() { return Brush::solid(rgb(128, 128, 128)); }
inline Brush light_gray_brush() { return Brush::solid(rgb(192, 192, 192)); }
inline Brush dark_gray_brush() { return Brush::solid(rgb(64, 64, 64)); }
inline Brush null_brush() { return Brush::null(); }
}  // namespace stock

// Gives objects 32-bit ids, never reusing one while the table lives, so that a stale id finds nothing.
template <typename Id, typename Object>
class HandleTable {
public:
    Id add(std::shared_ptr<Object> object) {
        const Id id{next_++};
        objects_.emplace(id, std::move(object));
        return id;
    }
    Object* find(Id id) const {
        const auto found = objects_.find(id);
        return found == objects_.end() ? nullptr : found->second.get();
    }
    std::shared_ptr<Object> share(Id id) const {
        const auto found = objects_.find(id);
        return found == objects_.end() ? nullptr : found->second;
    }
    bool remove(Id id) { return objects_.erase(id) != 0; }
    size_t size() const { return objects_.size(); }

private:
    std::unordered_map<Id, std::shared_ptr<Object>> objects_;
    std::underlying_type_t<Id> next_ = 1;
};

}  // namespace qs::gfx
