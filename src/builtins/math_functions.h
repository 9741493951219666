// The math functions: ABS, INT, Sign, SQRT, the trigonometric and exponential functions, Round, MOD and Random.
// Errors of the math library are never reported: a logarithm of 0 or an arc sine out of range gives whatever value
// the library gives.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_math_functions();

}  // namespace qs
