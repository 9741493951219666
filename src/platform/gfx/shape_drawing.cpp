// The device context's lines and shapes: coordinates mapped to the surface, the selected pen and brush made ready
// under the binary raster mode, and the rasteriser's runs painted inside the clip.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gfx/device_context.h"
#include "platform/gfx/shape_raster.h"

namespace qs::gfx {

namespace {

// Paints the rasteriser's runs with a context's pen, its brush, and for the gaps of a styled pen its background
// colour when the background is opaque.
class ContextSink final : public SpanSink {
public:
    ContextSink(DeviceContext& dc, bool fill) : dc_(dc), pen_(dc.pen_paint()) {
        if (fill) brush_ = dc.brush_paint();
        brush_.visible = brush_.visible && fill;
        gap_.color = dc.pixel_of(dc.background_color());
        gap_.mode = dc.rop2();
        gap_.visible = pen_.visible && dc.background_mode() == BackgroundMode::opaque;
    }

    void span(Ink ink, int32_t y, int32_t left, int32_t right) override { dc_.fill_span(y, left, right, paint(ink)); }
    void spans(Ink ink, int32_t y, std::span<const Run> runs) override { dc_.fill_spans(y, runs, paint(ink)); }

private:
    const Paint& paint(Ink ink) const {
        switch (ink) {
            case Ink::brush: return brush_;
            case Ink::pen: return pen_;
            case Ink::pen_gap: break;
        }
        return gap_;
    }

    DeviceContext& dc_;
    Paint pen_;
    Paint brush_;
    Paint gap_;
};

PolygonRule rule_of(FillMode mode) { return mode == FillMode::winding ? PolygonRule::winding : PolygonRule::alternate; }

// The pen in device pixels. A zero width is always one pixel; others scale with the mapping.
Stroke stroke_of(const DeviceContext& dc) {
    const Pen& pen = dc.pen();
    return {pen.style, pen.width == 0 ? 1 : dc.to_device_width(pen.width)};
}

Rect surface_rect(const DeviceContext& dc, const Rect& logical) {
    return Rect::between(dc.to_surface(logical.top_left()), dc.to_surface(logical.bottom_right())).normalized();
}

// Arcs run counter-clockwise as they appear on the surface, whatever the mapping does to the axes.
bool draw_arc(DeviceContext& dc, ArcShape shape, const Rect& logical, Point start, Point end) {
    ContextSink sink{dc, shape != ArcShape::arc};
    return !failed(raster_arc(shape, surface_rect(dc, logical), dc.to_surface(start), dc.to_surface(end), stroke_of(dc),
                              shape != ArcShape::arc, dc.surface_clip().bounds(), sink));
}

}  // namespace

Point DeviceContext::move_to(Point logical) { return std::exchange(state_.position, logical); }

bool DeviceContext::line_to(Point logical) {
    const Point ends[] = {to_surface(state_.position), to_surface(logical)};
    state_.position = logical;
    ContextSink sink{*this, false};
    return !failed(raster_polyline(ends, stroke_of(*this), clip_.bounds(), sink));
}

bool DeviceContext::polyline(std::span<const Point> points) {
    std::vector<Point> surface;
    for (Point p : points) surface.push_back(to_surface(p));
    ContextSink sink{*this, false};
    return points.size() >= 2 && !failed(raster_polyline(surface, stroke_of(*this), clip_.bounds(), sink));
}

bool DeviceContext::polygon(std::span<const Point> points) {
    const int32_t count = static_cast<int32_t>(points.size());
    return poly_polygon(points, {&count, 1});
}

bool DeviceContext::poly_polygon(std::span<const Point> points, std::span<const int32_t> counts) {
    std::vector<size_t> sizes;
    for (int32_t count : counts) {
        if (count < 0) return false;
        sizes.push_back(static_cast<size_t>(count));
    }
    std::vector<Point> surface;
    for (Point p : points) surface.push_back(to_surface(p));
    ContextSink sink{*this, true};
    return !failed(
        raster_poly_polygon(surface, sizes, rule_of(state_.fill_mode), stroke_of(*this), true, clip_.bounds(), sink));
}

bool DeviceContext::rectangle(const Rect& logical) {
    ContextSink sink{*this, true};
    return !failed(raster_rectangle(surface_rect(*this, logical), stroke_of(*this), true, clip_.bounds(), sink));
}

bool DeviceContext::round_rect(const Rect& logical, Size corner) {
    const Size device_corner{to_device_width(corner.width), to_device_height(corner.height)};
    ContextSink sink{*this, true};
    return !failed(
        raster_round_rect(surface_rect(*this, logical), device_corner, stroke_of(*this), true, clip_.bounds(), sink));
}

bool DeviceContext::ellipse(const Rect& logical) {
    ContextSink sink{*this, true};
    return !failed(raster_ellipse(surface_rect(*this, logical), stroke_of(*this), true, clip_.bounds(), sink));
}

bool DeviceContext::arc(const Rect& logical, Point start, Point end) {
    return draw_arc(*this, ArcShape::arc, logical, start, end);
}

bool DeviceContext::pie(const Rect& logical, Point start, Point end) {
    return draw_arc(*this, ArcShape::pie, logical, start, end);
}

bool DeviceContext::chord(const Rect& logical, Point start, Point end) {
    return draw_arc(*this, ArcShape::chord, logical, start, end);
}

// A border one logical unit wide, painted with the brush as a pattern copy whatever the binary raster mode.
bool DeviceContext::frame_rect(const Rect& logical, const Brush& brush) {
    const Rect box = surface_rect(*this, logical);
    if (box.empty()) return false;
    Paint paint = paint_of(brush);
    paint.mode = Rop2::copy_pen;
    // Measured in 64 bits: a box may span more than an int32 can count.
    const auto across =
        static_cast<int32_t>(std::min<int64_t>(std::max(to_device_width(1), 1), int64_t{box.right} - box.left));
    const auto down =
        static_cast<int32_t>(std::min<int64_t>(std::max(to_device_height(1), 1), int64_t{box.bottom} - box.top));
    fill_surface_rect({box.left, box.top, box.right, box.top + down}, paint);
    fill_surface_rect({box.left, box.bottom - down, box.right, box.bottom}, paint);
    fill_surface_rect({box.left, box.top + down, box.left + across, box.bottom - down}, paint);
    fill_surface_rect({box.right - across, box.top + down, box.right, box.bottom - down}, paint);
    return true;
}

}  // namespace qs::gfx
