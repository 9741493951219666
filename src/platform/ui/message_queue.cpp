// The message queue: sent messages go straight to the procedure; posted ones, input, paints and timers wait here
// in that order of precedence. Waiting presents what was drawn and then sleeps in the host until an event comes
// or the next timer or caret blink is due, so the player never spins.
#include <algorithm>

#include "platform/os/scope.h"
#include "platform/ui/window_state.h"

namespace qs::ui {

using namespace detail;

namespace {

// A queue holds at most this many posted messages, and as many input messages; more are refused, as in Windows.
constexpr size_t queue_limit = 10000;

bool in_range(MessageId message, MessageId min, MessageId max) {
    return (min == 0 && max == 0) || (message >= min && message <= max);
}

bool for_filter(WindowId window, WindowId filter) {
    return filter == WindowId::none || window == filter || is_child(filter, window);
}

bool matches(const Message& message, WindowId filter, MessageId min, MessageId max) {
    return for_filter(message.window, filter) && in_range(message.message, min, max);
}

Message stamped(WindowId window, MessageId id, WParam wparam, LParam lparam) {
    Message message{window, id, wparam, lparam};
    message.time = state().host->now_ms();
    message.point = state().mouse;
    return message;
}

// Clock values wrap, so "due" is a signed comparison of the difference.
bool reached(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }

// A window, in paint order, that waits for WM_PAINT or WM_NCPAINT.
WindowId paint_waiting(WindowId filter) {
    std::vector<WindowId> pending;
    for (const WindowId top : state().top_level) pending.push_back(top);
    for (size_t i = 0; i < pending.size(); ++i) {
        Window* window = find(pending[i]);
        if (!window || !window->visible() || window->minimized) continue;
        if ((!window->update.empty() || window->frame_pending) && for_filter(window->id, filter)) return window->id;
        for (const WindowId child : window->children) pending.push_back(child);
    }
    return WindowId::none;
}

Timer* timer_due(WindowId filter, uint32_t now) {
    Timer* earliest = nullptr;
    for (Timer& timer : state().timers) {
        if (!reached(now, timer.due) || !for_filter(timer.window, filter)) continue;
        if (!earliest || static_cast<int32_t>(timer.due - earliest->due) < 0) earliest = &timer;
    }
    return earliest;
}

// When the wait must end: the caret's next blink, or the first timer that the caller would take. A timer that
// the filter leaves out does not wake the wait, or an overdue one would keep it from ever sleeping.
std::optional<uint32_t> next_deadline(WindowId filter, MessageId min, MessageId max) {
    std::optional<uint32_t> deadline = caret_deadline();
    if (!in_range(WM_TIMER, min, max)) return deadline;
    for (const Timer& timer : state().timers) {
        if (!for_filter(timer.window, filter)) continue;
        if (!deadline || static_cast<int32_t>(timer.due - *deadline) < 0) deadline = timer.due;
    }
    return deadline;
}

bool take_from(std::deque<Message>& queue, Message& out, WindowId filter, MessageId min, MessageId max, bool remove) {
    for (auto at = queue.begin(); at != queue.end(); ++at) {
        if (!matches(*at, filter, min, max)) continue;
        out = *at;
        if (remove) queue.erase(at);
        return true;
    }
    return false;
}

bool find_message(Message& out, WindowId filter, MessageId min, MessageId max, bool remove) {
    pump_host();
    // A window procedure may have stopped the window layer (the session ended); there is nothing more to take.
    if (!ui_started()) return false;
    State& ui = state();
    if (take_from(ui.posted, out, filter, min, max, remove)) return true;
    if (take_from(ui.input, out, filter, min, max, remove)) {
        if (remove) key_message_taken(out);
        return true;
    }
    if (ui.quit_posted && in_range(WM_QUIT, min, max)) {
        out = stamped(WindowId::none, WM_QUIT, static_cast<WParam>(ui.quit_code), 0);
        if (remove) ui.quit_posted = false;
        return true;
    }
    if (in_range(WM_PAINT, min, max)) {
        if (const WindowId window = paint_waiting(filter); window != WindowId::none) {
            Window* record = find(window);
            // The frame goes first; sending it here leaves only the client's WM_PAINT to queue.
            if (record->frame_pending) {
                record->frame_pending = false;
                send_message(window, WM_NCPAINT, 1, 0);
                record = find(window);
            }
            if (record && !record->update.empty()) {
                out = stamped(window, WM_PAINT, 0, 0);
                return true;
            }
            return find_message(out, filter, min, max, remove);
        }
    }
    const uint32_t now = ui.host->now_ms();
    if (in_range(WM_TIMER, min, max)) {
        if (Timer* timer = timer_due(filter, now)) {
            out = stamped(timer->window, WM_TIMER, timer->id, 0);
            // However late, a timer comes once; its next period counts from now.
            if (remove) timer->due = now + std::max<uint32_t>(timer->interval, 1);
            return true;
        }
    }
    return false;
}

}  // namespace

namespace detail {

void queue_input(const Message& message) {
    auto& input = state().input;
    // As in Windows, a move replaces the move still waiting before it, so a slow reader gets the latest place.
    const bool move = message.message == WM_MOUSEMOVE || message.message == WM_NCMOUSEMOVE;
    if (move && !input.empty() && input.back().message == message.message && input.back().window == message.window &&
        input.back().wparam == message.wparam) {
        input.back() = message;
        return;
    }
    if (input.size() < queue_limit) input.push_back(message);
}

void pump_host() {
    while (ui_started()) {
        auto event = state().host->poll_event();
        if (!event) return;
        handle_host_event(*event);
    }
}

void present_window(Window& top) {
    if (top.host == host::HostWindow::none || !top.pixels) return;
    if (top.host_show_pending && top.rect.intersects(Rect::at({}, state().host->screen().size))) {
        top.host_show_pending = false;
        state().host->show_window(top.host, true);
    }
    const gfx::Region area = top.dirty.united(top.open_area);
    top.dirty = {};
    if (area.empty()) return;
    const Rect bounds = area.bounds();
    state().host->present(top.host, *top.pixels, bounds);
}

}  // namespace detail

LResult send_message(WindowId id, MessageId message, WParam wparam, LParam lparam) {
    Window* window = find(id);
    if (!window) return 0;
    // The procedure may go away with the window, so call a copy.
    const WindowProc procedure = window->procedure;
    return procedure ? procedure(id, message, wparam, lparam) : 0;  // the desktop has none
}

bool post_message(WindowId window, MessageId message, WParam wparam, LParam lparam) {
    if (!ui_started() || (window != WindowId::none && !is_window(window))) return false;
    if (state().posted.size() >= queue_limit) return false;
    state().posted.push_back(stamped(window, message, wparam, lparam));
    return true;
}

void post_quit_message(int32_t exit_code) {
    state().quit_posted = true;
    state().quit_code = exit_code;
}

bool peek_message(Message& message, WindowId filter, MessageId min, MessageId max, PeekFlags flags) {
    if (!ui_started()) return false;
    present();
    if (!find_message(message, filter, min, max, flags & PM_REMOVE)) return false;
    if (flags & PM_REMOVE) {
        state().last_point = message.point;
    }
    return true;
}

bool get_message(Message& message, WindowId filter, MessageId min, MessageId max) {
    for (;;) {
        if (!ui_started()) {
            message = Message{WindowId::none, WM_QUIT};
            return false;
        }
        if (peek_message(message, filter, min, max, PM_REMOVE)) return message.message != WM_QUIT;
        if (!ui_started()) continue;
        const std::optional<uint32_t> deadline = next_deadline(filter, min, max);
        const uint32_t now = state().host->now_ms();
        state().host->wait_event(deadline ? std::optional<uint32_t>(reached(now, *deadline) ? 0 : *deadline - now)
                                          : std::nullopt);
    }
}

bool message_waiting() {
    if (!ui_started()) return false;
    Message ignored;
    return find_message(ignored, WindowId::none, 0, 0, false);
}

bool wait_message(std::optional<uint32_t> until) {
    for (;;) {
        if (!ui_started()) return false;
        present();
        if (message_waiting()) return true;
        if (!ui_started()) return false;
        const uint32_t now = state().host->now_ms();
        if (until && reached(now, *until)) return false;
        std::optional<uint32_t> deadline = next_deadline({}, 0, 0);
        if (until && (!deadline || static_cast<int32_t>(*until - *deadline) < 0)) deadline = until;
        state().host->wait_event(deadline ? std::optional<uint32_t>(reached(now, *deadline) ? 0 : *deadline - now)
                                          : std::nullopt);
    }
}

bool translate_message(const Message& message) {
    const bool system = message.message == WM_SYSKEYDOWN;
    if ((message.message != WM_KEYDOWN && !system) || message.character == 0) return false;
    const MessageId character =
        message.dead ? (system ? WM_SYSDEADCHAR : WM_DEADCHAR) : (system ? WM_SYSCHAR : WM_CHAR);
    Message typed = message;
    typed.message = character;
    typed.wparam = message.character;
    typed.character = 0;
    typed.dead = false;
    state().posted.push_front(typed);
    return true;
}

LResult dispatch_message(const Message& message) {
    if (message.message == WM_TIMER) {
        for (Timer& timer : state().timers) {
            if (timer.window != message.window || timer.id != message.wparam || !timer.procedure) continue;
            const TimerProc procedure = timer.procedure;
            procedure(message.window, timer.id, message.time);
            return 0;
        }
    }
    if (message.window == WindowId::none) return 0;
    if (message.message == WM_PAINT) {
        const LResult result = send_message(message.window, WM_PAINT, message.wparam, message.lparam);
        // A procedure that does not paint would be asked again and again; Windows validates for it.
        if (Window* window = find(message.window); window && !window->update.empty())
            validate_rect(message.window, nullptr);
        return result;
    }
    return send_message(message.window, message.message, message.wparam, message.lparam);
}

Point message_point() { return state().last_point; }

bool run_modal_loop(const std::function<bool()>& done, const std::function<bool(Message&)>& filter) {
    Message message;
    while (!done()) {
        if (!get_message(message)) {
            post_quit_message(static_cast<int32_t>(message.wparam));
            return false;
        }
        if (filter && filter(message)) continue;
        translate_message(message);
        dispatch_message(message);
    }
    return true;
}

void present() {
    if (!ui_started()) return;
    State& ui = state();
    if (ui.presenting) return;
    ScopedValue<int32_t> guard(ui.presenting, 1);
    caret_tick(ui.host->now_ms());
    for (const WindowId id : ui.top_level)
        if (Window* window = find(id)) present_window(*window);
}

uint32_t set_timer(WindowId window, uint32_t id, uint32_t interval_ms, TimerProc procedure) {
    State& ui = state();
    if (window != WindowId::none && !is_window(window)) return 0;
    if (window == WindowId::none) {
        id = ui.next_timer++;
        if (ui.next_timer == 0) ui.next_timer = first_thread_timer;
    }
    const uint32_t now = ui.host->now_ms();
    const uint32_t interval = std::max<uint32_t>(interval_ms, 1);
    for (Timer& timer : ui.timers) {
        if (timer.window == window && timer.id == id) {
            timer.interval = interval;
            timer.due = now + interval;
            timer.procedure = std::move(procedure);
            return window == WindowId::none ? id : 1;
        }
    }
    ui.timers.push_back({window, id, interval, now + interval, std::move(procedure)});
    return window == WindowId::none ? id : 1;
}

bool kill_timer(WindowId window, uint32_t id) {
    auto& timers = state().timers;
    const auto before = timers.size();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& timer) { return timer.window == window && timer.id == id; }),
                 timers.end());
    // The WM_TIMER of a killed timer that is still queued goes too.
    auto& posted = state().posted;
    posted.erase(
        std::remove_if(posted.begin(), posted.end(),
                       [&](const Message& m) { return m.message == WM_TIMER && m.window == window && m.wparam == id; }),
        posted.end());
    return timers.size() != before;
}

}  // namespace qs::ui
