/*
 * Draws shapes through a DeviceContext onto a small Canvas and compares the resulting pixels, so
 * mapping, pen, brush, raster mode, clip and fill mode are tested together with the shape. A test
 * sets the context's state first, since it takes effect on the drawing calls that follow, then
 * draws and reads back a picture or single pixels. In the pictures '#' is black, '.' is white and
 * 'o' is another colour, here red or green.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "canvas.h"
#include "platform/gfx/device_context.h"

namespace qs::gfx {
namespace {

using test::Canvas;

constexpr Pixel white = 0xFFFFFF;
constexpr ColorRef red = rgb(255, 0, 0);

TEST(ShapeDrawing, LineToRunsFromTheCurrentPositionInLogicalCoordinates) {
    Canvas canvas{{6, 3}, PixelFormat::rgb32, white};
    (void)canvas.dc.set_window_origin({-1, 0});
    (void)canvas.dc.move_to({0, 1});
    // The window origin of -1 moves logical x one to the right, so 0 to 4 becomes 1 to 5 on the
    // surface. The end pixel is left out, which lights columns 1 to 4, while the current position
    // stays in logical units.
    ASSERT_TRUE(canvas.dc.line_to({4, 1}));
    EXPECT_EQ(canvas.dc.current_position(), (Point{4, 1}));
    EXPECT_EQ(canvas.picture(), "......\n.####.\n......\n");
}

TEST(ShapeDrawing, WidePolylineInExclusiveOrPaintsOnceAndTwiceLeavesNoTrace) {
    const std::vector<Point> turn{{1, 1}, {8, 3}, {2, 7}};
    Canvas copied{{10, 10}, PixelFormat::rgb32, white};
    (void)copied.dc.select_pen(Pen::solid(colors::black, 3));
    ASSERT_TRUE(copied.dc.polyline(turn));

    Canvas canvas{{10, 10}, PixelFormat::rgb32, white};
    (void)canvas.dc.select_pen(Pen::solid(colors::white, 3));
    (void)canvas.dc.set_rop2(Rop2::xor_pen);
    // White exclusive-or white is 0, so one pass must look like the black copy. If the segments
    // painted their joint at (8, 3) separately, it would turn white again and the pictures would
    // differ.
    ASSERT_TRUE(canvas.dc.polyline(turn));
    EXPECT_EQ(canvas.picture(), copied.picture());
    ASSERT_TRUE(canvas.dc.polyline(turn));
    EXPECT_EQ(canvas.picture(), Canvas({10, 10}, PixelFormat::rgb32, white).picture());
}

TEST(ShapeDrawing, DotGapsTakeTheBackgroundColourUnlessItIsTransparent) {
    Canvas canvas{{8, 2}, PixelFormat::rgb32, 0x00FF00};
    (void)canvas.dc.select_pen(Pen{PenStyle::dot, 1, colors::black});
    (void)canvas.dc.set_background_color(colors::white);
    (void)canvas.dc.move_to({0, 0});
    // A dot is three pixels on and three off. The end at x = 8 is not painted, so the row stops
    // after two pixels of the second dot.
    ASSERT_TRUE(canvas.dc.line_to({8, 0}));
    (void)canvas.dc.set_background_mode(BackgroundMode::transparent);
    (void)canvas.dc.move_to({0, 1});
    ASSERT_TRUE(canvas.dc.line_to({8, 1}));
    EXPECT_EQ(canvas.picture(), "###...##\n###ooo##\n");
}

TEST(ShapeDrawing, MonoPatternBrushTakesTheTextAndBackgroundColoursFromTheBrushOrigin) {
    Canvas canvas{{6, 4}, PixelFormat::rgb32, white};
    const std::array<uint8_t, 8> checks{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    (void)canvas.dc.select_pen(Pen::null());
    (void)canvas.dc.select_brush(Brush::of_pattern_rows(checks));
    (void)canvas.dc.set_text_color(colors::black);
    (void)canvas.dc.set_background_color(red);
    (void)canvas.dc.set_brush_origin({1, 0});
    // Without a pen the rectangle leaves out its last column and row.
    ASSERT_TRUE(canvas.dc.rectangle({0, 0, 7, 5}));
    // The checks repeat every two pixels, so moving the brush origin by one column swaps the
    // colours. With the origin at 0 the top row would start with '#'.
    EXPECT_EQ(canvas.picture(), "o#o#o#\n#o#o#o\no#o#o#\n#o#o#o\n");
}

TEST(ShapeDrawing, ShapesStayInsideTheClipRegion) {
    Canvas canvas{{8, 3}, PixelFormat::rgb32, white};
    const std::array<Rect, 2> parts{Rect{0, 0, 3, 3}, Rect{5, 1, 8, 3}};
    const Region clip = Region::of_rects(parts);
    (void)canvas.dc.select_clip_region(&clip);
    (void)canvas.dc.select_brush(Brush::solid(colors::black));
    // The outline falls on columns -1 and 8 and rows -1 and 3, all off the canvas, so the picture
    // shows the brush alone, cut to the two clip rectangles.
    ASSERT_TRUE(canvas.dc.rectangle({-1, -1, 9, 4}));
    EXPECT_EQ(canvas.picture(), "###.....\n###..###\n###..###\n");
}

// A thin pen paints a polygon edge by edge, so in exclusive-or the pixel where two edges cross is painted twice and
// shows the background again; a clip of two rectangles on the same rows cuts each edge's runs apart.
TEST(ShapeDrawing, CrossingEdgesInExclusiveOrPaintTheirSharedPixelOnceEach) {
    Canvas canvas{{11, 9}, PixelFormat::rgb32, white};
    const std::array<Rect, 2> parts{Rect{0, 0, 4, 9}, Rect{5, 0, 11, 9}};
    const Region clip = Region::of_rects(parts);
    (void)canvas.dc.select_clip_region(&clip);
    (void)canvas.dc.select_pen(Pen::solid(colors::white));
    (void)canvas.dc.select_brush(Brush::null());
    (void)canvas.dc.set_rop2(Rop2::xor_pen);
    // Both diagonals pass through (5, 4), which is painted twice and is white again. Column 4 is
    // blank because it lies between the clip rectangles. The corners stay black, as each edge
    // leaves its last pixel to the next edge.
    ASSERT_TRUE(canvas.dc.polygon(std::vector<Point>{{1, 1}, {9, 7}, {9, 1}, {1, 7}}));
    EXPECT_EQ(canvas.picture(), R"(...........
.#.......#.
.###...###.
.#....#..#.
.#.......#.
.#.#..##.#.
.##.....##.
.#.......#.
...........
)");
}

TEST(ShapeDrawing, PolygonFillsByTheContextsFillMode) {
    const std::vector<Point> star{{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    Canvas canvas{{21, 20}, PixelFormat::rgb32, white};
    (void)canvas.dc.select_pen(Pen::null());
    (void)canvas.dc.select_brush(Brush::solid(colors::black));
    ASSERT_TRUE(canvas.dc.polygon(star));
    // The star's outline goes round its centre twice. Two is even, so the alternate rule leaves a
    // hole; it is not zero, so the winding rule fills it.
    EXPECT_EQ(canvas.at(10, 10), white);
    (void)canvas.dc.set_fill_mode(FillMode::winding);
    ASSERT_TRUE(canvas.dc.polygon(star));
    EXPECT_EQ(canvas.at(10, 10), 0u);
    EXPECT_FALSE(canvas.dc.polygon(std::vector<Point>{{1, 1}}));
}

TEST(ShapeDrawing, ArcsUseThePenOnlyAndPiesAndChordsTheBrushToo) {
    const Rect box{0, 0, 9, 9};
    // Each call draws on a fresh canvas and samples (4, 6), two rows below the middle, which tells
    // the lower half from the upper. The check inside is EXPECT because ASSERT cannot be used in a
    // lambda that returns a value.
    const auto centre_after = [&](auto draw) {
        Canvas canvas{{9, 9}, PixelFormat::rgb32, white};
        (void)canvas.dc.select_pen(Pen::solid(red));
        (void)canvas.dc.select_brush(Brush::solid(colors::black));
        EXPECT_TRUE(draw(canvas.dc));
        return canvas.at(4, 6);
    };
    EXPECT_EQ(centre_after([&](DeviceContext& dc) { return dc.arc(box, {9, 4}, {0, 4}); }), white);
    EXPECT_EQ(centre_after([&](DeviceContext& dc) { return dc.pie(box, {9, 4}, {0, 4}); }), white);
    // From left to right, counter-clockwise runs through the bottom, so the sampled pixel is now
    // inside the pie.
    EXPECT_EQ(centre_after([&](DeviceContext& dc) { return dc.pie(box, {0, 4}, {9, 4}); }), 0u);
    EXPECT_EQ(centre_after([&](DeviceContext& dc) { return dc.chord(box, {0, 3}, {9, 3}); }), 0u);
}

TEST(ShapeDrawing, ArcsRunCounterClockwiseOnTheSurfaceWhateverTheMapping) {
    // Logical y runs up from the bottom row, and the pie from the right to the left is still the upper half as seen.
    Canvas canvas{{9, 9}, PixelFormat::rgb32, white};
    (void)canvas.dc.set_map_mode(MapMode::anisotropic);
    (void)canvas.dc.set_window_extent({1, 1});
    (void)canvas.dc.set_viewport_extent({1, -1});
    (void)canvas.dc.set_viewport_origin({0, 8});
    (void)canvas.dc.select_brush(Brush::solid(colors::black));
    // Surface y is 8 - y, so the box's 8 and -1 become 0 and 9, the same 9 by 9 box as without the
    // flip.
    ASSERT_TRUE(canvas.dc.pie({0, 8, 9, -1}, {9, 4}, {0, 4}));
    EXPECT_EQ(canvas.at(4, 2), 0u);
    EXPECT_EQ(canvas.at(4, 6), white);
}

TEST(ShapeDrawing, FrameRectPaintsABorderWithTheBrushWhateverTheRasterMode) {
    Canvas canvas{{5, 4}, PixelFormat::rgb32, white};
    (void)canvas.dc.set_rop2(Rop2::xor_pen);
    // Black in exclusive-or would leave the white canvas as it is, so a visible border shows that
    // the raster mode is not applied.
    ASSERT_TRUE(canvas.dc.frame_rect({0, 0, 5, 4}, Brush::solid(colors::black)));
    EXPECT_EQ(canvas.picture(), "#####\n#...#\n#...#\n#####\n");
}

}  // namespace
}  // namespace qs::gfx
