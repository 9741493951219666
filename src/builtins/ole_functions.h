// The language's functions for the embedded object of a Display or Interaction icon: its verbs, its trigger, its
// look as an icon, and updating a linked object. They reach the object through the container, which answers from
// the object's server while embedded objects run and leaves the stored object as it is otherwise.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_ole_functions();

}  // namespace qs
