// The graphics functions: a calculation draws lines, rectangles and ovals into its icon's function picture, with one
// drawing state that SetMode, SetFill, SetFrame and SetLine change; and ZoomRect's expanding rectangles.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_graphics_functions();

}  // namespace qs
