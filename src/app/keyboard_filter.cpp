#include "app/keyboard_filter.h"

#include "engine/interaction/key_queue.h"
#include "engine/kernel/kernel.h"
#include "engine/session/idle.h"
#include "engine/session/session.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/windows.h"

namespace qs {

namespace {

// Bit 0 while a dead key waits for its composed character; bit 1 when another key went down meanwhile.
namespace dead_key {
inline constexpr uint8_t waiting = 0x01;
inline constexpr uint8_t other_key_down = 0x02;
inline constexpr uint8_t pending = waiting | other_key_down;
}  // namespace dead_key

struct KeyFilter {
    uint8_t dead_state = 0;
    ui::WParam last_dead_character = 0;
};
KeyFilter filter;

// The desktop repeats a held key's down; lParam bit 30 says the key was down already.
bool is_repeat(const ui::Message& message) { return ui::key_flag(message.lparam, ui::KF_REPEAT); }

bool is_shift_or_control(ui::WParam key) { return key == os::VK_SHIFT || key == os::VK_CONTROL; }

bool waiting_for_composition() { return (filter.dead_state & dead_key::waiting) != 0; }

bool key_down(const ui::Message& message) {
    if (waiting_for_composition()) {
        if (is_shift_or_control(message.wparam)) {
            filter.dead_state &= ~dead_key::other_key_down;
        } else {
            filter.dead_state |= dead_key::other_key_down;
        }
        return true;
    }
    // Translated here to learn whether the key is a dead one; a dead key is dispatched here, and the character
    // that any other key typed is taken back so that the main loop's own translation queues it once.
    (void)ui::translate_message(message);
    ui::Message waiting;
    if (ui::peek_message(waiting, message.window, ui::WM_DEADCHAR, ui::WM_DEADCHAR) ||
        ui::peek_message(waiting, message.window, ui::WM_SYSDEADCHAR, ui::WM_SYSDEADCHAR)) {
        filter.dead_state = dead_key::pending;
        (void)ui::dispatch_message(message);
        return false;
    }
    ui::Message typed;
    if (!ui::peek_message(typed, message.window, ui::WM_CHAR, ui::WM_CHAR, ui::PM_REMOVE)) {
        (void)ui::peek_message(typed, message.window, ui::WM_SYSCHAR, ui::WM_SYSCHAR, ui::PM_REMOVE);
    }
    return true;
}

bool key_up(const ui::Message& message) { return !waiting_for_composition() || is_shift_or_control(message.wparam); }

// The key-downs of a composition were not the engine's: the composed character comes to it as the key typed.
void post_composed(const ui::Message& message) {
    if (!ex_session_open() || ex_kernel_paused() || message.window != ex_presentation_window()) return;
    ex_key_post_event({KeyEventKind::down, static_cast<KeyCode>(static_cast<uint8_t>(message.wparam)),
                       ui::key_flag(message.lparam, ui::KF_REPEAT), 0});
}

void character(const ui::Message& message) {
    if (!waiting_for_composition()) return;
    if (message.wparam == filter.last_dead_character) {
        filter.dead_state &= ~dead_key::other_key_down;
    } else {
        filter.dead_state = 0;
    }
    post_composed(message);
}

}  // namespace

bool app_filter_key_message(const ui::Message& message) {
    if (message.message == ui::WM_KEYDOWN && is_shift_or_control(message.wparam) && is_repeat(message)) return false;
    switch (message.message) {
        case ui::WM_KEYDOWN:
        case ui::WM_SYSKEYDOWN: return key_down(message);
        case ui::WM_KEYUP:
        case ui::WM_SYSKEYUP: return key_up(message);
        case ui::WM_CHAR:
        case ui::WM_SYSCHAR: character(message); return true;
        case ui::WM_DEADCHAR:
        case ui::WM_SYSDEADCHAR:
            filter.dead_state = dead_key::pending;
            filter.last_dead_character = message.wparam;
            return true;
        default: return true;
    }
}

bool app_dead_key_pending() { return filter.dead_state == dead_key::pending; }

void app_reset_key_filter() { filter = KeyFilter{}; }

}  // namespace qs
