/*
 * Answers whether the user is breaking in or holding the mouse, from live key states and a look at
 * the message queue; some polls remove the messages they examine.
 */
#include "foundation/utilities/queue_polls.h"

#include "foundation/keys/key_codes.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/messages.h"
#include "platform/ui/windows.h"

namespace qs {
namespace {

using namespace ui;

bool held(os::VirtualKey key) { return (async_key_state(key) & key_state_bit::down) != 0; }

void discard(MessageId first, MessageId last) {
    Message message;
    while (peek_message(message, {}, first, last, PM_REMOVE)) {
    }
}

bool waiting(MessageId message_id) {
    Message message;
    return peek_message(message, {}, message_id, message_id, PM_NOREMOVE);
}

}  // namespace

bool ut_user_break() {
    // With Ctrl held the Break key reports itself as Cancel.
    if (!held(os::VK_CONTROL) || !(held(os::VK_CANCEL) || held(os::VK_PAUSE))) return false;
    // Input queued up to the break is dropped so that it is not acted on afterwards.
    discard(WM_KEYFIRST, WM_KEYLAST);
    discard(WM_MOUSEFIRST, WM_MOUSELAST);
    discard(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK);
    return true;
}

bool ut_escape_pressed(WindowId window) {
    Message message;
    // Key messages ahead of Escape are removed and lost; those behind it stay queued.
    while (peek_message(message, window, WM_KEYDOWN, WM_KEYUP, PM_REMOVE)) {
        if (message.wparam == os::VK_ESCAPE) return true;
    }
    return false;
}

bool ut_mouse_held() {
    // A press still waiting in the queue is a new click, so it does not count as holding.
    return held(os::VK_LBUTTON) && !waiting(WM_LBUTTONDOWN) && !waiting(WM_LBUTTONDBLCLK) &&
           !waiting(WM_NCLBUTTONDOWN) && !waiting(WM_NCLBUTTONDBLCLK);
}

bool ut_message_waiting() { return message_waiting(); }

}  // namespace qs
