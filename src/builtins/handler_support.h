// What every system-function handler shares: the binding of a handler to its function's name, and reading
// arguments and giving results the same way in each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "language/evaluator.h"
#include "language/system_functions.h"
#include "language/values.h"

namespace qs {

struct SysFuncBinding {
    std::string_view name;
    SysFuncHandler handler;
};

// An optional integer argument, or the fallback when the call left it out.
inline int32_t sf_int_or(std::span<Value> arguments, size_t position, int32_t fallback) {
    return position < arguments.size() ? arguments[position].integer() : fallback;
}

// Ends the running calculation without an error, after a handler that changed the flow: the statements after the
// call do not run.
inline void sf_stop_quietly() { ev_set_error(EvError::stopped); }

// A text result; out of memory is the language's error 11.
inline void sf_set_text(Value& result, std::string_view text) {
    if (!ev_value_set_text(result, text)) ev_set_error(EvError::out_of_memory);
}

}  // namespace qs
