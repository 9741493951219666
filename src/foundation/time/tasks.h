// The scheduler of periodic work: motion steps, sound buffers, video polling, time-outs. Tasks run only from
// task_tick, which the idle loop and the waiting loops call; there are no threads and no timer messages. Owners
// keep their own data in a record derived from Task, or in what the callback holds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qs {

enum class TaskId : uint32_t { none = 0 };

enum class TaskResult {
    keep = 0,
    remove = 1,     // this task
    stop_pass = 2,  // ends the pass over the tasks
};

struct Task;
using TaskCallback = std::function<TaskResult(Task&)>;

// A task is due this much before its period has passed, so that it runs at the first idle step within that much of
// its period's end rather than the first one after it.
inline constexpr uint32_t task_head_start_ms = 56;

struct Task {
    virtual ~Task() = default;

    TaskId id = TaskId::none;
    TaskCallback callback;
    uint32_t period = 0;  // milliseconds
    uint32_t due = 0;     // clock milliseconds
    uint16_t event_mask = 0;
    bool suspended = false;

    // Set by the scheduler.
    bool removed = false;
    bool running = false;
};

// Start-up and shutdown: an empty list; every task freed.
void task_init();
void task_term();

// Adds the task with a new id, due at once (it runs at the next tick).
TaskId task_add(std::unique_ptr<Task> task);
// Fills in the callback, the period and the mask and adds the task, due after its period less the head start.
// Given an id, the task of that id is removed and its id goes to this one. A null record stands for a plain Task.
TaskId task_schedule(TaskId id, std::unique_ptr<Task> task, TaskCallback callback, uint32_t period,
                     uint16_t event_mask);
// Removal takes effect at the end of the next tick.
void task_remove(TaskId id);
// Due again after its period less the head start.
void task_restart(TaskId id);

// Visits the tasks not removed, in the order they were added. The visitor's TaskResult::remove removes the task;
// TaskResult::stop_pass ends the walk and gives that task's id. TaskId::none when every task was visited.
TaskId task_for_each(const std::function<TaskResult(Task&)>& visit);

// Runs every task that is due, not suspended, and shares a bit with the event mask.
void task_tick(uint16_t event_mask);

// The milliseconds until the first task for the mask is due, 0 when one is due now, for sleeping until then.
std::optional<uint32_t> task_next_due(uint16_t event_mask);

}  // namespace qs
