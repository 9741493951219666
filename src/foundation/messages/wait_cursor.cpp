/*
 * Counts nested busy periods and advances the wait animation from wc_tick, with no timer of its
 * own, so a long job that does not tick shows no change. State is one function-local static, and
 * each wc_begin needs its wc_end for the arrow to return.
 */
#include "foundation/messages/wait_cursor.h"

#include "platform/os/clock.h"
#include "platform/ui/cursors.h"

namespace qs {
namespace {

constexpr uint32_t delay_ms = 1500;
constexpr uint32_t frame_ms = 500;

struct WaitCursor {
    WaitCursorHooks hooks;
    int16_t depth = 0;
    uint16_t shown = 0;  // the frame shown last, 0 before the first
    uint32_t next_change = 0;
};

WaitCursor& wait_cursor() {
    static WaitCursor state;
    return state;
}

// Whether the clock has reached `time`, across its wrap.
bool reached(uint32_t now, uint32_t time) { return static_cast<int32_t>(now - time) >= 0; }

void show_arrow() {
    WaitCursor& state = wait_cursor();
    if (state.hooks.show_arrow) {
        state.hooks.show_arrow();
    } else if (ui::ui_started()) {
        ui::set_cursor(ui::load_cursor(ui::IDC_ARROW));
    }
}

}  // namespace

void wc_set_hooks(WaitCursorHooks hooks) { wait_cursor().hooks = std::move(hooks); }

void wc_begin() {
    WaitCursor& state = wait_cursor();
    if (state.depth++ > 0) return;
    state.shown = 0;
    // With a start at 10000 ms, the first frame comes at the first tick from 11500 ms on.
    state.next_change = os::now_ms() + delay_ms;
}

void wc_tick() {
    WaitCursor& state = wait_cursor();
    const uint32_t now = os::now_ms();
    if (state.depth <= 0 || !reached(now, state.next_change)) return;
    state.shown = state.shown == 0 || state.shown == last_wait_cursor ? first_wait_cursor : state.shown + 1;
    // Counting from now, not from the missed time, makes a late tick advance one frame without a
    // burst to catch up.
    state.next_change = now + frame_ms;
    if (state.hooks.show_frame) state.hooks.show_frame(state.shown);
}

void wc_end() {
    WaitCursor& state = wait_cursor();
    // An unmatched call is ignored, which keeps the depth from going negative.
    if (state.depth <= 0 || --state.depth > 0) return;
    show_arrow();
}

}  // namespace qs
