// The functions that reach the running Interaction and the engine's timers: the clipboard on the entry field, the
// inactivity time-out's target, the periodic writing of the user records, and Initialize, which also forgets where
// the time-out goes.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_interaction_functions();

}  // namespace qs
