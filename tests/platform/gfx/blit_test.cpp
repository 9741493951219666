/*
 * Checks how block transfers, stretches, fills and scrolls change the pixels of small bitmaps. A
 * typical test draws from one Canvas onto another through their device contexts, then compares
 * single pixels or the text form of the whole target. Settings such as colours, brush, clip region
 * and stretch mode belong to the target's context and must be made before the drawing call; only
 * the colour-to-monochrome test sets the background on the source. Targets often start in a colour
 * that the drawing doesn't use, so untouched pixels stand out.
 */
#include <gtest/gtest.h>

#include "canvas.h"
#include "platform/gfx/device_context.h"

namespace qs::gfx {
namespace {

using test::Canvas;

// Pixels are 0xRRGGBB, so red here is the pixel that rgb(255, 0, 0) produces.
constexpr Pixel white = 0xFFFFFF;
constexpr Pixel red = 0xFF0000;
constexpr Pixel blue = 0x0000FF;

// Builds a bitmap one pixel high. In the mono format any nonzero pixel sets its bit, so white is 1
// and 0 is black.
Canvas row_of(std::initializer_list<Pixel> pixels, PixelFormat format = PixelFormat::rgb32) {
    Canvas canvas{{static_cast<int32_t>(pixels.size()), 1}, format};
    int32_t x = 0;
    for (const Pixel p : pixels) canvas.set(x++, 0, p);
    return canvas;
}

TEST(Blit, MonochromeSourceTakesTheTargetsTextAndBackgroundColours) {
    Canvas mask = row_of({0, white, 0, white}, PixelFormat::mono);
    Canvas target{{4, 1}};
    (void)target.dc.set_text_color(rgb(255, 0, 0));
    (void)target.dc.set_background_color(rgb(0, 0, 255));
    // Source bits of 0 take the target's text colour and bits of 1 its background colour, so 0 1 0
    // 1 becomes red, blue, red, blue.
    ASSERT_TRUE(target.dc.bit_blt({0, 0}, {4, 1}, &mask.dc, {0, 0}, rop::srccopy));
    EXPECT_EQ(target.at(0, 0), red);
    EXPECT_EQ(target.at(1, 0), blue);
    EXPECT_EQ(target.at(2, 0), red);
}

TEST(Blit, MonochromeRowsAreReadFromAnyBit) {
    Canvas mask{{24, 1}, PixelFormat::mono};
    mask.bitmap->row(0)[0] = 0x0F;
    mask.bitmap->row(0)[1] = 0xA5;
    mask.bitmap->row(0)[2] = 0x3C;
    Canvas target{{19, 1}};
    // Starting at bit 3 puts source and target out of step within the byte, and the 19 pixels
    // reach into all three source bytes.
    ASSERT_TRUE(target.dc.bit_blt({0, 0}, {19, 1}, &mask.dc, {3, 0}, rop::srccopy));
    // Bits 3 to 21 of 00001111 10100101 00111100.
    EXPECT_EQ(target.picture(), "#.....#.##.#.##....\n");
}

TEST(Blit, ASourceFarBeyondThe32BitRangeOfTheTargetReadsNothing) {
    // The two origins lie 2^31 apart, which a 32-bit offset cannot hold.
    Canvas mask{{4, 4}, PixelFormat::mono};
    // The mask is all black and the target white, so a single pixel wrongly read from the mask
    // would show as '#'.
    Canvas target{{4, 4}, PixelFormat::rgb32, white};
    EXPECT_TRUE(target.dc.bit_blt({0, 0}, {4, 4}, &mask.dc, {0, INT32_MIN}, rop::srccopy));
    EXPECT_EQ(target.picture(), "....\n....\n....\n....\n");
}

TEST(Blit, ColourOntoMonochromeIsWhiteOnlyWhereTheSourceHasItsBackground) {
    // Twelve pixels, so the monochrome result runs past its first byte; the last blue lands in bit
    // 3 of the second.
    Canvas source = row_of({red, blue, white, 0, red, red, red, red, red, red, red, blue});
    Canvas mask{{12, 1}, PixelFormat::mono};
    (void)source.dc.set_background_color(rgb(255, 0, 0));
    ASSERT_TRUE(mask.dc.bit_blt({0, 0}, {12, 1}, &source.dc, {0, 0}, rop::srccopy));
    EXPECT_EQ(mask.picture(), ".###.......#\n");
}

TEST(Blit, TransparentDrawingWithAMaskKeepsTheBackgroundBehindIt) {
    // The usual pair: AND a mask that is white where the image is transparent, then OR the image, which is black
    // there.
    Canvas screen = row_of({blue, blue, blue});
    Canvas mask = row_of({white, 0, white}, PixelFormat::mono);
    Canvas image = row_of({0, red, 0});
    // The AND must come first. In the middle, blue AND 0 gives 0, then OR red gives red; the other
    // way round, the AND would wipe out the image just drawn.
    ASSERT_TRUE(screen.dc.bit_blt({0, 0}, {3, 1}, &mask.dc, {0, 0}, rop::srcand));
    ASSERT_TRUE(screen.dc.bit_blt({0, 0}, {3, 1}, &image.dc, {0, 0}, rop::srcpaint));
    EXPECT_EQ(screen.at(0, 0), blue);
    EXPECT_EQ(screen.at(1, 0), red);
    EXPECT_EQ(screen.at(2, 0), blue);
}

TEST(Blit, AnOperationThatNeedsASourceFailsWithoutOne) {
    Canvas target{{2, 2}};
    EXPECT_FALSE(target.dc.bit_blt({0, 0}, {2, 2}, nullptr, {0, 0}, rop::srccopy));
    // A source is given here, but its width of 0 leaves nothing to stretch, and the call fails.
    EXPECT_FALSE(target.dc.stretch_blt({0, 0}, {2, 2}, &target.dc, {0, 0}, {0, 2}, rop::srccopy));
    // Whiteness ignores the source, so a null one is accepted.
    EXPECT_TRUE(target.dc.bit_blt({0, 0}, {2, 2}, nullptr, {0, 0}, rop::whiteness));
    EXPECT_EQ(target.picture(), "..\n..\n");
}

TEST(Blit, TheNullBrushPaintsNothing) {
    Canvas target{{2, 1}, PixelFormat::rgb32, red};
    (void)target.dc.select_brush(Brush::null());
    // Drawing with the null brush counts as success; the red pixels simply stay.
    EXPECT_TRUE(target.dc.pat_blt({0, 0}, {2, 1}, rop::patcopy));
    EXPECT_TRUE(target.dc.fill_rect({0, 0, 2, 1}, Brush::null()));
    EXPECT_EQ(target.picture(), "oo\n");
}

TEST(Blit, SourcePixelsBeyondTheSourceBitmapDrawNothing) {
    Canvas source = row_of({white, white});
    Canvas target{{4, 1}, PixelFormat::rgb32, red};
    // Target x reads source x - 1, so only x = 1 and x = 2 find a pixel; x = 0 and x = 3 would
    // read columns -1 and 2 and keep their red.
    ASSERT_TRUE(target.dc.bit_blt({0, 0}, {4, 1}, &source.dc, {-1, 0}, rop::srccopy));
    EXPECT_EQ(target.picture(), "o..o\n");
}

TEST(Blit, DrawsOnlyInsideTheClipRegion) {
    Canvas target{{4, 4}};
    // Two squares touching at a corner: their bounding box is the whole canvas, so clipping to the
    // bounds alone would whiten everything.
    const Region clip = Region{Rect{0, 0, 2, 2}}.united(Region{Rect{2, 2, 4, 4}});
    (void)target.dc.select_clip_region(&clip);
    ASSERT_TRUE(target.dc.pat_blt({0, 0}, {4, 4}, rop::whiteness));
    EXPECT_EQ(target.picture(), "..##\n..##\n##..\n##..\n");
}

TEST(Blit, CopyWithinOneBitmapReadsThePixelsAsTheyWere) {
    Canvas canvas = row_of({red, blue, white, 0, 0});
    // Source and target overlap by two pixels. Copying left to right in place would read pixel 1
    // after red had been written there and smear red across the row.
    ASSERT_TRUE(canvas.dc.bit_blt({1, 0}, {3, 1}, &canvas.dc, {0, 0}, rop::srccopy));
    EXPECT_EQ(canvas.at(1, 0), red);
    EXPECT_EQ(canvas.at(2, 0), blue);
    EXPECT_EQ(canvas.at(3, 0), white);
}

TEST(Blit, PatternFollowsTheBrushOrigin) {
    const uint8_t rows[8] = {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // one 0 bit: the top-left pixel
    Canvas target{{10, 2}};
    (void)target.dc.select_brush(Brush::of_pattern_rows(rows));
    (void)target.dc.set_brush_origin({2, 1});
    // With the origin at (2, 1) the 0 bit falls on (2, 1). Its next repeat, at x = 10, is just
    // past the canvas, and row 0 takes the pattern's last row, which is all ones.
    ASSERT_TRUE(target.dc.pat_blt({0, 0}, {10, 2}, rop::patcopy));
    // The text colour (black) paints 0 bits, the background colour (white) the rest.
    EXPECT_EQ(target.picture(), "..........\n..#.......\n");
}

TEST(Blit, PatternSelectsSourceOrDestination) {
    // 0x55 is 01010101, so the pattern alternates from pixel to pixel, beginning with a 0 bit.
    const uint8_t rows[8] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
    Canvas target{{4, 1}, PixelFormat::rgb32, blue};
    Canvas source{{4, 1}, PixelFormat::rgb32, red};
    (void)target.dc.select_brush(Brush::of_pattern_rows(rows));
    (void)target.dc.set_text_color(rgb(0, 0, 0));
    (void)target.dc.set_background_color(rgb(255, 255, 255));
    ASSERT_TRUE(target.dc.bit_blt({0, 0}, {4, 1}, &source.dc, {0, 0}, rop::pattern_selects_source));
    // Pattern 0 1 0 1: the destination where the pattern is black, the source where it is white.
    EXPECT_EQ(target.at(0, 0), blue);
    EXPECT_EQ(target.at(1, 0), red);
    EXPECT_EQ(target.at(2, 0), blue);
    EXPECT_EQ(target.at(3, 0), red);
}

// Shrinking white, black, black, white to two pixels: AND keeps black, OR keeps white, and colour-on-colour keeps
// the first pixel of each pair.
TEST(StretchBlt, ShrinkingCombinesOrDropsPixelsByMode) {
    struct Case {
        StretchMode mode;
        const char* picture;
    };
    const Case cases[] = {
        {StretchMode::black_on_white, "##\n"},
        {StretchMode::white_on_black, "..\n"},
        {StretchMode::color_on_color, ".#\n"},
        {StretchMode::halftone, ".#\n"},
    };
    Canvas source = row_of({white, 0, 0, white});
    for (const Case& c : cases) {
        // A fresh red target for each mode, so a pixel left undrawn shows as 'o' and not as the
        // previous mode's result.
        Canvas target{{2, 1}, PixelFormat::rgb32, red};
        (void)target.dc.set_stretch_mode(c.mode);
        ASSERT_TRUE(target.dc.stretch_blt({0, 0}, {2, 1}, &source.dc, {0, 0}, {4, 1}, rop::srccopy));
        EXPECT_EQ(target.picture(), c.picture) << static_cast<int>(c.mode);
    }
}

TEST(StretchBlt, EnlargingRepeatsPixelsAndNegativeWidthsMirror) {
    Canvas source = row_of({white, 0});
    Canvas target{{4, 2}, PixelFormat::rgb32, red};
    ASSERT_TRUE(target.dc.stretch_blt({0, 0}, {4, 1}, &source.dc, {0, 0}, {2, 1}, rop::srccopy));
    // A negative width runs leftwards from the origin: the first source pixel fills x = 3 and 2,
    // the second x = 1 and 0.
    ASSERT_TRUE(target.dc.stretch_blt({3, 1}, {-4, 1}, &source.dc, {0, 0}, {2, 1}, rop::srccopy));
    EXPECT_EQ(target.picture(), "..##\n##..\n");
}

TEST(StretchBlt, ClippedStretchKeepsTheMappingOfTheWholeRectangle) {
    Canvas source = row_of({white, 0, white});
    Canvas target{{6, 1}, PixelFormat::rgb32, red};
    (void)target.dc.intersect_clip_rect({2, 0, 6, 1});
    // Each source pixel covers two target pixels counted from x = 0, clipped or not. The visible
    // part therefore starts with source pixel 1, black at x = 2 and 3; scaling from the clip edge
    // would start with white.
    ASSERT_TRUE(target.dc.stretch_blt({0, 0}, {6, 1}, &source.dc, {0, 0}, {3, 1}, rop::srccopy));
    EXPECT_EQ(target.picture(), "oo##..\n");
}

TEST(Fill, FillAndInvertRectLeaveTheRightAndBottomEdges) {
    Canvas target{{4, 3}};
    ASSERT_TRUE(target.dc.fill_rect({1, 0, 3, 2}, Brush::solid(colors::white)));
    // The rectangles overlap only at (1, 1), which is filled white and then inverted back to
    // black. Column 2 and row 2 show that the fill stops before its right and bottom edges.
    ASSERT_TRUE(target.dc.invert_rect({0, 1, 2, 3}));
    EXPECT_EQ(target.picture(), "#..#\n.#.#\n..##\n");
}

TEST(Fill, RegionsAreFilledInDeviceCoordinates) {
    Canvas target{{3, 2}};
    (void)target.dc.set_window_origin({5, 5});  // moves logical coordinates only
    // Were the region taken as logical, x = 1 would map to 1 - 5 = -4 and nothing would reach the
    // canvas.
    ASSERT_TRUE(target.dc.fill_region(Region{Rect{1, 0, 3, 1}}, Brush::solid(colors::white)));
    EXPECT_EQ(target.picture(), "#..\n###\n");
}

TEST(Scroll, MovesPixelsAndAnswersTheUncoveredArea) {
    Canvas canvas = row_of({red, blue, white, 0});
    Region update;
    const Rect all{0, 0, 4, 1};
    // Pixels 0 to 2 move one to the right and the old pixel 3 is pushed out. Only column 0
    // receives nothing, so it alone is reported for repainting; its colour is not checked.
    ASSERT_TRUE(canvas.dc.scroll({1, 0}, &all, &all, &update));
    EXPECT_EQ(canvas.at(1, 0), red);
    EXPECT_EQ(canvas.at(2, 0), blue);
    EXPECT_EQ(canvas.at(3, 0), white);
    EXPECT_EQ(update, (Region{Rect{0, 0, 1, 1}}));
}

}  // namespace
}  // namespace qs::gfx
