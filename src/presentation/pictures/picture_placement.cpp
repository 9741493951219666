// pictures/picture_placement.cpp: bounds, clipped and placed drawing, stretching, mappings and icon graphics.
#include "presentation/pictures/picture_placement.h"

#include "foundation/flowline/library_links.h"
#include "platform/ui/window_dc.h"
#include "presentation/pictures/embedded_objects.h"

namespace qs {
namespace {

// An off-screen bitmap for stretching is never made larger than a few stages.
constexpr int64_t largest_offscreen_pixels = int64_t{1} << 22;

}  // namespace

std::optional<Rect> pig_get_bounds(ByteSpan picture) {
    const std::optional<PigHeader> header = PigHeader::decode(picture);
    if (!header) return std::nullopt;
    return header->placed_bounds;
}

std::optional<Rect> pig_get_bounds(MemHandle picture) {
    const MemLock lock{picture};
    if (!lock) return std::nullopt;
    // The bounds are returned by value, so they stay valid after the lock ends.
    return pig_get_bounds(lock.bytes());
}

PigClip pig_clip_intersect(const Rect& clip) {
    // `clip` is captured by value, as the function may be called long after the caller's rectangle
    // is gone. False means that nothing of the shape is left to draw.
    return [clip](const Rect& shape, Rect& out) {
        out = shape.intersection(clip);
        return !out.empty();
    };
}

PigResult pig_draw_clipped(gfx::DeviceContext& dc, MemHandle picture, int file_slot, Point origin, const Rect& clip,
                           PigDrawRequest request) {
    // `request` is the function's own copy. Its context, picture, slot and origin are overwritten
    // here, so callers use it only for the remaining options.
    request.dc = &dc;
    request.picture = picture;
    request.file_slot = file_slot;
    request.origin = origin;
    // A clip already in the request replaces the rectangle; the two are not combined.
    if (!request.clip) request.clip = pig_clip_intersect(clip);
    return pig_draw(request);
}

PigResult pig_draw_in_rect(gfx::DeviceContext& dc, MemHandle picture, int file_slot, const Rect& clip,
                           const Rect& destination, PigDrawRequest request) {
    // Only the top-left corner of `destination` matters; its size neither scales nor clips. A
    // destination at (90, 50) with a clip at (100, 50) gives the origin (-10, 0).
    return pig_draw_clipped(dc, picture, file_slot, destination.top_left() - clip.top_left(), clip, std::move(request));
}

PigResult pig_draw_cached_clipped(gfx::DeviceContext& dc, RecordId picture, Point origin, const Rect& clip,
                                  PigCacheRequest request) {
    request.picture = picture;
    request.dc = &dc;
    request.origin = origin;
    // As in pig_draw_clipped, the caller's own clip wins over `clip`.
    if (!request.clip) request.clip = pig_clip_intersect(clip);
    return pig_draw_cached(request);
}

PigResult pig_draw_cached_in_rect(gfx::DeviceContext& dc, RecordId picture, const Rect& clip, const Rect& destination,
                                  PigCacheRequest request) {
    return pig_draw_cached_clipped(dc, picture, destination.top_left() - clip.top_left(), clip, std::move(request));
}

PigOffscreen pig_open_offscreen(Size size) {
    PigOffscreen offscreen{gfx::DeviceContext(&ui::screen_display()), nullptr};
    // The bitmap is owned jointly by the context it is selected into and the returned struct. It
    // must be selected before the fill, which otherwise would not reach it; callers check for an
    // empty bitmap.
    offscreen.bitmap = std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, size);
    (void)offscreen.dc.select_bitmap(offscreen.bitmap);
    (void)offscreen.dc.fill_rect(Rect::at({}, offscreen.bitmap->size()), gfx::Brush::solid(colors::white));
    return offscreen;
}

PigResult pig_draw_stretched(gfx::DeviceContext& dc, MemHandle picture, int file_slot, const Rect& source,
                             const Rect& destination) {
    const std::optional<Rect> bounds = pig_get_bounds(picture);
    if (!bounds) return PigResult::damaged;
    // Right and bottom, not width and height, because the picture is drawn at its own coordinates:
    // bounds of (20, 10, 120, 60) need 120 by 60 pixels, and `source` is counted from the same (0,
    // 0).
    const Size size{bounds->right, bounds->bottom};
    if (size.width <= 0 || size.height <= 0) return PigResult::done;
    // Multiplied in 64 bits, as the product of two large sides can overflow 32. The limit is
    // 4,194,304 pixels: 2048 by 2048 still passes, 2049 by 2048 does not.
    if (int64_t{size.width} * size.height > largest_offscreen_pixels) return PigResult::out_of_memory;
    PigOffscreen offscreen = pig_open_offscreen(size);
    if (offscreen.bitmap->empty()) return PigResult::out_of_memory;
    PigDrawRequest request;
    request.dc = &offscreen.dc;
    request.picture = picture;
    request.file_slot = file_slot;
    // Returns before `dc` is touched, so a failed drawing leaves the destination as it was.
    if (const PigResult drawn = pig_draw(request); drawn != PigResult::done) return drawn;
    // The caller's stretch mode is put back after the copy.
    const gfx::StretchMode previous = dc.set_stretch_mode(gfx::StretchMode::color_on_color);
    (void)dc.stretch_blt(destination.top_left(), destination.size(), &offscreen.dc, source.top_left(), source.size(),
                         gfx::rop::srccopy);
    (void)dc.set_stretch_mode(previous);
    return PigResult::done;
}

// The mode comes first, since GDI ignores extents set in text mode. With source (0, 0, 100, 50)
// and destination (10, 20, 210, 120), logical (50, 25) lands on device (10 + 50 * 2, 20 + 25 * 2)
// = (110, 70).
void pig_set_mapping(gfx::DeviceContext& dc, const Rect& destination, const Rect& source) {
    (void)dc.set_map_mode(gfx::MapMode::anisotropic);
    (void)dc.set_viewport_origin(destination.top_left());
    (void)dc.set_viewport_extent(destination.size());
    (void)dc.set_window_origin(source.top_left());
    (void)dc.set_window_extent(source.size());
}

// Text mode has fixed extents, so only the origins need clearing. This sets plain pixels and does
// not bring back a mapping the caller had before.
void pig_reset_mapping(gfx::DeviceContext& dc) {
    (void)dc.set_map_mode(gfx::MapMode::text);
    (void)dc.set_window_origin({});
    (void)dc.set_viewport_origin({});
}

bool gfx_graphic_open(IconId icon, IconGraphic& graphic) {
    // Emptied first and filled only after every step has succeeded, so a failed open leaves a
    // closed graphic and lets go of the one held before.
    graphic = IconGraphic{};
    const RecordRef record = lib_get_graphic_record(icon);
    if (!record) return false;
    HeldRecord held = HeldRecord::load(record.world, record.number);
    if (!held) return false;
    const std::optional<Rect> bounds = pig_get_bounds(held.bytes());
    if (!bounds) return false;
    graphic.record = record;
    graphic.held = std::move(held);
    graphic.icon = icon;
    // Only the size is kept: (5, 5, 37, 37) becomes (0, 0, 32, 32), matching the zero origin used
    // in gfx_graphic_draw.
    graphic.bounds = Rect::at({}, bounds->size());
    return true;
}

PigResult gfx_graphic_draw(gfx::DeviceContext& dc, const Rect& destination, const IconGraphic& graphic) {
    if (!graphic.held) return PigResult::no_picture;
    pig_set_mapping(dc, destination, graphic.bounds);
    const PigResult result =
        pig_draw_with_objects(dc, graphic.held.handle(), graphic.record.world, Point{}, graphic.icon);
    // Reached whether or not the drawing succeeded, so the context is not left scaled.
    pig_reset_mapping(dc);
    return result;
}

// Assigning an empty graphic drops the held record; closing twice does no harm.
void gfx_graphic_close(IconGraphic& graphic) { graphic = IconGraphic{}; }

}  // namespace qs
