// The handlers of the icon kinds that carry logic of their own in the flowline: how a Map runs its children and how
// a Wait icon waits.
#pragma once

#include "engine/kernel/kernel.h"
#include "foundation/flowline/selectors.h"

namespace qs {

namespace selector::wait {
inline constexpr PropertySelector shows_time_left{0x2000410};
inline constexpr PropertySelector continue_button{0x2000520};
inline constexpr PropertySelector ends_on_key{0x2000640};
inline constexpr PropertySelector ends_on_click{0x2000780};
}  // namespace selector::wait

int32_t ex_map_handler(IconMessage& message);
int32_t ex_wait_handler(IconMessage& message);

}  // namespace qs
