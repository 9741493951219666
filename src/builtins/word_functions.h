// The character functions that read a text as words or as numbers: WordCount, GetWord, Capitalize, NumCount and
// GetNumber.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_word_functions();

}  // namespace qs
