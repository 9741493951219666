// Lines and polygons: the digital line, polylines with thin, styled and wide pens, and polygon outlines.
#include <algorithm>
#include <cstdlib>

#include "platform/gfx/polygon_fill.h"
#include "platform/gfx/raster_figure.h"

namespace qs::gfx::raster {

namespace {

int64_t sign(int64_t v) { return (v > 0) - (v < 0); }

// Joins single pixels painted one after another into runs, so that a horizontal line reaches the sink as one run.
class PixelRuns {
public:
    explicit PixelRuns(SpanSink& sink) : sink_(sink) {}
    ~PixelRuns() { flush(); }

    void pixel(Ink ink, Point p) {
        if (open_ && ink == ink_ && p.y == y_ && (p.x == right_ || p.x == left_ - 1)) {
            left_ = std::min(left_, p.x);
            right_ = std::max(right_, p.x + 1);
            return;
        }
        flush();
        open_ = true;
        ink_ = ink;
        y_ = p.y;
        left_ = p.x;
        right_ = p.x + 1;
    }

private:
    void flush() {
        if (open_) sink_.span(ink_, y_, left_, right_);
        open_ = false;
    }

    SpanSink& sink_;
    bool open_ = false;
    Ink ink_ = Ink::pen;
    int32_t y_ = 0, left_ = 0, right_ = 0;
};

// Polylines and polygons as a figure: a polyline is one open contour, a set of polygons one closed contour each.
class PolyFigure final : public Figure {
public:
    PolyFigure(std::span<const Point> points, std::span<const size_t> counts, bool closed, PolygonRule rule)
        : rule_(rule) {
        bounds_ = {points[0].x, points[0].y, points[0].x, points[0].y};
        for (Point p : points) {
            bounds_.left = std::min(bounds_.left, p.x);
            bounds_.top = std::min(bounds_.top, p.y);
            bounds_.right = std::max(bounds_.right, p.x);
            bounds_.bottom = std::max(bounds_.bottom, p.y);
        }
        ++bounds_.right;
        ++bounds_.bottom;
        size_t first = 0;
        for (size_t count : counts) {
            const std::span<const Point> contour = points.subspan(first, count);
            first += count;
            for (size_t i = 0; i + 1 < contour.size(); ++i) edges_.push_back({contour[i], contour[i + 1]});
            if (closed && contour.size() > 1) edges_.push_back({contour.back(), contour.front()});
            contour_ends_.push_back(edges_.size());
        }
        closed_ = closed;
    }

    Rect bounds() const override { return bounds_; }

    void outline_row(int32_t y, Runs& out) const override {
        for (const PolygonEdge& edge : edges_) {
            if (y < std::min(edge.from.y, edge.to.y) || y > std::max(edge.from.y, edge.to.y)) continue;
            DigitalLine{edge.from, edge.to}.row(y, out);
        }
    }

    void inside_row(int32_t y, Runs& out) const override {
        if (closed_) polygon_row(edges_, rule_, y, crossings_, out);
    }

    void solid_row(int32_t y, Runs& out) const override { inside_row(y, out); }

    // Edge by edge, each without its last pixel.
    void stroke_row(int32_t y, Rect area, SpanSink& sink, Runs& outline) const override {
        for (const PolygonEdge& edge : edges_) {
            if (y < std::min(edge.from.y, edge.to.y) || y > std::max(edge.from.y, edge.to.y)) continue;
            const Run run = DigitalLine{edge.from, edge.to}.row_run(y);
            if (run.left >= run.right) continue;
            outline.add(run.left, run.right);
            Run painted = run;
            if (y == edge.to.y) {
                // The last pixel lies at the end the edge runs to.
                if (painted.left == edge.to.x) {
                    ++painted.left;
                } else {
                    --painted.right;
                }
            }
            painted.left = std::max(painted.left, area.left);
            painted.right = std::min(painted.right, area.right);
            if (painted.left < painted.right) sink.span(Ink::pen, y, painted.left, painted.right);
        }
        outline.normalize();
        outline.clip(area.left, area.right);
    }

    // Edge by edge, each without its last pixel; the dashes run on from one edge to the next of a contour.
    bool stroke_styled(const Stroke& pen, Rect clip, SpanSink& sink) const override {
        const StylePattern pattern{pen.style};
        PixelRuns runs{sink};
        uint64_t travelled = 0;
        size_t contour = 0;
        for (size_t i = 0; i < edges_.size(); ++i) {
            while (contour < contour_ends_.size() && i == contour_ends_[contour]) {
                ++contour;
                travelled = 0;
            }
            const DigitalLine line{edges_[i].from, edges_[i].to};
            int64_t first = 0, last = 0;
            line.steps_within(clip, first, last);
            last = std::min(last, line.steps() - 1);
            for (int64_t step = first; step <= last; ++step) {
                const Point p = line.pixel(step);
                if (!clip.contains(p)) continue;
                runs.pixel(pattern.on(travelled + static_cast<uint64_t>(step)) ? Ink::pen : Ink::pen_gap, p);
            }
            travelled += static_cast<uint64_t>(line.steps());
        }
        return true;
    }

private:
    std::vector<PolygonEdge> edges_;
    std::vector<size_t> contour_ends_;  // the index after each contour's last edge
    bool closed_ = false;
    PolygonRule rule_;
    Rect bounds_;
    mutable std::vector<PolygonCrossing> crossings_;
};

bool all_within_range(std::span<const Point> points) {
    return std::all_of(points.begin(), points.end(), [](Point p) { return within_range(p); });
}

}  // namespace

DigitalLine::DigitalLine(Point from, Point to) : from_(from), dx_(int64_t{to.x} - from.x), dy_(int64_t{to.y} - from.y) {
    major_ = std::max(std::abs(dx_), std::abs(dy_));
    x_major_ = std::abs(dx_) >= std::abs(dy_);
}

Point DigitalLine::pixel(int64_t step) const {
    if (major_ == 0) return from_;
    if (x_major_) {
        return {static_cast<int32_t>(from_.x + step * sign(dx_)),
                static_cast<int32_t>(from_.y + round_half_down(step * dy_, major_))};
    }
    return {static_cast<int32_t>(from_.x + round_half_down(step * dx_, major_)),
            static_cast<int32_t>(from_.y + step * sign(dy_))};
}

void DigitalLine::steps_within(Rect clip, int64_t& first, int64_t& last) const {
    const int64_t start = x_major_ ? from_.x : from_.y;
    const int64_t low = x_major_ ? clip.left : clip.top;
    const int64_t high = int64_t{x_major_ ? clip.right : clip.bottom} - 1;
    const int64_t direction = x_major_ ? sign(dx_) : sign(dy_);
    if (direction >= 0) {
        first = low - start;
        last = high - start;
    } else {
        first = start - high;
        last = start - low;
    }
    if (major_ == 0) {
        first = std::max<int64_t>(first, 0);
        last = std::min<int64_t>(last, 0);
        if (!clip.contains(from_)) last = first - 1;
        return;
    }
    first = std::max<int64_t>(first, 0);
    last = std::min(last, major_);
}

void DigitalLine::row(int32_t y, Runs& out) const {
    const Run run = row_run(y);
    out.add(run.left, run.right);
}

Run DigitalLine::row_run(int32_t y) const {
    if (!x_major_) {
        const int64_t step = (y - int64_t{from_.y}) * sign(dy_);
        if (step < 0 || step > major_) return {};
        const int32_t x = pixel(step).x;
        return {x, x + 1};
    }
    // Row k of the line (counted from its start) holds the steps s with round_half_down(s dy, major) = k, that is
    // 2k major <= 2 s dy + major - 1 < 2k major + 2 major.
    const int64_t k = y - int64_t{from_.y};
    int64_t begin = 0, end = major_ + 1;
    if (dy_ == 0) {
        if (k != 0) return {};
    } else if (dy_ > 0) {
        begin = ceil_div(2 * k * major_ - major_ + 1, 2 * dy_);
        end = ceil_div(2 * k * major_ + major_ + 1, 2 * dy_);
    } else {
        begin = floor_div(-2 * k * major_ - major_ - 1, -2 * dy_) + 1;
        end = floor_div(-2 * k * major_ + major_ - 1, -2 * dy_) + 1;
    }
    begin = std::max<int64_t>(begin, 0);
    end = std::min(end, major_ + 1);
    if (begin >= end) return {};
    // Along the major axis x moves one pixel a step.
    const int64_t x0 = from_.x + begin * sign(dx_);
    const int64_t x1 = from_.x + (end - 1) * sign(dx_);
    return {static_cast<int32_t>(std::min(x0, x1)), static_cast<int32_t>(std::max(x0, x1) + 1)};
}

}  // namespace qs::gfx::raster

namespace qs::gfx {

using namespace raster;

Error raster_polyline(std::span<const Point> points, Stroke pen, Rect clip, SpanSink& sink) {
    if (!all_within_range(points)) return Error::invalid_parameter;
    if (points.size() < 2 || !pen.draws()) return Error::none;
    pen = bounded(pen);
    const size_t count = points.size();
    const PolyFigure figure{points, {&count, 1}, false, PolygonRule::alternate};
    paint_figure(figure, pen, false, clip, sink);
    return Error::none;
}

Error raster_polygon(std::span<const Point> points, PolygonRule rule, Stroke pen, bool fill, Rect clip,
                     SpanSink& sink) {
    const size_t count = points.size();
    return raster_poly_polygon(points, {&count, 1}, rule, pen, fill, clip, sink);
}

Error raster_poly_polygon(std::span<const Point> points, std::span<const size_t> counts, PolygonRule rule, Stroke pen,
                          bool fill, Rect clip, SpanSink& sink) {
    size_t total = 0;
    for (size_t count : counts) {
        if (count < 2) return Error::invalid_parameter;
        total += count;
    }
    if (counts.empty() || total > points.size() || !all_within_range(points.first(total))) {
        return Error::invalid_parameter;
    }
    paint_figure(PolyFigure{points.first(total), counts, true, rule}, bounded(pen), fill, clip, sink);
    return Error::none;
}

}  // namespace qs::gfx
