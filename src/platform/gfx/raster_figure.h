// What the shape rasteriser's files share: runs of pixels on one row, a figure described row by row, the digital
// line, and the painter that turns a figure, a pen and a brush into runs for a sink.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/shape_raster.h"

namespace qs::gfx::raster {

// Integer division rounding down, and rounding to nearest with halves going down.
constexpr int64_t floor_div(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}
constexpr int64_t ceil_div(int64_t n, int64_t d) { return -floor_div(-n, d); }
constexpr int64_t round_half_down(int64_t n, int64_t d) { return floor_div(2 * n + d - 1, 2 * d); }

struct Run {
    int32_t left;
    int32_t right;  // not included
};

// The pixels of one row as runs; normalize() sorts them and merges what touches.
class Runs {
public:
    void add(int64_t left, int64_t right);
    void add_pixel(int64_t x) { add(x, x + 1); }
    void normalize();
    // Both normalised.
    void subtract(const Runs& other);
    void clip(int32_t left, int32_t right);
    void clear() { runs_.clear(); }
    bool empty() const { return runs_.empty(); }
    std::span<const Run> runs() const { return runs_; }

private:
    std::vector<Run> runs_;
    std::vector<Run> spare_;  // what subtract() builds, kept so that a row reused for each line allocates once
};

// The dashes of a thin styled pen: whether it paints the pixel so many steps along its path.
class StylePattern {
public:
    explicit StylePattern(PenStyle style);
    bool on(uint64_t pixel) const;

private:
    std::span<const uint8_t> lengths_;
    uint32_t period_ = 1;
};

// A line between two pixel centres, lit as the nearest pixels along its major axis; where the line passes exactly
// half-way between two pixels the upper or left one is lit, whichever way the line runs, so that a line and its
// reverse light the same pixels.
class DigitalLine {
public:
    DigitalLine(Point from, Point to);

    int64_t steps() const { return major_; }  // pixels less one
    Point pixel(int64_t step) const;
    // The steps whose pixels may lie inside `clip`, as [first, last]; first > last when none do.
    void steps_within(Rect clip, int64_t& first, int64_t& last) const;
    // The pixels on row `y`, which always lie side by side.
    void row(int32_t y, Runs& out) const;

private:
    Point from_;
    int64_t dx_, dy_, major_;
    bool x_major_;
};

// The outline of a shape as pixels a thin pen would paint, and the pixels it encloses, row by row.
class Figure {
public:
    virtual ~Figure() = default;
    // Every pixel of the outline and the inside.
    virtual Rect bounds() const = 0;
    virtual void outline_row(int32_t y, Runs& out) const = 0;
    // What the brush covers under a pen; the painter leaves out whatever the pen paints.
    virtual void inside_row(int32_t y, Runs& out) const = 0;
    // What the brush covers when there is no pen.
    virtual void solid_row(int32_t y, Runs& out) const;
    // Paints the outline with a thin pen.
    virtual void stroke_thin(const Stroke& pen, Rect clip, SpanSink& sink) const;
    // The outline's pixels in the order a pen travels them, for dashes and dots; false when the figure gives no
    // walk (too large to walk, or stroked by its own stroke_thin), and its outline is then drawn solid.
    virtual bool walk(std::vector<Point>& out) const;
};

void paint_figure(const Figure& figure, Stroke pen, bool fill, Rect clip, SpanSink& sink);

// The pixels of a round pen of `width`, centred on the origin (its extra pixel, when even, above and to the left).
class Nib {
public:
    explicit Nib(int32_t width);
    int32_t top() const { return top_; }
    int32_t bottom() const { return top_ + static_cast<int32_t>(rows_.size()); }  // not included
    Run row(int32_t dy) const { return rows_[static_cast<size_t>(dy - top_)]; }

private:
    int32_t top_;
    std::vector<Run> rows_;
};

// The pen as drawn: widths below 1 draw as 1, and widths beyond any stage are capped to bound the work.
Stroke bounded(Stroke pen);

bool within_range(Point p);
bool within_range(const Rect& r);

}  // namespace qs::gfx::raster
