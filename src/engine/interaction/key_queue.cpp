/*
 * Key events enter one shared queue, filtered through ex_key_post_event or raw through
 * ex_key_post_key, and ex_key_process_next takes one per call. Apart from an Enter that presses
 * the default button, the event goes to the focused object, and a key-down then runs through
 * ex_key_chain until something takes it. A refused key-down goes back to the front and is flagged,
 * and ex_key_pending stays false until a pop or a flush clears the flag.
 */
#include "engine/interaction/key_queue.h"

#include <deque>

#include "engine/display/presentation_state.h"
#include "engine/interaction/hot_keys.h"
#include "engine/interaction/interaction_icon.h"
#include "engine/interaction/run_time_menus.h"
#include "engine/kernel/kernel.h"
#include "engine/triggers/triggers.h"
#include "presentation/stage/display_objects.h"
#include "presentation/stage/screen_update.h"

namespace qs {

namespace {

constexpr KeyCode filtered_bits = key_bit::caps_lock | (1u << 21);
// PressKey types a character along with a key below this, when the key is one.
constexpr KeyCode character_limit = 0x20000;

struct KeyQueue {
    std::deque<KeyEvent> events;
    KeyCode last_key = 0;
    KeyCode previous_key = 0;
    // The event at the front was offered and nobody took it; it is offered again once the kernel moves on.
    bool front_refused = false;
};
KeyQueue queue;

bool kernel_accepts_keys() {
    const KernelState state = ex_kernel_state();
    return state != KernelState::waiting_media && state != KernelState::run_handler;
}

bool is_q(KeyCode code) {
    const KeyCode key = code & 0xFFFF;
    return (code & key_bit::virtual_key) == 0 && (key == 'Q' || key == 'q');
}

// A key-down that nobody took goes back to the front, and the key taken before it counts as the last one again.
bool refuse(const KeyEvent& event) {
    ex_key_queue_unget(event);
    queue.last_key = queue.previous_key;
    // The pop cleared this flag, so it is set here, after the event is back in front.
    queue.front_refused = true;
    return false;
}

// Shift, Ctrl and the like pressed by themselves: their own bit is held as they go down.
bool is_modifier_press(const KeyEvent& event) {
    return event.kind == KeyEventKind::down && key_is_modifier(event.code & key_bit::key_mask);
}

bool take_key_down(const KeyEvent& event, bool focus_took) {
    // Counted as taken without the chain; a lone Shift that nobody wants would otherwise go back
    // to the front and hold up the keys behind it.
    if (is_modifier_press(event)) return true;
    if (!ex_key_chain(event.code, focus_took)) return refuse(event);
    // Triggers fire only once the key is taken, so a key refused twice and then accepted fires
    // them once. Repeats still run the chain but fire nothing.
    if (!event.repeat) {
        const auto key = static_cast<int32_t>(event.code & key_bit::key_mask);
        ex_trig_fire_now(TriggerEvent::key_pressed, key);
        ex_trig_fire_now(TriggerEvent::key_released, key);
    }
    return true;
}

}  // namespace

bool ex_key_filter_event(KeyEvent& event) {
    switch (event.kind) {
        case KeyEventKind::down:
            if ((event.code & key_bit::key_mask) == 0) return false;
            event.code &= ~filtered_bits;
            // The code of a visible character keeps its case, so 'A' with the Shift bit becomes
            // plain 'A'; a virtual key keeps its Shift bit.
            if (key_is_visible_char(event.code) && (event.code & key_bit::virtual_key) == 0) {
                event.code &= ~key_bit::shift;
            }
            return true;
        case KeyEventKind::character: return true;
        case KeyEventKind::up: return key_is_command_vk(event.code);
    }
    return false;
}

void ex_key_post_event(KeyEvent event) {
    if (ex_key_filter_event(event)) ex_key_queue_push(event);
}

void ex_key_post_key(KeyCode code) {
    ex_key_queue_push({KeyEventKind::down, code, false, 0});
    // 'a' (97) queues three events, while a virtual key, a code from 0x20000 up or one with a zero
    // low byte queues just the down and the up.
    if (code < character_limit && (code & key_bit::virtual_key) == 0 && (code & 0xFF) != 0) {
        ex_key_queue_push({KeyEventKind::character, code, false, static_cast<int32_t>(code & 0xFF)});
    }
    ex_key_queue_push({KeyEventKind::up, code, false, 0});
}

void ex_key_queue_push(const KeyEvent& event) {
    if (queue.events.size() < key_queue_capacity) queue.events.push_back(event);
}

bool ex_key_queue_pop(KeyEvent& out) {
    if (queue.events.empty()) return false;
    out = queue.events.front();
    queue.events.pop_front();
    queue.front_refused = false;
    return true;
}

void ex_key_queue_unget(const KeyEvent& event) { queue.events.push_front(event); }

void ex_key_flush() {
    queue.events.clear();
    queue.front_refused = false;
}

void ex_key_reset() {
    ex_key_flush();
    queue.last_key = 0;
    queue.previous_key = 0;
}

size_t ex_key_queued() { return queue.events.size(); }

bool ex_key_pending() { return !queue.events.empty() && !queue.front_refused && kernel_accepts_keys(); }

// front_refused is not tested here, so a caller that skips ex_key_pending offers the refused key
// again.
bool ex_key_process_next() {
    if (!kernel_accepts_keys()) return false;
    KeyEvent event;
    if (!ex_key_queue_pop(event)) return false;
    if (event.kind == KeyEventKind::down && !is_modifier_press(event)) {
        // Recorded before the key is offered, so ex_key_last_key already names it to whatever the
        // chain calls. If 'b' follows 'a' and is refused, refuse sets last_key back to 'a'.
        queue.previous_key = queue.last_key;
        queue.last_key = event.code;
    }
    // Enter first presses the default button.
    if (event.kind == KeyEventKind::down && (event.code & key_bit::key_mask) == enter_key && ex_ques_enter_key()) {
        return true;
    }
    const bool focus_took = ex_key_to_focus(event) != 0;
    switch (event.kind) {
        // Characters count as taken even when nothing has the focus, so only a key-down can go
        // back to the front.
        case KeyEventKind::character: return true;
        case KeyEventKind::up:
            ex_trig_fire_now(TriggerEvent::key_pressed, static_cast<int32_t>(event.code & key_bit::key_mask));
            return true;
        case KeyEventKind::down: return take_key_down(event, focus_took);
    }
    return true;
}

bool ex_key_chain(KeyCode code, bool focus_took) {
    if (ex_menu_accelerator(code)) return true;
    if (ex_hotkey_dispatch(code)) return true;
    if (ex_key_ctrl_q(code)) return true;
    if (ex_kernel_post_input(nullptr, code) != 0) return true;
    // Tested only here, so accelerators, hot keys, Ctrl+Q and the waiting icon still get a key
    // that the focused object took; the steps below do not.
    if (focus_took) return true;
    if (ex_kernel_response_done(true)) return true;
    if (ex_kernel_take_one_shot()) return true;
    if (ex_kernel_resume_halted(code)) return true;
    // At the end an unclaimed key counts as taken, so it does not stay stuck in front.
    return ex_kernel_state() == KernelState::at_end;
}

bool ex_key_ctrl_q(KeyCode code) {
    if (!is_q(code) || (code & key_bit::ctrl) == 0) return false;
    (void)ex_menu_command(menu_command::quit);
    return true;
}

int32_t ex_key_to_focus(const KeyEvent& event) {
    const ObjectId focused = ex_wind_get_highlight().object;
    if (focused == ObjectId::none) return 0;
    // A copy, because a key-up is sent without its modifier bits while the caller's event keeps
    // them. The message points to this local, so the pointer holds only during the send.
    KeyEvent given = event;
    DisplayMessageCode code = OBJ_KEY_DOWN;
    if (event.kind == KeyEventKind::up) {
        code = OBJ_KEY_UP;
        given.code &= key_bit::key_mask;
    } else if (event.kind == KeyEventKind::character) {
        code = OBJ_CHAR;
    }
    ui::WindowDc dc = scr_get_dc(dsp_window());
    DisplayMessage message;
    message.dc = dc.get();
    message.key = &given;
    return dsp_send_to_id(focused, code, &message);
}

KeyCode ex_key_last_key() { return queue.last_key; }

}  // namespace qs
