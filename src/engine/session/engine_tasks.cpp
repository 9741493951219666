/*
 * Queues the engine's timed work in the shared scheduler, runs each task through a table indexed
 * by its kind, and carries the tasks across a save. A task is identified by its kind and two
 * arguments; adding, finding and removing all compare these three. The scheduler's list is the
 * only record of the tasks, so each pass over it picks out the engine's by their type and leaves
 * the others alone. The state handler stores the encoded list in a record chunk, queues it again
 * on restore, and suspends or resumes the tasks with the session.
 */
#include "engine/session/engine_tasks.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/icons/video_icons.h"
#include "engine/interaction/responses.h"
#include "engine/interaction/time_limit_clocks.h"
#include "engine/kernel/kernel.h"
#include "engine/motion/motion.h"
#include "engine/session/idle.h"
#include "engine/session/user_records.h"
#include "engine/triggers/triggers.h"
#include "foundation/containers/tagged_group.h"

namespace qs {
namespace {

// Gives the trigger evaluation the signature the table needs; its answer decides whether the poll
// stays queued.
bool poll_trigger(int32_t icon, int32_t property) {
    return ex_trig_evaluate_property(icon, static_cast<PropertyTag>(property));
}

// Indexed by kind. The modules that poll videos, step motions, write the records, run the clocks and poll
// conditional responses put their routines here.
constexpr std::array<EngineTaskRoutine, engine_task_kind_count> routines = {
    poll_trigger,              // 0 trigger poll
    vdo_poll_task,             // 1 video polling
    ex_motion_step,            // 2 motion steps
    ex_task_save_records,      // 3 periodic writing of the records
    ex_clock_task,             // 4 time-limit clocks and the inactivity time-out
    ex_answer_condition_task,  // 5 conditional responses
};

struct TaskState {
    // Set by a new session or a successful restore and cleared at the end. The saved block holds
    // just this number; the tasks themselves lie in the chunk.
    ChunkNumber chunk = ChunkNumber::none;  // of the user-record store, while a session runs
};

TaskState& state() {
    static TaskState tasks;
    return tasks;
}

// Visits the engine tasks among the scheduler's; the visitor returns false to stop.
template <typename Visit>
void for_each_engine_task(Visit visit) {
    (void)task_for_each([&](Task& task) {
        // The cast gives null for a scheduler task of another type, which is kept without a visit.
        auto* engine = dynamic_cast<EngineTask*>(&task);
        if (engine == nullptr) return TaskResult::keep;
        return visit(*engine) ? TaskResult::keep : TaskResult::stop_pass;
    });
}

// Makes no check for duplicates: ex_task_add looks for one first, while ex_task_decode queues
// whatever was stored.
void queue(EngineTaskKind kind, int32_t first, int32_t second, uint32_t period, bool suspended) {
    auto task = std::make_unique<EngineTask>();
    task->kind = kind;
    task->first = first;
    task->second = second;
    task->callback = ex_task_run;
    task->period = period;
    task->event_mask = engine_task_events;
    task->suspended = suspended;
    (void)task_add(std::move(task));
}

}  // namespace

void ex_task_add(EngineTaskKind kind, int32_t first, int32_t second, uint32_t period) {
    if (ex_task_exists(kind, first, second)) return;
    queue(kind, first, second, period, ex_kernel_paused());
}

void ex_task_ensure(EngineTaskKind kind, int32_t first, int32_t second, uint32_t period) {
    ex_task_add(kind, first, second, period);
}

bool ex_task_exists(EngineTaskKind kind, int32_t first, int32_t second) {
    bool found = false;
    for_each_engine_task([&](const EngineTask& task) {
        // Overwritten at each visit, so the pass must stop at the first match or a later task
        // would reset it to false.
        found = task.kind == kind && task.first == first && task.second == second;
        return !found;
    });
    return found;
}

// Goes to the scheduler directly, since a visitor of for_each_engine_task can only keep a task or
// stop the pass. The pass runs to its end, so every task that matches is removed.
void ex_task_remove(EngineTaskKind kind, int32_t first, int32_t second) {
    (void)task_for_each([&](Task& task) {
        const auto* engine = dynamic_cast<const EngineTask*>(&task);
        const bool match = engine && engine->kind == kind && engine->first == first && engine->second == second;
        return match ? TaskResult::remove : TaskResult::keep;
    });
}

void ex_task_enable_all(bool enable) {
    for_each_engine_task([&](EngineTask& task) {
        task.suspended = !enable;
        return true;
    });
}

TaskResult ex_task_run(Task& task) {
    const auto* engine = dynamic_cast<const EngineTask*>(&task);
    if (engine == nullptr) return TaskResult::remove;
    // A negative kind turns into a huge index here, so the one bound check below catches it as
    // well.
    const auto index = static_cast<size_t>(engine->kind);
    const EngineTaskRoutine routine = index < routines.size() ? routines[index] : nullptr;
    // A kind whose module this player lacks has nothing to do.
    if (routine == nullptr) return TaskResult::remove;
    return routine(engine->first, engine->second) ? TaskResult::keep : TaskResult::remove;
}

Bytes ex_task_encode() {
    ByteWriter group;
    uint16_t tag = 1;
    for_each_engine_task([&](const EngineTask& task) {
        ByteWriter item;
        // The widths add up to engine_task_size: 2 + 4 + 4 + 4 + 4 + 2 + 4 + 4 = 28 bytes, then 3
        // * 4 = 12 for the kind and arguments. ex_task_decode depends on this order.
        item.u16(engine_task_size).u32(static_cast<uint32_t>(task.id)).u32(0);  // no procedure is stored
        item.u32(task.period).u32(task.due).u16(task.event_mask).u32(task.suspended ? 1 : 0).u32(0);
        item.i32(static_cast<int32_t>(task.kind)).i32(task.first).i32(task.second);
        mg_write_item(group, tag++, item.view());
        return true;
    });
    mg_write_end(group);
    return group.take();
}

Error ex_task_decode(ByteSpan stored) {
    struct Stored {
        EngineTaskKind kind;
        int32_t first;
        int32_t second;
        uint32_t period;
    };
    // Collected first and queued only once the whole group has proved good, so a bad item leaves
    // the scheduler untouched.
    std::vector<Stored> tasks;
    Result<MemHandle> group = mg_from_bytes(stored);
    if (!group) return session_error::size_mismatch;
    bool bad = false;
    mg_for_each(*group, [&](uint16_t, MutableByteSpan data, bool&) {
        ByteReader in{data};
        const uint16_t size = in.u16();
        // Passes over the id and the procedure, 4 bytes each. The next skip covers the due time,
        // event mask, suspended flag and closing zero, 4 + 2 + 4 + 4 = 14; none of these is taken
        // from the stored item.
        in.skip(8);
        const uint32_t period = in.u32();
        in.skip(14);
        const int32_t kind = in.i32();
        const int32_t first = in.i32();
        const int32_t second = in.i32();
        bad = !in.ok() || data.size() != engine_task_size || size != engine_task_size || kind < 0 ||
              static_cast<size_t>(kind) >= engine_task_kind_count;
        if (!bad) tasks.push_back({static_cast<EngineTaskKind>(kind), first, second, period});
        return !bad;
    });
    mg_free(*group);
    if (bad) return session_error::size_mismatch;
    // They wait for the session's resume message.
    for (const Stored& task : tasks) queue(task.kind, task.first, task.second, task.period, true);
    return Error::none;
}

void ex_task_remove_all() {
    (void)task_for_each(
        [](Task& task) { return dynamic_cast<EngineTask*>(&task) != nullptr ? TaskResult::remove : TaskResult::keep; });
}

Error ex_task_state_handler(ModuleMessage& message) {
    TaskState& tasks = state();
    switch (message.code) {
        case ModuleCode::new_session: {
            message.size = static_cast<int16_t>(engine_tasks_saved_block_size);
            tasks.chunk = ex_rec_new_chunk();
            if (tasks.chunk == ChunkNumber::none) return Error::out_of_memory;
            ByteWriter out;
            out.u16(static_cast<uint16_t>(tasks.chunk));
            std::copy_n(out.view().begin(), std::min(message.block.size(), out.size()), message.block.begin());
            return ex_rec_write_chunk(tasks.chunk, ex_task_encode());
        }
        case ModuleCode::restore: {
            if (message.size != static_cast<int16_t>(engine_tasks_saved_block_size) ||
                message.block.size() < engine_tasks_saved_block_size) {
                return session_error::size_mismatch;
            }
            ByteReader in{message.block};
            const ChunkNumber chunk{in.u16()};
            const Result<Bytes> stored = ex_rec_read_saved_chunk(chunk);
            if (!stored) return stored.error();
            if (const Error error = ex_task_decode(*stored); failed(error)) return error;
            // Set last, so a failed restore keeps the previous chunk number.
            tasks.chunk = chunk;
            return Error::none;
        }
        case ModuleCode::save: {
            if (message.block.size() < engine_tasks_saved_block_size) return session_error::size_mismatch;
            ByteWriter out;
            out.u16(static_cast<uint16_t>(tasks.chunk));
            std::copy_n(out.view().begin(), out.size(), message.block.begin());
            return ex_rec_write_chunk(tasks.chunk, ex_task_encode());
        }
        case ModuleCode::end_session:
            ex_task_remove_all();
            tasks = {};
            return Error::none;
        case ModuleCode::discard:
            ex_task_remove_all();
            // Unlike the end of a session, this deletes the stored chunk too, if there is one.
            if (tasks.chunk != ChunkNumber::none) ex_rec_delete_chunk(tasks.chunk);
            tasks = {};
            return Error::none;
        case ModuleCode::pause:
        case ModuleCode::window_closing: ex_task_enable_all(false); return Error::none;
        case ModuleCode::resume:
            // Resuming needs a window, and the first showing of a window needs a kernel that is
            // not paused, so whichever comes second starts the tasks.
            if (ex_presentation_window() != WindowId::none) ex_task_enable_all(true);
            return Error::none;
        case ModuleCode::window_first_shown:
            if (!ex_kernel_paused()) ex_task_enable_all(true);
            return Error::none;
        default: return Error::none;
    }
}

}  // namespace qs
