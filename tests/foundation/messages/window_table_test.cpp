/*
 * Checks the table that ties windows to a kind and a data pointer, and the handling of the active
 * floating window. The fixture sets up the table, then creates the main window and names it, so
 * that tests can add children to it. Activation is followed through the messages the windows
 * receive, and further tests check rectangles in screen, parent and client coordinates.
 */
#include "foundation/messages/window_table.h"

#include "platform/ui/caret.h"
#include "platform/ui/ui_fixture.h"

namespace qs::test {
namespace {

using ui::test::Received;

// A main window at (100, 100) with a client area of 400 x 300, and floating windows inside it.
class WindowTable : public ui::test::UiTest {
protected:
    WindowTable() {
        wnd_init_table();
        main = top({100, 100, 500, 400});
        wnd_set_main_window(main);
    }

    // Gives one entry for each activation notice sent to the window, so the size of the result
    // counts them. Notices with another wparam are left out.
    std::vector<WindowId> notified(WindowId window) const {
        std::vector<WindowId> with_activation;
        for (const Received& r : only({activation_notice})) {
            if (r.window == window && r.wparam == 1) with_activation.push_back(r.window);
        }
        return with_activation;
    }

    WindowId main;
};

TEST_F(WindowTable, FindsWindowsByKindAndKeepsTheirData) {
    int find_data = 0, video_data = 0;
    const WindowId find = child(main, {10, 10, 60, 60});
    const WindowId video = child(main, {70, 10, 120, 60});
    wnd_register(find, WindowKind::find, &find_data);
    wnd_register(video, WindowKind::video_window, &video_data);
    EXPECT_EQ(wnd_find_kind(WindowKind::video_window), video);
    EXPECT_EQ(wnd_get_data(find), &find_data);
    EXPECT_EQ(wnd_get_kind(video), WindowKind::video_window);

    // Unregistering clears the kind and data but does not destroy the window.
    wnd_unregister(video);
    EXPECT_EQ(wnd_find_kind(WindowKind::video_window), WindowId::none);
    EXPECT_EQ(wnd_get_data(video), nullptr);
    EXPECT_EQ(wnd_get_kind(video), WindowKind::none);
}

TEST_F(WindowTable, DestroyingTheActiveFloatingWindowActivatesTheTopmostOther) {
    const WindowId lower = child(main, {10, 10, 60, 60});
    const WindowId upper = child(main, {70, 10, 120, 60});
    const WindowId other = child(main, {130, 10, 180, 60});
    wnd_bring_to_top(upper);
    // Activation moves the keyboard focus and the caret along with the active window.
    wnd_activate(upper, true);
    EXPECT_EQ(wnd_active_floating(), upper);
    EXPECT_EQ(ui::focus_window(), upper);
    EXPECT_EQ(ui::caret_window(), upper);

    // Destroying a window that is not active must leave the active one alone and send no notice to
    // the others.
    wnd_destroy(other);
    EXPECT_EQ(wnd_active_floating(), upper);
    EXPECT_TRUE(notified(lower).empty());

    // With the active window gone, the remaining floating window takes over and gets exactly one
    // notice.
    wnd_destroy(upper);
    EXPECT_EQ(wnd_active_floating(), lower);
    EXPECT_EQ(notified(lower).size(), 1u);
    EXPECT_EQ(ui::focus_window(), lower);
}

TEST_F(WindowTable, AWindowMayKeepTheFocusFromItsActivation) {
    const WindowId floating = child(main, {10, 10, 60, 60});
    ui::set_focus(main);
    // A window that answers 1 to the notice still becomes active, but the focus stays where it
    // was.
    answer(floating, activation_notice, 1);
    wnd_activate(floating, true);
    EXPECT_EQ(wnd_active_floating(), floating);
    EXPECT_EQ(ui::focus_window(), main);

    wnd_activate(floating, false);
    EXPECT_EQ(wnd_active_floating(), WindowId::none);
    const auto activations = only({ui::WM_NCACTIVATE});
    // The frame is told about both changes, and the last message carries 0 to draw it as inactive.
    ASSERT_GE(activations.size(), 2u);
    EXPECT_EQ(activations.back().window, floating);
    EXPECT_EQ(activations.back().wparam, 0u);
}

TEST_F(WindowTable, KeepsRectanglesOnTheScreenAndInTheMainWindow) {
    const Rect client = wnd_main_client_rect();
    // Wholly left of the client area: the right edge comes 6 pixels inside.
    EXPECT_EQ(wnd_keep_in_main({0, 150, 50, 170}, false), (Rect{client.left - 44, 150, client.left + 6, 170}));
    // Past the right side it is the left edge that comes 6 pixels inside. The width of 50 is kept,
    // and so is the vertical position.
    EXPECT_EQ(wnd_keep_in_main({client.right + 10, 150, client.right + 60, 170}, false),
              (Rect{client.right - 6, 150, client.right + 44, 170}));
    const Rect inside{client.left + 10, client.top + 10, client.left + 50, client.top + 30};
    EXPECT_EQ(wnd_keep_in_main(inside, true), inside);

    const Rect screen = ui::window_rect(ui::desktop_window());
    // The rectangle is moved, not cut: it sticks out by 40 to the right and 15 below, so it shifts
    // by just that much.
    EXPECT_EQ(wnd_keep_on_screen({screen.right - 10, screen.bottom - 5, screen.right + 40, screen.bottom + 15}),
              (Rect{screen.right - 50, screen.bottom - 20, screen.right, screen.bottom}));
    // Too big for the screen: the top and left edges win.
    EXPECT_EQ(wnd_keep_on_screen({-5, -5, screen.right + 20, 10}).top_left(), (Point{0, 0}));
}

TEST_F(WindowTable, GivesAChildsPlaceInItsParentAndMovesWithoutActivating) {
    const WindowId floating = child(main, {10, 20, 60, 70});
    EXPECT_EQ(wnd_get_parent(floating), main);
    EXPECT_EQ(wnd_get_parent(main), WindowId::none);
    EXPECT_EQ(wnd_get_rect(floating), (Rect{10, 20, 60, 70}));

    wnd_move(floating, 30, 40);
    wnd_resize(floating, 80, 90);
    // Moving keeps the size and resizing keeps the corner, so the right edge is 30 + 80 = 110 and
    // the bottom 40 + 90 = 130.
    EXPECT_EQ(wnd_get_rect(floating), (Rect{30, 40, 110, 130}));
    EXPECT_EQ(wnd_get_client_size(floating), (Size{80, 90}));
    EXPECT_EQ(wnd_active_floating(), WindowId::none);

    // The frame around a client area of 100 x 50, placed by its outer corner or by its client area's.
    constexpr ui::WindowStyle style = ui::WS_POPUP | ui::WS_CAPTION;
    const Rect around = ui::adjust_window_rect(Rect{0, 0, 100, 50}, style, false);
    // The caption lies above the client area, which puts the top of the frame at a negative
    // position.
    EXPECT_LT(around.top, 0);
    // Here (5, 6) is the outer corner of the frame. In the next call it is the corner of the
    // client area, so the frame begins above it by the height of the caption and border.
    EXPECT_EQ(wnd_frame_rect_at(style, false, 5, 6, 100, 50), Rect::at({5, 6}, around.size()));
    EXPECT_EQ(wnd_frame_rect_client_at(style, false, 5, 6, 100, 50), around.offset({5, 6}));
}

}  // namespace
}  // namespace qs::test
