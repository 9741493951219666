// The shape rasteriser: lines, rectangles, rounded rectangles, ellipses, arcs, pies and polygons turned into
// horizontal runs of device pixels. It knows nothing of colours or raster operations; a sink receives each run with
// the ink it is to be painted in, and the device context decides what that ink means.
//
// Conventions kept from the system that pieces were made on, since pieces rely on exact edges:
// - pixel centres lie on integer coordinates; a line from A to B lights A but not B;
// - a bounding box holds its left and top edges but not its right and bottom ones; the outline of a box shape runs
//   along its inner pixels, and without a pen the filled shape is one pixel narrower and lower;
// - a polygon fills the pixels whose centres lie inside it, those on a left or top edge included;
// - pens wider than one pixel are round, with round ends and joins, and are always solid;
// - arcs run counter-clockwise, as seen on the screen, from the radial through the start point to the radial through
//   the end point.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gfx/gdi_objects.h"
#include "platform/gfx/geometry.h"
#include "platform/os/error.h"

namespace qs::gfx {

enum class Ink : uint8_t {
    brush,    // the inside of a shape
    pen,      // the outline, or a line
    pen_gap,  // the gaps of a dashed or dotted pen: painted in the background colour, unless it is transparent
};

// Pixels side by side on one row.
struct Run {
    int32_t left = 0;
    int32_t right = 0;  // not included
};

class SpanSink {
public:
    virtual ~SpanSink() = default;
    // Paints the pixels from `left` up to, but not including, `right` on row `y`. A shape paints each pixel once,
    // with one ink, except that a thin pen draws a polyline or polygon edge by edge: where edges cross, or meet at a
    // sharp corner, a pixel is painted once by each.
    virtual void span(Ink ink, int32_t y, int32_t left, int32_t right) = 0;
    // Paints runs of one row, given left to right; where two overlap, their shared pixels are painted once by each.
    virtual void spans(Ink ink, int32_t y, std::span<const Run> runs) {
        for (const Run& run : runs) span(ink, y, run.left, run.right);
    }
};

struct Stroke {
    PenStyle style = PenStyle::solid;
    int32_t width = 1;  // 0 draws as 1

    bool draws() const { return style != PenStyle::null; }
    bool wide() const { return draws() && width > 1; }
    bool styled() const { return !wide() && style >= PenStyle::dash && style <= PenStyle::dash_dot_dot; }
};

// Which pixels inside a polygon's edges it fills: those that the edges surround an odd number of times, or any number.
enum class PolygonRule : uint8_t { alternate, winding };

enum class ArcShape : uint8_t { arc, pie, chord };

// Coordinates beyond this many pixels from the origin cannot be drawn; shapes that reach so far draw nothing and
// answer invalid_parameter.
inline constexpr int32_t max_coordinate = 1 << 27;

// Every function paints only inside `clip` and answers invalid_parameter, painting nothing, when a coordinate is out
// of range.

// Line segments from each point to the next. A thin pen leaves out the last point of every segment, so a closed
// polyline paints its corner once; the dashes of a styled pen start afresh with each polyline and run on from one
// segment to the next. A wide pen paints the whole polyline as one area, both ends included.
Error raster_polyline(std::span<const Point> points, Stroke pen, Rect clip, SpanSink& sink);

Error raster_rectangle(Rect box, Stroke pen, bool fill, Rect clip, SpanSink& sink);
// `corner` is the size of the ellipse whose quarters round the corners.
Error raster_round_rect(Rect box, Size corner, Stroke pen, bool fill, Rect clip, SpanSink& sink);
Error raster_ellipse(Rect box, Stroke pen, bool fill, Rect clip, SpanSink& sink);
// An arc of the ellipse in `box` (fill is ignored); a pie, the arc closed by the radii to its ends; or a chord, the
// arc closed by the line between its ends.
Error raster_arc(ArcShape shape, Rect box, Point start, Point end, Stroke pen, bool fill, Rect clip, SpanSink& sink);
// A closed polygon; the last point joins the first.
Error raster_polygon(std::span<const Point> points, PolygonRule rule, Stroke pen, bool fill, Rect clip, SpanSink& sink);
// Several closed polygons, `counts` points each, filled together as one area by the rule.
Error raster_poly_polygon(std::span<const Point> points, std::span<const size_t> counts, PolygonRule rule, Stroke pen,
                          bool fill, Rect clip, SpanSink& sink);

}  // namespace qs::gfx
