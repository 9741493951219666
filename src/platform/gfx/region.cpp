// Regions keep their rectangles themselves and borrow pixman's region arithmetic for combining them, so that no
// third-party type shows in the header.
#include "platform/gfx/region.h"

#include <pixman.h>

#include <algorithm>

namespace qs::gfx {

// Moves rectangles between our form and pixman's; pixman's bands are ours.
class RegionBuilder {
public:
    RegionBuilder() { pixman_region32_init(&region_); }
    explicit RegionBuilder(const Region& from) {
        std::vector<pixman_box32_t> boxes;
        boxes.reserve(from.rects_.size());
        for (const Rect& rect : from.rects_) boxes.push_back({rect.left, rect.top, rect.right, rect.bottom});
        // Our rectangles are already banded, so pixman's validation finds nothing to do.
        if (!pixman_region32_init_rects(&region_, boxes.data(), static_cast<int>(boxes.size()))) {
            // Even when pixman cannot take the rectangles, the region must end up initialised,
            // because the destructor finishes it on every path; this builder then stands for an
            // empty region.
            pixman_region32_init(&region_);
        }
    }
    // A copy would share pixman's allocated box data, and both destructors would free it.
    RegionBuilder(const RegionBuilder&) = delete;
    RegionBuilder& operator=(const RegionBuilder&) = delete;
    ~RegionBuilder() { pixman_region32_fini(&region_); }

    pixman_region32_t* get() { return &region_; }

    // Copies the boxes out, so the result stays valid after the builder is gone. The bounds are
    // gathered from the rectangles kept.
    Region take() const {
        Region result;
        int count = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &count);
        result.rects_.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const pixman_box32_t& box = boxes[i];
            if (box.x2 > box.x1 && box.y2 > box.y1) result.rects_.push_back({box.x1, box.y1, box.x2, box.y2});
        }
        for (const Rect& rect : result.rects_) result.bounds_ = result.bounds_.united(rect);
        return result;
    }

private:
    pixman_region32_t region_;
};

Region::Region(const Rect& rect) {
    // No empty rectangle is ever stored here, which lets `empty()` look at the vector alone.
    if (rect.empty()) return;
    rects_.push_back(rect);
    bounds_ = rect;
}

// The input may overlap and come in any order; pixman sorts it into bands and merges it. {0, 0,
// 10, 10} with {5, 0, 15, 10} gives the single rectangle {0, 0, 15, 10}.
Region Region::of_rects(std::span<const Rect> rects) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const Rect& rect : rects) {
        if (!rect.empty()) boxes.push_back({rect.left, rect.top, rect.right, rect.bottom});
    }
    RegionBuilder builder;
    // The builder's constructor has already initialised the region, so it is finished before being
    // initialised again from the boxes.
    pixman_region32_fini(builder.get());
    if (!pixman_region32_init_rects(builder.get(), boxes.data(), static_cast<int>(boxes.size()))) {
        pixman_region32_init(builder.get());
    }
    return builder.take();
}

RegionKind Region::kind() const {
    if (rects_.empty()) return RegionKind::null;
    return rects_.size() == 1 ? RegionKind::simple : RegionKind::complex;
}

bool Region::contains(Point point) const {
    for (const Rect& rect : band_at(point.y)) {
        if (rect.contains(point)) return true;
    }
    return false;
}

bool Region::intersects(const Rect& rect) const {
    // Overlapping bounds prove nothing by themselves: `rect` may lie in the notch of an L-shaped
    // region, hence the search that follows.
    if (!bounds_.intersects(rect)) return false;
    return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& mine) { return mine.intersects(rect); });
}

// The span points into `rects_`, so it lasts only while this region lives unchanged.
std::span<const Rect> Region::band_at(int32_t y) const {
    // Bands are sorted by top and do not overlap, so the band of y is the run of rectangles that contain it.
    const auto first = std::partition_point(rects_.begin(), rects_.end(), [y](const Rect& r) { return r.bottom <= y; });
    // With bands 0 to 10 and 10 to 20, row 10 skips the first, whose bottom is not included, and
    // starts at the second. For a row between bands, `first` already has its top below `y`, and
    // the span is empty.
    auto last = first;
    while (last != rects_.end() && last->top <= y) ++last;
    return {first, last};
}

namespace {

// `a` is passed before `b`, which matters to subtraction: `b` is taken away from `a`. If pixman
// fails, the answer is an empty region.
template <typename Operation>
Region combine(const Region& a, const Region& b, Operation operation) {
    RegionBuilder left{a};
    RegionBuilder right{b};
    RegionBuilder result;
    if (!operation(result.get(), left.get(), right.get())) return Region{};
    return result.take();
}

}  // namespace

Region Region::united(const Region& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    return combine(*this, other, pixman_region32_union);
}

Region Region::intersected(const Region& other) const {
    if (empty() || other.empty() || !bounds_.intersects(other.bounds_)) return Region{};
    // A lone rectangle equals its region's bounds, so plain rectangle arithmetic replaces the trip
    // through pixman.
    if (rects_.size() == 1 && other.rects_.size() == 1) return Region{bounds_.intersection(other.bounds_)};
    return combine(*this, other, pixman_region32_intersect);
}

Region Region::subtracted(const Region& other) const {
    if (empty() || other.empty() || !bounds_.intersects(other.bounds_)) return *this;
    return combine(*this, other, pixman_region32_subtract);
}

// Columns 0 to 10 and 5 to 15 of the same rows unite to 0 to 15; less the shared 5 to 10, that
// leaves 0 to 5 and 10 to 15.
Region Region::exclusive_or(const Region& other) const { return united(other).subtracted(intersected(other)); }

Region Region::offset(Point by) const {
    Region moved;
    moved.rects_.reserve(rects_.size());
    for (const Rect& rect : rects_) {
        const Rect shifted = rect.offset(by);
        // A shift that wraps round the coordinate range would break the bands; such rectangles are lost.
        if (!shifted.empty()) moved.rects_.push_back(shifted);
    }
    // Once a rectangle is dropped, the shifted old bounds no longer fit, so the survivors are
    // banded and measured afresh.
    if (moved.rects_.size() != rects_.size()) return of_rects(moved.rects_);
    moved.bounds_ = bounds_.offset(by);
    return moved;
}

Region Region::combined(const Region& other, RegionOp op) const {
    switch (op) {
        case RegionOp::intersect: return intersected(other);
        case RegionOp::unite: return united(other);
        case RegionOp::exclusive_or: return exclusive_or(other);
        case RegionOp::subtract: return subtracted(other);
        case RegionOp::copy: return *this;
    }
    // Reached only by a value outside the enumerators, which acts like `copy`.
    return *this;
}

}  // namespace qs::gfx
