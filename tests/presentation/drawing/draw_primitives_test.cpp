/*
 * Checks the drawing primitives pixel by pixel: a test draws on a small Canvas, then compares
 * characters, rows or a count of painted pixels with a picture worked out by hand. Canvas owns the
 * bitmap through its device context, and its reading methods build on one another, from a single
 * pixel up to the count. The bounds and stepper tests need no canvas, since they compare
 * rectangles and points. Attributes start with pen and fill both on, so a test switches off the
 * one it does not want.
 */
#include "presentation/drawing/draw_primitives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs {
namespace {

constexpr ColorRef red = rgb(255, 0, 0);
constexpr ColorRef blue = rgb(0, 0, 255);

// A white memory bitmap to draw on, read back as rows of characters: '.' white, '#' black, 'r' red, 'b' blue,
// 'w' for white where the test painted the ground another colour, '?' anything else.
class Canvas {
public:
    // The ground is remembered as well as painted, so that at() can tell an untouched pixel from
    // one drawn in white.
    explicit Canvas(Size size, ColorRef ground = colors::white) : size_(size), ground_(ground) {
        (void)dc.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, size));
        (void)dc.fill_rect(Rect::at({}, size), gfx::Brush::solid(ground));
    }

    char at(int32_t x, int32_t y) const {
        // Where no pixel can be read, a colour that matches none of the four known ones is used,
        // so the answer is '?'.
        const ColorRef color = dc.pixel({x, y}).value_or(ColorRef{0x123456});
        if (color == colors::white) return ground_ == colors::white ? '.' : 'w';
        if (color == colors::black) return ground_ == colors::black ? '.' : '#';
        if (color == red) return 'r';
        if (color == blue) return 'b';
        return '?';
    }
    std::string row(int32_t y) const {
        std::string text;
        for (int32_t x = 0; x < size_.width; ++x) text += at(x, y);
        return text;
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> all;
        all.reserve(static_cast<size_t>(size_.height));
        for (int32_t y = 0; y < size_.height; ++y) all.push_back(row(y));
        return all;
    }
    // Counts whatever is not '.', so the number has a meaning on a white or black ground only: on
    // a blue one the untouched pixels read 'b' and would be counted too.
    int painted() const {
        int count = 0;
        for (const std::string& r : rows()) count += static_cast<int>(r.size() - std::count(r.begin(), r.end(), '.'));
        return count;
    }

    gfx::DeviceContext dc;

private:
    Size size_;
    ColorRef ground_;
};

DrawAttributes pen_only(int16_t width = 1) {
    DrawAttributes a;
    a.fill_on = 0;
    a.pen_width = width;
    a.pen_height = width;
    return a;
}

TEST(DrawLine, StraightLinesCoverBothEnds) {
    Canvas canvas({32, 12});
    gfx_draw_line(canvas.dc, pen_only(), 10, 5, 20, 5, colors::white);
    EXPECT_EQ(canvas.row(5), "..........###########...........");
    // Columns 10 to 20 with both ends are 11 pixels; the total also shows that no other row was
    // touched.
    EXPECT_EQ(canvas.painted(), 11);

    Canvas vertical({8, 12});
    gfx_draw_line(vertical.dc, pen_only(3), 4, 2, 4, 6, colors::white);
    // Three wide, from 4 - 1 to 4 + 1, and rows 2 - 1 to 6 + 1.
    EXPECT_EQ(vertical.row(1), "...###..");
    EXPECT_EQ(vertical.row(7), "...###..");
    EXPECT_EQ(vertical.row(8), "........");
    EXPECT_EQ(vertical.painted(), 21);
}

TEST(DrawLine, DiagonalLinesOfOnePixelIncludeTheirEnd) {
    Canvas canvas({8, 8});
    gfx_draw_line(canvas.dc, pen_only(), 1, 1, 5, 5, colors::white);
    for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(canvas.at(i, i), '#') << i;
    EXPECT_EQ(canvas.painted(), 5);
}

TEST(DrawLine, ArrowheadsOnlyWhereTheLineIsLongEnough) {
    Canvas plain({32, 32});
    gfx_draw_line(plain.dc, pen_only(), 10, 10, 20, 20, colors::white);

    DrawAttributes arrow = pen_only();
    arrow.arrowheads = arrowheads::at_end;
    Canvas headed({32, 32});
    gfx_draw_line(headed.dc, arrow, 10, 10, 20, 20, colors::white);
    // The head is a filled wedge back from (20, 20); the shaft stops 7 steps short of it.
    EXPECT_EQ(headed.at(15, 13), '#');
    EXPECT_EQ(headed.at(13, 15), '#');
    // The same point is bare without a head, so it is the wedge that painted it.
    EXPECT_EQ(plain.at(15, 13), '.');
    EXPECT_GT(headed.painted(), plain.painted() + 10);

    // Length 15 with both heads: 2 x 10 is not below 15, so the line is drawn bare.
    arrow.arrowheads = arrowheads::at_both;
    Canvas bare({32, 12});
    gfx_draw_line(bare.dc, arrow, 5, 5, 20, 5, colors::white);
    Canvas expected({32, 12});
    gfx_draw_line(expected.dc, pen_only(), 5, 5, 20, 5, colors::white);
    EXPECT_EQ(bare.rows(), expected.rows());
}

TEST(DrawLine, ThickLinesSweepTheirPen) {
    Canvas canvas({24, 24});
    gfx_draw_line(canvas.dc, pen_only(4), 4, 4, 16, 16, colors::white);
    // A band four wide: the points beside the centre line are covered, the corners far from it are not.
    EXPECT_EQ(canvas.at(10, 10), '#');
    EXPECT_EQ(canvas.at(11, 9), '#');
    EXPECT_EQ(canvas.at(9, 11), '#');
    EXPECT_EQ(canvas.at(16, 4), '.');
    EXPECT_EQ(canvas.at(4, 16), '.');
}

TEST(DrawLine, WhitePatternPensAndExclusiveOrPaintWhite) {
    // The pen is red in both rounds, yet the line comes out white: mode 4 takes the white pattern,
    // and mode 2 inverts the black ground.
    for (const uint8_t mode : {uint8_t{4}, uint8_t{2}}) {
        Canvas canvas({16, 4}, colors::black);
        DrawAttributes a = pen_only();
        a.mode = mode;
        a.pen_color = red;
        if (mode == 4) a.pen_pattern = white_pattern;
        gfx_draw_line(canvas.dc, a, 2, 1, 12, 1, colors::white);
        EXPECT_EQ(canvas.row(1), "..wwwwwwwwwww...") << int{mode};
    }
}

TEST(DrawShapes, PenHeightInsetsTheShape) {
    const struct {
        int16_t pen;
        Rect expected;
    } cases[] = {
        {1, {10, 10, 20, 20}},  // odd: nothing grows, half of 1 is 0
        {2, {11, 11, 20, 20}},  // even: right and bottom grow by one, then everything moves in by one
        {3, {11, 11, 19, 19}},
    };
    // With a pen of 3 the sides move in by 3 / 2 = 1, so 10 to 20 becomes 11 to 19.
    for (const auto& c : cases) {
        DrawAttributes a;
        a.pen_height = c.pen;
        Rect rect{10, 10, 20, 20};
        gfx_inset_for_pen(a, rect);
        EXPECT_EQ(rect, c.expected) << c.pen;
    }
    // Without a pen there is nothing to inset for, but right and bottom still grow by one, from 20
    // to 21.
    DrawAttributes no_pen;
    no_pen.pen_on = 0;
    Rect rect{10, 10, 20, 20};
    gfx_inset_for_pen(no_pen, rect);
    EXPECT_EQ(rect, (Rect{10, 10, 21, 21}));
}

TEST(DrawShapes, PatternZeroBitsPaintTheForeground) {
    Canvas canvas({8, 2});
    DrawAttributes a;
    a.pen_on = 0;
    a.fill_color = red;
    a.fill_background = blue;
    // The highest bit is the leftmost pixel: 0x80 sets column 0, which takes the blue background,
    // and the seven zero bits take the red fill.
    a.fill_pattern = {0x80, 0x00, 0, 0, 0, 0, 0, 0};
    gfx_draw_rect(canvas.dc, a, 0, 0, 8, 2, colors::white);
    EXPECT_EQ(canvas.row(0), "brrrrrrr");
    EXPECT_EQ(canvas.row(1), "rrrrrrrr");
}

TEST(DrawShapes, ExclusiveOrDrawnTwiceRestoresTheScreen) {
    Canvas canvas({24, 24});
    DrawAttributes ground;
    ground.fill_color = red;
    gfx_draw_oval(canvas.dc, ground, 2, 2, 20, 20, colors::white);
    const std::vector<std::string> before = canvas.rows();

    DrawAttributes x;
    x.mode = static_cast<uint8_t>(DrawMode::exclusive_or);
    x.fill_pattern = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    // The rectangle lies over the red oval, so the second pass has to give back a colour and not
    // just white.
    gfx_draw_rect(canvas.dc, x, 5, 5, 18, 15, colors::white);
    // Without this check the test would also pass if the rectangle drew nothing.
    EXPECT_NE(canvas.rows(), before);
    gfx_draw_rect(canvas.dc, x, 5, 5, 18, 15, colors::white);
    EXPECT_EQ(canvas.rows(), before);
}

TEST(DrawShapes, ExclusiveOrOvalKeepsItsOutline) {
    Canvas canvas({24, 24});
    DrawAttributes x;
    x.mode = static_cast<uint8_t>(DrawMode::exclusive_or);
    // Pen and fill are both on. A pixel inverted by the fill and again by the outline would turn
    // back to white, so black outline points show that the two do not cancel out.
    gfx_draw_oval(canvas.dc, x, 2, 2, 22, 22, colors::white);
    // White inverted is black, both on the outline and inside it.
    EXPECT_EQ(canvas.at(2, 12), '#');
    EXPECT_EQ(canvas.at(12, 2), '#');
    EXPECT_EQ(canvas.at(12, 12), '#');
    EXPECT_EQ(canvas.at(1, 12), '.');
}

TEST(DrawShapes, MatteFillLeavesThePatternBackgroundAlone) {
    Canvas canvas({8, 2}, blue);
    DrawAttributes a;
    a.mode = static_cast<uint8_t>(DrawMode::matte);
    a.pen_on = 0;
    a.fill_color = red;
    // 0x0F has its four high bits clear, so the left four pixels take red; under the set bits the
    // blue ground stays.
    a.fill_pattern = {0x0F, 0x0F, 0, 0, 0, 0, 0, 0};
    gfx_draw_rect(canvas.dc, a, 0, 0, 8, 2, colors::white);
    EXPECT_EQ(canvas.row(0), "rrrrbbbb");
}

TEST(DrawShapes, EraseModePaintsTheEraseColour) {
    Canvas canvas({8, 4});
    DrawAttributes a;
    a.mode = static_cast<uint8_t>(DrawMode::erase);
    a.pen_on = 0;
    a.fill_color = red;
    gfx_draw_rect(canvas.dc, a, 0, 0, 8, 4, blue);
    EXPECT_EQ(canvas.row(1), "bbbbbbbb");
}

TEST(DrawGeometry, LineBoundsGrowForThePenAndTheArrowheads) {
    // The ends may come in either order, and right and bottom lie one past the last pixel: 10 to
    // 20 gives 10 and 21.
    EXPECT_EQ(gfx_line_bounds(20, 20, 10, 10, 1, arrowheads::none), (Rect{10, 10, 21, 21}));
    EXPECT_EQ(gfx_line_bounds(10, 10, 20, 20, 4, arrowheads::none), (Rect{8, 8, 22, 22}));
    // Heads widen the box on all four sides, even at an end that has none: by 5 for a pen of 1 (10
    // - 5 = 5, 21 + 5 = 26) and by 10 for a pen of 4 (8 - 10 = -2, 22 + 10 = 32).
    EXPECT_EQ(gfx_line_bounds(10, 10, 20, 20, 1, arrowheads::at_end), (Rect{5, 5, 26, 26}));
    EXPECT_EQ(gfx_line_bounds(10, 10, 20, 20, 4, arrowheads::at_both), (Rect{-2, -2, 32, 32}));
}

TEST(DrawGeometry, TheStepperWalksTheMajorAxis) {
    // The stepper keeps its place between calls, so the walk must be set up before the first step.
    gfx_line_step_init(0, 0, 4, 2);
    std::vector<Point> points;
    Point p;
    while (gfx_line_step(p)) points.push_back(p);
    // The last step returns false but still stores its point, so the end (4, 2) is added after the
    // loop. The start (0, 0) is not reported.
    points.push_back(p);
    EXPECT_EQ(points, (std::vector<Point>{{1, 0}, {2, 1}, {3, 1}, {4, 2}}));
}

}  // namespace
}  // namespace qs
