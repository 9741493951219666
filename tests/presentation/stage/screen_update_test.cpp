/*
 * Changes display objects or invalidates rectangles, runs scr_update and reads the window's pixels
 * back. An invalidation names a plane, and the update rebuilds the picture from that plane
 * upwards, within the dirty areas. The stage is shared state behind free functions, so a test that
 * needs a known start first resets it or lets an update use up what is pending.
 */
#include "presentation/stage/screen_update.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/window_dc.h"
#include "presentation/drawing/draw_objects.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/display_objects.h"
#include "support/plain_stage.h"

namespace qs {
namespace {

constexpr ColorRef red = rgb(255, 0, 0);
constexpr ColorRef blue = rgb(0, 0, 255);
constexpr ColorRef green = rgb(0, 255, 0);
constexpr Size stage_size{120, 60};

DrawAttributes filled(ColorRef color) {
    DrawAttributes a;
    a.fill_color = color;
    a.pen_color = color;
    return a;
}

class ScreenUpdate : public ::testing::Test, protected test::PlainStage {
protected:
    ScreenUpdate() : PlainStage(stage_size) {}

    // A point that yields no pixel reads as ColorRef{} and does not fail by itself, so tests
    // should ask for points inside the 120 by 60 stage.
    ColorRef at(Point point) { return ui::get_dc(window)->pixel(point).value_or(ColorRef{}); }
    // Paints the window itself, behind the update's back, so that a test sees which pixels the update touches.
    void paint_window(ColorRef color) {
        ui::WindowDc dc = ui::get_dc(window);
        (void)dc->fill_rect(Rect::at({}, stage_size), gfx::Brush::solid(color));
    }
    // After paint_window(color), this counts the pixels an update has written in another colour.
    // It would miss a pixel repainted in the same colour, hence the green paint over a stage that
    // draws white.
    int count_not(ColorRef color) {
        int count = 0;
        for (const ColorRef pixel : pixels()) count += pixel != color ? 1 : 0;
        return count;
    }
};

TEST_F(ScreenUpdate, AMovedMiddleObjectLeavesNoTrailInEveryBufferingMode) {
    std::vector<std::vector<ColorRef>> results;
    for (const int32_t mode : {buffering::window_only, buffering::middle_plane, buffering::both_planes}) {
        // Starting afresh drops the objects of the previous mode; otherwise the old blue rectangle
        // and oval would still be there and the pictures could not be compared. The window has to
        // be attached again after the reset.
        dsp_reset_stage();
        scr_attach_window(window);
        EXPECT_EQ(scr_set_buffering(mode), mode);
        scr_invalidate_rect(dsp_stage_rect(), object_flag::back);  // as when the window is first shown
        int copies = 0;
        // The hook takes over the copy to the window, so besides counting it must blit the areas
        // itself, or the buffered modes would show nothing new.
        dsp_set_front_copy_hook(
            [&](const RectList& areas, gfx::DeviceContext& source, gfx::DeviceContext& target, const Rect&) {
                ++copies;
                rl_blit(areas, source, target);
            });
        add(gfx_new_rect(filled(blue), {0, 0, 100, 60}, object_flag::back | object_flag::shown));
        DisplayObject& oval =
            add(gfx_new_oval(filled(red), {10, 10, 40, 40}, object_flag::middle | object_flag::shown));
        scr_update();
        EXPECT_EQ(at({25, 25}), red);

        DisplayMessage move;
        move.rect = {60, 10, 90, 40};
        (void)oval.send(OBJ_MOVE, &move);
        // The move itself must leave work pending; nothing in the test invalidates the old or new
        // place.
        EXPECT_TRUE(dsp_update_pending());
        scr_update();
        EXPECT_FALSE(dsp_update_pending());
        // The three points are the middle of the old place, the middle of the new one, and a spot
        // right of the blue rectangle, which ends at x = 100.
        EXPECT_EQ(at({25, 25}), blue) << mode;
        EXPECT_EQ(at({75, 25}), red) << mode;
        EXPECT_EQ(at({110, 25}), colors::white) << mode;
        // Drawing straight to the window has no front copy to make, so the count must stay 0 in
        // that mode.
        EXPECT_EQ(copies > 0, mode != buffering::window_only) << mode;
        results.push_back(pixels());
    }
    // Buffering may change how the picture is built but not one pixel of the outcome.
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

TEST_F(ScreenUpdate, OnlyTheMergedDirtyAreasAreRepainted) {
    const struct {
        Rect second;
        // The number of pixels expected to change. In the first case the gap from 20 to 35 is 15,
        // and the merged rectangle also repaints that gap: 35 * 10 = 350. In the second the gap
        // from 20 to 41 is 21, which leaves two squares of 100.
        int repainted;
    } cases[] = {
        {{35, 10, 45, 20}, 35 * 10},      // within 20 pixels: one rectangle from 10 to 45
        {{41, 10, 51, 20}, 10 * 10 * 2},  // 21 pixels away: two
    };
    for (const auto& c : cases) {
        // Uses up whatever is still pending, so that after the green paint just the two rectangles
        // below can cause repainting.
        scr_update();
        paint_window(green);
        scr_invalidate_rect({10, 10, 20, 20}, object_flag::front);
        scr_invalidate_rect(c.second, object_flag::front);
        scr_update();
        EXPECT_EQ(count_not(green), c.repainted);
        EXPECT_EQ(at({10, 10}), colors::white);
    }
}

TEST_F(ScreenUpdate, AnInvalidationRebuildsItsPlaneAndThoseAbove) {
    // The cast relies on gfx_new_rect making a ShapeObject; it is needed to reach the attributes
    // directly, without a message that would invalidate the object.
    auto& back = static_cast<ShapeObject&>(
        add(gfx_new_rect(filled(blue), {0, 0, 50, 50}, object_flag::back | object_flag::shown)));
    scr_update();
    EXPECT_EQ(at({5, 5}), blue);

    // The look changes without telling the object's plane: the front alone copies the stale middle plane.
    back.attributes.fill_color = red;
    scr_invalidate_rect({0, 0, 10, 10}, object_flag::front);
    scr_update();
    EXPECT_EQ(at({5, 5}), blue);
    scr_invalidate_rect({0, 0, 10, 10}, object_flag::back);
    scr_update();
    EXPECT_EQ(at({5, 5}), red);
    EXPECT_EQ(at({20, 20}), blue);  // outside what was invalidated
}

TEST_F(ScreenUpdate, TheBackgroundColourFillsTheStage) {
    scr_update();
    EXPECT_EQ(at({100, 50}), colors::white);
    dsp_set_back_color(green);
    // No invalidation is given here: setting the colour has to mark the stage for repainting by
    // itself.
    scr_update();
    EXPECT_EQ(at({100, 50}), green);
}

TEST_F(ScreenUpdate, RemovedObjectsArePurgedByTheUpdate) {
    DisplayObject& oval = add(gfx_new_oval(filled(red), {10, 10, 40, 40}, object_flag::back | object_flag::shown));
    scr_update();
    // The reference must not be used after the next update, which takes the object off the main
    // list.
    dsp_hide_object(oval);
    scr_update();
    EXPECT_TRUE(dsp_main_list().empty());
    EXPECT_EQ(at({25, 25}), colors::white);
}

TEST_F(ScreenUpdate, BufferingReportsThePlanesInUse) {
    EXPECT_EQ(scr_set_buffering(buffering::both_planes), 3);
    // A value above the known modes gives 3. As both planes were already in use, this does not
    // tell a limit from a request that is ignored.
    EXPECT_EQ(scr_set_buffering(7), 3);
    EXPECT_EQ(scr_set_buffering(buffering::middle_plane), 2);
    EXPECT_EQ(scr_set_buffering(buffering::window_only), 1);
    EXPECT_EQ(scr_get_buffering(), 1);
}

}  // namespace
}  // namespace qs
