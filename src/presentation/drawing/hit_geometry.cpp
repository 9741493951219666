// drawing/hit_geometry.cpp: geometric hit tests of vector shapes.
#include "presentation/drawing/hit_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace qs {
namespace {

// Coordinates widened once, so that growing, shrinking and centring never overflow.
struct Spot {
    int64_t x = 0;
    int64_t y = 0;
};

struct Box {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;

    static Box of(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
    Box grown(int64_t dx, int64_t dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    Box normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    int64_t width() const { return right - left; }
    int64_t height() const { return bottom - top; }
    Spot centre() const { return {left + width() / 2, top + height() / 2}; }
};

bool touch(const Box& a, const Box& b) {
    return a.bottom >= b.top && b.bottom >= a.top && a.right >= b.left && b.right >= a.left;
}

int64_t slope(Spot a, Spot b) { return b.x == a.x ? 0 : (b.y - a.y) * 65536 / (b.x - a.x); }

// The ellipse test on widened values; the oval's corners may come in either order.
bool in_oval(Spot p, const Box& oval) {
    const Box r = oval.normalized();
    const int64_t cx = (r.left + r.right) >> 1;
    const int64_t cy = (r.top + r.bottom) >> 1;
    int64_t rx = r.right - cx;
    int64_t ry = r.bottom - cy;
    int64_t x = p.x - cx;
    int64_t y = p.y - cy;
    while (std::abs(x) > 256 || rx > 256) {
        x >>= 1;
        rx >>= 1;
    }
    while (std::abs(y) > 256 || ry > 256) {
        y >>= 1;
        ry >>= 1;
    }
    // With both terms at most 256 the products stay below 2^34: 64 bits keep an oval of 512 pixels from
    // wrapping to nothing.
    return rx * rx * ry * ry >= ry * ry * x * x + rx * rx * y * y;
}

bool hit_segment(const Box& hit, Spot a, Spot b, int64_t pen_width) {
    const int64_t g = hit.width() + pen_width / 2;
    const Box box = Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}.grown(g, g);
    if (!touch(hit, box)) return false;
    Spot c = hit.centre();
    if (box.height() > box.width()) {
        for (Spot* s : {&a, &b, &c}) std::swap(s->x, s->y);
    }
    // Straight above or below the start point both directions to the centre are vertical; there the distance
    // decides alone.
    if (c.x == a.x) return std::abs(c.y - a.y) <= g;
    const int64_t o = slope(a, b);
    const int64_t r = slope({a.x, a.y - g}, c);
    const int64_t s = slope({a.x, a.y + g}, c);
    return (o < s) != (o < r);
}

// Whether the edge from p to q crosses the ray from c to the right, counting each edge's lower end in and its
// upper end out, so that a ray through a vertex counts the two edges that meet there once between them.
bool crosses_ray(Spot p, Spot q, Spot c) {
    constexpr int64_t ray_end = 32767;
    if ((p.y > c.y) == (q.y > c.y)) return false;
    // x of the crossing compared with c.x and the ray's end, without dividing: x = p.x + (c.y - p.y) dx / dy.
    // The products of two 33-bit differences need more than 64 bits.
    using Wide = __int128;
    const Wide dx = q.x - p.x;
    const Wide dy = q.y - p.y;
    const Wide along = (c.y - p.y) * dx;
    auto at_or_right_of = [&](Wide x) { return dy > 0 ? along >= (x - p.x) * dy : along <= (x - p.x) * dy; };
    auto at_or_left_of = [&](Wide x) { return dy > 0 ? along <= (x - p.x) * dy : along >= (x - p.x) * dy; };
    return at_or_right_of(c.x) && at_or_left_of(ray_end);
}

Spot spot(Point p) { return {p.x, p.y}; }

}  // namespace

bool gfx_rects_touch(const Rect& a, const Rect& b) { return touch(Box::of(a), Box::of(b)); }

bool gfx_hit_rect(const Rect& hit, const Rect& shape, Size pen, bool filled) {
    const Box h = Box::of(hit);
    const Box s = Box::of(shape);
    if (!touch(h, s)) return false;
    if (filled) return true;
    return !touch(h, s.grown(-(h.width() + pen.width), -(h.height() + pen.height)));
}

bool gfx_hit_oval(const Rect& hit, const Rect& oval, Size pen, bool filled) {
    const Box h = Box::of(hit);
    const Box o = Box::of(oval).normalized();
    const Spot c = h.centre();
    if (!in_oval(c, o.grown(h.width(), h.height()))) return false;
    if (filled) return true;
    // An interior that shrinking has turned inside out holds no point: a thin outline smaller than the hit
    // rectangle is hit anywhere within it.
    const Box inside = o.grown(-(h.width() + pen.width), -(h.height() + pen.height));
    return inside.right < inside.left || inside.bottom < inside.top || !in_oval(c, inside);
}

bool gfx_point_in_oval(Point point, const Rect& oval) { return in_oval(spot(point), Box::of(oval)); }

bool gfx_hit_segment(const Rect& hit, Point a, Point b, int32_t pen_width) {
    return hit_segment(Box::of(hit), spot(a), spot(b), pen_width);
}

PolygonHit gfx_hit_polygon(const Rect& hit, std::span<const Point> points, const Rect& bounds, int32_t pen_width,
                           bool closed) {
    const Box h = Box::of(hit);
    if (points.empty() || !touch(h, Box::of(bounds))) return {};
    const size_t count = points.size();
    auto next = [&](size_t i) { return i + 1 < count ? i + 1 : closed ? 0 : i; };
    for (size_t i = 0; i < count; ++i) {
        const Point from = points[i];
        const Point to = points[next(i)];
        if (from == to) continue;
        if (hit_segment(h, spot(from), spot(to), pen_width)) return {true, static_cast<int16_t>(i)};
    }
    if (!closed) return {};
    const Spot c = h.centre();
    size_t crossings = 0;
    for (size_t i = 0; i < count; ++i) {
        if (crosses_ray(spot(points[i]), spot(points[next(i)]), c)) ++crossings;
    }
    return {crossings % 2 == 1, 0};
}

int64_t gfx_slope16(Point a, Point b) { return slope(spot(a), spot(b)); }

}  // namespace qs
