#include "presentation/stage/stage_waiting.h"

#include "platform/os/clock.h"
#include "platform/ui/windows.h"

namespace qs {

void stage_wait_until(std::optional<uint32_t> due) {
    const uint32_t now = os::now_ms();
    if (due && static_cast<int32_t>(*due - now) <= 0) return;
    // A message that waits would end every wait at once: sleep on the host until something new comes.
    if (ui::message_waiting()) {
        ui::present();
        ui::ui_host().wait_event(due ? std::optional<uint32_t>{*due - now} : std::nullopt);
    } else {
        (void)ui::wait_message(due);
    }
}

}  // namespace qs
