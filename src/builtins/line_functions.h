// The character functions that treat a text as lines: LineCount, GetLine, DeleteLine, InsertLine and ReplaceLine.
// A line ends at its delimiter, which is carriage return unless the call names another.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_line_functions();

}  // namespace qs
