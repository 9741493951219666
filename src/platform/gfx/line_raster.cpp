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
        : closed_(closed), rule_(rule) {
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
        const auto add_edge = [&](Point from, Point to) {
            edges_.push_back({from, to});
            lines_.push_back({DigitalLine{from, to}, std::min(from.y, to.y), std::max(from.y, to.y)});
            if (closed_) fill_edges_.emplace_back(PolygonEdge{from, to});
        };
        for (size_t count : counts) {
            const std::span<const Point> contour = points.subspan(first, count);
            first += count;
            for (size_t i = 0; i + 1 < contour.size(); ++i) add_edge(contour[i], contour[i + 1]);
            if (closed && contour.size() > 1) add_edge(contour.back(), contour.front());
            contour_ends_.push_back(edges_.size());
        }
    }

    Rect bounds() const override { return bounds_; }

    void outline_row(int32_t y, Runs& out) const override {
        for (const EdgeLine& edge : lines_) {
            if (y >= edge.top && y <= edge.bottom) edge.line.row(y, out);
        }
    }

    void inside_row(int32_t y, Runs& out) const override {
        if (closed_) polygon_row(fill_edges_, rule_, y, crossings_, out);
    }

    void solid_row(int32_t y, Runs& out) const override { inside_row(y, out); }

    // Edge by edge, each without its last pixel; where edges meet or cross, a pixel is painted once by each.
    void stroke_row(int32_t y, Rect area, SpanSink& sink, Runs& outline) const override {
        std::vector<Run>& painted = painted_;
        painted.clear();
        for (size_t i = 0; i < lines_.size(); ++i) {
            const EdgeLine& edge = lines_[i];
            if (y < edge.top || y > edge.bottom) continue;
            const Run run = edge.line.row_run(y);
            if (run.left >= run.right) continue;
            outline.add(run.left, run.right);
            Run pen = run;
            const Point to = edges_[i].to;
            if (y == to.y) {
                // The last pixel lies at the end the edge runs to.
                if (pen.left == to.x) {
                    ++pen.left;
                } else {
                    --pen.right;
                }
            }
            pen.left = std::max(pen.left, area.left);
            pen.right = std::min(pen.right, area.right);
            if (pen.left < pen.right) painted.push_back(pen);
        }
        sort_few(std::span<Run>{painted}, [](const Run& a, const Run& b) { return a.left < b.left; });
        if (!painted.empty()) sink.spans(Ink::pen, y, painted);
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
            const DigitalLine& line = lines_[i].line;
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
    struct EdgeLine {
        DigitalLine line;
        int32_t top, bottom;  // the rows it lights, both included
    };

    std::vector<PolygonEdge> edges_;
    std::vector<EdgeLine> lines_;
    std::vector<FillEdge> fill_edges_;
    std::vector<size_t> contour_ends_;  // the index after each contour's last edge
    bool closed_;
    PolygonRule rule_;
    Rect bounds_;
    mutable std::vector<PolygonCrossing> crossings_;
    mutable std::vector<Run> painted_;
};

bool all_within_range(std::span<const Point> points) {
    return std::all_of(points.begin(), points.end(), [](Point p) { return within_range(p); });
}

}  // namespace

namespace {

// Row y's quotient for a line (see row_step_).
SteppedQuotient row_steps(Point from, int64_t dx, int64_t dy, int64_t major, bool x_major) {
    if (major == 0 || (x_major && dy == 0)) return {0, 0, 1};
    if (!x_major) {
        // round_half_down(step dx, major) with step = |y - from.y|.
        const int64_t slope = dy > 0 ? 2 * dx : -2 * dx;
        return {major - 1 - from.y * slope, slope, 2 * major};
    }
    // Row k = y - from.y begins at the step ceil((2k major - major + 1) / 2dy) going down, and, going up, the row
    // above it ends where floor((-2k major - major - 1) / -2dy) + 1 says.
    if (dy > 0) return {-major + 2 * dy - 2 * from.y * major, 2 * major, 2 * dy};
    return {-major - 1 + 2 * from.y * major, -2 * major, -2 * dy};
}

}  // namespace

DigitalLine::DigitalLine(Point from, Point to)
    : from_(from),
      dx_(int64_t{to.x} - from.x),
      dy_(int64_t{to.y} - from.y),
      major_(std::max(std::abs(dx_), std::abs(dy_))),
      x_major_(std::abs(dx_) >= std::abs(dy_)),
      row_step_(row_steps(from, dx_, dy_, major_, x_major_)) {}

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
        const auto x = static_cast<int32_t>(from_.x + row_step_.at(y));
        return {x, x + 1};
    }
    // Row k of the line (counted from its start) holds the steps s with round_half_down(s dy, major) = k, that is
    // 2k major <= 2 s dy + major - 1 < 2k major + 2 major.
    const int64_t k = y - int64_t{from_.y};
    int64_t begin = 0, end = major_ + 1;
    if (dy_ == 0) {
        if (k != 0) return {};
    } else {
        // One row's end is the next one's beginning: the lower row's quotient is asked for first.
        if (dy_ > 0) {
            begin = row_step_.at(y);
            end = row_step_.at(int64_t{y} + 1);
        } else {
            end = row_step_.at(int64_t{y} - 1) + 1;
            begin = row_step_.at(y) + 1;
        }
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
