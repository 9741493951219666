#include "app/message_loop.h"

#include <cfenv>

#include "app/keyboard_filter.h"
#include "engine/interaction/time_limit_clocks.h"
#include "engine/session/idle.h"
#include "platform/os/scope.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/windows.h"
#include "presentation/windows/floating_dialogs.h"

namespace qs {

namespace {

// Every task, whatever event it waits for: the idle loop serves them all.
constexpr uint16_t all_task_events = 0xFFFF;

// External code and drivers may unmask floating-point traps; the player's arithmetic expects them masked, giving
// infinities and NaNs rather than signals.
void mask_float_exceptions() { fedisableexcept(FE_ALL_EXCEPT); }

// What counts as the learner's doing for the inactivity time-out, in whichever window of the player: activation by
// the mouse, the mouse over a frame or a client area, and the keyboard (the last message of each range, a newer one,
// does not count).
bool is_learner_input(ui::MessageId message) {
    return message == ui::WM_MOUSEACTIVATE || (message >= ui::WM_NCMOUSEMOVE && message <= ui::WM_NCMBUTTONDBLCLK) ||
           (message >= ui::WM_KEYFIRST && message < ui::WM_KEYLAST) ||
           (message >= ui::WM_MOUSEFIRST && message < ui::WM_MOUSELAST);
}

}  // namespace

void app_dispatch_message(const ui::Message& message) {
    if (is_learner_input(message.message)) ex_clock_input_arrived();
    // A time-out that input or a dialog stopped runs again once the message is handled.
    const ScopeExit keep_timeout{[] { ex_clock_keep_timeout(); }};
    if (!app_filter_key_message(message)) return;
    // The active floating dialog takes its keyboard first.
    if (const WindowId dialog = dlg_active_woid(); dialog != WindowId::none) {
        ui::Message copy = message;
        if (ui::is_dialog_message(dialog, copy)) return;
    }
    (void)ui::translate_message(message);
    (void)ui::dispatch_message(message);
}

int app_pump_message() {
    ui::Message next;
    if (!ui::peek_message(next)) return pump_result::empty;
    if (next.message == ui::WM_QUIT) return pump_result::closing;
    if (next.message == ui::WM_SYSCOMMAND && next.wparam == ui::SC_MAXIMIZE) return pump_result::handled;
    if (next.message == ui::WM_SYSCOMMAND && next.wparam == ui::SC_CLOSE) return pump_result::closing;
    if (!ui::get_message(next)) return pump_result::closing;
    app_dispatch_message(next);
    return pump_result::handled;
}

void app_idle_until_message() { ex_idle_loop(all_task_events); }

int32_t app_run_message_loop() {
    ui::Message message;
    for (;;) {
        app_idle_until_message();
        if (!ui::get_message(message)) break;
        mask_float_exceptions();
        app_dispatch_message(message);
    }
    return static_cast<int32_t>(message.wparam);
}

}  // namespace qs
