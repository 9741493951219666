/*
 * Checks polls that look into the message queue without running a message loop: for a break, for
 * Escape, for a held mouse button and for waiting messages. Some of them remove messages as they
 * look, so each test drains the queue, posts a known sequence and compares what is left. The beep
 * is tested here too, with its hook that stops sound.
 */
#include "foundation/utilities/queue_polls.h"

#include <gtest/gtest.h>

#include "foundation/utilities/beep.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/ui_fixture.h"

namespace qs {
namespace {

using namespace ui;

class QueuePolls : public ui::test::UiTest {
protected:
    // Empties the queue and returns what it held in order; paint messages are taken but not
    // listed.
    std::vector<MessageId> queued() {
        std::vector<MessageId> ids;
        Message message;
        while (peek_message(message, {}, 0, 0, PM_REMOVE)) {
            if (message.message != WM_PAINT) ids.push_back(message.message);
        }
        return ids;
    }
    WindowId window = top();
};

TEST_F(QueuePolls, UserBreakThrowsAwayKeysAndClicks) {
    drain();
    post_message(window, WM_KEYDOWN, 'A');
    post_message(window, WM_LBUTTONDOWN);
    post_message(window, WM_NCLBUTTONDOWN);
    post_message(window, WM_USER);
    EXPECT_FALSE(ut_user_break());
    set_key_state(os::VK_CONTROL, true);
    // Control alone is not a break; Cancel must be down with it.
    EXPECT_FALSE(ut_user_break());
    set_key_state(os::VK_CANCEL, true);
    EXPECT_TRUE(ut_user_break());
    // Key and mouse messages are gone, including the click outside the client area, while WM_USER
    // stays.
    EXPECT_EQ(queued(), std::vector<MessageId>{WM_USER});
}

TEST_F(QueuePolls, EscapeTakesTheWindowsKeysUpToIt) {
    const WindowId other = top({400, 100, 500, 200});
    drain();
    post_message(window, WM_KEYDOWN, 'A');
    post_message(other, WM_KEYDOWN, os::VK_ESCAPE);
    post_message(window, WM_KEYUP, os::VK_ESCAPE);
    post_message(window, WM_KEYDOWN, 'B');
    // Takes 'A' and then the Escape of this window, which is a key release and still counts. It
    // stops there, so 'B' remains, and the other window's Escape is left alone.
    EXPECT_TRUE(ut_escape_pressed(window));
    EXPECT_TRUE(ut_message_waiting());
    EXPECT_FALSE(ut_escape_pressed(window));                  // took 'B'
    EXPECT_EQ(queued(), std::vector<MessageId>{WM_KEYDOWN});  // the other window's Esc
    EXPECT_FALSE(ut_message_waiting());
}

TEST_F(QueuePolls, MouseHeldUntilAPressWaits) {
    drain();
    EXPECT_FALSE(ut_mouse_held());
    set_key_state(os::VK_LBUTTON, true);
    EXPECT_TRUE(ut_mouse_held());
    post_message(window, WM_LBUTTONUP);
    // A waiting release does not end the hold; a waiting press does, and a double click counts as
    // one.
    EXPECT_TRUE(ut_mouse_held());
    post_message(window, WM_LBUTTONDBLCLK);
    EXPECT_FALSE(ut_mouse_held());
}

// Kept outside the test so that the hook, a lambda without captures, can reach it.
int stops = 0;

TEST_F(QueuePolls, BeepStopsTheSoundFirst) {
    ut_set_sound_stop([] { ++stops; });
    ut_beep_default();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(host.beeps(), 1);
    // Takes the hook away so that later beeps do not call it.
    ut_set_sound_stop(nullptr);
}

}  // namespace
}  // namespace qs
