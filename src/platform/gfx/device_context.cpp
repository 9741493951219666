// The state of a device context: selection, colours, mapping, clipping, save and restore, and painting spans and
// pixels for the rasterisers.
#include "platform/gfx/device_context.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gfx/pixel_access.h"

namespace qs::gfx {

namespace {

// a * b / c rounded to the nearest, halves away from zero, as the mapping rounds; the product is taken in 128 bits,
// since coordinates and extents are any 32-bit values, and the result saturates.
int32_t scale(int64_t a, int64_t b, int64_t c) {
    // A divisor of 0 can really arrive here: with a window extent of 1000 x 1 and a viewport of 1
    // x 1, adjust_isotropic rounds the viewport height down to 0, and to_logical then divides by
    // it. The answer 0 makes such a coordinate collapse onto the window origin.
    if (c == 0) return 0;
    const __int128 product = static_cast<__int128>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const __int128 divisor = c < 0 ? -static_cast<__int128>(c) : c;
    // Half the divisor is added to the magnitude before the truncating division, and the sign is
    // put back afterwards, so both signs round alike: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 * 1
    // / 2 gives -3.
    const __int128 quotient = ((product < 0 ? -product : product) + divisor / 2) / divisor;
    const __int128 result = negative ? -quotient : quotient;
    return result > INT32_MAX ? INT32_MAX : result < INT32_MIN ? INT32_MIN : static_cast<int32_t>(result);
}

// Works in 64 bits so that the lowest 32-bit value has a magnitude too; callers that need 32 bits
// saturate the result.
int64_t magnitude(int64_t value) { return value < 0 ? -value : value; }

}  // namespace

DeviceContext::DeviceContext(const Display* display)
    : display_(display), memory_(true), surface_(std::make_shared<Bitmap>(PixelFormat::mono, Size{1, 1})) {
    // The bitmap is recorded in state_ as well as in surface_, because save() copies state_ alone
    // and restore() finds the bitmap to go back to there. visible_ has to be set before
    // update_clip(), which reads it.
    state_.palette = default_palette();
    state_.bitmap = surface_;
    visible_ = Region{surface_->bounds()};
    update_clip();
}

DeviceContext::DeviceContext(const Display* display, std::shared_ptr<Bitmap> surface, Point origin, Region visible)
    : display_(display),
      memory_(false),
      surface_(std::move(surface)),
      device_origin_(origin),
      visible_(std::move(visible)) {
    // state_.bitmap stays null for a window context, which is how restore() knows to leave the
    // surface alone.
    state_.palette = default_palette();
    update_clip();
}

// Takes over the display and nothing else: selections, mapping and clipping start from their
// defaults.
DeviceContext DeviceContext::compatible_with(const DeviceContext& other) { return DeviceContext{other.display_}; }

DeviceContext::DeviceContext(DeviceContext&&) noexcept = default;
DeviceContext& DeviceContext::operator=(DeviceContext&&) noexcept = default;
DeviceContext::~DeviceContext() = default;

int32_t DeviceContext::bits_per_pixel() const {
    if (memory_ && surface_->is_mono()) return 1;
    return display_ ? display_->bits_per_pixel : 32;
}

void DeviceContext::set_device_origin(Point origin) {
    // The clip region is kept in device coordinates and moves over the surface with the origin, so
    // clip_ must be worked out again. visible_ is in surface coordinates and is not shifted; a
    // caller that moves the window sets it separately.
    device_origin_ = origin;
    update_clip();
}

void DeviceContext::set_visible_region(Region visible) {
    visible_ = std::move(visible);
    update_clip();
}

std::shared_ptr<Bitmap> DeviceContext::select_bitmap(std::shared_ptr<Bitmap> bitmap) {
    // A window context and a null bitmap both answer null and change nothing.
    if (!memory_ || !bitmap) return nullptr;
    // surface_ takes a copy and state_ then takes the argument itself, so both share ownership of
    // the same bitmap. A clip region selected earlier stays in force and is cut to the new
    // bitmap's bounds by update_clip().
    std::shared_ptr<Bitmap> previous = std::exchange(surface_, bitmap);
    state_.bitmap = std::move(bitmap);
    visible_ = Region{surface_->bounds()};
    update_clip();
    return previous;
}

Pen DeviceContext::select_pen(Pen pen) { return std::exchange(state_.pen, pen); }
Brush DeviceContext::select_brush(Brush brush) { return std::exchange(state_.brush, std::move(brush)); }
FontId DeviceContext::select_font(FontId font) { return std::exchange(state_.font, font); }

std::shared_ptr<Palette> DeviceContext::select_palette(std::shared_ptr<Palette> palette, bool force_background) {
    if (!palette) return nullptr;
    state_.palette_background = force_background;
    // The map belongs to the palette that was realised. Kept for another palette, it would send
    // that palette's indices to the wrong system entries in pixel_of(); while it is empty,
    // pixel_of() reads the logical entries instead.
    realized_.clear();
    return std::exchange(state_.palette, std::move(palette));
}

const Palette& DeviceContext::active_palette() const { return state_.palette ? *state_.palette : *default_palette(); }

uint32_t DeviceContext::realize_palette() {
    if (!display_ || !display_->has_palette()) return 0;
    // The display is held through a const pointer, but its system palette is mutable and shared:
    // realising here can change what pixel_of() answers for other contexts of the same display.
    // realized_ is passed along to hold this context's index map.
    return display_->system_palette.realize(active_palette(), state_.palette_background, realized_);
}

Pixel DeviceContext::pixel_of(ColorRef color) const {
    // The colour is resolved in steps: the flag byte selects how a plain RGB value is found, then
    // that value is fitted to the target, as black or white on a monochrome surface or as a system
    // palette colour on a palette display. The index flag is tested first and wins if both flags
    // are set.
    const uint32_t value = static_cast<uint32_t>(color);
    ColorRef plain = ColorRef{value & 0x00FFFFFF};
    if (value & color_flag::palette_index) {
        const uint32_t index = low_word(value);
        plain = color_of(active_palette().entry(index));
        // For example 0x01000003 means index 3. If realized_[3] is 17, the colour comes from
        // system entry 17; if index 3 lies beyond the map, the logical palette's own entry 3
        // stands.
        if (display_ && display_->has_palette() && index < realized_.size()) {
            plain = color_of(display_->system_palette.entries()[realized_[index]]);
        }
    } else if ((value & color_flag::palette_relative) && (!display_ || display_->has_palette())) {
        // A true-colour display has no palette to match against and takes the colour as it is.
        if (const auto index = active_palette().nearest(plain)) plain = color_of(active_palette().entry(*index));
    }
    Pixel pixel = qs::pixel_of(plain);
    // This comes before the system palette step, so a monochrome bitmap gets one of two pixel
    // values even when the display has a palette.
    if (surface_ && surface_->is_mono()) return nearer_white(pixel) ? white_pixel : 0;
    if (display_ && display_->has_palette()) {
        // Runs for plain RGB colours as well as those found through a palette, so the pixel stored
        // is a colour that the system palette holds at this moment.
        pixel = qs::pixel_of(color_of(display_->system_palette.entries()[display_->system_palette.nearest(plain)]));
    }
    return pixel;
}

// The trip through a pixel drops the flag byte, so the answer is a plain RGB colour, and on a
// monochrome surface one of two colours.
ColorRef DeviceContext::nearest_color(ColorRef color) const { return color_of(pixel_of(color)); }

std::optional<uint32_t> DeviceContext::nearest_palette_index(ColorRef color) const {
    return active_palette().nearest(ColorRef{static_cast<uint32_t>(color) & 0x00FFFFFF});
}

ColorRef DeviceContext::set_text_color(ColorRef color) { return std::exchange(state_.text_color, color); }
ColorRef DeviceContext::set_background_color(ColorRef color) { return std::exchange(state_.background_color, color); }
BackgroundMode DeviceContext::set_background_mode(BackgroundMode mode) {
    return std::exchange(state_.background_mode, mode);
}
// An invalid mode is ignored, and the answer is then the mode still in force.
Rop2 DeviceContext::set_rop2(Rop2 mode) { return is_valid(mode) ? std::exchange(state_.rop2, mode) : state_.rop2; }
StretchMode DeviceContext::set_stretch_mode(StretchMode mode) { return std::exchange(state_.stretch_mode, mode); }
FillMode DeviceContext::set_fill_mode(FillMode mode) { return std::exchange(state_.fill_mode, mode); }
Point DeviceContext::set_brush_origin(Point origin) { return std::exchange(state_.brush_origin, origin); }
uint32_t DeviceContext::set_text_align(uint32_t flags) { return std::exchange(state_.text_align, flags); }
int32_t DeviceContext::set_text_character_extra(int32_t extra) { return std::exchange(state_.character_extra, extra); }

// Mapping

MapMode DeviceContext::set_map_mode(MapMode mode) {
    const MapMode previous = std::exchange(state_.map_mode, mode);
    if (mode == MapMode::text) {
        // Text mode ignores the extents, but they are reset so that a later switch to another mode
        // starts from a scale of 1 to 1. The origins are kept.
        state_.window_extent = state_.viewport_extent = {1, 1};
    } else if (mode == MapMode::isotropic) {
        adjust_isotropic();
    }
    return previous;
}

Point DeviceContext::set_window_origin(Point origin) { return std::exchange(state_.window_origin, origin); }
Point DeviceContext::set_viewport_origin(Point origin) { return std::exchange(state_.viewport_origin, origin); }
Point DeviceContext::offset_window_origin(Point by) { return set_window_origin(state_.window_origin + by); }
Point DeviceContext::offset_viewport_origin(Point by) { return set_viewport_origin(state_.viewport_origin + by); }

std::optional<Size> DeviceContext::set_window_extent(Size extent) {
    // In text mode the call changes nothing, yet it answers the current extent and not an error. A
    // zero extent, in contrast, answers none.
    if (state_.map_mode == MapMode::text) return state_.window_extent;
    if (extent.width == 0 || extent.height == 0) return std::nullopt;
    const Size previous = std::exchange(state_.window_extent, extent);
    // Has an effect only in isotropic mode, where it can overwrite the viewport extent for good.
    // Order therefore matters: with the window at 100 x 100, a viewport of 200 x 50 is cut to 50 x
    // 50, and a later window extent of 200 x 50 makes it 50 x 13. Setting that window extent first
    // would have kept 200 x 50.
    adjust_isotropic();
    return previous;
}

std::optional<Size> DeviceContext::set_viewport_extent(Size extent) {
    if (state_.map_mode == MapMode::text) return state_.viewport_extent;
    if (extent.width == 0 || extent.height == 0) return std::nullopt;
    // The answer is the extent before this call; the one now in force may be smaller than the one
    // asked for, since adjust_isotropic() runs afterwards.
    const Size previous = std::exchange(state_.viewport_extent, extent);
    adjust_isotropic();
    return previous;
}

// In the isotropic mode one logical unit is as long on both axes: the viewport extent that would scale more is
// cut down to the other's scale, keeping its sign.
void DeviceContext::adjust_isotropic() {
    if (state_.map_mode != MapMode::isotropic) return;
    Size& viewport = state_.viewport_extent;
    const Size window = state_.window_extent;
    // The scales viewport / window of the two axes are compared by cross-multiplying, which avoids
    // fractions. For a window of 100 x 100 and a viewport of 200 x 50 the products are 20000 and
    // 5000, so the width is cut to 100 * 50 / 100 = 50.
    const int64_t x_scale = magnitude(viewport.width) * magnitude(window.height);
    const int64_t y_scale = magnitude(viewport.height) * magnitude(window.width);
    if (x_scale > y_scale) {
        const int32_t width = scale(magnitude(window.width), magnitude(viewport.height), magnitude(window.height));
        viewport.width = viewport.width < 0 ? -width : width;
    } else if (y_scale > x_scale) {
        const int32_t height = scale(magnitude(window.height), magnitude(viewport.width), magnitude(window.width));
        viewport.height = viewport.height < 0 ? -height : height;
    }
}

Point DeviceContext::to_device(Point logical) const {
    const State& s = state_;
    if (s.map_mode == MapMode::text) return logical - s.window_origin + s.viewport_origin;
    // With window origin 10, window extent 100, viewport extent 200 and viewport origin 5, logical
    // 60 becomes 50 * 200 / 100 + 5 = 105. The difference is taken in 64 bits so that far-apart
    // coordinates cannot overflow; the final addition wraps.
    return {
        wrapping_add(scale(int64_t{logical.x} - s.window_origin.x, s.viewport_extent.width, s.window_extent.width),
                     s.viewport_origin.x),
        wrapping_add(scale(int64_t{logical.y} - s.window_origin.y, s.viewport_extent.height, s.window_extent.height),
                     s.viewport_origin.y)};
}

Point DeviceContext::to_logical(Point device) const {
    const State& s = state_;
    if (s.map_mode == MapMode::text) return device - s.viewport_origin + s.window_origin;
    // The extents change places, but rounding keeps this from being an exact inverse: with window
    // extent 2, viewport extent 1 and origins at 0, logical 1 goes to device 1, which comes back
    // as logical 2.
    return {
        wrapping_add(scale(int64_t{device.x} - s.viewport_origin.x, s.window_extent.width, s.viewport_extent.width),
                     s.window_origin.x),
        wrapping_add(scale(int64_t{device.y} - s.viewport_origin.y, s.window_extent.height, s.viewport_extent.height),
                     s.window_origin.y)};
}

Rect DeviceContext::to_device(const Rect& logical) const {
    // Both corners are mapped as points, so rectangles that share a logical edge share the device
    // edge too, whatever the rounding. Extents of opposite sign turn the axis round: at a scale of
    // -1, top 10 and bottom 20 become -10 and -20, which normalising puts in order.
    return Rect::between(to_device(logical.top_left()), to_device(logical.bottom_right())).normalized();
}

Rect DeviceContext::to_logical(const Rect& device) const {
    return Rect::between(to_logical(device.top_left()), to_logical(device.bottom_right())).normalized();
}

int32_t DeviceContext::to_device_width(int32_t logical) const {
    if (state_.map_mode == MapMode::text) return saturate<int32_t>(magnitude(logical));
    // The origins play no part in a length. A short one can round to 0: 1 unit at a scale of 1/3
    // gives 0, so a caller that needs at least one pixel must see to it itself.
    return saturate<int32_t>(magnitude(scale(logical, state_.viewport_extent.width, state_.window_extent.width)));
}

int32_t DeviceContext::to_device_height(int32_t logical) const {
    if (state_.map_mode == MapMode::text) return saturate<int32_t>(magnitude(logical));
    return saturate<int32_t>(magnitude(scale(logical, state_.viewport_extent.height, state_.window_extent.height)));
}

// Clipping

void DeviceContext::update_clip() {
    // clip_ is derived from the visible region, the surface bounds and the clip region, and must
    // be rebuilt whenever one of them, or the device origin, changes. Keeping it inside the
    // surface bounds is what lets the painting code index rows without checks of its own. A
    // context without a surface gets an empty clip.
    Region drawable = visible_.intersected(Region{surface_ ? surface_->bounds() : Rect{}});
    if (state_.clip) drawable = drawable.intersected(state_.clip->offset(device_origin_));
    clip_ = std::move(drawable);
}

RegionKind DeviceContext::select_clip_region(const Region* region) {
    if (region) {
        state_.clip = *region;
    } else {
        // No region means no clipping beyond the visible area, which differs from an empty region,
        // where nothing can be drawn.
        state_.clip.reset();
    }
    update_clip();
    // The kind describes what can be drawn now, after the visible area is applied, and not the
    // region passed in.
    return clip_.kind();
}

RegionKind DeviceContext::combine_clip_region(const Region* region, RegionOp op) {
    if (op == RegionOp::copy) return select_clip_region(region);
    // Unlike the copy operation, for which null removes the clip region, the others need an
    // operand; the old region is left as it was.
    if (!region) return RegionKind::error;
    // Without a clip region the whole device is the region to combine with.
    const Region current = state_.clip ? *state_.clip : visible_.offset(-device_origin_);
    state_.clip = current.combined(*region, op);
    update_clip();
    return clip_.kind();
}

RegionKind DeviceContext::intersect_clip_rect(const Rect& logical) {
    const Region rect{to_device(logical)};
    // Without an earlier clip region the rectangle alone is stored, even where it reaches outside
    // the visible area. update_clip() does the cutting, so a visible area that grows later can
    // still show more of it.
    state_.clip = state_.clip ? state_.clip->intersected(rect) : rect;
    update_clip();
    return clip_.kind();
}

RegionKind DeviceContext::exclude_clip_rect(const Rect& logical) {
    const Region rect{to_device(logical)};
    return combine_clip_region(&rect, RegionOp::subtract);
}

RegionKind DeviceContext::offset_clip_region(Point logical_by) {
    if (state_.clip) {
        // Subtracting the mapped zero point cancels both origins and leaves the scaled distance:
        // at 2 device pixels to the unit, an offset of 5 moves the region by 10.
        const Point by = to_device(logical_by) - to_device(Point{});
        state_.clip = state_.clip->offset(by);
        update_clip();
    }
    return clip_.kind();
}

RegionKind DeviceContext::clip_box(Rect& logical) const {
    // clip_ is in surface coordinates, so the device origin is taken off before mapping back. An
    // empty clip gives an empty rectangle directly, as mapping one could yield the window origin
    // instead.
    logical = clip_.empty() ? Rect{} : to_logical(clip_.bounds().offset(-device_origin_));
    return clip_.kind();
}

bool DeviceContext::point_visible(Point logical) const { return clip_.contains(to_surface(logical)); }

bool DeviceContext::rect_visible(const Rect& logical) const {
    return clip_.intersects(to_device(logical).offset(device_origin_));
}

// Saving

int32_t DeviceContext::save() {
    // Copies state_ alone: the device origin, the visible region and the realised palette map are
    // not saved. The copy shares ownership of the selected bitmap and palette, which keeps them
    // alive until the level is dropped.
    saved_.push_back(state_);
    return static_cast<int32_t>(saved_.size());
}

bool DeviceContext::restore(int32_t level) {
    const auto depth = static_cast<int64_t>(saved_.size());
    // With three levels saved, -1 means level 3 and -3 means level 1, while 2 means level 2
    // itself. A level outside 1 to 3 fails and changes nothing.
    const int64_t target = level < 0 ? depth + level + 1 : level;
    if (level == 0 || target < 1 || target > depth) return false;
    // The entry is moved out before the stack is cut, and the cut drops it together with those
    // above it: going back to level 2 of 3 leaves a depth of 1.
    state_ = std::move(saved_[static_cast<size_t>(target - 1)]);
    saved_.resize(static_cast<size_t>(target - 1));
    // Another bitmap may have been selected since the save. surface_ and visible_ lie outside
    // state_ and must be brought into line with it before update_clip() reads them.
    if (memory_ && state_.bitmap && state_.bitmap != surface_) {
        surface_ = state_.bitmap;
        visible_ = Region{surface_->bounds()};
    }
    // The palette may have changed with the state, so the index map no longer holds; palette
    // indices read the logical entries until the palette is realised again.
    realized_.clear();
    update_clip();
    return true;
}

// Pixels and painting

std::optional<ColorRef> DeviceContext::pixel(Point logical) const {
    const Point at = to_surface(logical);
    // Since clip_ lies within the surface, this test also keeps the read inside the bitmap; it
    // makes clipped pixels unreadable as well.
    if (!clip_.contains(at)) return std::nullopt;
    return color_of(read_pixel(*surface_, at.x, at.y));
}

std::optional<ColorRef> DeviceContext::set_pixel(Point logical, ColorRef color) {
    const Point at = to_surface(logical);
    if (!clip_.contains(at)) return std::nullopt;
    const Pixel pixel = pixel_of(color);
    // Written directly, so the binary raster mode has no influence here.
    write_pixel(*surface_, at.x, at.y, pixel);
    return color_of(pixel);
}

Paint DeviceContext::pen_paint() const {
    Paint paint;
    paint.color = pixel_of(state_.pen.color);
    paint.mode = state_.rop2;
    // A null pen is still given a colour and mode; fill_spans() tests this flag first and paints
    // nothing.
    paint.visible = !state_.pen.is_null();
    return paint;
}

namespace {

// The 8 x 8 hatches, one byte a row, 1 where the hatch line is.
constexpr std::array<std::array<uint8_t, 8>, 6> hatches{{
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal, top left to bottom right
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
}};

// Where pattern pixel (x, y) of an 8 by 8 brush is kept.
constexpr size_t pattern_cell(int32_t x, int32_t y) { return static_cast<size_t>(y) * 8 + static_cast<size_t>(x); }

}  // namespace

Paint DeviceContext::paint_of(const Brush& brush) const {
    Paint paint;
    paint.mode = state_.rop2;
    switch (brush.style) {
        case BrushStyle::null: paint.visible = false; return paint;
        case BrushStyle::solid: paint.color = pixel_of(brush.color); return paint;
        case BrushStyle::hatched:
        case BrushStyle::pattern: break;
    }
    paint.solid = false;
    // Pattern pixel (px, py) lies at surface (x, y) where x - origin.x = px modulo 8.
    const Point origin = state_.brush_origin + device_origin_;
    // These defaults hold for a pattern brush whose bitmap is missing or empty: it paints pixel
    // value 0 everywhere, fully opaque.
    std::array<Pixel, 64> pattern{};
    uint64_t opaque = ~uint64_t{0};
    if (brush.style == BrushStyle::hatched) {
        // A hatch number past the end of the table takes the last hatch.
        const auto& rows = hatches[std::min<size_t>(static_cast<size_t>(brush.hatch), hatches.size() - 1)];
        const Pixel line = pixel_of(brush.color);
        const Pixel background = pixel_of(state_.background_color);
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                // The leftmost pixel is the highest bit: a row of 0x80 has its line at x = 0.
                const bool on = rows[static_cast<size_t>(y)] >> (7 - x) & 1;
                pattern[pattern_cell(x, y)] = on ? line : background;
                if (!on && state_.background_mode == BackgroundMode::transparent) {
                    // The gap keeps its background pixel in the pattern, but the cleared bit makes
                    // fill_spans() leave the destination there untouched.
                    opaque &= ~(uint64_t{1} << (y * 8 + x));
                }
            }
        }
    } else if (brush.pattern && !brush.pattern->empty()) {
        const Bitmap& bitmap = *brush.pattern;
        const Pixel zero = pixel_of(state_.text_color);
        const Pixel one = pixel_of(state_.background_color);
        const bool mono_target = surface_ && surface_->is_mono();
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                // Bitmaps under 8 pixels wide or high are repeated to fill the cell, and larger
                // ones give their top-left 8 x 8. A width of 3 yields columns 0 1 2 0 1 2 0 1, and
                // the sequence starts afresh with the next cell.
                const int32_t bx = x % bitmap.width();
                const int32_t by = y % bitmap.height();
                Pixel pixel = read_pixel(bitmap, bx, by);
                if (bitmap.is_mono()) {
                    // Both colours have been through pixel_of() already, so they suit a monochrome
                    // target without a further step.
                    pixel = pixel ? one : zero;
                } else if (mono_target) {
                    pixel = nearer_white(pixel) ? white_pixel : 0;
                }
                pattern[pattern_cell(x, y)] = pixel;
            }
        }
    }
    uint64_t placed_opaque = 0;
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            // Turns the pattern so that painting can index it by surface coordinates alone. With
            // origin.x = 3, surface column 0 takes pattern column (0 - 3) & 7 = 5 and column 3
            // takes column 0; the mask gives 0 to 7 for negative differences too.
            const size_t source = pattern_cell(wrapping_sub(x, origin.x) & 7, wrapping_sub(y, origin.y) & 7);
            paint.pattern[pattern_cell(x, y)] = pattern[source];
            // The opacity bits must move with their pixels, or the gaps of a hatch would lie
            // beside its lines.
            if (opaque >> source & 1) placed_opaque |= uint64_t{1} << (y * 8 + x);
        }
    }
    paint.opaque = placed_opaque;
    return paint;
}

void DeviceContext::fill_span(int32_t y, int32_t x_begin, int32_t x_end, const Paint& paint) {
    if (x_begin >= x_end) return;
    const Run run{x_begin, x_end};
    fill_spans(y, {&run, 1}, paint);
}

void DeviceContext::fill_spans(int32_t y, std::span<const Run> runs, const Paint& paint) {
    if (!paint.visible || runs.empty() || paint.mode == Rop2::nop) return;
    Bitmap& target = *surface_;
    // Plain means that the result does not depend on the destination or on the position, so whole
    // runs can be filled with one value.
    const bool plain = paint.solid && paint.mode == Rop2::copy_pen && !target.is_mono();
    const std::span<const Rect> band = clip_.band_at(y);
    if (plain && band.size() == 1) {
        // The commonest case: a solid colour copied inside one rectangle.
        Pixel* row = target.row32(y);
        for (const Run& run : runs) {
            const int32_t from = std::max(run.left, band[0].left);
            const int32_t to = std::min(run.right, band[0].right);
            if (from < to) std::fill(row + from, row + to, paint.color);
        }
        return;
    }
    // Picks the byte for this row: y = 10 gives a shift of (10 & 7) * 8 = 16. A solid paint keeps
    // the default of all ones, so its byte is 0xFF.
    const uint64_t row_opaque = paint.opaque >> ((y & 7) * 8) & 0xFF;
    const auto paint_run = [&](int32_t from, int32_t to) {
        if (plain) {
            std::fill(target.row32(y) + from, target.row32(y) + to, paint.color);
            return;
        }
        // 32-bit rows without gaps are written through a row pointer; monochrome targets and rows
        // with gaps take the pixel-by-pixel loop below.
        if (!target.is_mono() && row_opaque == 0xFF) {
            Pixel* row = target.row32(y);
            const Pixel* pattern = paint.solid ? nullptr : &paint.pattern[pattern_cell(0, y & 7)];
            // A solid colour in this mode on a 32-bit target has returned as plain above, so
            // pattern is not null here.
            if (paint.mode == Rop2::copy_pen) {
                for (int32_t x = from; x < to; ++x) row[x] = pattern[x & 7];
            } else {
                for (int32_t x = from; x < to; ++x) {
                    row[x] = apply_rop2(paint.mode, pattern ? pattern[x & 7] : paint.color, row[x]);
                }
            }
            return;
        }
        for (int32_t x = from; x < to; ++x) {
            if (!(row_opaque >> (x & 7) & 1)) continue;
            write_pixel(target, x, y, apply_rop2(paint.mode, paint.at(x, y), read_pixel(target, x, y)));
        }
    };
    // The band's rectangles lie left to right, apart, and the runs left to right: the runs wholly left of one
    // rectangle are left of the next as well.
    size_t first = 0;
    for (const Rect& rect : band) {
        while (first < runs.size() && runs[first].right <= rect.left) ++first;
        // Starts at first and leaves it in place, because one run can cross several rectangles:
        // [0, 100) against [10, 20) and [30, 40) is painted in two pieces.
        for (size_t i = first; i < runs.size() && runs[i].left < rect.right; ++i) {
            const int32_t from = std::max(runs[i].left, rect.left);
            const int32_t to = std::min(runs[i].right, rect.right);
            if (from < to) paint_run(from, to);
        }
    }
}

void DeviceContext::fill_surface_rect(const Rect& surface_rect, const Paint& paint) {
    // The clip's bounds merely limit the rows visited, however large the rectangle; the exact
    // clipping is done for each row in fill_spans().
    const Rect area = surface_rect.intersection(clip_.bounds());
    for (int32_t y = area.top; y < area.bottom; ++y) fill_span(y, area.left, area.right, paint);
}

void DeviceContext::plot(Point surface_point, const Paint& paint) {
    // Going through a span of one pixel brings in the clipping, the pattern and the raster mode.
    fill_span(surface_point.y, surface_point.x, surface_point.x + 1, paint);
}

void DeviceContext::fill_mask(Point at, const Bitmap& mask, const Rect& area, Pixel color) {
    const Rect source = area.intersection(mask.bounds());
    if (source.empty()) return;
    // Measured from the corner of the area as given, before it was cut to the mask, so that
    // cutting does not move the image: with area.left = -2 and at.x = 10 the shift is 12, and mask
    // column 0 lands at 12.
    const Point shift = at - area.top_left();
    const Rect placed = source.offset(shift).intersection(clip_.bounds());
    for (int32_t y = placed.top; y < placed.bottom; ++y) {
        const uint8_t* bits = mask.row(y - shift.y);
        for (const Rect& rect : clip_.band_at(y)) {
            const int32_t from = std::max(placed.left, rect.left);
            const int32_t to = std::min(placed.right, rect.right);
            for (int32_t x = from; x < to; ++x) {
                // Takes surface x back to its mask column. Bits of 0 leave the destination alone,
                // and the colour is stored as it is, without the binary raster mode.
                if (mono_bit(bits, x - shift.x)) write_pixel(*surface_, x, y, color);
            }
        }
    }
}

}  // namespace qs::gfx
