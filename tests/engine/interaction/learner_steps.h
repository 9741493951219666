// What the stories of a learner at an Interaction look at: where the kernel waits, which icons it entered, and the
// keys text of a response as a piece stores it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/kernel/kernel.h"
#include "foundation/flowline/node_record.h"
#include "support/piece_builder.h"

namespace qs::test {

inline IconId icon(IconNumber number) { return icon_id(1, number); }

inline bool waiting_in(IconNumber number) {
    return ex_kernel_current_icon() == icon(number) && ex_kernel_state() == KernelState::waiting;
}

// The icons entered since the log was switched on, oldest first; the log starts with the icon current then.
inline std::vector<IconNumber> entered() {
    std::vector<IconNumber> icons;
    for (int32_t back = ex_kernel_icon_log_size() - 1; back >= 0; --back) {
        if (const IconId logged = ex_kernel_icon_log_get(back); logged != 0) icons.push_back(number_of(logged));
    }
    if (!icons.empty()) icons.erase(icons.begin());
    return icons;
}

}  // namespace qs::test
