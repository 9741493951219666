/*
 * Each edge becomes a quotient stepped from row to row, so asking for rows downwards one by one
 * avoids dividing. A row sorts its crossings and appends to `out`, unmerged, the stretches the
 * rule counts as inside.
 */
#include "platform/gfx/polygon_fill.h"

#include <algorithm>

namespace qs::gfx::raster {

namespace {

// The crossing of row y is ceil((top.x height + (y - top.y) (bottom.x - top.x)) / height).
SteppedQuotient crossings_of(Point top, Point bottom) {
    const int64_t height = int64_t{bottom.y} - top.y;
    // A level edge crosses no row; the divisor 1 keeps SteppedQuotient from dividing by zero.
    if (height == 0) return {0, 0, 1};
    const int64_t run = int64_t{bottom.x} - top.x;
    // Adding height - 1 turns floor into ceiling: from (0, 0) to (3, 2), row 1 gives (1 + 3) / 2 =
    // 2 for 1.5.
    return {int64_t{top.x} * height + height - 1 - int64_t{top.y} * run, run, height};
}

}  // namespace

FillEdge::FillEdge(PolygonEdge edge)
    : top_(std::min(edge.from.y, edge.to.y)),
      bottom_(std::max(edge.from.y, edge.to.y)),
      direction_(edge.from.y > edge.to.y ? -1 : 1),
      crossing_(edge.from.y > edge.to.y ? crossings_of(edge.to, edge.from) : crossings_of(edge.from, edge.to)) {}

void polygon_row(std::span<const FillEdge> edges, PolygonRule rule, int32_t y, std::vector<PolygonCrossing>& scratch,
                 Runs& out) {
    scratch.clear();
    for (const FillEdge& edge : edges) {
        if (edge.crosses(y)) scratch.push_back({edge.crossing(y), edge.direction()});
    }
    sort_few(std::span<PolygonCrossing>{scratch},
             [](const PolygonCrossing& a, const PolygonCrossing& b) { return a.x < b.x; });

    int32_t winding = 0;
    for (size_t i = 0; i < scratch.size(); ++i) {
        // False at i = 0 under either rule, so scratch[i - 1] below exists.
        const bool inside_before = rule == PolygonRule::alternate ? i % 2 == 1 : winding != 0;
        winding += scratch[i].direction;
        if (inside_before) out.add(scratch[i - 1].x, scratch[i].x);
    }
}

}  // namespace qs::gfx::raster
