// The handlers of the icon kinds that carry logic of their own in the flowline: how a Map runs its children, how a
// Wait icon waits, how a Decision chooses and repeats its paths, and how a Framework runs its entry list, its pages
// and its exit list.
#pragma once

#include "engine/kernel/kernel.h"
#include "foundation/flowline/selectors.h"

namespace qs {

enum class DecisionBranching : int32_t { sequential = 0, random_untaken = 1, random_any = 2, calculated = 3 };
enum class DecisionRepeat : int32_t { once = 0, until_all_taken = 2, times = 3, until_input = 4, until_true = 5 };

int32_t ex_display_handler(IconMessage& message);
int32_t ex_erase_handler(IconMessage& message);
int32_t ex_map_handler(IconMessage& message);
int32_t ex_wait_handler(IconMessage& message);
int32_t ex_decision_handler(IconMessage& message);
int32_t ex_framework_handler(IconMessage& message);

// Ends the Wait icon's wait; when it ended, its continue button and clock leave the stage.
bool ex_wait_end(IconId icon);

// The Decision's time limit ran out: it is jumped to, and then left at once, with its time-expired flag set.
void ex_decision_time_expired(IconId decision);
// The Decision whose time limit ran out, while the jump that leaves it goes on; 0 none.
IconId ex_decision_expired();

}  // namespace qs
