/*
 * Drives the two button window classes, custbutt and bmpbutt, with mouse messages and checks what
 * their owner hears. The fixture registers both classes and an owner window whose procedure
 * records each WM_COMMAND. A test makes a child button, sends it presses, moves and releases, and
 * then looks at the recorded commands, the mouse capture, the check state or single pixels. The
 * message queue is drained after each step, so posted commands have arrived before they are
 * counted.
 */
#include "presentation/buttons/button_windows.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/flowline/worlds.h"
#include "platform/ui/controls.h"
#include "platform/ui/window_styles.h"
#include "presentation/buttons/button_table.h"
#include "presentation/text/standard_fonts.h"
#include "support/ui_session.h"

namespace qs {
namespace {

// A dialog-like parent that keeps the commands its buttons post.
class ButtonWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(btn_startup());
        // The standard buttons as a piece without styles has them.
        btn_init_standard(running_piece_world);
        fnt_startup();
        ASSERT_TRUE(btn_register_custbutt_class());
        ASSERT_TRUE(btn_register_bmpbutt_class());
        // The procedure captures the fixture to fill its commands vector, and still passes each
        // message on to the default handling.
        ASSERT_TRUE(ui::register_class(
            {.name = "Owner", .procedure = [this](WindowId w, ui::MessageId m, ui::WParam wp, ui::LParam lp) {
                 if (m == ui::WM_COMMAND) commands.push_back({wp, lp});
                 return ui::def_window_proc(w, m, wp, lp);
             }}));
        owner = ui::create_window(
            {.class_name = "Owner", .style = ui::WS_OVERLAPPEDWINDOW | ui::WS_VISIBLE, .rect = {100, 100, 400, 300}});
        ASSERT_NE(owner, WindowId::none);
    }
    void TearDown() override {
        fnt_shutdown();
        btn_shutdown();
    }

    // The rectangle gives edges, not a size: 10 to 90 by 10 to 40 makes a button of 80 by 30,
    // whose last pixel is (79, 29).
    WindowId child(const char* class_name, ui::WindowStyle style, const char* text, int32_t id = 0) {
        const WindowId made = ui::create_window({.class_name = class_name,
                                                 .text = text,
                                                 .style = ui::WS_CHILD | ui::WS_VISIBLE | style,
                                                 .rect = {10, 10, 90, 40},
                                                 .parent = owner,
                                                 .id = id});
        ui.drain();
        return made;
    }
    // The default point (5, 5) lies inside the button. Tests pass (200, 5), beyond its width of
    // 80, to act outside it.
    void mouse(WindowId button, ui::MessageId message, Point at = {5, 5}) {
        (void)ui::send_message(button, message, ui::MK_LBUTTON, ui::point_lparam(at));
        ui.drain();
    }

    struct Command {
        ui::WParam wparam;
        ui::LParam lparam;
    };
    // The session shares its name with the namespace: ui. means this member, while ui:: still
    // finds the namespace.
    test::UiSession ui;
    WindowId owner{};
    std::vector<Command> commands;
};

TEST_F(ButtonWindows, ACustbuttReportsAReleaseInsideToItsOwner) {
    const WindowId button = child(custbutt_class_name, 0, "OK");
    (void)ui::send_message(button, custbutt_message::set_button, system_button::windows95);
    ui.drain();
    EXPECT_EQ(ui::send_message(button, custbutt_message::get_button), system_button::windows95);
    // Its Windows 95 look fills the client area: the highlight at the top-left, the frame at the bottom-right.
    EXPECT_EQ(ui.shown(button, {0, 0}), pixel_of(colors::white));
    EXPECT_EQ(ui.shown(button, {79, 29}), pixel_of(colors::black));

    // The press only takes the capture. The command comes with the release, which also gives the
    // capture up, and it carries the button's window in lparam.
    mouse(button, ui::WM_LBUTTONDOWN);
    EXPECT_EQ(ui::capture_window(), button);
    EXPECT_TRUE(commands.empty());
    mouse(button, ui::WM_LBUTTONUP);
    EXPECT_EQ(ui::capture_window(), WindowId::none);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wparam, custbutt_command);
    EXPECT_EQ(commands[0].lparam, static_cast<ui::LParam>(button));

    // Released outside, nothing is reported.
    mouse(button, ui::WM_LBUTTONDOWN);
    mouse(button, ui::WM_LBUTTONUP, {200, 5});
    EXPECT_EQ(commands.size(), 1u);
}

// With custbutt_immediate the command goes out on the press and no capture is held. The release
// does not lift the button, so a second press is ignored until reset_state arrives; only then does
// the count go from 1 to 2.
TEST_F(ButtonWindows, AnImmediateCustbuttReportsThePressAndStaysPressedUntilItsOwnerResetsIt) {
    const WindowId button = child(custbutt_class_name, custbutt_immediate, "Play");
    (void)ui::send_message(button, custbutt_message::set_button, system_button::windows95);
    mouse(button, ui::WM_LBUTTONDOWN);
    EXPECT_EQ(commands.size(), 1u);
    EXPECT_EQ(ui::capture_window(), WindowId::none);
    mouse(button, ui::WM_LBUTTONUP);
    mouse(button, ui::WM_LBUTTONDOWN);  // already pressed: nothing changes, nothing is posted
    EXPECT_EQ(commands.size(), 1u);
    (void)ui::send_message(button, custbutt_message::reset_state);
    mouse(button, ui::WM_LBUTTONDOWN);
    EXPECT_EQ(commands.size(), 2u);
}

// A bmpbutt names itself by its child id in wparam, here 7, unlike a custbutt. The second press
// reports again but does not toggle the check off; BM_SETCHECK with 0 clears it.
TEST_F(ButtonWindows, AStickyBmpButtReportsEachPressAndStaysChecked) {
    const WindowId button = child(bmpbutt_class_name, bmpbutt_style::sticky, "Go", 7);
    for (size_t press = 1; press <= 2; ++press) {
        mouse(button, ui::WM_LBUTTONDOWN);
        mouse(button, ui::WM_LBUTTONUP);
        ASSERT_EQ(commands.size(), press);
        EXPECT_EQ(commands.back().wparam, 7u);
        EXPECT_EQ(ui::send_message(button, ui::BM_GETCHECK), 1);
    }
    (void)ui::send_message(button, ui::BM_SETCHECK, 0);
    EXPECT_EQ(ui::send_message(button, ui::BM_GETCHECK), 0);
}

// BM_GETCHECK tells the pressed look of a plain button: 1 on the press, 0 once the pointer leaves.
// After the release it is 0 again, with a single command posted.
TEST_F(ButtonWindows, APlainBmpButtFollowsThePointerWhilePressed) {
    const WindowId button = child(bmpbutt_class_name, 0, "Go", 8);
    // Face grey inside its black frame and white bevel.
    EXPECT_EQ(ui.shown(button, {0, 0}), pixel_of(colors::black));
    EXPECT_EQ(ui.shown(button, {1, 1}), pixel_of(colors::white));
    mouse(button, ui::WM_LBUTTONDOWN);
    EXPECT_EQ(ui::send_message(button, ui::BM_GETCHECK), 1);
    mouse(button, ui::WM_MOUSEMOVE, {200, 5});
    EXPECT_EQ(ui::send_message(button, ui::BM_GETCHECK), 0);
    mouse(button, ui::WM_MOUSEMOVE, {5, 5});
    // Back inside, the button is pressed again, and the bevel pixel that was white at rest is now
    // in the shadow colour.
    EXPECT_EQ(ui.shown(button, {1, 1}), pixel_of(ui::system_color(ui::COLOR_BTNSHADOW)));
    mouse(button, ui::WM_LBUTTONUP);
    EXPECT_EQ(ui::send_message(button, ui::BM_GETCHECK), 0);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wparam, 8u);
}

}  // namespace
}  // namespace qs
