// Engine tasks: the engine's timed work (trigger polls, video polls, motion steps, periodic saves, clocks,
// conditional responses) as tasks of the scheduler, run through one procedure that dispatches by kind. They are
// engine state: suspended while the engine is paused, saved with the session and queued again on resume.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/session/module_protocol.h"
#include "foundation/time/tasks.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

enum class EngineTaskKind : int32_t {
    trigger_poll = 0,      // icon, property
    video_poll = 1,        // icon, 0
    motion_step = 2,       // per caller
    record_writing = 3,    // per caller
    clocks = 4,            // icon, or (1, 1) for the inactivity time-out
    conditional_poll = 5,  // icon, property
};
inline constexpr size_t engine_task_kind_count = 6;

// The scheduler's event mask of every engine task.
inline constexpr uint16_t engine_task_events = 4;
// The stored size of a task: the scheduler's 28 bytes and the engine's kind and arguments.
inline constexpr size_t engine_task_size = 40;
inline constexpr size_t engine_tasks_saved_block_size = 2;

struct EngineTask final : Task {
    EngineTaskKind kind = EngineTaskKind::trigger_poll;
    int32_t first = 0;
    int32_t second = 0;
};

// A routine answers true to stay queued, false to be removed.
using EngineTaskRoutine = bool (*)(int32_t first, int32_t second);

// Queues a task of the kind and arguments with the period, unless one is queued already (whose period stays). A
// new task is suspended while the kernel is paused.
void ex_task_add(EngineTaskKind kind, int32_t first, int32_t second, uint32_t period);
void ex_task_ensure(EngineTaskKind kind, int32_t first, int32_t second, uint32_t period);
bool ex_task_exists(EngineTaskKind kind, int32_t first, int32_t second);
void ex_task_remove(EngineTaskKind kind, int32_t first, int32_t second);
// Resumes (true) or suspends every engine task.
void ex_task_enable_all(bool enable);
// The common procedure: the kind's routine with the task's arguments.
TaskResult ex_task_run(Task& task);

// Every engine task, 40 bytes each, as a tagged group tagged 1, 2, 3 ... in the scheduler's order.
Bytes ex_task_encode();
// Queues the tasks of a stored group again, suspended and due at once: 5001 for a group that cannot be walked or
// a task that is not one.
[[nodiscard]] Error ex_task_decode(ByteSpan stored);
void ex_task_remove_all();

// The module of slot 3: the tasks are saved in a chunk of the user-record store.
Error ex_task_state_handler(ModuleMessage& message);

}  // namespace qs
