// The keyboard filter and the pumping of the queue, on a window that writes down what reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keyboard_filter.h"
#include "app/message_loop.h"
#include "platform/os/virtual_keys.h"
#include "support/ui_session.h"

namespace qs::test {
namespace {

// note() writes codes in decimal, so 0xB4 turns up in the lists as "dead 180" and 0xE9 as "char
// 233".
constexpr uint8_t acute = 0xB4;
constexpr uint8_t e_acute = 0xE9;

// Tests queue keys through the scripted host or post messages, pump them through the application's
// own dispatching, and compare what reached the window procedure with the list in seen.
class MainLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // The filter keeps its state outside the fixture, so a dead key left pending by one test
        // would otherwise carry over into the next.
        app_reset_key_filter();
        ASSERT_TRUE(ui::register_class(
            {.name = "Recorder",
             .procedure = [this](WindowId id, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
                 note(message, wparam);
                 return ui::def_window_proc(id, message, wparam, lparam);
             }}));
        window = ui::create_window(
            {.class_name = "Recorder", .style = ui::WS_OVERLAPPEDWINDOW | ui::WS_VISIBLE, .rect = {10, 10, 200, 200}});
        ASSERT_NE(window, WindowId::none);
        (void)ui::set_active_window(window);
        (void)ui::set_focus(window);
        // Creating, activating and focusing the window sends messages of its own. They are pumped
        // out first and the list emptied afterwards, so that seen holds only what the test itself
        // causes.
        ui.drain();
        seen.clear();
    }

    // Only these five kinds of message are written down; painting, focus and the rest pass
    // unrecorded, so the expected lists need not mention them.
    void note(ui::MessageId message, ui::WParam wparam) {
        switch (message) {
            case ui::WM_KEYDOWN: seen.push_back("down " + std::to_string(wparam)); break;
            case ui::WM_KEYUP: seen.push_back("up " + std::to_string(wparam)); break;
            case ui::WM_CHAR: seen.push_back("char " + std::to_string(wparam)); break;
            case ui::WM_DEADCHAR: seen.push_back("dead " + std::to_string(wparam)); break;
            case ui::WM_SYSCOMMAND: seen.push_back("syscommand " + std::to_string(wparam)); break;
            default: break;
        }
    }

    // As the main loop does it, until the queue is empty.
    void run_loop() {
        // The empty window and the 0 to 0 range filter nothing out. Each message goes through
        // app_dispatch_message, which is what brings the keyboard filter into play.
        ui::Message message;
        while (ui::peek_message(message, {}, 0, 0, ui::PM_REMOVE)) app_dispatch_message(message);
    }

    host::HostWindow host_window() const { return ui::host_window_of(window); }

    UiSession ui;
    WindowId window{};
    std::vector<std::string> seen;
};

TEST_F(MainLoop, HoldingShiftGoesDownOnce) {
    ui.host.key_down(host_window(), os::VK_SHIFT);
    // The final true marks a repeat of a held key. The two Shift repeats leave no trace in seen,
    // while the repeat of A adds a second "down 65" and "char 65".
    ui.host.key_down(host_window(), os::VK_SHIFT, 0, true);
    ui.host.key_down(host_window(), os::VK_SHIFT, 0, true);
    ui.host.key_down(host_window(), 'A', 'A');
    ui.host.key_down(host_window(), 'A', 'A', true);
    ui.host.key_up(host_window(), 'A');
    ui.host.key_up(host_window(), os::VK_SHIFT);
    run_loop();
    // Other keys repeat as the desktop repeats them, each with its one character.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"down 16", "down 65", "char 65", "down 65", "char 65", "up 65", "up 16"}));
}

TEST_F(MainLoop, ADeadKeyAndALetterGiveOneComposedCharacter) {
    ui.host.dead_key(host_window(), 0xDD, acute);
    // Queuing the key is not enough: the filter learns of the dead key only when its message is
    // dispatched.
    EXPECT_FALSE(app_dead_key_pending());
    ui.host.key_down(host_window(), 'E', e_acute);
    ui.host.key_up(host_window(), 'E');
    ui::Message message;
    // The dead key's down is dispatched by the filter itself, its accent left to come next.
    ASSERT_TRUE(ui::peek_message(message, {}, 0, 0, ui::PM_REMOVE));
    app_dispatch_message(message);
    EXPECT_TRUE(app_dead_key_pending());
    run_loop();
    // Key 0xDD reads as 221 and 'E' as 69. The letter arrives as the single composed character
    // 233, with no separate character for the accent.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 221", "dead 180", "down 69", "char 233", "up 69"}));
    EXPECT_FALSE(app_dead_key_pending());
}

TEST_F(MainLoop, ShiftPassesWhileADeadKeyWaitsForItsLetter) {
    ui.host.dead_key(host_window(), 0xDD, acute);
    ui.host.key_down(host_window(), os::VK_SHIFT);
    // 0xC9 is the capital letter with its accent, recorded as "char 201". Shift going down between
    // accent and letter must neither be held back nor end the wait.
    ui.host.key_down(host_window(), 'E', 0xC9);
    ui.host.key_up(host_window(), 'E');
    ui.host.key_up(host_window(), os::VK_SHIFT);
    run_loop();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"down 221", "dead 180", "down 16", "down 69", "char 201", "up 69", "up 16"}));
}

TEST_F(MainLoop, PumpingLeavesCloseAndMaximizeRequestsAndTheEndQueued) {
    struct Case {
        ui::MessageId message;
        ui::WParam wparam;
        int answer;
    };
    for (const Case& waiting :
         {Case{ui::WM_SYSCOMMAND, ui::SC_CLOSE, pump_result::closing},
          Case{ui::WM_SYSCOMMAND, ui::SC_MAXIMIZE, pump_result::handled}, Case{ui::WM_QUIT, 0, pump_result::closing}}) {
        if (waiting.message == ui::WM_QUIT) {
            ui::post_quit_message(0);
        } else {
            ASSERT_TRUE(ui::post_message(window, waiting.message, waiting.wparam));
        }
        EXPECT_EQ(app_pump_message(), waiting.answer) << waiting.wparam;
        // A second call gives the same answer because the first left the message in the queue; had
        // it been taken, this call would find the queue empty.
        EXPECT_EQ(app_pump_message(), waiting.answer) << "asked again";
        ui::Message left;
        // Taking the message out proves that it was still queued and clears the way for the next
        // case.
        ASSERT_TRUE(ui::peek_message(left, {}, 0, 0, ui::PM_REMOVE));
        EXPECT_EQ(left.message, waiting.message);
    }
    EXPECT_TRUE(seen.empty());
}

TEST_F(MainLoop, PumpingDispatchesAnyOtherMessageAndThenFindsTheQueueEmpty) {
    ASSERT_TRUE(ui::post_message(window, ui::WM_SYSCOMMAND, ui::SC_MINIMIZE));
    EXPECT_EQ(app_pump_message(), pump_result::handled);
    EXPECT_EQ(seen, (std::vector<std::string>{"syscommand " + std::to_string(ui::SC_MINIMIZE)}));
    // Minimising can queue further messages, which would make the next pump answer handled instead
    // of empty.
    ui.drain();
    EXPECT_EQ(app_pump_message(), pump_result::empty);
}

}  // namespace
}  // namespace qs::test
