/*
 * Writes text through a DeviceContext onto a white bitmap and checks where the ink and the
 * background land. Canvas joins the context, the bitmap and a selected font; its marked gives the
 * bounding rectangle of the drawn pixels, which the tests compare with the cell predicted by
 * text_extent and text_metrics. A red background makes that cell visible right to its edges, since
 * black glyphs alone need not reach them. Context settings are made before the text call they are
 * to affect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device_context.h"
#include "platform/gfx/font.h"
#include "platform/gfx/pixel_access.h"

namespace qs::gfx {
namespace {

constexpr Pixel white = 0x00FFFFFF;
// The same colour twice: as it reads back from the bitmap, and as the context takes it.
constexpr Pixel red = 0x00FF0000;
constexpr ColorRef red_color = rgb(255, 0, 0);

// A white bitmap with a context to write on it, and a font selected.
struct Canvas {
    // The bitmap has to be white before the tests draw, because marked counts each pixel that is
    // not white as drawn.
    explicit Canvas(const LogFont& log_font, PixelFormat format = PixelFormat::rgb32, Size size = {240, 80})
        : bitmap(std::make_shared<Bitmap>(format, size)), font(create_font(log_font)) {
        for (int32_t y = 0; y < size.height; ++y) {
            for (int32_t x = 0; x < size.width; ++x) write_pixel(*bitmap, x, y, white);
        }
        (void)dc.select_bitmap(bitmap);
        (void)dc.select_font(font);
    }
    // The font is still selected into dc here, as members are destroyed after this body. That is
    // allowed: a context whose font is gone falls back to the system font.
    ~Canvas() { (void)delete_font(font); }

    Pixel at(int32_t x, int32_t y) const { return read_pixel(*bitmap, x, y); }

    // The smallest rectangle around every pixel that is not white (or, with `only`, that is exactly `only`).
    Rect marked(std::optional<Pixel> only = std::nullopt) const {
        Rect bounds;
        for (int32_t y = 0; y < bitmap->height(); ++y) {
            for (int32_t x = 0; x < bitmap->width(); ++x) {
                const Pixel pixel = at(x, y);
                // The bounds start out empty, and united has to ignore an empty rectangle;
                // otherwise the origin would be drawn into each result. Each pixel adds a
                // half-open 1 by 1 rectangle, so a lone pixel at (3, 4) gives {3, 4, 4, 5}.
                if (only ? pixel == *only : pixel != white) bounds = bounds.united(Rect{x, y, x + 1, y + 1});
            }
        }
        return bounds;
    }
    int32_t count(Pixel pixel) const {
        int32_t n = 0;
        for (int32_t y = 0; y < bitmap->height(); ++y) {
            for (int32_t x = 0; x < bitmap->width(); ++x) n += at(x, y) == pixel;
        }
        return n;
    }

    DeviceContext dc;
    std::shared_ptr<Bitmap> bitmap;
    FontId font;
};

// The tests pass negative heights, which by the Windows convention ask for the height of the
// characters and not of the whole cell.
LogFont arial(int32_t height) {
    LogFont log_font;
    log_font.face_name = "Arial";
    log_font.height = height;
    return log_font;
}

TEST(TextOutput, OpaqueBackgroundFillsTheCellAndTransparentLeavesIt) {
    Canvas canvas(arial(-16));
    canvas.dc.set_background_color(red_color);
    const Size extent = canvas.dc.text_extent("Hello");
    ASSERT_TRUE(canvas.dc.text_out({10, 5}, "Hello"));
    EXPECT_EQ(canvas.marked(), Rect::at({10, 5}, extent));
    // The red pixels alone must span the cell as well, so the background reaches all four sides
    // and is not merely extended by glyph ink.
    EXPECT_EQ(canvas.marked(red), Rect::at({10, 5}, extent));
    EXPECT_GT(canvas.count(0), 0) << "the glyphs are black";

    Canvas transparent(arial(-16));
    (void)transparent.dc.set_background_mode(BackgroundMode::transparent);
    transparent.dc.set_background_color(red_color);
    ASSERT_TRUE(transparent.dc.text_out({10, 5}, "Hello"));
    EXPECT_EQ(transparent.count(red), 0);
    EXPECT_TRUE(Rect::at({10, 5}, extent).contains(transparent.marked()));
    EXPECT_FALSE(transparent.marked().empty());
}

TEST(TextOutput, AlignmentPlacesTheCellAroundTheReferencePoint) {
    Canvas probe(arial(-16));
    const Size extent = probe.dc.text_extent("Align");
    const TextMetrics metrics = probe.dc.text_metrics();
    struct Case {
        uint32_t align;
        Point top_left;
    };
    const Point at{120, 40};
    // The cell's size does not depend on the alignment, only its corner does. With the baseline at
    // y = 40 the cell starts at 40 minus the ascent, and with bottom alignment at 40 minus the
    // full height.
    const Case cases[] = {
        {text_align::left | text_align::top, at},
        {text_align::right | text_align::top, {at.x - extent.width, at.y}},
        {text_align::center | text_align::top, {at.x - extent.width / 2, at.y}},
        {text_align::left | text_align::baseline, {at.x, at.y - metrics.ascent}},
        {text_align::left | text_align::bottom, {at.x, at.y - metrics.height}},
        {text_align::right | text_align::bottom, {at.x - extent.width, at.y - metrics.height}},
    };
    for (const Case& c : cases) {
        // A new canvas for each case, as marked would otherwise take in the cells drawn before.
        Canvas canvas(arial(-16));
        canvas.dc.set_background_color(red_color);
        (void)canvas.dc.set_text_align(c.align);
        ASSERT_TRUE(canvas.dc.text_out(at, "Align"));
        EXPECT_EQ(canvas.marked(), Rect::at(c.top_left, extent)) << c.align;
    }
}

TEST(TextOutput, UpdatingTheCurrentPositionRunsTextOnFromWhereItEnded) {
    Canvas canvas(arial(-16));
    canvas.dc.set_background_color(red_color);
    (void)canvas.dc.set_text_align(text_align::update_position);
    // A new context's current position is at the origin.
    const int32_t first = canvas.dc.text_extent("one ").width;
    const int32_t second = canvas.dc.text_extent("two").width;
    ASSERT_TRUE(canvas.dc.text_out({100, 100}, "one "));  // the point given is not used
    EXPECT_EQ(canvas.dc.current_position(), (Point{first, 0}));
    ASSERT_TRUE(canvas.dc.text_out({}, "two"));
    EXPECT_EQ(canvas.dc.current_position(), (Point{first + second, 0}));
    EXPECT_EQ(canvas.marked(), (Rect{0, 0, first + second, canvas.dc.text_metrics().height}));

    // Right-aligned text ends at the position and moves it back; centred text leaves it.
    (void)canvas.dc.set_text_align(text_align::update_position | text_align::right);
    ASSERT_TRUE(canvas.dc.text_out({}, "two"));
    // The text ended at first + second, so its start, now the position, is first again.
    EXPECT_EQ(canvas.dc.current_position(), (Point{first, 0}));
    (void)canvas.dc.set_text_align(text_align::update_position | text_align::center);
    ASSERT_TRUE(canvas.dc.text_out({}, "two"));
    EXPECT_EQ(canvas.dc.current_position(), (Point{first, 0}));
}

TEST(TextOutput, ExtTextOutFillsItsRectangleAndClipsToIt) {
    Canvas canvas(arial(-40));
    (void)canvas.dc.set_background_mode(BackgroundMode::transparent);
    canvas.dc.set_background_color(red_color);
    const Rect rect{20, 10, 70, 30};
    // The text starts 10 pixels left of and above the rectangle, so its glyphs would show outside
    // without the clip. The opaque option fills the rectangle even though the background mode is
    // transparent.
    ASSERT_TRUE(canvas.dc.ext_text_out({10, 0}, text_option::opaque | text_option::clipped, &rect, "WWWW"));
    EXPECT_EQ(canvas.marked(), rect) << "no glyph reaches past the rectangle";
    EXPECT_GT(canvas.count(0), 0);

    // Without ETO_CLIPPED the glyphs run on past the filled rectangle.
    Canvas unclipped(arial(-40));
    unclipped.dc.set_background_color(red_color);
    (void)unclipped.dc.set_background_mode(BackgroundMode::transparent);
    ASSERT_TRUE(unclipped.dc.ext_text_out({10, 0}, text_option::opaque, &rect, "WWWW"));
    // An intersection that changes nothing means the red lies wholly inside the rectangle; the
    // next check then shows that the glyphs do not.
    EXPECT_EQ(unclipped.marked(red).intersection(rect), unclipped.marked(red));
    EXPECT_FALSE(rect.contains(unclipped.marked()));
}

TEST(TextOutput, GivenAdvancesAndCharacterExtraSetTheCells) {
    Canvas canvas(arial(-16));
    canvas.dc.set_background_color(red_color);
    // The cells start at x = 5, 25 and 55 and the last one ends at 80, 75 pixels from the start.
    // So ink must begin before 25 and reach at least 55.
    const std::vector<int32_t> advances{20, 30, 25};
    ASSERT_TRUE(canvas.dc.ext_text_out({5, 5}, 0, nullptr, "iii", advances));
    EXPECT_EQ(canvas.marked().width(), 75);
    // Each glyph starts at its own cell: the columns of ink are where the advances put them.
    const Rect ink = canvas.marked(0);
    EXPECT_LT(ink.left, 5 + 20);
    EXPECT_GE(ink.right, 5 + 50);

    Canvas spaced(arial(-16));
    const int32_t plain = spaced.dc.text_extent("abc").width;
    (void)spaced.dc.set_text_character_extra(4);
    // The extra goes after each of the three characters, the last included: 3 * 4 = 12.
    EXPECT_EQ(spaced.dc.text_extent("abc").width, plain + 12);
    spaced.dc.set_background_color(red_color);
    ASSERT_TRUE(spaced.dc.text_out({0, 0}, "abc"));
    EXPECT_EQ(spaced.marked().width(), plain + 12);
}

TEST(TextOutput, TheContextsClipHoldsForTextAndItsBackground) {
    Canvas canvas(arial(-30));
    canvas.dc.set_background_color(red_color);
    (void)canvas.dc.intersect_clip_rect({30, 0, 60, 80});
    ASSERT_TRUE(canvas.dc.text_out({0, 0}, "Clipped text"));
    // The cell is cut to columns 30 to 59 but keeps its full height, since the clip is taller than
    // the text.
    EXPECT_EQ(canvas.marked(), (Rect{30, 0, 60, canvas.dc.text_metrics().height}));
}

TEST(TextOutput, TextIgnoresTheRasterModeAndKeepsItsColour) {
    Canvas canvas(arial(-20));
    (void)canvas.dc.set_background_mode(BackgroundMode::transparent);
    (void)canvas.dc.set_text_color(rgb(0, 0, 255));
    (void)canvas.dc.set_rop2(Rop2::xor_pen);
    ASSERT_TRUE(canvas.dc.text_out({0, 0}, "Blue"));
    // Blue in exclusive-or with white would give yellow, 0xFFFF00, so finding blue pixels shows
    // that the raster mode was passed over.
    EXPECT_GT(canvas.count(0x000000FF), 0);
    EXPECT_EQ(canvas.marked(), canvas.marked(0x000000FF)) << "every marked pixel is the text colour";
}

TEST(TextOutput, MonochromeBitmapsTakeTheNearerOfBlackAndWhite) {
    Canvas canvas(arial(-16), PixelFormat::mono);
    (void)canvas.dc.set_background_mode(BackgroundMode::transparent);
    (void)canvas.dc.set_text_color(rgb(40, 40, 40));
    const Size extent = canvas.dc.text_extent("Mono");
    ASSERT_TRUE(canvas.dc.text_out({3, 3}, "Mono"));
    // The dark grey of 40 is nearer to black, so it reads back as 0.
    EXPECT_GT(canvas.count(0), 0);
    EXPECT_TRUE(Rect::at({3, 3}, extent).contains(canvas.marked()));
}

TEST(TextOutput, UnderlineAndStrikeOutRunAcrossTheWholeAdvance) {
    for (bool underline : {true, false}) {
        LogFont log_font = arial(-20);
        log_font.underline = underline;
        log_font.strike_out = !underline;
        Canvas canvas(log_font);
        (void)canvas.dc.set_background_mode(BackgroundMode::transparent);
        (void)canvas.dc.set_text_align(text_align::baseline);
        const int32_t baseline = 40;
        ASSERT_TRUE(canvas.dc.text_out({10, baseline}, "a b"));
        const int32_t width = canvas.dc.text_extent("a b").width;
        const TextLines& lines = find_font(canvas.font)->lines();
        // With baseline alignment the given y is the baseline itself, and the font's line offsets
        // count from there.
        const int32_t row = baseline + (underline ? lines.underline_offset : lines.strikeout_offset);
        // The string has a space in the middle, where no glyph could colour the row, so a line
        // drawn under the letters alone would fail. The pixels just before and after the advance
        // must stay white.
        for (int32_t x = 10; x < 10 + width; ++x) EXPECT_EQ(canvas.at(x, row), 0u) << underline << " " << x;
        EXPECT_EQ(canvas.at(9, row), white);
        EXPECT_EQ(canvas.at(10 + width, row), white);
    }
}

TEST(TextOutput, AScalingMappingDrawsTheFontAtItsDeviceSize) {
    Canvas canvas(arial(-16), PixelFormat::rgb32, {400, 120});
    const TextMetrics plain = canvas.dc.text_metrics();
    (void)canvas.dc.set_map_mode(MapMode::anisotropic);
    (void)canvas.dc.set_window_extent({100, 100});
    (void)canvas.dc.set_viewport_extent({200, 200});
    canvas.dc.set_background_color(red_color);
    ASSERT_TRUE(canvas.dc.text_out({0, 0}, "Big"));
    const Font doubled(arial(-32));
    // The mapping doubles lengths, so the cell must have the size of a font made at -32, not that
    // of the -16 font stretched: rounding and hinting can make those differ.
    EXPECT_EQ(canvas.marked(), Rect::at({}, {doubled.text_width("Big"), doubled.metrics().height}));
    // Measures come back in logical units.
    EXPECT_NEAR(canvas.dc.text_metrics().height, plain.height, 1);
    // Halving an odd device width cannot give a whole number, hence the tolerance of 1.
    EXPECT_NEAR(canvas.dc.text_extent("Big").width, doubled.text_width("Big") / 2.0, 1);
}

TEST(TextOutput, CoordinatesFromTheFarEndsOfTheRangeAreSafe) {
    Canvas canvas(arial(-16), PixelFormat::rgb32, {20, 10});
    canvas.dc.set_background_color(red_color);
    const Rect all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    // The first two advances already add up to 4294967294, more than 32 bits with a sign can hold,
    // and the last one runs backwards.
    const std::vector<int32_t> advances{INT32_MAX, INT32_MAX, INT32_MIN};
    ASSERT_TRUE(canvas.dc.ext_text_out({INT32_MAX - 5, INT32_MIN}, text_option::opaque, &all, "abc", advances));
    // The bitmap has 20 * 10 = 200 pixels, so each one is red and no glyph from the far-off start
    // point has landed on it.
    EXPECT_EQ(canvas.count(red), 200) << "the rectangle is filled where it meets the bitmap";
    for (uint32_t align : {text_align::right, text_align::center | text_align::bottom}) {
        (void)canvas.dc.set_text_align(align | text_align::update_position);
        // A thousand wide letters run far past the 20 pixel bitmap. Success is all that is
        // checked, with the position moving left for right alignment and staying put for centred
        // text.
        EXPECT_TRUE(canvas.dc.text_out({}, std::string(1000, 'W')));
    }
}

TEST(TextOutput, AContextStartsWithTheSystemFontAndAnswersForTheSelectedOne) {
    DeviceContext dc;
    EXPECT_EQ(dc.text_metrics(), find_font(stock_font(StockFont::system))->metrics());
    EXPECT_EQ(dc.text_metrics().height, 16);
    // The system font has no outline metrics, so the result tests as false; the Arial font
    // selected below has them.
    EXPECT_FALSE(dc.outline_text_metrics());

    const FontId font = create_font(arial(-13));
    (void)dc.select_font(font);
    EXPECT_EQ(dc.char_width('M'), find_font(font)->char_width('M'));
    ASSERT_TRUE(dc.outline_text_metrics());
    EXPECT_EQ(dc.outline_text_metrics()->em_square, 2048);
    // The descent is measured upwards from the baseline, so below it the value is negative.
    EXPECT_LT(dc.outline_text_metrics()->descent, 0);

    // A deleted font leaves the context drawing in the system font.
    EXPECT_TRUE(delete_font(font));
    // The context was not told to select another font; the deleted one simply no longer counts,
    // and measuring gives the same values as at the start.
    EXPECT_EQ(dc.text_metrics(), find_font(stock_font(StockFont::system))->metrics());
}

}  // namespace
}  // namespace qs::gfx
