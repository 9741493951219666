/*
 * Tests the list of dirty rectangles that drawing code collects, merges and then clips, fills or
 * copies by. Adding a rectangle merges it with a near one at once, but only rl_coalesce looks
 * again at rectangles that have grown. The list has a fixed maximum, and a full list gives up
 * precision rather than area. The later tests use a list on real canvases and check single pixels.
 */
#include "presentation/stage/dirty_rectangles.h"

#include <gtest/gtest.h>

#include "platform/gfx/canvas.h"

namespace qs {
namespace {

// Goes through rl_add_rect, so near rectangles are already merged in the result. Tests that need
// them separate fill the RectList directly.
RectList list_of(std::initializer_list<Rect> rects) {
    RectList list;
    for (const Rect& r : rects) rl_add_rect(list, r);
    return list;
}

TEST(DirtyRectangles, RectangleWithinTwentyPixelsIsMergedAndOneFurtherAwayIsKept) {
    // The gap is 35 - 20 = 15 pixels, so the two become their common bounds.
    EXPECT_EQ(list_of({{10, 10, 20, 20}, {35, 10, 45, 20}}).rects, (std::vector<Rect>{{10, 10, 45, 20}}));

    // The gap is 41 - 20 = 21 pixels, and coalescing must not join what adding kept apart.
    RectList apart = list_of({{10, 10, 20, 20}, {41, 10, 51, 20}});
    rl_coalesce(apart);
    EXPECT_EQ(apart.rects, (std::vector<Rect>{{10, 10, 20, 20}, {41, 10, 51, 20}}));
    // Exactly twenty pixels apart is not near.
    EXPECT_EQ(list_of({{10, 10, 20, 20}, {40, 10, 50, 20}}).rects.size(), 2u);
}

TEST(DirtyRectangles, AllZeroRectangleIsNothingButAnEmptyOneIsKept) {
    EXPECT_TRUE(list_of({{0, 0, 0, 0}}).empty());
    EXPECT_EQ(list_of({{5, 5, 5, 5}}).rects, (std::vector<Rect>{{5, 5, 5, 5}}));
}

TEST(DirtyRectangles, CoalesceMergesWhatGrowingBroughtTogether) {
    // The third rectangle joins the first, which then comes within reach of the second.
    RectList list = list_of({{0, 0, 10, 10}, {60, 0, 70, 10}, {25, 0, 45, 10}});
    ASSERT_EQ(list.rects, (std::vector<Rect>{{0, 0, 45, 10}, {60, 0, 70, 10}}));
    // The gap is now 60 - 45 = 15, which adding did not check again after the first rectangle
    // grew.
    rl_coalesce(list);
    EXPECT_EQ(list.rects, (std::vector<Rect>{{0, 0, 70, 10}}));

    // Each merge makes the next possible: 0-10 takes 25-100, then 115-185, and only then is
    // 200-210 within 15 pixels. Comparing each pair once in list order would miss the last step.
    RectList chain{{{0, 0, 10, 10}, {200, 0, 210, 10}, {25, 0, 100, 10}, {115, 0, 185, 10}}};
    rl_coalesce(chain);
    EXPECT_EQ(chain.rects, (std::vector<Rect>{{0, 0, 210, 10}}));
}

TEST(DirtyRectangles, FullListMergesInsteadOfLosingAreas) {
    RectList list;
    // A grid of 10-pixel squares with gaps of 90, so no two are near and the list really fills up.
    for (size_t i = 0; i < rl_max_rects; ++i) {
        const auto x = static_cast<int32_t>(i % 100) * 100;
        const auto y = static_cast<int32_t>(i / 100) * 100;
        rl_add_rect(list, {x, y, x + 10, y + 10});
    }
    ASSERT_EQ(list.rects.size(), rl_max_rects);
    // Not within 20 pixels of any square, so only the full list forces this merge.
    rl_add_rect(list, {5055, 5055, 5060, 5060});
    EXPECT_EQ(list.rects.size(), rl_max_rects);
    Rect bounds;
    // Getting the whole query back shows that the new area is covered; the next query shows that
    // the first square was not lost.
    ASSERT_TRUE(rl_intersect_bounds(list, {5055, 5055, 5060, 5060}, bounds));
    EXPECT_EQ(bounds, (Rect{5055, 5055, 5060, 5060}));
    EXPECT_TRUE(rl_intersect_bounds(list, {0, 0, 1, 1}, bounds));
}

TEST(DirtyRectangles, ConcatBoundsAndSplit) {
    RectList a = list_of({{0, 0, 10, 10}});
    const RectList b = list_of({{100, 100, 110, 110}});
    rl_concat(a, RectList{});
    EXPECT_EQ(a.rects.size(), 1u);
    RectList none;
    rl_concat(none, b);
    EXPECT_EQ(none, b);
    rl_concat(a, b);
    EXPECT_EQ(a.rects, (std::vector<Rect>{{0, 0, 10, 10}, {100, 100, 110, 110}}));

    // Starts out non-zero to prove that a failed call clears the result instead of leaving it
    // alone.
    Rect out{1, 1, 1, 1};
    EXPECT_FALSE(rl_bounds(RectList{}, out));
    EXPECT_EQ(out, Rect{});
    EXPECT_TRUE(rl_bounds(a, out));
    EXPECT_EQ(out, (Rect{0, 0, 110, 110}));
    EXPECT_TRUE(rl_intersect_bounds(a, {5, 5, 105, 105}, out));
    EXPECT_EQ(out, (Rect{5, 5, 105, 105}));
    // This query lies inside the overall bounds but touches neither rectangle, so each rectangle
    // has to be tested by itself.
    EXPECT_FALSE(rl_intersect_bounds(a, {20, 20, 90, 90}, out));

    RectList inside, outside;
    rl_split_by_rect(a, {0, 0, 10, 50}, inside, outside);
    EXPECT_EQ(inside.rects, (std::vector<Rect>{{0, 0, 10, 10}}));
    EXPECT_EQ(outside.rects, (std::vector<Rect>{{100, 100, 110, 110}}));
}

TEST(DirtyRectangles, ClipsDrawingToTheListInLogicalCoordinates) {
    gfx::test::Canvas canvas({12, 4}, gfx::PixelFormat::rgb32, 0xFFFFFF);
    (void)canvas.dc.set_window_origin({100, 0});
    // Only 6 pixels apart: list_of would have merged these two.
    const RectList list{{{100, 0, 102, 2}, {108, 1, 112, 3}}};
    // Cuts the second rectangle at 111. Less the origin of 100, it covers columns 8 to 10, the
    // three marks in the picture.
    const Rect clip{0, 0, 111, 4};
    ASSERT_TRUE(rl_select_clip(list, &clip, canvas.dc));
    (void)canvas.dc.fill_rect({100, 0, 112, 4}, gfx::stock::black_brush());
    EXPECT_EQ(canvas.picture(),
              "##..........\n"
              "##......###.\n"
              "........###.\n"
              "............\n");
}

TEST(DirtyRectangles, NothingLeftToClipLeavesClippingAlone) {
    gfx::test::Canvas canvas({4, 4}, gfx::PixelFormat::rgb32, 0xFFFFFF);
    const Rect clip{0, 0, 2, 2};
    // False means that there is nothing to draw. The context is left without a clip region, so a
    // caller that drew anyway would not be limited at all.
    EXPECT_FALSE(rl_select_clip(list_of({{3, 3, 4, 4}}), &clip, canvas.dc));
    EXPECT_FALSE(rl_select_clip(RectList{}, nullptr, canvas.dc));
    EXPECT_FALSE(canvas.dc.clip_region().has_value());
}

TEST(DirtyRectangles, FillsWithThePaletteColourAndCopiesEveryRectangle) {
    const RectList list{{{0, 0, 1, 1}, {3, 3, 4, 4}}};
    gfx::test::Canvas source({4, 4}, gfx::PixelFormat::rgb32, 0xFFFFFF);
    (void)source.dc.select_palette(std::make_shared<gfx::Palette>(std::vector<gfx::PaletteEntry>{
                                       {0, 0, 0, 0}, {0x12, 0x34, 0x56, 0}, {255, 255, 255, 0}}),
                                   false);
    // The colour is not in the palette. Entry 1 is nearest, with only blue differing (0x50 against
    // 0x56), and that entry is what gets painted.
    rl_fill_color(list, source.dc, rgb(0x12, 0x34, 0x50));
    EXPECT_EQ(source.at(0, 0), 0x123456u);
    EXPECT_EQ(source.at(3, 3), 0x123456u);
    EXPECT_EQ(source.at(1, 1), 0xFFFFFFu);

    gfx::test::Canvas target({4, 4}, gfx::PixelFormat::rgb32, 0);
    rl_blit(list, source.dc, target.dc);
    EXPECT_EQ(target.at(3, 3), 0x123456u);
    // The source is white here, so a copy of more than the listed rectangles would show.
    EXPECT_EQ(target.at(2, 2), 0u);
}

}  // namespace
}  // namespace qs
