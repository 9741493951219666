// Points, sizes and rectangles. A rectangle holds its left and top edges but not its right and bottom ones.
// Coordinates come from files and calculations, so the arithmetic wraps instead of overflowing.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/os/integers.h"

namespace qs {

// Gives points, sizes and rectangles as plain values whose operations return new ones. Sums and
// differences go through wrapping_add and wrapping_sub, and Rect builds its moves on Point's
// operators, so a far-out coordinate wraps round instead of being undefined. A Rect may have its
// edges in the wrong order; it then counts as empty until normalized swaps them. The overlap and
// union operations test for emptiness first, so that such rectangles do not distort the result.
struct Point {
    int32_t x = 0;
    int32_t y = 0;

    friend constexpr bool operator==(Point, Point) = default;
    friend constexpr Point operator+(Point a, Point b) { return {wrapping_add(a.x, b.x), wrapping_add(a.y, b.y)}; }
    friend constexpr Point operator-(Point a, Point b) { return {wrapping_sub(a.x, b.x), wrapping_sub(a.y, b.y)}; }
    constexpr Point operator-() const { return Point{} - *this; }
};

struct Size {
    int32_t width = 0;
    int32_t height = 0;

    friend constexpr bool operator==(Size, Size) = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    static constexpr Rect at(Point origin, Size size) {
        return {origin.x, origin.y, wrapping_add(origin.x, size.width), wrapping_add(origin.y, size.height)};
    }
    static constexpr Rect between(Point from, Point to) { return {from.x, from.y, to.x, to.y}; }

    // Negative when the edges are reversed, and wrapped when they lie more than an int32_t apart,
    // so test empty() before using it as a count.
    constexpr int32_t width() const { return wrapping_sub(right, left); }
    constexpr int32_t height() const { return wrapping_sub(bottom, top); }
    constexpr Size size() const { return {width(), height()}; }
    constexpr Point top_left() const { return {left, top}; }
    constexpr Point bottom_right() const { return {right, bottom}; }
    constexpr bool empty() const { return right <= left || bottom <= top; }

    constexpr bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // Compares edges only: a shared right or bottom edge still fits, and an empty rectangle lying
    // within the edges counts as contained.
    constexpr bool contains(const Rect& other) const {
        return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
    }
    constexpr bool intersects(const Rect& other) const { return !intersection(other).empty(); }

    [[nodiscard]] constexpr Rect offset(Point by) const { return between(top_left() + by, bottom_right() + by); }
    // Each side moves outwards, so {10, 10, 20, 20} by 2 and 3 becomes {8, 7, 22, 23}; negative
    // amounts shrink it and can reverse the edges.
    [[nodiscard]] constexpr Rect inflated(int32_t dx, int32_t dy) const {
        return between(top_left() - Point{dx, dy}, bottom_right() + Point{dx, dy});
    }
    [[nodiscard]] constexpr Rect normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }

    // All zeros when the two do not overlap.
    [[nodiscard]] constexpr Rect intersection(const Rect& other) const {
        const Rect common{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                          std::min(bottom, other.bottom)};
        return common.empty() ? Rect{} : common;
    }

    // The smallest rectangle around both; an empty one counts for nothing.
    [[nodiscard]] constexpr Rect united(const Rect& other) const {
        // Two empty rectangles give all zeros, whatever their positions were.
        if (other.empty()) return empty() ? Rect{} : *this;
        if (empty()) return other;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace qs
