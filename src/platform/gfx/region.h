// Regions: sets of pixels made of rectangles, as clipping and the dirty areas of the stage use them. A region keeps
// its rectangles in bands, top to bottom and left to right within a band, none overlapping, so that a span of one
// row meets them in order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/geometry.h"

namespace qs::gfx {

// How two regions combine (CombineRgn), with the Windows numbers.
enum class RegionOp : uint8_t { intersect = 1, unite = 2, exclusive_or = 3, subtract = 4, copy = 5 };

// What a region turned out to be (the answers of CombineRgn, GetClipBox and their kin).
enum class RegionKind : uint8_t { error = 0, null = 1, simple = 2, complex = 3 };

class Region {
public:
    Region() = default;
    explicit Region(const Rect& rect);
    // The union of any rectangles; empty ones are ignored.
    static Region of_rects(std::span<const Rect> rects);

    bool empty() const { return rects_.empty(); }
    RegionKind kind() const;
    // The smallest rectangle around the region, all zeros when it is empty.
    Rect bounds() const { return bounds_; }
    std::span<const Rect> rects() const { return rects_; }

    bool contains(Point point) const;
    // Whether any pixel of `rect` is in the region.
    bool intersects(const Rect& rect) const;

    [[nodiscard]] Region united(const Region& other) const;
    [[nodiscard]] Region intersected(const Region& other) const;
    [[nodiscard]] Region subtracted(const Region& other) const;
    [[nodiscard]] Region exclusive_or(const Region& other) const;
    [[nodiscard]] Region offset(Point by) const;
    [[nodiscard]] Region combined(const Region& other, RegionOp op) const;

    // The rectangles that meet row `y`, in order from left to right.
    std::span<const Rect> band_at(int32_t y) const;

    friend bool operator==(const Region&, const Region&) = default;

private:
    friend class RegionBuilder;
    std::vector<Rect> rects_;
    Rect bounds_;
};

}  // namespace qs::gfx
