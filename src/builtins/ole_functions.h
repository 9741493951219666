// The language's functions for the embedded object of a Display or Interaction icon: its verbs, its trigger, its
// look as an icon, and updating a linked object. No object runs on this platform: they answer from the object's
// stored record, and what only a running object could do is left undone.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_ole_functions();

}  // namespace qs
