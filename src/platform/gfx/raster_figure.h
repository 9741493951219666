// What the shape rasteriser's files share: runs of pixels on one row, a figure described row by row, the digital
// line, and the painter that turns a figure, a pen and a brush into runs for a sink.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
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

constexpr int32_t clamp32(int64_t value) {
    return static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

// Sorts the few items a row holds (runs, crossings) by insertion, which for so few is quickest; many by std::sort.
template <typename T, typename Before>
void sort_few(std::span<T> items, Before before) {
    constexpr size_t few = 24;
    if (items.size() > few) {
        std::sort(items.begin(), items.end(), before);
        return;
    }
    for (size_t i = 1; i < items.size(); ++i) {
        const T item = items[i];
        size_t j = i;
        for (; j > 0 && before(item, items[j - 1]); --j) items[j] = items[j - 1];
        items[j] = item;
    }
}

// The pixels of one row as runs; normalize() sorts them and merges what touches.
class Runs {
public:
    void add(int64_t left, int64_t right) {
        if (right <= left) return;
        runs_.push_back({clamp32(left), clamp32(right)});
    }
    void add_pixel(int64_t x) { add(x, x + 1); }
    void normalize();
    // Both normalised.
    void subtract(const Runs& other);
    // Normalised.
    void clip(int32_t left, int32_t right);
    void clear() { runs_.clear(); }
    bool empty() const { return runs_.empty(); }
    std::span<const Run> runs() const { return runs_; }

private:
    std::vector<Run> runs_;
    std::vector<Run> spare_;  // what subtract() builds, kept so that a row reused for each line allocates once
};

// The runs of rows one after another, in one buffer.
class OutlineRows {
public:
    void clear() {
        runs_.clear();
        ends_.clear();
    }
    void add(const Runs& row) {
        runs_.insert(runs_.end(), row.runs().begin(), row.runs().end());
        ends_.push_back(runs_.size());
    }
    size_t count() const { return ends_.size(); }
    std::span<const Run> row(size_t index) const {
        const size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::span<const Run>{runs_}.subspan(begin, ends_[index] - begin);
    }

private:
    std::vector<Run> runs_;
    std::vector<size_t> ends_;
};

// A T borrowed from this thread's pool for the time of one shape and given back after it, so that drawing shape
// after shape allocates only while the buffers grow. A shape drawn while another is borrows another T. What it
// holds is left as the last borrower left it.
template <typename T>
class Borrowed {
public:
    Borrowed() {
        std::vector<std::unique_ptr<T>>& free = pool();
        if (free.empty()) {
            item_ = std::make_unique<T>();
        } else {
            item_ = std::move(free.back());
            free.pop_back();
        }
    }
    ~Borrowed() { pool().push_back(std::move(item_)); }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

    T& operator*() const { return *item_; }
    T* operator->() const { return item_.get(); }

private:
    static std::vector<std::unique_ptr<T>>& pool() {
        thread_local std::vector<std::unique_ptr<T>> free;
        return free;
    }
    std::unique_ptr<T> item_;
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

// floor((base + k slope) / divisor) for a positive divisor, worked out by a step from the last answer when asked
// for k one after the other, as rows are.
class SteppedQuotient {
public:
    SteppedQuotient(int64_t base, int64_t slope, int64_t divisor)
        : base_(base),
          slope_(slope),
          divisor_(divisor),
          slope_quotient_(floor_div(slope, divisor)),
          slope_remainder_(slope - slope_quotient_ * divisor) {}

    int64_t at(int64_t k) const {
        if (k == k_ + 1 && k_ != INT64_MIN) {
            quotient_ += slope_quotient_;
            remainder_ += slope_remainder_;
            if (remainder_ >= divisor_) {
                remainder_ -= divisor_;
                ++quotient_;
            }
        } else if (k != k_) {
            const int64_t n = base_ + k * slope_;
            quotient_ = floor_div(n, divisor_);
            remainder_ = n - quotient_ * divisor_;
        }
        k_ = k;
        return quotient_;
    }

private:
    int64_t base_, slope_, divisor_, slope_quotient_, slope_remainder_;
    mutable int64_t k_ = INT64_MIN;
    mutable int64_t quotient_ = 0, remainder_ = 0;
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
    // The same as one run, empty when the line misses the row; quickest for one row after another, downwards.
    Run row_run(int32_t y) const;

private:
    Point from_;
    int64_t dx_, dy_, major_;
    bool x_major_;
    // Of row y: the first step on it, or on the row above for a line running up (x major), or its pixel's offset
    // from the start along x (y major).
    SteppedQuotient row_step_;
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
    // Paints row y of the outline with a thin solid pen, within `area`, and leaves in `outline` (empty on entry) the
    // outline's pixels on the row, normalised and cut to `area`, for the brush to leave out.
    virtual void stroke_row(int32_t y, Rect area, SpanSink& sink, Runs& outline) const;
    // Paints the whole outline with a thin styled pen, or answers false when the figure gives no walk for its dashes
    // (it is too large to walk) and its outline is to be drawn solid.
    virtual bool stroke_styled(const Stroke& pen, Rect clip, SpanSink& sink) const;
    // The outline's pixels in the order a pen travels them, for dashes and dots; false when the figure gives none.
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
