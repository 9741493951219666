// PressKey and FlushKeys, which feed and empty the engine's key queue, and ShowMenuBar and ShowTaskBar.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_key_functions();

}  // namespace qs
