// Whether a click lands on a rectangle, an oval, a line or a polygon, filled or drawn as an outline of a given pen
// size. The click is a small hit rectangle around the mouse point; everything is integer arithmetic on 32-bit
// coordinates, with products taken in 64 bits so that no shape on the stage is large enough to overflow them.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gfx/geometry.h"

namespace qs {

// Overlap with the edges counted in: rectangles that only touch along a side or at a corner touch.
bool gfx_rects_touch(const Rect& a, const Rect& b);

// A filled shape is hit wherever the hit rectangle touches it; an outline only where the hit rectangle stays clear
// of the interior, which is the shape shrunk by the hit rectangle's size plus the pen's on each side.
bool gfx_hit_rect(const Rect& hit, const Rect& shape, Size pen, bool filled);
bool gfx_hit_oval(const Rect& hit, const Rect& oval, Size pen, bool filled);

// Whether the point lies in the ellipse inscribed in `oval`, its edge included. Radii above 256 are halved with
// the offsets from the centre until they fit, so the answer is as coarse as that for very large ovals.
bool gfx_point_in_oval(Point point, const Rect& oval);

// Whether the hit rectangle's centre lies within hit width + pen width / 2 of the line from `a` to `b`, measured
// across the line's major axis.
bool gfx_hit_segment(const Rect& hit, Point a, Point b, int32_t pen_width);

struct PolygonHit {
    bool hit = false;
    int16_t edge = 0;  // the first edge hit, counted from 0 (edge i runs from point i); 0 for a hit inside
};

// The edges first, in order; then, for a closed polygon, the inside by the crossings of a ray from the hit centre
// to the right. `bounds` is the polygon's bounding rectangle as the picture stores it.
PolygonHit gfx_hit_polygon(const Rect& hit, std::span<const Point> points, const Rect& bounds, int32_t pen_width,
                           bool closed);

// ((b.y - a.y) << 16) / (b.x - a.x): the slope in 16.16 fixed point, 0 for a vertical line.
int64_t gfx_slope16(Point a, Point b);

}  // namespace qs
