// The language's general functions: flow by request to the kernel (GoTo, Restart), the mouse (WaitMouseUp), Beep,
// the presentation window's place and size, printing it, the scroll bars' look, whether two icons' displays overlap,
// the property protocol of windows of external code on the stage, and the name of the program that runs the piece.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_general_functions();

}  // namespace qs
