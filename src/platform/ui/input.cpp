// The host's events become Windows input: mouse messages for the window under the cursor (or the one that captured
// it) in client coordinates with MK_ flags and double clicks, key messages for the focus with their repeat and
// state bits, characters that ride on their key-downs, and the desktop's window changes.
#include <cstdlib>

#include "platform/os/virtual_keys.h"
#include "platform/ui/window_state.h"

namespace qs::ui {

using namespace detail;
using namespace qs::os;

namespace {

inline constexpr uint32_t double_click_time = 500;

WParam mouse_flags() {
    WParam flags = 0;
    if (async_key_down(VK_LBUTTON)) flags |= MK_LBUTTON;
    if (async_key_down(VK_RBUTTON)) flags |= MK_RBUTTON;
    if (async_key_down(VK_MBUTTON)) flags |= MK_MBUTTON;
    if (async_key_down(VK_SHIFT)) flags |= MK_SHIFT;
    if (async_key_down(VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

Message input(WindowId window, MessageId id, WParam wparam, LParam lparam) {
    Message message{window, id, wparam, lparam};
    message.time = state().event_time;
    message.point = state().mouse;
    return message;
}

bool is_button_down(MessageId message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// A second press of the same button, soon enough and near enough, on the same part of the same window.
bool is_double_click(MessageId message, WindowId window, HitTest hit, Point screen) {
    State& ui = state();
    const bool same = ui.last_down_message == message && ui.last_down_window == window && ui.last_down_hit == hit &&
                      ui.event_time - ui.last_down_time < double_click_time &&
                      std::abs(screen.x - ui.last_down_point.x) <= system_metric(SM_CXDOUBLECLK) / 2 &&
                      std::abs(screen.y - ui.last_down_point.y) <= system_metric(SM_CYDOUBLECLK) / 2;
    if (same) {
        ui.last_down_message = 0;  // a third press starts over
    } else {
        ui.last_down_message = message;
        ui.last_down_window = window;
        ui.last_down_hit = hit;
        ui.last_down_time = ui.event_time;
        ui.last_down_point = screen;
    }
    return same;
}

// A window disabled by a modal dialog that it owns passes its activation on to the dialog.
void activate_modal_dialog_of(WindowId disabled) {
    for (const WindowId other : top_level_windows())
        if (owner_window(other) == disabled && is_visible(other) && is_enabled(other)) {
            set_active_window(other);
            return;
        }
}

// A click on a window that is not active activates it, unless the window says otherwise; a click on a window
// disabled by a modal dialog brings the dialog forward instead.
bool mouse_activate(WindowId target, HitTest hit, MessageId message) {
    const WindowId top = top_level_of(target);
    if (top == WindowId::none) return true;
    if (!is_enabled(top)) {
        activate_modal_dialog_of(top);
        return true;  // the window itself is told of nothing but the cursor (HTERROR)
    }
    if (top == state().active) return true;
    const LResult answer = send_message(target, WM_MOUSEACTIVATE, static_cast<WParam>(raw(top)),
                                        make_lparam(static_cast<uint16_t>(hit), static_cast<uint16_t>(message)));
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) set_active_window(top);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

void mouse(MessageId message, WParam extra = 0) {
    State& ui = state();
    const Point screen = ui.mouse;
    WindowId target = ui.capture;
    HitTest hit = HTCLIENT;
    if (target == WindowId::none) {
        target = window_from_point(screen);
        if (target == WindowId::none) return;
        // A disabled control lets the mouse through to the window it sits on.
        while (!is_enabled(target) && parent_window(target) != WindowId::none) target = parent_window(target);
        hit = static_cast<HitTest>(send_message(target, WM_NCHITTEST, 0, point_lparam(screen)));
        // A transparent window passes the mouse to its parent.
        while (hit == HTTRANSPARENT && parent_window(target) != WindowId::none) {
            target = parent_window(target);
            hit = static_cast<HitTest>(send_message(target, WM_NCHITTEST, 0, point_lparam(screen)));
        }
    }
    ui.mouse_window = target;
    if (is_button_down(message) && !mouse_activate(target, hit, message)) return;
    if (!is_window(target)) return;
    if (ui.capture == WindowId::none) {
        const bool disabled = !is_enabled(target);
        send_message(target, WM_SETCURSOR, static_cast<WParam>(raw(target)),
                     make_lparam(static_cast<uint16_t>(disabled ? HTERROR : hit), static_cast<uint16_t>(message)));
        if (disabled || !is_window(target)) return;
    }
    if (message == WM_MOUSEWHEEL) {
        const WindowId focus = ui.focus != WindowId::none ? ui.focus : target;
        queue_input(input(focus, WM_MOUSEWHEEL, extra << 16 | mouse_flags(), point_lparam(screen)));
        return;
    }
    // The non-client area has its double clicks whatever the class asks for; the client area only with
    // CS_DBLCLKS.
    if (hit != HTCLIENT) {
        MessageId nc = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        if (is_button_down(message) && is_double_click(message, target, hit, screen)) nc += 2;
        queue_input(input(target, nc, static_cast<WParam>(static_cast<uint32_t>(hit)), point_lparam(screen)));
        return;
    }
    if (is_button_down(message) && is_double_click(message, target, hit, screen)) {
        const Window* window = find(target);
        if (window && window->window_class && (window->window_class->style & CS_DBLCLKS)) message += 2;
    }
    queue_input(input(target, message, mouse_flags(), point_lparam(screen_to_client(target, screen))));
}

Point screen_point(host::HostWindow host_window, Point at) {
    const WindowId window = window_of_host(host_window);
    Window* record = find(window);
    if (!record) return at;
    return record->rect.top_left() + record->content_offset + at;
}

void mouse_moved(const host::MouseMoved& moved) {
    state().mouse = screen_point(moved.window, moved.at);
    mouse(WM_MOUSEMOVE);
}

void mouse_button(const host::MouseButtonChanged& change) {
    state().mouse = screen_point(change.window, change.at);
    MessageId message = 0;
    uint8_t key = 0;
    switch (change.button) {
        case host::MouseButton::left: message = WM_LBUTTONDOWN, key = VK_LBUTTON; break;
        case host::MouseButton::right: message = WM_RBUTTONDOWN, key = VK_RBUTTON; break;
        case host::MouseButton::middle: message = WM_MBUTTONDOWN, key = VK_MBUTTON; break;
    }
    set_async_key_state(key, change.down);
    mouse(change.down ? message : message + 1);
}

// lParam of a key message: repeat count 1, scan code, extended flag, Alt held, previous state and transition.
LParam key_lparam(const host::KeyChanged& key, bool was_down, bool alt) {
    uint16_t flags = key.scan_code;
    if (key.extended) flags |= KF_EXTENDED;
    if (alt) flags |= KF_ALTDOWN;
    if (key.down ? was_down : true) flags |= KF_REPEAT;
    if (!key.down) flags |= KF_UP;
    return make_lparam(1, flags);
}

void key_changed(const host::KeyChanged& key) {
    State& ui = state();
    if (key.virtual_key == 0) return;
    const bool was_down = async_key_down(key.virtual_key);
    const bool alt_before = async_key_down(VK_MENU);
    set_async_key_state(key.virtual_key, key.down);
    if (key.down) ui.alt_alone = key.virtual_key == VK_MENU && (!was_down || ui.alt_alone);
    if (key.virtual_key == VK_CAPITAL || key.virtual_key == VK_NUMLOCK) {
        // The desktop knows the lock state better than the presses we saw.
        const uint8_t flag = key.virtual_key == VK_CAPITAL ? host::modifier::caps_lock : host::modifier::num_lock;
        set_bits(ui.async_keys[key.virtual_key], uint8_t{0x01}, (key.modifiers & flag) != 0);
    }
    // A release counts Alt as it was before, so that letting go of Alt itself is a system key too.
    const bool alt = key.down ? async_key_down(VK_MENU) : alt_before;
    const bool control = async_key_down(VK_CONTROL);
    WindowId target = ui.focus;
    // With no focus the active window gets the keys, as system keys.
    const bool system = (alt && !control) || key.virtual_key == VK_F10 || target == WindowId::none;
    if (target == WindowId::none) target = ui.active;
    if (target == WindowId::none) return;
    const MessageId id = key.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Message message = input(target, id, key.virtual_key, key_lparam(key, was_down, alt && system));
    if (key.down) {
        message.character = key.character;
        message.dead = key.dead;
    }
    queue_input(message);
}

void text_typed(const host::TextTyped& text) {
    const WindowId target = state().focus != WindowId::none ? state().focus : state().active;
    if (target == WindowId::none) return;
    for (const char c : text.text) queue_input(input(target, WM_CHAR, static_cast<uint8_t>(c), 1));
}

void window_changed(const host::WindowChanged& change) {
    State& ui = state();
    const WindowId window = window_of_host(change.window);
    Window* record = find(window);
    if (!record) return;
    switch (change.change) {
        case host::WindowChange::close_requested: post_message(window, WM_SYSCOMMAND, SC_CLOSE, 0); break;
        case host::WindowChange::exposed:
            // The host keeps no pixels of its own: show all of the back buffer again.
            if (record->pixels) mark_dirty(*record, gfx::Region(record->pixels->bounds()));
            break;
        case host::WindowChange::focus_gained:
            if (is_enabled(window)) {
                activate(window, false);
            } else {
                activate_modal_dialog_of(window);
            }
            break;
        case host::WindowChange::focus_lost:
            if (ui.active == window) {
                send_message(window, WM_NCACTIVATE, 0, 0);
                send_message(window, WM_ACTIVATE, WA_INACTIVE, 0);
                if (ui.focus != WindowId::none) set_focus(WindowId::none);
                ui.active = WindowId::none;
                ui.app_active = false;
                for (const WindowId top : top_level_windows()) send_message(top, WM_ACTIVATEAPP, 0, 0);
            }
            break;
        case host::WindowChange::minimized: show_window(window, SW_SHOWMINNOACTIVE); break;
        case host::WindowChange::restored:
            if (record->minimized) show_window(window, SW_RESTORE);
            break;
        case host::WindowChange::moved: {
            const Point origin = change.position - record->content_offset;
            if (origin != record->rect.top_left())
                set_window_pos(window, {}, Rect::at(origin, record->rect.size()),
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
    }
}

}  // namespace

namespace detail {

void handle_host_event(const host::Event& event) {
    state().event_time = state().host->last_event_time();
    if (const auto* moved = std::get_if<host::MouseMoved>(&event)) {
        mouse_moved(*moved);
    } else if (const auto* button = std::get_if<host::MouseButtonChanged>(&event)) {
        mouse_button(*button);
    } else if (const auto* wheel = std::get_if<host::MouseWheel>(&event)) {
        state().mouse = screen_point(wheel->window, wheel->at);
        mouse(WM_MOUSEWHEEL, static_cast<WParam>(static_cast<uint16_t>(wheel->clicks * 120)));
    } else if (const auto* key = std::get_if<host::KeyChanged>(&event)) {
        key_changed(*key);
    } else if (const auto* text = std::get_if<host::TextTyped>(&event)) {
        text_typed(*text);
    } else if (const auto* change = std::get_if<host::WindowChanged>(&event)) {
        window_changed(*change);
    } else if (std::holds_alternative<host::QuitRequested>(event)) {
        // The desktop session ends: every top-level window is asked, as Windows asks at log-off.
        for (const WindowId top : top_level_windows()) {
            if (!send_message(top, WM_QUERYENDSESSION, 0, 0)) continue;
            send_message(top, WM_ENDSESSION, 1, 0);
        }
        if (ui_started()) post_quit_message(0);
    }
}

}  // namespace detail

}  // namespace qs::ui
