#include "presentation/text/scroll_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/os/clock.h"
#include "platform/ui/system_metrics.h"
#include "support/ui_session.h"

namespace qs {
namespace {

struct Change {
    uint32_t at = 0;
    int32_t position = 0;
};

class ScrollBars : public ::testing::Test {
protected:
    void SetUp() override { window = session.plain_window({0, 0, 300, 300}); }

    // A bar of 16 x `length` at (100, 20), with 201 positions, a page of 10 and steps of 1 and 25.
    std::unique_ptr<ScrollBar> bar(int32_t length, bool old_look = false, int32_t unit = 1) {
        auto made = sb_create(
            window, Rect::at({100, 20}, {16, length}),
            [this](ScrollBar&, int32_t position, bool) {
                changes.push_back({os::now_ms() - pressed_at, position});
                if (on_change) on_change();
            },
            {}, old_look);
        sb_set_range(*made, 201, unit, 10, 1, 25);
        changes.clear();
        return made;
    }

    // Presses the left button at a point of the window and keeps it down.
    void press(Point at) {
        session.host.move_mouse(host(), at);
        session.host.press(host(), at);
        session.drain();
        pressed_at = os::now_ms();
    }
    void release(Point at) { session.host.release(host(), at); }
    host::HostWindow host() { return session.host_of(window); }

    std::vector<int32_t> positions() const {
        std::vector<int32_t> seen;
        for (const Change& c : changes) seen.push_back(c.position);
        return seen;
    }

    test::UiSession session;
    WindowId window{};
    std::vector<Change> changes;
    std::function<void()> on_change;
    uint32_t pressed_at = 0;
};

TEST_F(ScrollBars, Length102Range200Position100PutsTheThumbAtOffset32) {
    auto shown = bar(102);
    EXPECT_EQ(sb_set_position(*shown, 100, false), 0);
    EXPECT_EQ(sb_thumb_offset(*shown), 32);
    EXPECT_EQ(sb_thumb(*shown), (Rect{101, 20 + 15 + 32, 115, 20 + 15 + 32 + 6}));
    EXPECT_EQ(sb_set_position(*shown, 500, false), 100);
    EXPECT_EQ(sb_get_position(*shown), 200);
    EXPECT_EQ(sb_thumb_offset(*shown), 65);

    // The old look travels 102 - 29, and keeps both arrows in the box at the bottom.
    auto old = bar(102, true);
    (void)sb_set_position(*old, 100, false);
    EXPECT_EQ(sb_thumb_offset(*old), 36);
    EXPECT_EQ(sb_up_arrow(*old), (Rect{101, 20 + 102 - 20, 115, 20 + 102 - 11}));
    EXPECT_EQ(sb_down_arrow(*old), (Rect{101, 20 + 102 - 11, 115, 20 + 102 - 1}));

    // Nothing to scroll keeps the thumb at the top.
    auto empty = bar(102);
    sb_set_range(*empty, 1, 1, 10, 1, 25);
    (void)sb_set_position(*empty, 50, false);
    EXPECT_EQ(sb_get_position(*empty), 0);
    EXPECT_EQ(sb_thumb_offset(*empty), 0);
}

TEST_F(ScrollBars, AHeldArrowMovesAtOnceAgainAfter200msThenEvery50ms) {
    auto held = bar(102);
    const Point down_arrow{108, 20 + 102 - 8};
    on_change = [&] {
        if (os::now_ms() - pressed_at >= 300) release(down_arrow);
    };
    press(down_arrow);
    EXPECT_TRUE(sb_mouse_down(*held, down_arrow));
    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(changes[0].position, 12);
    EXPECT_EQ(changes[0].at, 0u);
    EXPECT_EQ(changes[1].position, 24);
    EXPECT_EQ(changes[1].at, 200u);
    EXPECT_EQ(changes[2].position, 36);
    EXPECT_EQ(changes[2].at, 250u);
    EXPECT_EQ(changes[3].position, 48);
    EXPECT_EQ(held->tracking, ScrollPart::none);

    // The up arrow goes back; a press on the frame beside the track changes nothing.
    changes.clear();
    on_change = {};
    const Point up_arrow{108, 25};
    press(up_arrow);
    release(up_arrow);
    EXPECT_TRUE(sb_mouse_down(*held, up_arrow));
    EXPECT_EQ(sb_get_position(*held), 48 - 12);
    changes.clear();
    press({100, 60});
    release({100, 60});
    EXPECT_TRUE(sb_mouse_down(*held, {100, 60}));
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(sb_mouse_down(*held, {99, 60}));
}

TEST_F(ScrollBars, ThePageAreaMovesAPageTowardsThePointer) {
    auto paged = bar(102);
    const Point below{108, 90};
    press(below);
    release(below);
    EXPECT_TRUE(sb_mouse_down(*paged, below));
    EXPECT_EQ(sb_get_position(*paged), 10);
}

TEST_F(ScrollBars, TheOldLooksArrowsGoFasterFurtherFromTheirMiddle) {
    auto old = bar(102, true);
    (void)sb_set_position(*old, 100, false);
    // The box's middle is at y 111: 9 above is full speed, a line step plus the whole difference to a page.
    const Point far_up{108, 102};
    press(far_up);
    release(far_up);
    EXPECT_TRUE(sb_mouse_down(*old, far_up));
    EXPECT_EQ(sb_get_position(*old), 75);
    const Point near_down{108, 112};
    press(near_down);
    release(near_down);
    EXPECT_TRUE(sb_mouse_down(*old, near_down));
    EXPECT_EQ(sb_get_position(*old), 76);
}

TEST_F(ScrollBars, ADraggedThumbFollowsThePointerAndLandsOnAUnit) {
    auto dragged = bar(102, false, 5);
    const Point grip{108, 20 + 15 + 2};
    session.press_and_drag(window, grip, {108, grip.y + 23});
    EXPECT_TRUE(sb_mouse_down(*dragged, grip));
    // 23 of 65 pixels of travel, of 1000: 354, to the nearest multiple of 5.
    EXPECT_EQ(dragged->position, 355);
    EXPECT_EQ(sb_get_position(*dragged), 71);
}

TEST_F(ScrollBars, ABarTooShortForItsThumbKeepsItAtTheTopButItsArrowsWork) {
    auto short_bar = bar(35);
    EXPECT_EQ(sb_thumb_offset(*short_bar), 0);
    const Point thumb{108, 20 + 16};
    press(thumb);
    release(thumb);
    EXPECT_TRUE(sb_mouse_down(*short_bar, thumb));
    EXPECT_EQ(sb_get_position(*short_bar), 0);
    const Point down_arrow{108, 20 + 35 - 5};
    press(down_arrow);
    release(down_arrow);
    EXPECT_TRUE(sb_mouse_down(*short_bar, down_arrow));
    EXPECT_EQ(sb_get_position(*short_bar), 12);
}

TEST_F(ScrollBars, DrawsItsFrameTrackThumbAndArrows) {
    gfx::DeviceContext dc;
    (void)dc.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, Size{300, 300}));
    auto shown = bar(102);
    (void)sb_set_position(*shown, 100, false);
    sb_draw(*shown, dc);
    const auto at = [&](int32_t x, int32_t y) { return dc.pixel({x, y}).value_or(ColorRef{}); };
    EXPECT_EQ(at(100, 60), ui::system_color(ui::COLOR_WINDOWFRAME));            // the bar's outline
    EXPECT_EQ(at(108, 40), ui::system_color(ui::COLOR_SCROLLBAR));              // the track above the thumb
    EXPECT_EQ(at(101, 20 + 15 + 32), ui::system_color(ui::COLOR_WINDOWFRAME));  // the thumb's outline
    EXPECT_EQ(at(108, 28), colors::black);                                      // the up arrow's head
    EXPECT_EQ(at(104, 24), rgb(0xC0, 0xC0, 0xC0));                              // its face

    auto old = bar(102, true);
    sb_draw(*old, dc);
    EXPECT_EQ(at(104, 20 + 102 - 15), rgb(0xC0, 0xC0, 0xC0));  // the arrows box
}

}  // namespace
}  // namespace qs
