/*
 * Checks the state a device context keeps and how that state steers drawing: coordinate mapping,
 * saved states, clipping, palettes and colours, brushes, spans and glyph masks. Tests of pure
 * state use a bare context, while those that draw select a bitmap through Canvas or pass a surface
 * and a visible region to the constructor. Logical coordinates go through the window and viewport
 * settings to device coordinates, where clipping is applied. Colours are matched to what the
 * bitmap or display can show. The last test covers the table that finds contexts by id.
 */
#include "platform/gfx/device_context.h"

#include <gtest/gtest.h>

#include "canvas.h"

namespace qs::gfx {
namespace {

using test::Canvas;

TEST(Mapping, TextModeMovesByTheOrigins) {
    DeviceContext dc;
    (void)dc.set_window_origin({10, 20});
    (void)dc.set_viewport_origin({1, 2});
    // Device is logical minus window origin plus viewport origin: 10 - 10 + 1 = 1 and 20 - 20 + 2
    // = 2.
    EXPECT_EQ(dc.to_device(Point{10, 20}), (Point{1, 2}));
    // The inverse: 0 - 1 + 10 = 9 and 0 - 2 + 20 = 18.
    EXPECT_EQ(dc.to_logical(Point{0, 0}), (Point{9, 18}));
    // Extents mean nothing in the text mode.
    EXPECT_EQ(dc.set_window_extent({5, 5}), (Size{1, 1}));
    // The setter above answered with the old extent, and the scale is still one to one: 12 - 10 +
    // 1 = 3.
    EXPECT_EQ(dc.to_device(Point{12, 20}), (Point{3, 2}));
}

TEST(Mapping, AnisotropicScalesEachAxisAndRounds) {
    // A picture of 100 x 50 drawn into a destination of 200 x 25 at (10, 10).
    DeviceContext dc;
    (void)dc.set_map_mode(MapMode::anisotropic);
    (void)dc.set_window_extent({100, 50});
    (void)dc.set_viewport_extent({200, 25});
    (void)dc.set_viewport_origin({10, 10});
    // Offsets are scaled by viewport extent over window extent before the viewport origin is
    // added: 50 * 200 / 100 + 10 = 110 and 50 * 25 / 50 + 10 = 35.
    EXPECT_EQ(dc.to_device(Point{50, 50}), (Point{110, 35}));
    EXPECT_EQ(dc.to_device(Point{1, 1}), (Point{12, 11}));  // 0.5 rounds up
    EXPECT_EQ(dc.to_device(Point{-1, -1}), (Point{8, 9}));  // and -0.5 down
    EXPECT_EQ(dc.to_logical(Point{110, 35}), (Point{50, 50}));
    // A width is scaled but not moved by the origins.
    EXPECT_EQ(dc.to_device_width(3), 6);
    // A zero window extent would be a divisor in the mapping, so it is refused.
    EXPECT_FALSE(dc.set_window_extent({0, 1}));
}

TEST(Mapping, IsotropicKeepsUnitsSquare) {
    DeviceContext dc;
    (void)dc.set_map_mode(MapMode::isotropic);
    (void)dc.set_window_extent({100, 100});
    (void)dc.set_viewport_extent({400, -200});
    // The request asks for 4 device units per logical unit across and 2 down. The smaller scale
    // wins, so the width shrinks to 200, while the negative height keeps its sign and still flips
    // the y axis.
    EXPECT_EQ(dc.viewport_extent(), (Size{200, -200}));
    EXPECT_EQ(dc.to_device(Point{10, 10}), (Point{20, -20}));
}

TEST(Mapping, BlitsDrawAtMappedCoordinates) {
    Canvas canvas{{4, 2}};
    (void)canvas.dc.set_window_origin({-1, 0});
    // Logical x = 0 lies at device 0 - (-1) = 1, so the two white pixels are columns 1 and 2.
    ASSERT_TRUE(canvas.dc.pat_blt({0, 0}, {2, 1}, rop::whiteness));
    EXPECT_EQ(canvas.picture(), "#..#\n####\n");
}

TEST(SaveRestore, RestoresByDepthOrCountBack) {
    DeviceContext dc;
    (void)dc.set_text_color(rgb(1, 1, 1));
    // Saving answers with the new depth, which can later be passed to restore to return to exactly
    // this state.
    EXPECT_EQ(dc.save(), 1);
    (void)dc.set_text_color(rgb(2, 2, 2));
    (void)dc.set_window_origin({5, 5});
    EXPECT_EQ(dc.save(), 2);
    (void)dc.set_text_color(rgb(3, 3, 3));
    EXPECT_EQ(dc.save(), 3);

    // A negative argument counts back from the newest state, so -1 takes the one saved at depth 3
    // and leaves depths 1 and 2.
    EXPECT_TRUE(dc.restore(-1));
    EXPECT_EQ(dc.text_color(), rgb(3, 3, 3));
    EXPECT_TRUE(dc.restore(1));  // also drops the states saved after it
    EXPECT_EQ(dc.text_color(), rgb(1, 1, 1));
    EXPECT_EQ(dc.window_origin(), (Point{0, 0}));
    // Restoring depth 1 emptied the stack, so neither a depth nor a count back finds a state any
    // more; 0 names no state at all.
    EXPECT_FALSE(dc.restore(1));
    EXPECT_FALSE(dc.restore(-1));
    EXPECT_FALSE(dc.restore(0));
}

TEST(SaveRestore, TheGuardPutsBackTheClipAndTheBitmap) {
    Canvas canvas{{4, 4}};
    auto other = std::make_shared<Bitmap>(PixelFormat::rgb32, Size{2, 2});
    {
        // The guard saves here and restores at the end of the inner block, so the changes made
        // inside it must be gone afterwards.
        SavedDc saved{canvas.dc};
        (void)canvas.dc.intersect_clip_rect({0, 0, 1, 1});
        (void)canvas.dc.select_bitmap(other);
    }
    EXPECT_EQ(canvas.dc.bitmap(), canvas.bitmap);
    Rect box;
    EXPECT_EQ(canvas.dc.clip_box(box), RegionKind::simple);
    // A clip left behind would give a box of 1 x 1, so the full size shows that it was undone.
    EXPECT_EQ(box, (Rect{0, 0, 4, 4}));
}

TEST(Clipping, IntersectExcludeAndOffsetWorkInDeviceCoordinates) {
    Canvas canvas{{10, 10}};
    (void)canvas.dc.set_window_origin({2, 0});
    EXPECT_EQ(canvas.dc.intersect_clip_rect({2, 0, 8, 4}), RegionKind::simple);  // device (0, 0, 6, 4)
    // Cutting columns 2 and 3 out of a six-wide rectangle leaves two separate pieces, which makes
    // the region complex.
    EXPECT_EQ(canvas.dc.exclude_clip_rect({4, 0, 6, 4}), RegionKind::complex);   // device (2, 0, 4, 4)
    // Points are given in logical coordinates: x = 3 is device column 1, still visible, and x = 4
    // is device column 2, the first one cut out.
    EXPECT_TRUE(canvas.dc.point_visible({3, 0}));
    EXPECT_FALSE(canvas.dc.point_visible({4, 0}));
    EXPECT_EQ(canvas.dc.offset_clip_region({0, 5}), RegionKind::complex);
    Rect box;
    EXPECT_EQ(canvas.dc.clip_box(box), RegionKind::complex);
    // The clip's device bounds are (0, 5, 6, 9); adding the window origin of 2 to x gives the
    // logical box.
    EXPECT_EQ(box, (Rect{2, 5, 8, 9}));  // logical
    EXPECT_EQ(canvas.dc.clip_region()->bounds(), (Rect{0, 5, 6, 9}));
    EXPECT_EQ(canvas.dc.select_clip_region(nullptr), RegionKind::simple);
}

TEST(Clipping, AWindowContextDrawsOnlyInItsVisiblePart) {
    auto surface = std::make_shared<Bitmap>(PixelFormat::rgb32, Size{6, 2});
    // The context's origin is (2, 0) on the surface, and the visible region is given in surface
    // coordinates. Logical x = 0 is surface column 2, and only columns 2 and 3 may be drawn.
    DeviceContext dc{nullptr, surface, {2, 0}, Region{Rect{2, 0, 4, 2}}};
    ASSERT_TRUE(dc.pat_blt({0, 0}, {10, 1}, rop::whiteness));
    EXPECT_EQ(surface->row32(0)[1], Pixel{0});
    EXPECT_EQ(surface->row32(0)[2], Pixel{0xFFFFFF});
    EXPECT_EQ(surface->row32(0)[3], Pixel{0xFFFFFF});
    EXPECT_EQ(surface->row32(0)[4], Pixel{0});
    // Logical x = 2 is surface column 4: it exists in the bitmap but lies outside the visible
    // part, so reading it gives no colour.
    EXPECT_FALSE(dc.pixel({2, 0}));
    EXPECT_EQ(dc.pixel({1, 0}), colors::white);
}

TEST(Colors, PaletteColoursComeFromTheSelectedPalette) {
    Canvas canvas{{1, 1}};
    auto palette = std::make_shared<Palette>(std::vector<PaletteEntry>{{10, 20, 30, 0}, {200, 0, 0, 0}});
    (void)canvas.dc.select_palette(palette, false);
    EXPECT_EQ(canvas.dc.nearest_color(ColorRef{color_flag::palette_index | 1}), rgb(200, 0, 0));
    // An index past the two entries falls back to entry 0.
    EXPECT_EQ(canvas.dc.nearest_color(ColorRef{color_flag::palette_index | 7}), rgb(10, 20, 30));
    // The low byte is red, so this is a red of 240, and the darker red entry is nearer than the
    // grey-blue one.
    EXPECT_EQ(canvas.dc.nearest_color(ColorRef{color_flag::palette_relative | 0x000000F0}), rgb(200, 0, 0));
    EXPECT_EQ(canvas.dc.nearest_color(rgb(1, 2, 3)), rgb(1, 2, 3));  // true colour keeps plain colours
    EXPECT_EQ(canvas.dc.nearest_palette_index(rgb(12, 20, 30)), 0u);
}

TEST(Colors, AMonochromeBitmapTakesTheNearerOfBlackAndWhite) {
    Canvas mask{{2, 1}, PixelFormat::mono};
    // This colour lies 128 + 127 + 127 = 382 steps from black and 383 from white, so black wins by
    // one. The next colour is 384 from black and 381 from white. The call answers with the colour
    // actually stored.
    EXPECT_EQ(mask.dc.set_pixel({0, 0}, rgb(128, 127, 127)), colors::black);
    EXPECT_EQ(mask.dc.set_pixel({1, 0}, rgb(128, 128, 128)), colors::white);
    EXPECT_EQ(mask.picture(), "#.\n");
}

TEST(Colors, APaletteDisplayShowsOnlyItsSystemColours) {
    Display display;
    display.bits_per_pixel = 8;
    auto surface = std::make_shared<Bitmap>(PixelFormat::rgb32, Size{1, 1});
    DeviceContext dc{&display, surface, {}, Region{surface->bounds()}};
    EXPECT_EQ(dc.nearest_color(rgb(250, 10, 10)), rgb(255, 0, 0));
    // Bits of a DIB too.
    const DibInfo info = DibInfo::make(1, 1, 24);
    // DIB pixels are stored blue, green, red, so this is rgb(250, 10, 10); the fourth byte pads
    // the row to four bytes.
    const uint8_t bits[] = {10, 10, 250, 0};
    ASSERT_TRUE(dc.set_dib_bits_to_device({0, 0}, {1, 1}, {0, 0}, 0, 1, bits, info, ColorUsage::rgb));
    EXPECT_EQ(surface->row32(0)[0], Pixel{0xFF0000});
    auto palette = std::make_shared<Palette>(std::vector<PaletteEntry>{{250, 10, 10, 0}});
    (void)dc.select_palette(palette, false);
    // The palette's single entry is realized, after which index 0 shows its exact colour, not the
    // nearest system red.
    EXPECT_EQ(dc.realize_palette(), 1u);
    EXPECT_EQ(dc.nearest_color(ColorRef{color_flag::palette_index}), rgb(250, 10, 10));
    EXPECT_EQ(dc.bits_per_pixel(), 8);
}

// Text and shapes ask for their colours palette-relative; only a display with a palette matches them to it.
TEST(Colors, APaletteRelativeColourKeepsItsValueOnATrueColourDisplay) {
    const ColorRef blue = rgb(30, 110, 200);
    const ColorRef relative{color_flag::palette_relative | static_cast<uint32_t>(blue)};
    for (const uint16_t bits : {uint16_t{32}, uint16_t{8}}) {
        SCOPED_TRACE(bits);
        Display display;
        display.bits_per_pixel = bits;
        auto surface = std::make_shared<Bitmap>(PixelFormat::rgb32, Size{1, 1});
        DeviceContext dc{&display, surface, {}, Region{surface->bounds()}};
        if (bits == 32) {
            EXPECT_EQ(dc.nearest_color(relative), blue);
        } else {
            EXPECT_NE(dc.nearest_color(relative), blue) << "the nearest of the palette's colours";
            // On the 8-bit display the plain and the palette-relative form must end at the same
            // entry.
            EXPECT_EQ(dc.nearest_color(relative), dc.nearest_color(blue));
        }
    }
}

TEST(Brushes, HatchOnATransparentBackgroundLeavesTheGaps) {
    Canvas canvas{{8, 8}, PixelFormat::rgb32, 0x123456};
    (void)canvas.dc.set_background_mode(BackgroundMode::transparent);
    // The transparent mode has to be set before this call, because the fill below gets only the
    // resulting Paint.
    const Paint paint = canvas.dc.paint_of(Brush::hatched(HatchStyle::horizontal, colors::white));
    canvas.dc.fill_surface_rect({0, 0, 8, 8}, paint);
    // The hatch line runs through row 4; row 3 is a gap and keeps the colour underneath.
    EXPECT_EQ(canvas.at(0, 4), Pixel{0xFFFFFF});
    EXPECT_EQ(canvas.at(0, 3), Pixel{0x123456});
}

TEST(Spans, FillSpanHonoursTheClipAndTheBinaryMode) {
    Canvas canvas{{6, 1}, PixelFormat::rgb32, 0x0000FF};
    (void)canvas.dc.exclude_clip_rect({2, 0, 3, 1});
    Paint paint;
    paint.color = 0x00FFFF;
    paint.mode = Rop2::xor_pen;
    // The span covers x = 1 up to but not including 5, with column 2 clipped out. XOR turns
    // 0x0000FF into 0x0000FF ^ 0x00FFFF = 0x00FF00.
    canvas.dc.fill_span(0, 1, 5, paint);
    EXPECT_EQ(canvas.at(0, 0), Pixel{0x0000FF});
    EXPECT_EQ(canvas.at(1, 0), Pixel{0x00FF00});
    EXPECT_EQ(canvas.at(2, 0), Pixel{0x0000FF});
    EXPECT_EQ(canvas.at(4, 0), Pixel{0x00FF00});
    EXPECT_EQ(canvas.at(5, 0), Pixel{0x0000FF});
}

TEST(Spans, FillMaskPaintsTheSetBitsOfAGlyph) {
    Canvas canvas{{4, 2}};
    Bitmap glyph{PixelFormat::mono, {3, 1}};
    glyph.row(0)[0] = 0xA0;  // 1 0 1
    // The glyph's first pixel lands on (1, 1), so its set bits paint columns 1 and 3 of the second
    // row; the clear bit between them paints nothing.
    canvas.dc.fill_mask({1, 1}, glyph, glyph.bounds(), 0xFFFFFF);
    EXPECT_EQ(canvas.picture(), "####\n#.#.\n");
}

TEST(Handles, AnIdFindsItsObjectUntilRemoved) {
    DcTable table;
    const DcId first = table.add(std::make_shared<DeviceContext>());
    const DcId second = table.add(std::make_shared<DeviceContext>());
    EXPECT_NE(first, second);
    EXPECT_NE(table.find(first), nullptr);
    EXPECT_TRUE(table.remove(first));
    EXPECT_EQ(table.find(first), nullptr);
    EXPECT_EQ(table.find(DcId::none), nullptr);
}

}  // namespace
}  // namespace qs::gfx
