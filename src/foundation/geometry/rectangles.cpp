/*
 * Measures, moves, clamps and maps integer rectangles, and works out which resize handle is meant.
 * Horizontal and vertical are handled separately, mostly by one helper run once for each axis.
 * Sums and products that could exceed 32 bits are widened to 64 and wrapped back at the end, while
 * the distances stay in 32 bits throughout. The functions expect left <= right and top <= bottom;
 * rc_from_corners puts corners in that order.
 */
#include "foundation/geometry/rectangles.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry/fixed_point.h"
#include "platform/os/integers.h"

namespace qs {
namespace {

// Clamps before the cast, because converting a double outside the 32-bit range is undefined
// behaviour. The fraction is dropped toward zero.
int32_t truncated(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// Adds in 64 bits so that two large coordinates cannot overflow. The half is dropped toward zero:
// 0 and 5 give 2, -5 and 0 give -2.
int32_t midpoint(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); }

// Where v lands in the frame [to_start, to_start + to_length) when [from_start, from_start + from_length) maps onto
// it, or onto it turned around.
int32_t map_coordinate(int32_t v, int32_t from_start, int32_t from_length, int32_t to_start, int32_t to_length,
                       bool mirror, int32_t from_end) {
    // Mirrored, the offset is measured back from the far edge. With 10 to 30 mapped onto 100 to
    // 140, 15 has offset 5 and lands on 110, or offset 15 and lands on 130 when mirrored.
    // Multiplying before dividing keeps the fraction of the scale.
    const int64_t offset = mirror ? int64_t{from_end} - v : int64_t{v} - from_start;
    return wrap32(to_start + offset * to_length / (from_length == 0 ? 1 : from_length));
}

void shift_into(int32_t& low, int32_t& high, int32_t bound_low, int32_t bound_high) {
    int64_t shift = 0;
    // The length test comes first so that a span too long for the bounds is aligned with the low
    // edge, even when it sticks out at the high one. Both ends move by the same shift, so the
    // length is kept: 90 to 120 within 0 to 100 becomes 70 to 100.
    if (int64_t{high} - low > int64_t{bound_high} - bound_low || low < bound_low) {
        shift = int64_t{bound_low} - low;
    } else if (high > bound_high) {
        shift = int64_t{bound_high} - high;
    }
    low = wrap32(low + shift);
    high = wrap32(high + shift);
}

}  // namespace

// The true sum of squares must stay within 2147483647 to be meaningful. Offsets of 40000 on both
// axes wrap to a negative number, for which rc_distance returns 0.
int32_t rc_distance_sq(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t dx = wrapping_sub(x2, x1);
    const int32_t dy = wrapping_sub(y2, y1);
    return wrapping_add(wrapping_mul(dx, dx), wrapping_mul(dy, dy));
}

int32_t rc_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return fx16_int_sqrt(rc_distance_sq(x1, y1, x2, y2));
}

Point rc_foot_on_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) {
    // Level and upright lines are answered first, since one of the two slopes below would divide
    // by zero. Two identical points count as a level line.
    if (y1 == y2) return {px, y1};
    if (x1 == x2) return {x1, py};
    const double m1 = (static_cast<double>(x2) - x1) / (static_cast<double>(y2) - y1);
    const double m2 = (static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1);
    // Solves for the crossing of the line and its perpendicular through p. For the line (0, 0) to
    // (10, 20) and p (10, 0), m1 is 0.5 and m2 is 2, so x is 5 / 2.5 = 2 and y is 4. The slopes
    // share a sign, so their sum is never 0.
    const int32_t x = truncated((m1 * px + m2 * x1 + (static_cast<double>(py) - y1)) / (m2 + m1));
    return {x, truncated(y1 + m2 * (static_cast<double>(x) - x1))};
}

Point rc_center(const Rect& rect) { return {midpoint(rect.left, rect.right), midpoint(rect.top, rect.bottom)}; }

// Inherits the truncation of rc_center: a rectangle from 0 to 5 has its centre at 2, so centring
// it at 10 gives 8 to 13.
void rc_center_at(Point point, Rect& rect) { rect = rect.offset(point - rc_center(rect)); }

void rc_move_to(int32_t x, int32_t y, Rect& rect) { rect = rect.offset(Point{x, y} - rect.top_left()); }

bool rc_overlap(const Rect& a, const Rect& b) {
    return !(a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top);
}

// Changes the rectangle in place and returns it. One that lies outside the clip collapses onto the
// nearest edge: 120 to 150 in a clip of 0 to 100 becomes 100 to 100. That still touches the clip,
// so rc_overlap must be asked before clamping, not after.
Rect& rc_clamp_to(const Rect& clip, Rect& rect) {
    const auto clamp = [](int32_t v, int32_t low, int32_t high) { return std::max(low, std::min(v, high)); };
    rect = {clamp(rect.left, clip.left, clip.right), clamp(rect.top, clip.top, clip.bottom),
            clamp(rect.right, clip.left, clip.right), clamp(rect.bottom, clip.top, clip.bottom)};
    return rect;
}

void rc_keep_inside(Rect& rect, const Rect& bounds) {
    shift_into(rect.left, rect.right, bounds.left, bounds.right);
    shift_into(rect.top, rect.bottom, bounds.top, bounds.bottom);
}

// Each edge is mapped on its own, so sizes can vary by a unit with rounding. Mirrored from 0 to
// 100 onto 0 to 200, the span 10 to 20 becomes 160 to 180; swapping the edges keeps the left one
// smaller.
Rect rc_map(const Rect& rect, const Rect& from, const Rect& to, unsigned flips) {
    const bool mirror_x = flips & map_flip::mirror_x;
    const bool mirror_y = flips & map_flip::mirror_y;
    const auto x = [&](int32_t v) {
        return map_coordinate(v, from.left, from.width(), to.left, to.width(), mirror_x, from.right);
    };
    const auto y = [&](int32_t v) {
        return map_coordinate(v, from.top, from.height(), to.top, to.height(), mirror_y, from.bottom);
    };
    // Mirrored, the right edge maps to the new left one.
    return {x(mirror_x ? rect.right : rect.left), y(mirror_y ? rect.bottom : rect.top),
            x(mirror_x ? rect.left : rect.right), y(mirror_y ? rect.top : rect.bottom)};
}

Handle rc_opposite_handle(Handle kind) {
    const int k = static_cast<int>(kind);
    if (k < 1 || k > 8) return Handle::none;
    // Goes four places round the ring of eight: 1 gives 5, 5 gives 1 and 8 gives 4. The range
    // check above keeps none, and values outside the ring, from turning into a real handle.
    return static_cast<Handle>((k + 3) % 8 + 1);
}

Point rc_handle_point(int32_t left, int32_t top, int32_t right, int32_t bottom, Handle kind) {
    switch (kind) {
        case Handle::top_left: return {left, top};
        case Handle::top: return {0, top};
        case Handle::top_right: return {right, top};
        case Handle::right: return {right, 0};
        case Handle::bottom_right: return {right, bottom};
        case Handle::bottom: return {0, bottom};
        case Handle::bottom_left: return {left, bottom};
        case Handle::left: return {left, 0};
        case Handle::none: break;
    }
    return {};
}

unsigned rc_handle_flips(Point anchor, Handle kind, int32_t x, int32_t y) {
    unsigned flips = 0;
    const auto is = [kind](std::initializer_list<Handle> kinds) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    if (anchor.x != 0 && ((x < anchor.x && is({Handle::top_left, Handle::bottom_left, Handle::left})) ||
                          (x >= anchor.x && is({Handle::top_right, Handle::right, Handle::bottom_right})))) {
        flips |= handle_flip::x;
    }
    // A bottom handle has crossed the anchor once it is above it, a top handle as soon as it is
    // level with it. With the anchor at 100, y = 100 flips a top handle but not a bottom one.
    if (anchor.y != 0 && ((y < anchor.y && is({Handle::bottom_right, Handle::bottom, Handle::bottom_left})) ||
                          (y >= anchor.y && is({Handle::top_left, Handle::top, Handle::top_right})))) {
        flips |= handle_flip::y;
    }
    return flips;
}

// Both reversals are tested together first, since either single test would also match that case.
// Equal coordinates count as left and top, so a rectangle of no size gives top_left.
Handle rc_corner_handle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x2 < x1 && y2 < y1) return Handle::bottom_right;
    if (x2 < x1) return Handle::top_right;
    if (y2 < y1) return Handle::bottom_left;
    return Handle::top_left;
}

}  // namespace qs
