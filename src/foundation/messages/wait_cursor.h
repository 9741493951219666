// The animated cursor of long operations. Busy periods nest; the animation begins 1.5 seconds into the outermost
// one, steps through the program's cursors 101 to 104 every half second for as long as the work calls wc_tick,
// and the arrow comes back when the outermost period ends. The cursors themselves belong to the presentation,
// which installs how a frame is shown.
#pragma once

#include <cstdint>
#include <functional>

namespace qs {

inline constexpr uint16_t first_wait_cursor = 101;
inline constexpr uint16_t last_wait_cursor = 104;

struct WaitCursorHooks {
    std::function<void(uint16_t cursor)> show_frame;
    std::function<void()> show_arrow;  // when empty, the system's arrow
};
void wc_set_hooks(WaitCursorHooks hooks);

void wc_begin();
void wc_tick();
void wc_end();

}  // namespace qs
