/*
 * Checks the frames that floating windows get under the older shell: fitted titles, painted
 * captions, hit testing, the close box and sizing corners. The fixture reports the older version
 * before it registers classes and opens a dialog, then the tests read pixels or send mouse input
 * and messages to that dialog. Other tests register small classes on the same default procedure,
 * to reach a sizing frame and the handling of activation without a dialog. Expected positions are
 * worked out from the caption height and system metrics, so they follow the fonts in use.
 */
#include "presentation/windows/floating_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/messages/window_table.h"
#include "foundation/utilities/os_version.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/windows.h"
#include "presentation/text/standard_fonts.h"
#include "presentation/windows/floating_dialogs.h"
#include "support/ui_session.h"

namespace qs::test {
namespace {

constexpr int16_t recent_layout = 102;

// Stands in for a font in which each character is 6 wide, so the fitted lengths can be worked out
// by hand.
int32_t six_each(std::string_view text) { return static_cast<int32_t>(text.size()) * 6; }

TEST(FloatingTitles, ATitleThatDoesNotFitLosesItsEndAndThenShowsDots) {
    struct Case {
        std::string_view title;
        int32_t room;
        std::string_view shown;
    };
    // In the first case 12 characters need 72 and just fit. In the third, a room of 60 holds 10
    // characters, so 7 of the title and 3 dots remain. The last shows the lower limit: "F..." is
    // 24 wide and is still given for a room of 1.
    for (const Case& c : {
             Case{"Recent Pages", 72, "Recent Pages"},
             Case{"Recent Pages", 60, "Recent Pag"},  // three characters go before any dots
             Case{"Find Word In All Pages", 60, "Find Wo..."},
             Case{"Find Word", 1, "F..."},  // never less than the first character
         }) {
        EXPECT_EQ(wdd_fitted_title(c.title, c.room, six_each), c.shown) << c.title << " in " << c.room;
    }
}

// Holds one open dialog with the older shell's caption and counts the requests to close it.
class OlderShellFloating : public ::testing::Test {
protected:
    OlderShellFloating() {
        // This has to come before the classes are registered and the dialog is created, since the
        // kind of frame depends on it.
        ut_set_version_report(VersionReport{0x3303, VersionReport::Extended{2, 3, 51}});
        wnd_init_table();
        main = ui.plain_window({0, 0, 640, 480});
        wnd_set_main_window(main);
        fnt_startup();
        // The caption height is made from the ascent and descent of a stock font, so it is worked
        // out again once the fonts are started.
        wdd_caption_height_changed();
        EXPECT_TRUE(dlg_register_classes());
        dlg_set_woid_handler(recent_layout, [this](int32_t code, WoidEvent& event) {
            // The request is counted and still passed on, because it is the default handler that
            // closes the dialog.
            if (code == woid_event::close_box) ++close_requests;
            return dlg_woid_default_handler(code, event);
        });
        dialog = dlg_create_woid(recent_layout, 0, nullptr);
        // Works off the queued messages, so that the frame is painted before a test reads its
        // pixels.
        ui.drain();
    }
    ~OlderShellFloating() override {
        dlg_set_woid_handler(recent_layout, {});
        fnt_shutdown();
        ut_set_version_report(std::nullopt);
    }
    // What the window shows at a point of its own, its frame included.
    Pixel at(Point window_point) {
        // The session reads pixels relative to the client area, so the distance from the window's
        // corner to the client origin is taken off. Points on the frame become negative: {0, 0}
        // turns into {-1, -caption}.
        const Point client_origin = ui::client_to_screen(dialog, {0, 0}) - ui::window_rect(dialog).top_left();
        return ui.shown(dialog, window_point - client_origin);
    }
    static Pixel of(ui::ColorIndex index) { return pixel_of(ui::system_color(index)); }

    UiSession ui;
    WindowId main{};
    WindowId dialog{};
    int close_requests = 0;
};

TEST_F(OlderShellFloating, TheCaptionIsThinWithARaisedCloseBoxAndFollowsActivation) {
    ASSERT_NE(dialog, WindowId::none);
    const int32_t caption = wdd_caption_height();
    // The caption is as high as one line of the stock font, plus one pixel.
    EXPECT_EQ(caption, fnt_stock_ascent(StandardFont{8}) + fnt_stock_descent(StandardFont{8}) + 1);
    EXPECT_EQ(wdd_frame_side_width(), 1);
    EXPECT_EQ(ui::client_to_screen(dialog, {0, 0}) - ui::window_rect(dialog).top_left(), (Point{1, caption}));
    // The window grew round its layout, which its client area holds whole.
    EXPECT_EQ(ui::client_rect(dialog).size(), ui::map_dialog_rect(dialog, {0, 0, 100, 100}).size());
    const int32_t width = ui::window_rect(dialog).width();
    EXPECT_EQ(at({0, 0}), of(ui::COLOR_WINDOWFRAME));
    EXPECT_EQ(at({2, 1}), pixel_of(colors::white));              // the box's lit top edge
    EXPECT_EQ(at({caption - 2, 3}), of(ui::COLOR_BTNSHADOW));    // and its shaded right edge
    EXPECT_EQ(at({caption - 1, 2}), of(ui::COLOR_WINDOWFRAME));  // the line between box and caption
    // This point lies near the right end of the caption, away from the close box, so it shows the
    // plain caption colour.
    EXPECT_EQ(at({width - 3, 2}), of(ui::COLOR_ACTIVECAPTION));
    (void)ui::send_message(dialog, ui::WM_NCACTIVATE, 0, 0);
    // Telling the frame that it is inactive must change both the recorded state and the colour on
    // screen, without any other window taking the activation.
    EXPECT_FALSE(wdd_is_active(dialog));
    EXPECT_EQ(at({width - 3, 2}), of(ui::COLOR_INACTIVECAPTION));
}

// A dialog that can't be sized answers border even at its bottom corner, so no sizing cursor or
// drag can start there.
TEST_F(OlderShellFloating, AFrameWithoutSizingIsBorderAllRound) {
    const Rect whole = ui::window_rect(dialog);
    const auto hit = [&](Point screen) {
        return static_cast<ui::HitTest>(ui::send_message(dialog, ui::WM_NCHITTEST, 0, ui::point_lparam(screen)));
    };
    EXPECT_EQ(hit(whole.top_left() + Point{whole.width() / 2, 2}), ui::HTCAPTION);
    EXPECT_EQ(hit({whole.left, whole.top + whole.height() / 2}), ui::HTBORDER);
    EXPECT_EQ(hit({whole.right - 1, whole.bottom - 1}), ui::HTBORDER);
    EXPECT_EQ(hit(whole.top_left() + Point{whole.width() / 2, whole.height() / 2}), ui::HTCLIENT);
    // A point beyond the window is answered as client area, not as an error or a border.
    EXPECT_EQ(hit({whole.right + 10, whole.top}), ui::HTCLIENT);
}

// As with an ordinary button, pressing the box and letting go elsewhere must do nothing.
TEST_F(OlderShellFloating, TheCloseBoxClosesOnlyWhenLetGoOverIt) {
    const host::HostWindow window = ui.host_of(dialog);
    // The box is a square as high as the caption, so half the height in both directions is its
    // middle.
    const Point box{wdd_caption_height() / 2, wdd_caption_height() / 2};
    ui.host.press(window, box);
    ui.host.move_mouse(window, box + Point{60, 30});
    ui.host.release(window, box + Point{60, 30});
    ui.drain();
    EXPECT_EQ(close_requests, 0);
    EXPECT_TRUE(ui::is_window(dialog));

    // Moves the clock on, so that the second press counts as a new click.
    ui.host.advance(2000);  // not a double click
    ui.host.press(window, box);
    ui.host.release(window, box);
    ui.drain();
    EXPECT_EQ(close_requests, 1);
    EXPECT_FALSE(ui::is_window(dialog));
}

// A corner reaches a certain length along both edges that meet there, which makes it easier to
// grab than the thin frame alone.
TEST_F(OlderShellFloating, ASizingFrameHasCornersAlongItsEdges) {
    ASSERT_TRUE(ui::register_class({.name = "Sizable", .procedure = wdd_default_proc}));
    // The window is 200 by 200, so its last row and column are 199.
    const WindowId sizable = ui::create_window({.class_name = "Sizable",
                                                .style = ui::WS_POPUP | ui::WS_THICKFRAME | ui::WS_VISIBLE,
                                                .rect = {200, 100, 400, 300}});
    const int32_t fy = ui::system_metric(ui::SM_CYFRAME);
    // Both corner lengths, the frame being as wide as it is high.
    const int32_t corner = ui::system_metric(ui::SM_CXFRAME) + wdd_caption_height() - 2;
    struct Case {
        Point at;  // in the window
        ui::HitTest hit;
    };
    // The cases come in pairs round the limit: at the left edge, y = 199 - corner is still the
    // side and one pixel lower is the corner. Along the bottom, x = corner - 1 is the corner and x
    // = corner is the edge.
    for (const Case& c : {
             Case{{0, 0}, ui::HTCAPTION},  // the nominal one-pixel frame lets the caption reach the top
             Case{{0, 100}, ui::HTLEFT},
             Case{{0, 199 - corner}, ui::HTLEFT},
             Case{{0, 200 - corner}, ui::HTBOTTOMLEFT},
             Case{{corner - 1, 199}, ui::HTBOTTOMLEFT},
             Case{{corner, 199}, ui::HTBOTTOM},
             Case{{199, 199}, ui::HTBOTTOMRIGHT},
             Case{{199, 100}, ui::HTRIGHT},
             Case{{100, fy + 1}, ui::HTCAPTION},
             Case{{100, 100}, ui::HTCLIENT},
         }) {
        // The cases are given in the window's own coordinates, while WM_NCHITTEST expects screen
        // coordinates, hence the window's position is added.
        const Point screen = c.at + Point{200, 100};
        EXPECT_EQ(ui::send_message(sizable, ui::WM_NCHITTEST, 0, ui::point_lparam(screen)), c.hit)
            << c.at.x << "," << c.at.y;
    }
}

// When the main window is told that it goes inactive, its caption should stay lit if the
// activation goes to a floating window, and not if it goes to an ordinary one.
TEST(KeepingTheMainCaption, AFloatingWindowGainingTheActivationKeepsTheMainWindowLit) {
    UiSession ui;
    ASSERT_TRUE(ui::register_class({.name = "Floater", .procedure = wdd_default_proc}));
    const WindowId floater =
        ui::create_window({.class_name = "Floater", .style = ui::WS_POPUP | ui::WS_VISIBLE, .rect = {0, 0, 80, 40}});
    const WindowId other = ui.plain_window({100, 0, 180, 40});
    // The window gaining the activation is taken from the whole of lParam.
    ui::LResult answer = 0;
    // The first argument is the wParam of the message, where 0 means becoming inactive. True means
    // that the question is settled and the answer is to be returned as it is.
    EXPECT_TRUE(wdd_keep_active_for_windoid(0, static_cast<ui::LParam>(raw(floater)), answer));
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(wdd_keep_active_for_windoid(0, static_cast<ui::LParam>(raw(other)), answer));
    // A window becoming active needs no special treatment, whichever other window is named.
    EXPECT_FALSE(wdd_keep_active_for_windoid(1, static_cast<ui::LParam>(raw(floater)), answer));

    // Going to the background hides it; coming back shows it again.
    (void)ui::send_message(floater, ui::WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(ui::is_visible(floater));
    (void)ui::send_message(floater, ui::WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(ui::is_visible(floater));
    ui::destroy_window(floater);
    // The handle of a destroyed window no longer counts as a floating one, so the caption is
    // handled in the usual way.
    EXPECT_FALSE(wdd_keep_active_for_windoid(0, static_cast<ui::LParam>(raw(floater)), answer));
}

}  // namespace
}  // namespace qs::test
