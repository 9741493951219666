// The character functions that search a text with a wildcard pattern: Find, RFind, Replace and ReplaceWord.
// Letter case counts; "*" takes the longest run it can.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_pattern_functions();

}  // namespace qs
