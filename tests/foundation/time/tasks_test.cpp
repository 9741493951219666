/*
 * Drives the task scheduler with a hand-set clock and reads the order of runs from a log. Tasks
 * are added with a period and an event mask; a tick runs those that are due and match its mask, in
 * the order they were added. A callback's result keeps its task, removes it or ends the pass. The
 * scheduler is shared by the whole process, so each test starts and ends it.
 */
#include "foundation/time/tasks.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/clock.h"

namespace qs {
namespace {

constexpr uint16_t idle = 0x0001;
constexpr uint16_t waiting = 0x0002;

// The clock is in place before the scheduler starts. On the way out the scheduler ends first,
// since its tasks hold callbacks that point into this fixture's log.
class TasksTest : public testing::Test {
protected:
    TasksTest() {
        os::set_clock_source([this] { return now; });
        task_init();
    }
    ~TasksTest() override {
        task_term();
        os::set_clock_source({});
    }

    // A task that notes its name in the log each time it runs.
    TaskId every(uint32_t period, std::string name, TaskResult result = TaskResult::keep, uint16_t mask = idle) {
        // A task made through task_schedule waits out its first period; one given straight to
        // task_add is due at once.
        return task_schedule(TaskId::none, nullptr, logger(std::move(name), result), period, mask);
    }
    TaskCallback logger(std::string name, TaskResult result = TaskResult::keep) {
        return [this, name = std::move(name), result](Task&) {
            log += name;
            return result;
        };
    }
    void tick_at(uint32_t ms, uint16_t mask = idle) {
        now = ms;
        task_tick(mask);
    }
    // Counts by walking the list; returning keep leaves each task in place.
    size_t live_tasks() {
        size_t count = 0;
        (void)task_for_each([&](Task&) { return ++count, TaskResult::keep; });
        return count;
    }

    uint32_t now = 1000;
    std::string log;
};

TEST_F(TasksTest, ATaskRunsAHeadStartBeforeItsPeriodEnds) {
    auto added = std::make_unique<Task>();
    added->callback = logger("a");
    added->period = 100;
    added->event_mask = idle;
    const TaskId first = task_add(std::move(added));
    const TaskId second = every(100, "p");
    EXPECT_EQ(first, TaskId{1});
    EXPECT_EQ(second, TaskId{2});

    tick_at(1000);
    EXPECT_EQ(log, "a");
    tick_at(1043);
    EXPECT_EQ(log, "a");
    // The head start is 56 ms, so a period of 100 from 1000 comes due at 1044. "a" ran at 1000 and
    // "p" was scheduled then, so both run here, in the order they were added.
    tick_at(1044);
    EXPECT_EQ(log, "aap");
    // Each is due again 44 ms after the tick it ran in.
    tick_at(1087);
    EXPECT_EQ(log, "aap");
    tick_at(1088);
    EXPECT_EQ(log, "aapap");

    now = 1100;
    // Restarting counts the period from 1100, which moves "p" from 1132 to 1144. "a" still runs at
    // 1132 and is next due at 1176, so the wait from 1132 is 12 ms.
    task_restart(second);
    tick_at(1132);
    EXPECT_EQ(log, "aapapa");
    EXPECT_EQ(task_next_due(idle), 12u);
    tick_at(1144);
    EXPECT_EQ(log, "aapapap");
}

TEST_F(TasksTest, ReschedulingAnIdLeavesOneTask) {
    const TaskId id = every(100, "old");
    // Using a live id again replaces its callback and gives the same id back.
    EXPECT_EQ(task_schedule(id, nullptr, logger("new"), 100, idle), id);
    EXPECT_EQ(live_tasks(), 1u);
    tick_at(1044);
    EXPECT_EQ(log, "new");
    task_remove(id);
    tick_at(2000);
    EXPECT_EQ(log, "new");
}

TEST_F(TasksTest, CallbacksRemoveTheirTaskOrEndThePass) {
    every(0, "r", TaskResult::remove);
    every(0, "s", TaskResult::stop_pass);
    every(0, "k");
    every(0, "w", TaskResult::keep, waiting);
    auto suspended = std::make_unique<Task>();
    suspended->suspended = true;
    task_schedule(TaskId::none, std::move(suspended), logger("z"), 0, idle);

    tick_at(now);
    // "r" runs and is removed, then "s" ends the pass before "k" is reached.
    EXPECT_EQ(log, "rs");
    tick_at(now);
    EXPECT_EQ(log, "rss");
    tick_at(now, waiting);
    EXPECT_EQ(log, "rssw");
    // Left are "s", "k", "w" and the suspended "z", which counts as live although it never runs.
    EXPECT_EQ(live_tasks(), 4u);
}

TEST_F(TasksTest, ForEachVisitsTheLiveTasksInOrder) {
    const TaskId a = every(10, "a");
    const TaskId b = every(10, "b");
    every(10, "c");
    EXPECT_EQ(task_for_each([&](Task& task) { return task.id == a ? TaskResult::remove : TaskResult::keep; }),
              TaskId::none);
    // A walk that is stopped returns the id of the task it stopped at. "a" is already gone, so
    // that is "b"; a walk to the end returned none.
    EXPECT_EQ(task_for_each([](Task&) { return TaskResult::stop_pass; }), b);
    EXPECT_EQ(live_tasks(), 2u);
}

TEST_F(TasksTest, AfterTheClockWrapsTasksDueFarAheadRunAtOnce) {
    now = 0xFFFF0000;
    // Starts the scheduler again so that it begins from the new clock value.
    task_init();
    every(10000, "long");
    every(20, "short");
    tick_at(0xFFFF0000);
    EXPECT_EQ(log, "short");
    now = 0xFFFFFF00;
    every(400, "wrapped");  // due at 88, past the wrap
    log.clear();
    tick_at(5);
    // "long" was due at 0xFFFF26D8. After the wrap that looks far ahead of 5, yet it must run now
    // and not wait for the clock to come round again. "wrapped" is due at 88, close ahead, so it
    // still waits.
    EXPECT_EQ(log, "longshort");
    tick_at(87);
    EXPECT_EQ(log, "longshortshort");
    tick_at(88);
    EXPECT_EQ(log, "longshortshortshortwrapped");
}

TEST_F(TasksTest, ATaskThatTicksInsideItsCallbackIsNotRunAgain) {
    int depth = 0;
    int runs = 0;
    task_schedule(
        TaskId::none, nullptr,
        [&](Task&) {
            ++runs;
            ++depth;
            // The inner tick passes over the task now running and runs "x", which removes itself,
            // so the outer pass finds nothing more. The depth check would keep a faulty scheduler
            // from recursing without end.
            if (depth == 1) task_tick(idle);
            --depth;
            return TaskResult::remove;
        },
        0, idle);
    every(0, "x", TaskResult::remove);
    tick_at(now);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(log, "x");
    EXPECT_EQ(live_tasks(), 0u);
}

}  // namespace
}  // namespace qs
