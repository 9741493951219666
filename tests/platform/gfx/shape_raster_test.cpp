/*
 * Rasterises shapes straight into a SpanSink, without a device context, and checks which pixels
 * get which ink. The tests wrap a raster function in a callable that takes a sink and a clip, and
 * pass it to draw, which gives back a text picture: '#' for the pen, '-' for the gaps of a styled
 * pen, 'o' for the brush and '.' for untouched pixels. A '!' must not turn up where pixels are to
 * be painted once. PixelSet replaces the picture where coverage alone matters, and some tests
 * check the returned Error instead.
 */
#include "platform/gfx/shape_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/raster_picture.h"

namespace qs::test {
namespace {

using namespace gfx;

const Stroke thin{};
const Stroke no_pen{PenStyle::null, 1};
Stroke wide(int32_t width) { return {PenStyle::solid, width}; }

auto polyline(std::vector<Point> points, Stroke pen = thin) {
    // Points and pen are captured by value because the callable outlives this function's
    // parameters; references would dangle by the time draw calls it.
    return [points = std::move(points), pen](SpanSink& sink, Rect clip) {
        return raster_polyline(points, pen, clip, sink);
    };
}

// The pixels a shape paints, whatever the ink.
class PixelSet final : public SpanSink {
public:
    void span(Ink, int32_t y, int32_t left, int32_t right) override {
        // The right end is exclusive. A set hides order and repeats, so this sink compares
        // coverage but cannot show that a pixel was painted twice.
        for (int32_t x = left; x < right; ++x) pixels.insert({x, y});
    }
    std::set<std::pair<int32_t, int32_t>> pixels;
};

std::string replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

TEST(Line, LightsTheNearestPixelsButNotTheLast) {
    struct Case {
        Point from, to;
        const char* picture;
    };
    // From (1, 1) to (5, 2) y grows by a quarter a column: 1, 1.25, 1.5, 1.75. That puts three
    // pixels on row 1 and one on row 2. The reversed line drops (1, 1) instead of (5, 2), and a
    // line that ends where it starts paints nothing.
    const Case cases[] = {
        // Half-way at x = 3: the upper pixel.
        {{1, 1}, {5, 2}, R"(
.......
.###...
....#..
.......
)"},
        {{5, 2}, {1, 1}, R"(
.......
..##...
....##.
.......
)"},
        {{1, 0}, {2, 3}, R"(
.#.....
.#.....
..#....
.......
)"},
        {{3, 2}, {3, 2}, R"(
.......
.......
.......
.......
)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draw({0, 0, 7, 4}, polyline({c.from, c.to})), c.picture) << c.from.x << "," << c.from.y;
    }
}

TEST(Line, AndItsReverseLightTheSamePixels) {
    for (int32_t dx = -7; dx <= 7; ++dx) {
        for (int32_t dy = -7; dy <= 7; ++dy) {
            const Point a{10, 10}, b{10 + dx, 10 + dy};
            PixelSet forward, backward;
            ASSERT_EQ(raster_polyline(std::vector{a, b}, thin, {0, 0, 20, 20}, forward), Error::none);
            ASSERT_EQ(raster_polyline(std::vector{b, a}, thin, {0, 0, 20, 20}, backward), Error::none);
            // Each direction leaves out its own last pixel, so that pixel is added back before
            // comparing. The sets then match only if half-way cases are rounded the same in both
            // directions. At dx = dy = 0 both hold just the one point.
            forward.pixels.insert({b.x, b.y});
            backward.pixels.insert({a.x, a.y});
            EXPECT_EQ(forward.pixels, backward.pixels) << dx << "," << dy;
        }
    }
}

TEST(Line, IsClippedWithoutWalkingItsLengthAndRefusesCoordinatesOutOfRange) {
    // The line passes y = 4 at x = 0 and changes by 1 in 100000 columns, so row 4 is lit right
    // across the clip.
    EXPECT_EQ(draw({0, 0, 8, 6}, polyline({{-100000, 3}, {100000, 5}})), R"(
........
........
........
........
########
........
)");
    EXPECT_EQ(draw({0, 0, 8, 6}, polyline({{0, 0}, {max_coordinate + 1, 0}})), "failed");
}

TEST(Line, DotsRunOnAroundACornerAndGapsHaveTheirOwnInk) {
    // The first edge paints x = 0 to 9: three on, three off, three on, one off. The corner and the
    // pixel below it finish that gap, so the next dot starts on row 3. Restarting the pattern at
    // the vertex would put a dot on the corner.
    EXPECT_EQ(draw({0, 0, 12, 9}, polyline({{0, 1}, {10, 1}, {10, 8}}, {PenStyle::dot, 1})), R"(
............
###---###--.
..........-.
..........#.
..........#.
..........#.
..........-.
..........-.
............
)");
}

TEST(Line, WidePensAreRoundAndSolid) {
    // Unlike a thin line, a wide one of no length leaves a mark, a round spot 5 pixels across. The
    // dash style makes no gaps at this width.
    EXPECT_EQ(draw({0, 0, 9, 9}, polyline({{4, 4}, {4, 4}}, {PenStyle::dash, 5})), R"(
.........
.........
...###...
..#####..
..#####..
..#####..
...###...
.........
.........
)");
    // An even width leans up and to the left, and a wide line keeps its end.
    EXPECT_EQ(draw({0, 0, 12, 4}, polyline({{2, 2}, {9, 2}}, wide(2))), R"(
............
.#########..
.#########..
............
)");
}

TEST(Rectangle, OutlineInsideTheBoxAndNoPenOnePixelSmaller) {
    struct Case {
        Rect box;
        Stroke pen;
        const char* picture;
    };
    // The box is 8 by 7, and 3 pixels of pen on each side leave a 2 by 1 interior. The centred pen
    // runs along columns 2 and 7 and rows 2 and 6 and reaches one pixel to either side, which
    // gives the same outer edge.
    const char* thick = R"(
..........
.########.
.########.
.########.
.###oo###.
.########.
.########.
.########.
..........
)";
    // The second box has its corners in reverse order and is still filled: put in order it is {1,
    // 1, 7, 5}, and without a pen it loses a column and a row, leaving 5 by 3.
    const Case cases[] = {
        {{1, 1, 7, 5}, thin, R"(
..........
.######...
.#oooo#...
.#oooo#...
.######...
..........
..........
..........
..........
)"},
        {{7, 5, 1, 1}, no_pen, R"(
..........
.ooooo....
.ooooo....
.ooooo....
..........
..........
..........
..........
..........
)"},
        // The inside frame keeps a wide pen within the box; a centred pen on the box one pixel in covers the same.
        {{1, 1, 9, 8}, {PenStyle::inside_frame, 3}, thick},
        {{2, 2, 8, 7}, wide(3), thick},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draw({0, 0, 10, 9},
                       [&](SpanSink& sink, Rect clip) { return raster_rectangle(c.box, c.pen, true, clip, sink); }),
                  c.picture);
    }
}

TEST(Ellipse, SmallCircleAndFlatEllipse) {
    EXPECT_EQ(draw({0, 0, 8, 8},
                   [](SpanSink& sink, Rect clip) {
                       return raster_ellipse({1, 1, 7, 7}, thin, true, clip, sink);
                   }),
              R"(
........
...##...
..#oo#..
.#oooo#.
.#oooo#.
..#oo#..
...##...
........
)");
    EXPECT_EQ(draw({0, 0, 12, 4},
                   [](SpanSink& sink, Rect clip) {
                       return raster_ellipse({1, 1, 11, 3}, thin, true, clip, sink);
                   }),
              R"(
............
.##########.
.##########.
............
)");
}

TEST(Ellipse, OutlineIsSymmetricReachesEverySideAndEnclosesOneRunARow) {
    for (int32_t width = 1; width <= 24; ++width) {
        for (int32_t height = 1; height <= 24; ++height) {
            PictureSink sink{{0, 0, width, height}};
            ASSERT_EQ(raster_ellipse({0, 0, width, height}, thin, true, sink.area(), sink), Error::none);
            const std::vector<std::string> rows = sink.rows();
            std::vector<std::string> mirrored = rows;
            for (std::string& row : mirrored) std::reverse(row.begin(), row.end());
            EXPECT_EQ(mirrored, rows) << width << "x" << height;
            EXPECT_TRUE(std::equal(rows.begin(), rows.end(), rows.rbegin())) << width << "x" << height;
            EXPECT_NE(rows.front().find('#'), std::string::npos);
            // Together with the mirror checks, a pen pixel at the left end of the middle row and
            // one in the top row show that all four sides are reached.
            EXPECT_EQ(rows[static_cast<size_t>(height / 2)].front(), '#') << width << "x" << height;
            for (const std::string& row : rows) {
                const size_t first = row.find_first_not_of('.');
                const size_t last = row.find_last_not_of('.');
                // Must stop the test: on a blank row first is npos, which would be out of range as
                // an index below.
                ASSERT_NE(first, std::string::npos) << width << "x" << height;
                // After the first painted pixel, the next '.' or '!' has to come right behind the
                // last one, or not at all if the run reaches the end of the row. So there is no
                // hole and no repeated pixel in between.
                EXPECT_EQ(row.find_first_of(".!", first), last + 1 == row.size() ? std::string::npos : last + 1)
                    << width << "x" << height << "\n"
                    << sink.picture();
                EXPECT_EQ(row[first], '#');
                EXPECT_EQ(row[last], '#');
            }
        }
    }
}

TEST(Ellipse, DashesCoverTheOutlineOnce) {
    const auto ellipse = [](Stroke pen) {
        return [pen](SpanSink& sink, Rect clip) { return raster_ellipse({1, 1, 30, 20}, pen, false, clip, sink); };
    };
    const std::string dashed = draw({0, 0, 32, 22}, ellipse({PenStyle::dash_dot, 1}));
    EXPECT_NE(dashed.find('-'), std::string::npos);
    // With the gaps turned into pen the picture must equal the solid outline, so dashes and gaps
    // together cover the same pixels. A '!' would survive the replacement and fail the comparison.
    EXPECT_EQ(replaced(dashed, '-', '#'), draw({0, 0, 32, 22}, ellipse(thin)));
}

TEST(RoundRect, CornersAreQuartersOfTheirEllipse) {
    const auto round_rect = [](Rect box, Size corner) {
        return [=](SpanSink& sink, Rect clip) { return raster_round_rect(box, corner, thin, true, clip, sink); };
    };
    EXPECT_EQ(draw({0, 0, 12, 10}, round_rect({1, 1, 11, 9}, {4, 4})), R"(
............
..########..
.#oooooooo#.
.#oooooooo#.
.#oooooooo#.
.#oooooooo#.
.#oooooooo#.
.#oooooooo#.
..########..
............
)");
    const Rect box{1, 2, 17, 11};
    const auto ellipse = [&](SpanSink& sink, Rect clip) { return raster_ellipse(box, thin, true, clip, sink); };
    const auto rectangle = [&](SpanSink& sink, Rect clip) { return raster_rectangle(box, thin, true, clip, sink); };
    // The corner size is that of a whole ellipse. One larger than the box is limited to it, which
    // leaves a plain ellipse, and a size of zero leaves square corners.
    EXPECT_EQ(draw({0, 0, 18, 12}, round_rect(box, {40, 40})), draw({0, 0, 18, 12}, ellipse));
    EXPECT_EQ(draw({0, 0, 18, 12}, round_rect(box, {0, 0})), draw({0, 0, 18, 12}, rectangle));
}

TEST(Arc, PieChordAndWholeArc) {
    const auto arc = [](ArcShape shape, Point start, Point end) {
        return [=](SpanSink& sink, Rect clip) {
            return raster_arc(shape, {0, 0, 7, 7}, start, end, thin, true, clip, sink);
        };
    };
    // Counter-clockwise from the right to the top.
    EXPECT_EQ(draw({0, 0, 7, 7}, arc(ArcShape::pie, {7, 3}, {3, -1})), R"(
...##..
...#o#.
...#oo#
...####
.......
.......
.......
)");
    EXPECT_EQ(draw({0, 0, 7, 7}, arc(ArcShape::chord, {7, 3}, {-1, 3})), R"(
..###..
.#ooo#.
#ooooo#
#######
.......
.......
.......
)");
    // Seen from (3, 3) the points are 6 right and 2 up, and 9 right and 3 up: the same ray. Equal
    // directions mean the whole ellipse, not an empty arc.
    EXPECT_EQ(draw({0, 0, 7, 7}, arc(ArcShape::arc, {9, 1}, {12, 0})),
              draw({0, 0, 7, 7}, [](SpanSink& sink, Rect clip) {
                  return raster_ellipse({0, 0, 7, 7}, thin, false, clip, sink);
              }));
}

TEST(Arc, DotsRunFromTheStartCounterClockwiseThenAlongTheRadiiEachPixelOnce) {
    // From the upper left round through the bottom to the lower right, then in to the centre and out again.
    EXPECT_EQ(draw({0, 0, 16, 14},
                   [](SpanSink& sink, Rect clip) {
                       return raster_arc(ArcShape::pie, {0, 0, 16, 14}, {0, 0}, {16, 14}, {PenStyle::dot, 1}, true,
                                         clip, sink);
                   }),
              R"(
................
................
..#.............
.#o#............
.#oo--..........
-ooooo-.........
-oooooo#........
-ooooooo#.......
#oooooooo#-.....
.#ooooooooo-....
.#oooooooooo-...
..-oooooooooo#..
...--oooooo##...
.....###---.....
)");
}

TEST(Polygon, FillsCentresInsideWithLeftAndTopEdgesIncluded) {
    // Pixel centres sit on whole coordinates, so the slanted edge meets row y at x = 11 - 1.25 *
    // (y - 1). On row 5 that is exactly 6, and pixel 6 is left out, giving columns 1 to 5. Row 9,
    // the bottom edge, stays empty.
    EXPECT_EQ(draw({0, 0, 13, 10},
                   [](SpanSink& sink, Rect clip) {
                       return raster_polygon(std::vector<Point>{{1, 1}, {11, 1}, {1, 9}}, PolygonRule::alternate,
                                             no_pen, true, clip, sink);
                   }),
              R"(
.............
.oooooooooo..
.ooooooooo...
.oooooooo....
.ooooooo.....
.ooooo.......
.oooo........
.ooo.........
.oo..........
.............
)");
}

TEST(Polygon, RuleDecidesWhetherANestedSquareIsAHole) {
    // Both squares run the same way round, so the inner one has a winding number of 2: even, hence
    // a hole by the alternate rule, but not zero, hence filled by the winding rule.
    const std::vector<Point> squares{{1, 1}, {9, 1}, {9, 9}, {1, 9}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
    const std::vector<size_t> counts{4, 4};
    const auto fill = [&](PolygonRule rule) {
        return [&, rule](SpanSink& sink, Rect clip) {
            return raster_poly_polygon(squares, counts, rule, no_pen, true, clip, sink);
        };
    };
    EXPECT_EQ(draw({0, 0, 10, 10}, fill(PolygonRule::alternate)), R"(
..........
.oooooooo.
.oooooooo.
.oo....oo.
.oo....oo.
.oo....oo.
.oo....oo.
.oooooooo.
.oooooooo.
..........
)");
    EXPECT_EQ(draw({0, 0, 10, 10}, fill(PolygonRule::winding)), R"(
..........
.oooooooo.
.oooooooo.
.oooooooo.
.oooooooo.
.oooooooo.
.oooooooo.
.oooooooo.
.oooooooo.
..........
)");
    // The counts add up to the eight points, so it is the polygon of a single point that gets
    // refused.
    const std::vector<size_t> too_short{4, 1, 3};
    PixelSet pixels;
    EXPECT_EQ(raster_poly_polygon(squares, too_short, PolygonRule::winding, thin, true, {0, 0, 10, 10}, pixels),
              Error::invalid_parameter);
}

// Shapes drawn in exclusive-or must not cancel themselves: brush and pen never share a pixel, and a wide pen paints
// its whole outline as one area. (A thin pen paints edge by edge, so a sharp corner may get a pixel twice.)
TEST(Shapes, PaintEveryPixelOnceAndTheSameWhenClipped) {
    using Shape = std::function<Error(SpanSink&, Rect)>;
    const std::vector<Point> star{{12, 1}, {20, 22}, {1, 8}, {23, 8}, {4, 22}};
    // The shapes are ones where parts meet or overlap: the narrow pie's radii run close together
    // near the centre, the stars cross themselves, and the wide turn has joints between its
    // segments.
    const std::vector<std::pair<const char*, Shape>> shapes{
        {"wide ellipse",
         [](SpanSink& s, Rect c) {
             return raster_ellipse({3, 3, 21, 17}, wide(4), true, c, s);
         }},
        {"round rect",
         [](SpanSink& s, Rect c) {
             return raster_round_rect({2, 2, 22, 20}, {9, 7}, wide(3), true, c, s);
         }},
        {"pie",
         [](SpanSink& s, Rect c) {
             return raster_arc(ArcShape::pie, {2, 2, 22, 22}, {0, 0}, {22, 10}, thin, true, c, s);
         }},
        {"narrow dotted pie",
         [](SpanSink& s, Rect c) {
             return raster_arc(ArcShape::pie, {2, 2, 22, 22}, {22, 13}, {22, 10}, {PenStyle::dot, 1}, true, c, s);
         }},
        {"wide chord",
         [](SpanSink& s, Rect c) {
             return raster_arc(ArcShape::chord, {2, 2, 22, 22}, {5, 0}, {22, 20}, wide(3), true, c, s);
         }},
        {"star", [&](SpanSink& s, Rect c) { return raster_polygon(star, PolygonRule::winding, no_pen, true, c, s); }},
        {"wide star",
         [&](SpanSink& s, Rect c) { return raster_polygon(star, PolygonRule::alternate, wide(3), true, c, s); }},
        {"wide turn", polyline({{3, 3}, {20, 8}, {4, 14}, {18, 20}}, wide(5))},
    };
    const Rect area{0, 0, 24, 24};
    const Rect clip{5, 4, 15, 19};
    for (const auto& [name, shape] : shapes) {
        const std::string whole = draw(area, shape);
        EXPECT_EQ(whole.find('!'), std::string::npos) << name << whole;
        std::string inside_clip = "\n";
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x) {
                // The picture starts with a line break and each row is 24 characters and a line
                // break, hence the offset of 1 and the stride of 25.
                inside_clip += clip.contains(Point{x, y}) ? whole[1 + static_cast<size_t>(y * 25 + x)] : '.';
            }
            inside_clip += '\n';
        }
        // Clipping must act as a mask on the whole picture. A rasteriser that started its dots,
        // joints or edges anew at the clip's border would differ here.
        EXPECT_EQ(draw(area, clip, shape), inside_clip) << name;
    }
}

}  // namespace
}  // namespace qs::test
