// The rectangle and distance helpers of layout, hit testing and resizing: overlap, clamping, proportional mapping
// and the eight resize handles, numbered clockwise from the top-left corner.
#pragma once

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace qs {

enum class Handle : int {
    none = 0,
    top_left = 1,
    top = 2,
    top_right = 3,
    right = 4,
    bottom_right = 5,
    bottom = 6,
    bottom_left = 7,
    left = 8,
};

namespace map_flip {
inline constexpr unsigned mirror_x = 1;
inline constexpr unsigned mirror_y = 2;
}  // namespace map_flip

namespace handle_flip {
inline constexpr unsigned x = 1;
inline constexpr unsigned y = 2;
}  // namespace handle_flip

// Distances in 32-bit arithmetic, as callers have always had them.
int32_t rc_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t rc_distance_sq(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The foot of the perpendicular from p to the line through the two points.
Point rc_foot_on_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py);

Point rc_center(const Rect& rect);
void rc_center_at(Point point, Rect& rect);
void rc_move_to(int32_t x, int32_t y, Rect& rect);
inline Rect rc_from_corners(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return Rect{x1, y1, x2, y2}.normalized();
}
inline bool rc_is_empty(const Rect& rect) { return rect.empty(); }
// Touching rectangles overlap.
bool rc_overlap(const Rect& a, const Rect& b);
// Each edge clamped into the clip: the intersection when the two overlap.
Rect& rc_clamp_to(const Rect& clip, Rect& rect);
// Moves the rectangle into the bounds; one larger than them is aligned with their left and top edges.
void rc_keep_inside(Rect& rect, const Rect& bounds);
// Maps the rectangle proportionally from one frame to another, mirrored as the flags say. A frame of no width or
// height counts as one unit wide or high.
Rect rc_map(const Rect& rect, const Rect& from, const Rect& to, unsigned flips);

Handle rc_opposite_handle(Handle kind);
// The handle's point, with 0 in the coordinate that the handle does not move.
Point rc_handle_point(int32_t left, int32_t top, int32_t right, int32_t bottom, Handle kind);
// Which way a drag of the handle to (x, y) has turned the rectangle over, seen from the anchor point; a coordinate
// of 0 in the anchor never flips.
unsigned rc_handle_flips(Point anchor, Handle kind, int32_t x, int32_t y);
// The handle at corner (x1, y1) of a rectangle whose opposite corner is (x2, y2).
Handle rc_corner_handle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace qs
