// Activation of top-level windows, the keyboard focus, mouse capture and the keyboard's state.
#include <algorithm>
#include <vector>

#include "platform/os/virtual_keys.h"
#include "platform/ui/window_state.h"

namespace qs::ui {

using namespace detail;

namespace {

// Messages go out only when the state really changes. The flag is stored before the broadcast, so
// a WM_ACTIVATEAPP handler that activates a window again returns here instead of starting a second
// round.
void activate_app(bool active, WindowId other) {
    State& ui = state();
    if (ui.app_active == active) return;
    ui.app_active = active;
    for (const WindowId top : top_level_windows()) send_message(top, WM_ACTIVATEAPP, active ? 1 : 0, 0);
    (void)other;
}

}  // namespace

WindowId set_active_window(WindowId id) { return detail::activate(id, true); }

namespace detail {

// Returns the window that was active on entry, whether or not anything changed. An id without a
// top-level window is refused; an already active window is activated again only if the application
// itself was inactive, and then the deactivation step is skipped.
WindowId activate(WindowId id, bool ask_desktop) {
    State& ui = state();
    const WindowId previous = ui.active;
    const WindowId top = top_level_of(id);
    if (id != WindowId::none && top == WindowId::none) return previous;
    if (top == previous && ui.app_active) return previous;
    // The old window gets its messages while ui.active still names it.
    if (previous != WindowId::none && previous != top && is_window(previous)) {
        send_message(previous, WM_NCACTIVATE, 0, static_cast<LParam>(raw(top)));
        send_message(previous, WM_ACTIVATE, WA_INACTIVE, static_cast<LParam>(raw(top)));
        // The focus does not stay in a window that is no longer active.
        const WindowId focus = ui.focus;
        if (focus != WindowId::none && (focus == previous || is_child(previous, focus))) {
            // Cleared before WM_KILLFOCUS, so the handler sees no focus and a later set_focus does
            // not notify this window twice.
            ui.focus = WindowId::none;
            send_message(focus, WM_KILLFOCUS, 0, 0);
        }
    }
    // Stored before the new window's messages, so a WM_ACTIVATE handler that focuses one of its
    // children does not activate the window again from set_focus.
    ui.active = top;
    if (top == WindowId::none) {
        if (ui.focus != WindowId::none) set_focus(WindowId::none);
        return previous;
    }
    activate_app(true, previous);
    // Looked up only now, because handlers of the messages above may have destroyed the window.
    Window* window = find(top);
    if (!window) return previous;
    // The host's own focus event arrives with ask_desktop false, as the desktop has already
    // switched windows.
    if (ask_desktop && window->host != host::HostWindow::none) ui.host->raise_window(window->host);
    auto& order = ui.top_level;
    if (!(window->extended_style & WS_EX_TOPMOST)) {
        order.erase(std::remove(order.begin(), order.end(), top), order.end());
        // The list runs front to back with topmost windows first. With T topmost, activating C in
        // T, A, B, C stops the walk at A and gives T, C, A, B. If C owns B, the step below makes
        // it T, B, C, A.
        auto position = order.begin();
        while (position != order.end()) {
            const Window* other = find(*position);
            if (!other || !(other->extended_style & WS_EX_TOPMOST)) break;
            ++position;
        }
        order.insert(position, top);
        // Windows that it owns stay in front of it, in their own order.
        std::vector<WindowId> owned;
        for (const WindowId other : order)
            if (other != top && owner_window(other) == top) owned.push_back(other);
        if (!owned.empty()) {
            order.erase(std::remove_if(order.begin(), order.end(),
                                       [&](WindowId other) {
                                           return std::find(owned.begin(), owned.end(), other) != owned.end();
                                       }),
                        order.end());
            // On the desktop the host keeps them in front of their owner (set_window_owner).
            order.insert(std::find(order.begin(), order.end(), top), owned.begin(), owned.end());
        }
    }
    send_message(top, WM_NCACTIVATE, 1, 0);
    send_message(top, WM_ACTIVATE, WA_ACTIVE, static_cast<LParam>(raw(previous)));
    return previous;
}

}  // namespace detail

WindowId active_window() { return state().active; }

WindowId set_focus(WindowId id) {
    State& ui = state();
    const WindowId previous = ui.focus;
    if (id != WindowId::none && !is_window(id)) return previous;
    if (id == previous) return previous;
    if (id != WindowId::none) {
        const WindowId top = top_level_of(id);
        // This sends messages, and their handlers may set the focus themselves.
        if (top != ui.active) set_active_window(top);
        if (ui.focus == id) return previous;  // activating gave it the focus already
    }
    // Activating may have moved the focus already; it is taken from wherever it is now.
    const WindowId losing = ui.focus;
    ui.focus = id;
    if (losing != WindowId::none && is_window(losing))
        send_message(losing, WM_KILLFOCUS, static_cast<WParam>(raw(id)), 0);
    // The WM_KILLFOCUS handler may have moved the focus on; the check keeps a stale WM_SETFOCUS
    // from following.
    if (id != WindowId::none && ui.focus == id) send_message(id, WM_SETFOCUS, static_cast<WParam>(raw(losing)), 0);
    return previous;
}

WindowId focus_window() { return state().focus; }

WindowId set_capture(WindowId id) {
    State& ui = state();
    const WindowId previous = ui.capture;
    if (!is_window(id) || id == previous) return previous;
    ui.capture = id;
    ui.host->capture_mouse(true);
    // Sent after the switch, with the new holder in lParam; release_capture sends 0 there.
    if (previous != WindowId::none) send_message(previous, WM_CAPTURECHANGED, 0, static_cast<LParam>(raw(id)));
    return previous;
}

bool release_capture() {
    State& ui = state();
    const WindowId previous = ui.capture;
    if (previous == WindowId::none) return true;
    // Cleared first, so a release_capture call from the WM_CAPTURECHANGED handler returns at once.
    ui.capture = WindowId::none;
    ui.host->capture_mouse(false);
    send_message(previous, WM_CAPTURECHANGED, 0, 0);
    return true;
}

WindowId capture_window() { return state().capture; }

// Reads the table that key_message_taken advances message by message, so it can lag behind
// async_key_state. Bits 0x81 (down and toggled) become 0x8001, which is negative as int16_t.
int16_t key_state(uint8_t virtual_key) {
    const uint8_t bits = state().keys[virtual_key];
    return static_cast<int16_t>(((bits & 0x80) ? 0x8000 : 0) | (bits & 0x01));
}

int16_t async_key_state(uint8_t virtual_key) {
    const uint8_t bits = state().async_keys[virtual_key];
    return static_cast<int16_t>(((bits & 0x80) ? 0x8000 : 0) | (bits & 0x01));
}

namespace {

// From 0x00 a press gives 0x81, a held key's repeat leaves it, the release gives 0x01 and the next
// press 0x80. The toggle test must come before the down bit is written.
void change(uint8_t& bits, bool down) {
    // A toggle key changes its toggle on each press.
    if (down && !(bits & 0x80)) bits ^= 0x01;
    set_bits(bits, uint8_t{0x80}, down);
}

}  // namespace

void set_key_state(uint8_t virtual_key, bool down) {
    change(state().keys[virtual_key], down);
    change(state().async_keys[virtual_key], down);
}

namespace detail {

// Input events use this on arrival; the other table follows once the queued message reaches
// key_message_taken.
void set_async_key_state(uint8_t virtual_key, bool down) { change(state().async_keys[virtual_key], down); }

bool async_key_down(uint8_t virtual_key) { return (state().async_keys[virtual_key] & 0x80) != 0; }

void key_message_taken(const Message& message) {
    const auto key = static_cast<uint8_t>(message.wparam);
    switch (message.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: change(state().keys[key], true); return;
        case WM_KEYUP:
        case WM_SYSKEYUP: change(state().keys[key], false); return;
        case WM_LBUTTONDOWN:
        // A double click arrives in place of the second press, so it must count as one.
        case WM_LBUTTONDBLCLK: change(state().keys[os::VK_LBUTTON], true); return;
        case WM_LBUTTONUP: change(state().keys[os::VK_LBUTTON], false); return;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: change(state().keys[os::VK_RBUTTON], true); return;
        case WM_RBUTTONUP: change(state().keys[os::VK_RBUTTON], false); return;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK: change(state().keys[os::VK_MBUTTON], true); return;
        case WM_MBUTTONUP: change(state().keys[os::VK_MBUTTON], false); return;
        default: return;
    }
}

}  // namespace detail

}  // namespace qs::ui
