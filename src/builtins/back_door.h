// BackDoor: the player's tuning switches, which authors are not shown: the drawing planes, the record and bitmap
// caches, the memory budget, the flash of redrawn areas, the sound output and the table of variable names.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_back_door_functions();

}  // namespace qs
