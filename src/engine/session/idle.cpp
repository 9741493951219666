#include "engine/session/idle.h"

#include <optional>

#include "engine/display/presentation_state.h"
#include "engine/interaction/key_queue.h"
#include "engine/interaction/response_buttons.h"
#include "engine/interaction/time_limit_clocks.h"
#include "engine/kernel/kernel.h"
#include "engine/session/engine_tasks.h"
#include "engine/session/session.h"
#include "foundation/time/tasks.h"
#include "platform/os/clock.h"
#include "platform/ui/windows.h"
#include "presentation/stage/display_objects.h"
#include "presentation/stage/screen_update.h"

namespace qs {

namespace {

WindowId presentation_window = WindowId::none;

// How often tasks that are due at every tick run while nothing else happens: a hundred times a second.
constexpr uint32_t paced_tick_ms = 10;

}  // namespace

void ex_set_presentation_window(WindowId window) {
    presentation_window = window;
    // A session resumed before its piece had a window: its engine tasks waited for one, and the window of an earlier
    // piece is not shown a first time again.
    if (window != WindowId::none && ex_session_open() && !ex_kernel_paused()) ex_task_enable_all(true);
}

WindowId ex_presentation_window() { return presentation_window; }

void ex_on_window_size() {
    if (presentation_window != WindowId::none) scr_update_stage_rect(presentation_window);
}

bool ex_run_step() {
    if (!ex_session_open()) return true;
    // Keys are taken one at a time while the kernel has nothing else to do.
    while (!ex_kernel_has_work() && ex_key_process_next()) {
    }
    return ex_kernel_step() && !ex_key_pending();
}

bool ex_idle_step(uint16_t event_mask) {
    const bool stepping = !ex_kernel_paused() && presentation_window != WindowId::none;
    if (stepping) (void)ex_run_step();
    ex_button_flush_refresh();
    task_tick(event_mask);
    const bool engine_idle = !stepping || !ex_engine_busy();
    // What the flowline drew reaches the screen once it has nothing more to do at once.
    if (engine_idle && presentation_window != WindowId::none && dsp_update_pending()) ex_wind_update_screen();
    const std::optional<uint32_t> due = task_next_due(event_mask);
    return engine_idle && !(due && *due == 0);
}

bool ex_engine_busy() { return ex_kernel_has_work() || ex_key_pending(); }

void ex_idle_loop(uint16_t event_mask) {
    while (ui::ui_started() && !ui::message_waiting()) {
        const bool idle = ex_idle_step(event_mask);
        ex_clock_keep_timeout();
        if (!idle) {
            // Work that is due at once keeps the loop from waiting, which is where the drawing reaches the screen
            // otherwise. Tasks due at every tick move things by the clock, so they are ticked at the pace of a
            // screen, not as fast as the processor allows.
            ui::present();
            if (!ex_engine_busy()) (void)ui::wait_message(os::now_ms() + paced_tick_ms);
            continue;
        }
        const std::optional<uint32_t> due_in = task_next_due(event_mask);
        (void)ui::wait_message(due_in ? std::optional<uint32_t>(os::now_ms() + *due_in) : std::nullopt);
    }
}

}  // namespace qs
