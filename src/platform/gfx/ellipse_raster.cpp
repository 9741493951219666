// Rectangles, rounded rectangles, ellipses, arcs and pies. All are one figure: an ellipse cut through its centre,
// its right half moved right and its lower half moved down, with straight edges across the gaps. A rectangle is the
// figure of a one-pixel ellipse, an ellipse the figure without gaps.
//
// The outline takes, in every column, the pixel nearest the curve above and below the centre, and in every row the
// pixel nearest the curve left and right of it; halves go towards the centre. Together these give a thin outline
// that reaches all four sides of the box whatever the ellipse's proportions.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gfx/raster_figure.h"

namespace qs::gfx::raster {

namespace {

// Dashed curves are walked pixel by pixel in order; larger ones are drawn solid.
constexpr int64_t max_walked_extent = 1 << 15;

int64_t nearest_up(double v) { return static_cast<int64_t>(std::floor(v + 0.5)); }
int64_t nearest_down(double v) { return static_cast<int64_t>(std::ceil(v - 0.5)); }

// Monotonic f over [low, high]: the values of x where f(x) == target, as [first, last].
template <typename F>
void equal_range(int64_t low, int64_t high, F f, int64_t target, Runs& out) {
    if (low > high) return;
    const bool rising = f(low) <= f(high);
    const auto first_not_before = [&](int64_t value) {
        int64_t a = low, b = high + 1;
        while (a < b) {
            const int64_t mid = a + (b - a) / 2;
            if (rising ? f(mid) >= value : f(mid) <= value) {
                b = mid;
            } else {
                a = mid + 1;
            }
        }
        return a;
    };
    const int64_t first = first_not_before(target);
    const int64_t end = first_not_before(rising ? target + 1 : target - 1);
    out.add(first, end);
}

struct Direction {
    int64_t x = 1;
    int64_t y = 0;  // upwards, as angles are measured on the screen
};

int64_t cross(Direction a, Direction b) { return a.x * b.y - a.y * b.x; }
int64_t dot(Direction a, Direction b) { return a.x * b.x + a.y * b.y; }

// Whether the counter-clockwise turn from `from` to `a` is smaller than that to `b`.
bool turns_before(Direction from, Direction a, Direction b) {
    const auto half = [&](Direction v) {
        const int64_t c = cross(from, v);
        return c > 0 || (c == 0 && dot(from, v) > 0) ? 0 : 1;
    };
    const int h1 = half(a), h2 = half(b);
    if (h1 != h2) return h1 < h2;
    return cross(a, b) > 0;
}

class Oval : public Figure {
public:
    // The outermost pixels are `left` to `right` and `top` to `bottom`; the corners are quarters of an ellipse
    // `corner_width` by `corner_height` pixels.
    Oval(int32_t left, int32_t top, int32_t right, int32_t bottom, int64_t corner_width, int64_t corner_height)
        : left_(left), top_(top), right_(right), bottom_(bottom) {
        a2_ = std::clamp<int64_t>(std::abs(corner_width), 1, int64_t{right} - left + 1) - 1;
        b2_ = std::clamp<int64_t>(std::abs(corner_height), 1, int64_t{bottom} - top + 1) - 1;
        gap_x_ = int64_t{right} - left - a2_;
        gap_y_ = int64_t{bottom} - top - b2_;
        cx2_ = 2 * int64_t{left} + a2_;
        cy2_ = 2 * int64_t{top} + b2_;
        left_half_end_ = left + a2_ / 2;
        right_half_start_ = left + (a2_ + 1) / 2 + gap_x_;
        top_half_end_ = top + b2_ / 2;
        bottom_half_start_ = top + (b2_ + 1) / 2 + gap_y_;
    }

    Rect bounds() const override { return {left_, top_, right_ + 1, bottom_ + 1}; }

    void outline_row(int32_t y, Runs& out) const override {
        if (y < top_ || y > bottom_) return;
        out.add_pixel(row_left(y));
        out.add_pixel(row_right(y));
        const auto top = [&](int64_t x) { return column_top(x); };
        const auto bottom = [&](int64_t x) { return column_bottom(x); };
        equal_range(left_, left_half_end_, top, y, out);
        equal_range(right_half_start_, right_, top, y, out);
        equal_range(left_, left_half_end_, bottom, y, out);
        equal_range(right_half_start_, right_, bottom, y, out);
        if (y == top_ || y == bottom_) out.add(left_half_end_ + 1, right_half_start_);
    }

    void inside_row(int32_t y, Runs& out) const override {
        if (y <= top_ || y >= bottom_) return;
        Runs left_side, right_side;
        const auto top = [&](int64_t x) { return column_top(x); };
        const auto bottom = [&](int64_t x) { return column_bottom(x); };
        equal_range(left_, left_half_end_, top, y, left_side);
        equal_range(left_, left_half_end_, bottom, y, left_side);
        equal_range(right_half_start_, right_, top, y, right_side);
        equal_range(right_half_start_, right_, bottom, y, right_side);
        int64_t inner_left = row_left(y);
        int64_t inner_right = row_right(y);
        for (const Run& run : left_side.runs()) inner_left = std::max<int64_t>(inner_left, run.right - 1);
        for (const Run& run : right_side.runs()) inner_right = std::min<int64_t>(inner_right, run.left);
        out.add(inner_left + 1, inner_right);
    }

    bool walk(std::vector<Point>& out) const override { return walk_from(Direction{}, out); }

    // The outline pixels ordered counter-clockwise from the radial `from`; ties go nearest the centre first.
    bool walk_from(Direction from, std::vector<Point>& out) const {
        if (int64_t{right_} - left_ > max_walked_extent || int64_t{bottom_} - top_ > max_walked_extent) return false;
        Runs row;
        for (int32_t y = top_; y <= bottom_; ++y) {
            row.clear();
            outline_row(y, row);
            row.normalize();
            for (const Run& run : row.runs()) {
                for (int32_t x = run.left; x < run.right; ++x) out.push_back({x, y});
            }
        }
        std::sort(out.begin(), out.end(), [&](Point a, Point b) {
            const Direction da = direction_of(a), db = direction_of(b);
            if (turns_before(from, da, db)) return true;
            if (turns_before(from, db, da)) return false;
            return dot(da, da) < dot(db, db);
        });
        return true;
    }

    // From the centre towards `p`, in half pixels.
    Direction direction_of(Point p) const {
        return {2 * int64_t{p.x} - left_ - right_, -(2 * int64_t{p.y} - top_ - bottom_)};
    }

    Point centre() const {
        return {static_cast<int32_t>(floor_div(int64_t{left_} + right_, 2)),
                static_cast<int32_t>(floor_div(int64_t{top_} + bottom_, 2))};
    }

    // Where the radial towards `towards` meets the ellipse (the figure of an arc has no gaps).
    Point on_curve(Direction towards) const {
        const double a = static_cast<double>(right_ - left_);
        const double b = static_cast<double>(bottom_ - top_);
        const double dx = static_cast<double>(towards.x);
        const double dy = static_cast<double>(-towards.y);
        const double reach = std::hypot(a > 0 ? dx / a : 0.0, b > 0 ? dy / b : 0.0);
        const double t = reach > 0 ? 1.0 / reach : 0.0;
        return {static_cast<int32_t>(nearest_down((double(left_) + right_ + t * dx) / 2)),
                static_cast<int32_t>(nearest_down((double(top_) + bottom_ + t * dy) / 2))};
    }

private:
    // Half the height of the corner ellipse at column x of the figure, in half pixels; the full height across the gap.
    double column_reach(int64_t x) const {
        if (x > left_half_end_ && x < right_half_start_) return static_cast<double>(b2_);
        if (a2_ == 0) return static_cast<double>(b2_);
        const int64_t dx2 = 2 * (x >= right_half_start_ ? x - gap_x_ : x) - cx2_;
        const double square = static_cast<double>(a2_ * a2_ - dx2 * dx2);
        return square <= 0 ? 0.0 : static_cast<double>(b2_) * std::sqrt(square) / static_cast<double>(a2_);
    }
    double row_reach(int64_t y) const {
        if (y > top_half_end_ && y < bottom_half_start_) return static_cast<double>(a2_);
        if (b2_ == 0) return static_cast<double>(a2_);
        const int64_t dy2 = 2 * (y >= bottom_half_start_ ? y - gap_y_ : y) - cy2_;
        const double square = static_cast<double>(b2_ * b2_ - dy2 * dy2);
        return square <= 0 ? 0.0 : static_cast<double>(a2_) * std::sqrt(square) / static_cast<double>(b2_);
    }

    int64_t column_top(int64_t x) const { return nearest_up((double(cy2_) - column_reach(x)) / 2); }
    int64_t column_bottom(int64_t x) const { return nearest_down((double(cy2_) + column_reach(x)) / 2) + gap_y_; }
    int64_t row_left(int64_t y) const { return nearest_up((double(cx2_) - row_reach(y)) / 2); }
    int64_t row_right(int64_t y) const { return nearest_down((double(cx2_) + row_reach(y)) / 2) + gap_x_; }

    int32_t left_, top_, right_, bottom_;
    int64_t a2_, b2_;  // the corner ellipse's width and height less one: its diameters between pixel centres
    int64_t gap_x_, gap_y_;
    int64_t cx2_, cy2_;  // the corner ellipse's centre, in half pixels
    int64_t left_half_end_, right_half_start_, top_half_end_, bottom_half_start_;
};

class ArcFigure final : public Figure {
public:
    ArcFigure(const Oval& oval, ArcShape shape, Point start, Point end)
        : oval_(oval), shape_(shape), start_(oval.direction_of(start)), end_(oval.direction_of(end)) {
        if (start_.x == 0 && start_.y == 0) start_ = Direction{};
        if (end_.x == 0 && end_.y == 0) end_ = Direction{};
        whole_ = cross(start_, end_) == 0 && dot(start_, end_) > 0;
        first_ = oval.on_curve(start_);
        last_ = oval.on_curve(end_);
        centre_ = oval.centre();
    }

    Rect bounds() const override { return oval_.bounds(); }

    void outline_row(int32_t y, Runs& out) const override {
        Runs curve;
        oval_.outline_row(y, curve);
        curve.normalize();
        keep(y, curve, out, [&](Point p) { return swept(p); });
        if (shape_ == ArcShape::pie) {
            DigitalLine{centre_, first_}.row(y, out);
            DigitalLine{centre_, last_}.row(y, out);
        } else if (shape_ == ArcShape::chord && !whole_) {
            DigitalLine{first_, last_}.row(y, out);
        }
    }

    void inside_row(int32_t y, Runs& out) const override {
        if (shape_ == ArcShape::arc) return;
        Runs inside;
        oval_.inside_row(y, inside);
        if (shape_ == ArcShape::pie) {
            keep(y, inside, out, [&](Point p) { return swept(p); });
        } else {
            keep(y, inside, out, [&](Point p) { return beside_chord(p); });
        }
    }

    // The arc from its start, then for a pie the radius in to the centre and out again to the start, for a chord the
    // line back to the start.
    bool walk(std::vector<Point>& out) const override {
        std::vector<Point> curve;
        if (!oval_.walk_from(start_, curve)) return false;
        for (Point p : curve) {
            if (swept(p)) out.push_back(p);
        }
        if (shape_ == ArcShape::pie) {
            append_line(last_, centre_, out);
            append_line(centre_, first_, out);
        } else if (shape_ == ArcShape::chord && !whole_) {
            append_line(last_, first_, out);
        }
        return true;
    }

private:
    static void append_line(Point from, Point to, std::vector<Point>& out) {
        const DigitalLine line{from, to};
        for (int64_t step = 0; step <= line.steps(); ++step) {
            const Point p = line.pixel(step);
            if (out.empty() || out.back() != p) out.push_back(p);
        }
    }

    bool swept(Point p) const {
        if (whole_) return true;
        const Direction d = oval_.direction_of(p);
        if (d.x == 0 && d.y == 0) return true;
        return !turns_before(start_, end_, d);
    }

    // The arc runs counter-clockwise from its first point to its last, so what it closes off lies to the right of
    // the chord from the first to the last.
    bool beside_chord(Point p) const {
        if (whole_) return true;
        const Direction from = oval_.direction_of(first_);
        const Direction to = oval_.direction_of(last_);
        const Direction chord{to.x - from.x, to.y - from.y};
        const Direction offset = oval_.direction_of(p);
        return cross(chord, Direction{offset.x - from.x, offset.y - from.y}) <= 0;
    }

    template <typename Keep>
    void keep(int32_t y, const Runs& runs, Runs& out, Keep keep_pixel) const {
        for (const Run& run : runs.runs()) {
            if (whole_) {
                out.add(run.left, run.right);
                continue;
            }
            int32_t x = run.left;
            while (x < run.right) {
                while (x < run.right && !keep_pixel(Point{x, y})) ++x;
                const int32_t from = x;
                while (x < run.right && keep_pixel(Point{x, y})) ++x;
                out.add(from, x);
            }
        }
    }

    const Oval& oval_;
    ArcShape shape_;
    Direction start_, end_;
    bool whole_;
    Point first_, last_, centre_;
};

// The outermost pixels of a box shape's outline, or false when the shape covers no pixel.
bool figure_box(Rect box, const Stroke& pen, Rect& outline) {
    box = box.normalized();
    const int32_t shrink = pen.draws() ? 1 : 2;  // without a pen, the last column and row stay empty
    outline = {box.left, box.top, box.right - shrink, box.bottom - shrink};
    if (outline.right < outline.left || outline.bottom < outline.top) return false;
    if (pen.style == PenStyle::inside_frame && pen.wide()) {
        // Moved in so that the whole width of the pen lies inside the box.
        const auto inset = [&](int32_t& low, int32_t& high) {
            const int32_t middle = static_cast<int32_t>(floor_div(int64_t{low} + high, 2));
            low = std::min(low + pen.width / 2, middle);
            high = std::max(high - (pen.width - 1) / 2, low);
        };
        inset(outline.left, outline.right);
        inset(outline.top, outline.bottom);
    }
    return true;
}

Error paint_oval(Rect box, int64_t corner_width, int64_t corner_height, Stroke pen, bool fill, Rect clip,
                 SpanSink& sink) {
    if (!within_range(box)) return Error::invalid_parameter;
    pen = bounded(pen);
    Rect outline;
    if (!figure_box(box, pen, outline)) return Error::none;
    const Oval oval{outline.left, outline.top, outline.right, outline.bottom, corner_width, corner_height};
    paint_figure(oval, pen, fill, clip, sink);
    return Error::none;
}

}  // namespace

}  // namespace qs::gfx::raster

namespace qs::gfx {

using namespace raster;

Error raster_rectangle(Rect box, Stroke pen, bool fill, Rect clip, SpanSink& sink) {
    return paint_oval(box, 1, 1, pen, fill, clip, sink);
}

Error raster_round_rect(Rect box, Size corner, Stroke pen, bool fill, Rect clip, SpanSink& sink) {
    return paint_oval(box, corner.width, corner.height, pen, fill, clip, sink);
}

Error raster_ellipse(Rect box, Stroke pen, bool fill, Rect clip, SpanSink& sink) {
    const Rect normal = box.normalized();
    return paint_oval(box, int64_t{normal.right} - normal.left, int64_t{normal.bottom} - normal.top, pen, fill, clip,
                      sink);
}

Error raster_arc(ArcShape shape, Rect box, Point start, Point end, Stroke pen, bool fill, Rect clip, SpanSink& sink) {
    if (!within_range(box) || !within_range(start) || !within_range(end)) return Error::invalid_parameter;
    pen = bounded(pen);
    if (shape == ArcShape::arc) {
        if (!pen.draws()) return Error::none;
        fill = false;
    }
    Rect outline;
    if (!figure_box(box, pen, outline)) return Error::none;
    const Oval oval{outline.left,
                    outline.top,
                    outline.right,
                    outline.bottom,
                    int64_t{outline.right} - outline.left + 1,
                    int64_t{outline.bottom} - outline.top + 1};
    paint_figure(ArcFigure{oval, shape, start, end}, pen, fill, clip, sink);
    return Error::none;
}

}  // namespace qs::gfx
