// The engine in the shell's main loop: between messages the idle step runs one kernel step and the due tasks, and
// with nothing to do the loop sleeps until the next message or the next task that is due. The engine steps only
// while it has a window to present in.
#pragma once

#include <cstdint>

#include "platform/os/handles.h"

namespace qs {

// The window the running piece is presented in; none while no piece shows.
void ex_set_presentation_window(WindowId window);
WindowId ex_presentation_window();

// The window's client area changed: the stage follows it.
void ex_on_window_size();

// One kernel step, when a session is open: whether the engine has nothing more to do now.
bool ex_run_step();
// The event mask of every task, whatever event it waits for.
inline constexpr uint16_t all_task_events = 0xFFFF;
// A kernel step and the due tasks of the mask: true when the engine is idle and no task is due.
bool ex_idle_step(uint16_t event_mask);
// Whether the flowline itself has more to do at once: a kernel step to run or a key to take. Tasks that are due at
// every tick (a motion's or a movie's steps) are not such work.
bool ex_engine_busy();
// Idle steps until a message waits, sleeping while the engine is idle and pacing the ticks while only tasks are due.
void ex_idle_loop(uint16_t event_mask);

}  // namespace qs
