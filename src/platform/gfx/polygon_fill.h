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

// An edge as the fill meets it, row by row.
class FillEdge {
public:
    explicit FillEdge(PolygonEdge edge);

    bool crosses(int32_t y) const { return y >= top_ && y < bottom_; }
    // The first pixel at or to the right of the edge on row y.
    int64_t crossing(int32_t y) const { return crossing_.at(y); }
    int32_t direction() const { return direction_; }  // +1 for an edge that runs down, -1 for one that runs up

private:
    int32_t top_, bottom_;
    int32_t direction_;
    SteppedQuotient crossing_;
};

struct PolygonCrossing {
    int64_t x;
    int32_t direction;
};

// `scratch` keeps its storage from row to row.
void polygon_row(std::span<const FillEdge> edges, PolygonRule rule, int32_t y, std::vector<PolygonCrossing>& scratch,
                 Runs& out);

}  // namespace qs::gfx::raster
