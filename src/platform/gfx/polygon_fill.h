// The inside of a polygon on one row: the pixels whose centres lie inside it by the alternate or the winding rule,
// with a pixel centre on a left edge counted in and one on a right edge left out. An edge holds its top end but not
// its bottom one, so that a pixel centre on a top edge is in and one on a bottom edge is out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/raster_figure.h"

namespace qs::gfx::raster {

struct PolygonEdge {
    Point from;
    Point to;
};

struct PolygonCrossing {
    int64_t x;          // the first pixel at or to the right of the edge
    int32_t direction;  // +1 for an edge that runs down, -1 for one that runs up
};

// `scratch` keeps its storage from row to row.
void polygon_row(std::span<const PolygonEdge> edges, PolygonRule rule, int32_t y, std::vector<PolygonCrossing>& scratch,
                 Runs& out);

}  // namespace qs::gfx::raster
