// The functions that leave the running piece (JumpFile, JumpFileReturn, ResumeFile, Quit, QuitRestart, and the
// jumps out: JumpOut, JumpOutReturn, JumpPrintReturn), the one that names the piece a RESUME file returns to
// (ResumeFileName), and Eval and EvalAssign, which compile and run a calculation given as text. Those that leave
// never act inside the calculation: they post a request that runs after the kernel's step and stop the
// calculation quietly, so that the statements after them do not run.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_jump_functions();

}  // namespace qs
