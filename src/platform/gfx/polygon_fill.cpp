#include "platform/gfx/polygon_fill.h"

#include <algorithm>

namespace qs::gfx::raster {

void polygon_row(std::span<const PolygonEdge> edges, PolygonRule rule, int32_t y, std::vector<PolygonCrossing>& scratch,
                 Runs& out) {
    scratch.clear();
    for (const PolygonEdge& edge : edges) {
        Point top = edge.from;
        Point bottom = edge.to;
        if (top.y == bottom.y) continue;
        int32_t direction = 1;
        if (top.y > bottom.y) {
            std::swap(top, bottom);
            direction = -1;
        }
        if (y < top.y || y >= bottom.y) continue;
        const int64_t height = int64_t{bottom.y} - top.y;
        const int64_t along = (int64_t{y} - top.y) * (int64_t{bottom.x} - top.x);
        scratch.push_back({ceil_div(int64_t{top.x} * height + along, height), direction});
    }
    std::sort(scratch.begin(), scratch.end(),
              [](const PolygonCrossing& a, const PolygonCrossing& b) { return a.x < b.x; });

    int32_t winding = 0;
    for (size_t i = 0; i < scratch.size(); ++i) {
        const bool inside_before = rule == PolygonRule::alternate ? i % 2 == 1 : winding != 0;
        winding += scratch[i].direction;
        if (inside_before) out.add(scratch[i - 1].x, scratch[i].x);
    }
}

}  // namespace qs::gfx::raster
