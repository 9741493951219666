// The stack machine that runs compiled code for an icon: one stack of 40 values for the whole program, shared by
// nested evaluations, and the error word that keeps the first error of a run.
#pragma once

#include <cstdint>

#include "language/language_errors.h"
#include "language/language_ids.h"
#include "language/values.h"
#include "platform/os/bytes.h"

namespace qs {

inline constexpr size_t value_stack_size = 40;

// Runs a compiled block for the icon and hands back its result, with texts of the block copied out. Without
// `allow_assignment` every assignment fails with error 12. The block must stay as it is until this returns.
EvError ev_evaluate(IconId icon, ByteSpan compiled, Value& result, bool allow_assignment);

// The icon whose code runs; none outside an evaluation.
IconId ev_current_icon();

// For the functions that code calls: the first error of the run stops it before its next instruction.
void ev_set_error(EvError error);

// False inside an evaluation that may not assign, for the functions that store values.
bool ev_assignment_allowed();

// Entries in use, for tests of nesting and clean-up.
size_t ev_stack_depth();

}  // namespace qs
