// The About box as the learner meets it: chosen from the system menu over a running piece, it shows the player's
// picture and version line in the middle of the screen and goes at the first click, key or tick.
#include "app/about_box.h"

#include <gtest/gtest.h>

#include <string>

#include "app/system_menu.h"
#include "engine/interaction/key_queue.h"
#include "engine/session/quitting.h"
#include "foundation/messages/window_table.h"
#include "foundation/utilities/os_version.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/windows.h"
#include "presentation/stage/display_objects.h"
#include "support/player.h"

namespace qs::test {
namespace {

struct Seen {
    std::string class_name;
    Rect window;
    Rect client;
    bool owner_enabled = true;
    Pixel sky = 0;
    Pixel paper = 0;
    int version_ink = 0;  // black pixels where the version line is written
};

Seen look_at(Player& player, WindowId box) {
    Seen seen{.class_name = std::string(ui::window_class_name(box)),
              .window = ui::window_rect(box),
              .client = ui::client_rect(box),
              .owner_enabled = ui::is_enabled(wnd_main_window())};
    seen.sky = player.ui.shown(box, {5, 5}) & 0xFFFFFF;
    seen.paper = player.ui.shown(box, {300, 250}) & 0xFFFFFF;
    for (int32_t y = 150; y < 170; ++y) {
        for (int32_t x = 10; x < 250; ++x) seen.version_ink += (player.ui.shown(box, {x, y}) & 0xFFFFFF) == 0;
    }
    return seen;
}

bool box_is_up() {
    for (const WindowId window : ui::top_level_windows()) {
        if (ui::window_class_name(window) == about_class_name) return true;
    }
    return false;
}

TEST(AboutBox, TheSystemMenusAboutShowsThePictureAndVersionCentredAndClosesAtTheFirstTick) {
    PieceBuilder piece;
    piece.root().add(calc("Start"));
    Player player{piece};
    player.run();
    ex_set_shell({.show_about = app_show_about});
    ASSERT_FALSE(ut_version_text().empty());

    Seen seen;
    UiSession::then([&](WindowId box) { seen = look_at(player, box); });
    const uint32_t opened = player.ui.host.now_ms();
    (void)ui::send_message(wnd_main_window(), ui::WM_SYSCOMMAND, about_command, 0);
    const uint32_t closed = player.ui.host.now_ms();

    EXPECT_EQ(seen.class_name, about_class_name);
    EXPECT_EQ(seen.client, (Rect{0, 0, 507, 307}));
    const int32_t frame_x = ui::system_metric(ui::SM_CXDLGFRAME);
    const int32_t frame_y = ui::system_metric(ui::SM_CYDLGFRAME);
    EXPECT_EQ(seen.window.top_left(), (Point{ui::system_metric(ui::SM_CXSCREEN) / 2 - 253 - frame_x,
                                             ui::system_metric(ui::SM_CYSCREEN) / 2 - 153 - frame_y}));
    EXPECT_FALSE(seen.owner_enabled) << "the box is modal";
    EXPECT_EQ(seen.sky, 0x284878u);
    EXPECT_EQ(seen.paper, 0xF8F6F0u);
    EXPECT_GT(seen.version_ink, 20);
    EXPECT_GE(closed - opened, 3000u);
    EXPECT_LT(closed - opened, 3500u);
    EXPECT_FALSE(box_is_up());
    EXPECT_TRUE(ui::is_enabled(wnd_main_window()));
}

TEST(AboutBox, AClickOrAKeyClosesItAtOnce) {
    PieceBuilder piece;
    piece.root().add(calc("Start"));
    Player player{piece};
    player.run();
    for (const ui::MessageId input : {ui::WM_LBUTTONDOWN, ui::WM_RBUTTONDOWN, ui::WM_KEYDOWN}) {
        UiSession::then([input](WindowId box) { (void)ui::send_message(box, input, 0, 0); });
        const uint32_t opened = player.ui.host.now_ms();
        app_show_about();
        EXPECT_LT(player.ui.host.now_ms() - opened, 1000u) << input;
        EXPECT_FALSE(box_is_up()) << input;
    }
}

// Escape closes the box on its way down; its release then comes to the stage, which must not give it to the piece.
TEST(AboutBox, TheKeyThatClosesItDoesNotGoOnToThePiece) {
    PieceBuilder piece;
    piece.root().add(interaction("Waiting"));
    Player player{piece};
    player.run();
    UiSession::then([](WindowId box) { (void)ui::send_message(box, ui::WM_KEYDOWN, os::VK_ESCAPE, 0); });
    app_show_about();
    ASSERT_FALSE(box_is_up());
    (void)ui::send_message(dsp_window(), ui::WM_KEYUP, os::VK_ESCAPE, 0);
    EXPECT_EQ(ex_key_queued(), 0u);

    // Pressed on the stage itself, the key goes down and up to the piece.
    (void)ui::send_message(dsp_window(), ui::WM_KEYDOWN, os::VK_ESCAPE, 0);
    (void)ui::send_message(dsp_window(), ui::WM_KEYUP, os::VK_ESCAPE, 0);
    EXPECT_EQ(ex_key_queued(), 2u);
}

}  // namespace
}  // namespace qs::test
