#include "foundation/time/tasks.h"

#include <algorithm>
#include <vector>

#include "foundation/time/stopwatch.h"

namespace qs {
namespace {

struct TaskList {
    std::vector<std::unique_ptr<Task>> tasks;  // in the order of adding
    uint32_t next_id = 1;
    uint32_t last_tick = 0;
    bool purge_needed = false;
    // Passes under way: a task may open a waiting loop that ticks again. Only the outermost pass purges, so that
    // no task is freed while a pass holds it.
    int passes = 0;
};

TaskList& list() {
    static TaskList state;
    return state;
}

TaskId new_id() {
    TaskList& l = list();
    const uint32_t id = l.next_id;
    l.next_id = l.next_id == UINT32_MAX ? 1 : l.next_id + 1;
    return TaskId{id};
}

Task* live_task(TaskId id) {
    for (const std::unique_ptr<Task>& task : list().tasks) {
        if (task->id == id && !task->removed) return task.get();
    }
    return nullptr;
}

void mark_removed(Task& task) {
    task.removed = true;
    list().purge_needed = true;
}

// The head start never takes a due time below 0: just after the clock wraps, that would put it at the far end.
void reschedule(Task& task, uint32_t now) {
    const uint64_t period_end = uint64_t{now} + task.period;
    task.due = period_end >= task_head_start_ms ? static_cast<uint32_t>(period_end - task_head_start_ms) : 0;
}

TaskId append(std::unique_ptr<Task> task) {
    const TaskId id = task->id;
    task->removed = false;
    task->running = false;
    list().tasks.push_back(std::move(task));
    return id;
}

void purge() {
    TaskList& l = list();
    if (l.passes > 0 || !l.purge_needed) return;
    std::erase_if(l.tasks, [](const std::unique_ptr<Task>& task) { return task->removed; });
    l.purge_needed = false;
}

// Due times taken before the clock wrapped lie far ahead of it now: such tasks are made due at once. A due time
// that wrapped with the clock is no more than the period less the head start, and stays.
void after_clock_wrap() {
    for (const std::unique_ptr<Task>& task : list().tasks) {
        const uint32_t wrapped_most = task->period > task_head_start_ms ? task->period - task_head_start_ms : 0;
        if (task->due > wrapped_most) task->due = 0;
    }
}

}  // namespace

void task_init() {
    task_term();
    list().last_tick = clk_now_ms();
}

void task_term() {
    TaskList& l = list();
    if (l.passes > 0) {
        for (const std::unique_ptr<Task>& task : l.tasks) mark_removed(*task);
        return;
    }
    l.tasks.clear();
    l.purge_needed = false;
}

TaskId task_add(std::unique_ptr<Task> task) {
    if (!task) return TaskId::none;
    task->id = new_id();
    task->due = clk_now_ms();
    return append(std::move(task));
}

TaskId task_schedule(TaskId id, std::unique_ptr<Task> task, TaskCallback callback, uint32_t period,
                     uint16_t event_mask) {
    if (!task) task = std::make_unique<Task>();
    task->callback = std::move(callback);
    task->period = period;
    task->event_mask = event_mask;
    if (id != TaskId::none) {
        if (Task* replaced = live_task(id)) mark_removed(*replaced);
        task->id = id;
    } else {
        task->id = new_id();
    }
    reschedule(*task, clk_now_ms());
    return append(std::move(task));
}

void task_remove(TaskId id) {
    if (Task* task = live_task(id)) mark_removed(*task);
}

void task_restart(TaskId id) {
    if (Task* task = live_task(id)) reschedule(*task, clk_now_ms());
}

TaskId task_for_each(const std::function<TaskResult(Task&)>& visit) {
    TaskList& l = list();
    ++l.passes;
    TaskId stopped_at = TaskId::none;
    // Tasks added by the visitor wait for the next pass.
    const size_t count = l.tasks.size();
    for (size_t i = 0; i < count; ++i) {
        Task& task = *l.tasks[i];
        if (task.removed) continue;
        const TaskResult result = visit(task);
        if (result == TaskResult::remove) mark_removed(task);
        if (result == TaskResult::stop_pass) {
            stopped_at = task.id;
            break;
        }
    }
    --l.passes;
    return stopped_at;
}

void task_tick(uint16_t event_mask) {
    TaskList& l = list();
    const uint32_t now = clk_now_ms();
    if (now < l.last_tick) after_clock_wrap();
    ++l.passes;
    const size_t count = l.tasks.size();
    for (size_t i = 0; i < count; ++i) {
        Task& task = *l.tasks[i];
        // A removed task does not run again, nor does one whose callback is under way further up.
        if (task.removed || task.running || task.suspended || !(task.event_mask & event_mask) || now < task.due) {
            continue;
        }
        task.running = true;
        const TaskResult result = task.callback ? task.callback(task) : TaskResult::keep;
        task.running = false;
        reschedule(task, now);
        if (result == TaskResult::remove) mark_removed(task);
        if (result == TaskResult::stop_pass) break;
    }
    --l.passes;
    l.last_tick = now;
    purge();
}

std::optional<uint32_t> task_next_due(uint16_t event_mask) {
    const uint32_t now = clk_now_ms();
    std::optional<uint32_t> soonest;
    for (const std::unique_ptr<Task>& task : list().tasks) {
        if (task->removed || task->suspended || !(task->event_mask & event_mask)) continue;
        const auto wait = static_cast<uint32_t>(std::max<int32_t>(static_cast<int32_t>(task->due - now), 0));
        soonest = std::min(soonest.value_or(wait), wait);
    }
    return soonest;
}

}  // namespace qs
