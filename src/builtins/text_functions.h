// The character functions that take a text apart or build one character by character: SubStr, UpperCase,
// LowerCase, CharCount, Strip, Reduce, RepeatString, Char, Code and ReplaceString.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_text_functions();

}  // namespace qs
