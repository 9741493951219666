#include "builtins/sync_functions.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/kernel/kernel.h"
#include "engine/session/idle.h"
#include "engine/session/session_timing.h"
#include "foundation/flowline/nodes.h"
#include "foundation/time/tasks.h"
#include "platform/os/clock.h"
#include "platform/ui/windows.h"

namespace qs {

namespace {

constexpr double ms_per_second = 1000.0;

// SyncPoint's argument: 1 the icon's end, 2 an Interaction's matched response (another icon's end); anything else
// the icon's start.
constexpr int32_t at_end_argument = 1;
constexpr int32_t at_response_argument = 2;

std::function<PumpOutcome()> message_pump;

// Icons whose start has passed by the time their own calculation runs.
bool starts_before_its_calculation(IconKind kind) {
    switch (kind) {
        case IconKind::interaction:
        case IconKind::decision:
        case IconKind::map:
        case IconKind::wait:
        case IconKind::calc: return true;
        default: return false;
    }
}

void sf_SyncPoint(std::span<Value> arguments, Value& result) {
    const IconId icon = sfn_current_icon();
    const IconKind kind = icon != 0 ? nd_get_kind(icon) : IconKind::none;
    int32_t mode = sync_mode::started;
    if (!arguments.empty() && arguments[0].integer() == at_end_argument) mode = sync_mode::finished;
    if (!arguments.empty() && arguments[0].integer() == at_response_argument) {
        mode = kind == IconKind::interaction ? sync_mode::matched : sync_mode::finished;
    }
    ex_perm_set_sync_point(mode, icon);
    if (mode == sync_mode::started && starts_before_its_calculation(kind)) {
        (void)ex_perm_sync_reached(sync_mode::started, kind, icon);
    }
    result.set_int(0);
}

// When the wait can end by the clock alone: the moment the seconds are up. While the sync point is still to be
// reached, only a message or a task can move things on.
std::optional<uint32_t> sync_deadline(double seconds) {
    const SessionTiming timing = ex_perm_get_state();
    if (timing.sync_mode != 0 || timing.sync_icon != 0) return std::nullopt;
    const double left = seconds * ms_per_second - ex_perm_sync_elapsed();
    if (!std::isfinite(left)) return std::nullopt;
    return os::now_ms() + static_cast<uint32_t>(std::clamp(left, 0.0, ms_per_second * 3600));
}

// The kernel waits as for media while messages and tasks go on, until the seconds since the sync point have
// passed, the flowline moves on, or the player is asked to close.
void sf_SyncWait(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    const double seconds = arguments[0].real();
    if (ex_perm_sync_paused() || !message_pump || !ui::ui_started()) return;
    const IconId icon = ex_kernel_current_icon();
    ex_kernel_wait_media();
    while (!ex_perm_sync_wait_done(seconds) && ex_kernel_current_icon() == icon) {
        const PumpOutcome pumped = message_pump();
        if (pumped == PumpOutcome::closing) break;
        const bool idle = ex_idle_step(all_task_events);
        if (pumped != PumpOutcome::empty || !idle) continue;
        // Nothing to do: sleep until a message, a task or the end of the wait.
        std::optional<uint32_t> deadline = sync_deadline(seconds);
        if (const std::optional<uint32_t> due_in = task_next_due(all_task_events)) {
            const uint32_t due = os::now_ms() + *due_in;
            deadline = deadline ? std::min(*deadline, due) : due;
        }
        (void)ui::wait_message(deadline);
    }
    (void)ex_kernel_media_done();
}

constexpr SysFuncBinding bindings[] = {
    {"SyncPoint", sf_SyncPoint},
    {"SyncWait", sf_SyncWait},
};

}  // namespace

void sf_set_message_pump(std::function<PumpOutcome()> pump) { message_pump = std::move(pump); }

std::span<const SysFuncBinding> sf_sync_functions() { return bindings; }

}  // namespace qs
