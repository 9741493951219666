/*
 * These tests drive the engine's periodic tasks through the scheduler with a clock they set
 * themselves. Tasks are added by kind and two arguments, then looked up in the scheduler's own
 * queue to see their period, their suspension and whether they still exist. The tests also cover
 * pausing with the kernel and the window, saving to bytes and restoring, and a task whose module
 * is not there.
 */
#include "engine/session/engine_tasks.h"

#include <gtest/gtest.h>

#include "engine/kernel/kernel.h"
#include "engine/session/idle.h"
#include "platform/os/clock.h"
#include "support/hex.h"

namespace qs {
namespace {

class EngineTasks : public testing::Test {
protected:
    EngineTasks() {
        os::set_clock_source([this] { return now; });
        task_init();
    }
    ~EngineTasks() override {
        ex_task_enable_all(true);
        task_term();
        // The clock source captures this fixture, so it must be taken out before the fixture goes;
        // a later reading would otherwise use a dead object.
        os::set_clock_source({});
    }
    // Picks the engine's tasks out of all that are queued, in queue order, which the tests rely on
    // when they index the result. The scheduler owns the tasks, so the pointers hold only while
    // those tasks stay queued.
    static std::vector<const EngineTask*> engine_tasks() {
        std::vector<const EngineTask*> found;
        (void)task_for_each([&](Task& task) {
            if (auto* engine = dynamic_cast<const EngineTask*>(&task)) found.push_back(engine);
            return TaskResult::keep;
        });
        return found;
    }

    uint32_t now = 1000;
};

TEST_F(EngineTasks, OneTaskForEachKindAndArguments) {
    ex_task_add(EngineTaskKind::clocks, 7, 0, 500);
    // Kind and both arguments together identify a task. This call matches the first and changes
    // nothing, while the next two differ in an argument or in the kind and are queued: three tasks
    // from four calls.
    ex_task_ensure(EngineTaskKind::clocks, 7, 0, 100);
    ex_task_add(EngineTaskKind::clocks, 7, 1, 100);
    ex_task_add(EngineTaskKind::video_poll, 7, 0, 100);
    ASSERT_EQ(engine_tasks().size(), 3u);
    EXPECT_EQ(engine_tasks()[0]->period, 500u) << "the second call's period is ignored";
    EXPECT_EQ(engine_tasks()[0]->event_mask, engine_task_events);
    EXPECT_TRUE(ex_task_exists(EngineTaskKind::clocks, 7, 1));

    ex_task_remove(EngineTaskKind::clocks, 7, 1);
    EXPECT_FALSE(ex_task_exists(EngineTaskKind::clocks, 7, 1));
    EXPECT_TRUE(ex_task_exists(EngineTaskKind::clocks, 7, 0));
    ex_task_remove_all();
    EXPECT_TRUE(engine_tasks().empty());
}

// Tasks run again only when a resume arrives while a presentation window is set; each step below
// leaves one condition out.
TEST_F(EngineTasks, TasksFollowThePausesOfTheKernelAndTheWindow) {
    auto send = [](ModuleCode code) {
        ModuleMessage message{.code = code};
        return ex_task_state_handler(message);
    };
    auto suspended = [] {
        std::vector<bool> flags;
        for (const EngineTask* task : engine_tasks()) flags.push_back(task->suspended);
        return flags;
    };
    ex_task_add(EngineTaskKind::clocks, 1, 1, 100);
    ASSERT_EQ(send(ModuleCode::pause), Error::none);
    // The kernel gets its pause separately from the tasks' handler. The task added next starts
    // suspended because of it, having missed the pause message sent before.
    ModuleMessage pause{.code = ModuleCode::pause};
    ASSERT_EQ(ex_kernel_state_handler(pause), Error::none);
    ex_task_add(EngineTaskKind::motion_step, 0, 0, 20);
    EXPECT_EQ(suspended(), (std::vector<bool>{true, true})) << "a task added while the kernel is paused waits too";

    ASSERT_EQ(send(ModuleCode::window_first_shown), Error::none);
    EXPECT_EQ(suspended(), (std::vector<bool>{true, true})) << "the kernel is still paused";
    ASSERT_EQ(send(ModuleCode::resume), Error::none);
    EXPECT_EQ(suspended(), (std::vector<bool>{true, true})) << "no presentation window";
    ex_set_presentation_window(WindowId{3});
    ASSERT_EQ(send(ModuleCode::resume), Error::none);
    EXPECT_EQ(suspended(), (std::vector<bool>{false, false}));
    ASSERT_EQ(send(ModuleCode::window_closing), Error::none);
    EXPECT_EQ(suspended(), (std::vector<bool>{true, true}));
    // Window and kernel state outlive the fixture, so both are put back for the tests that follow.
    ex_set_presentation_window(WindowId::none);
    ModuleMessage resume{.code = ModuleCode::resume};
    ASSERT_EQ(ex_kernel_state_handler(resume), Error::none);
}

TEST_F(EngineTasks, TasksAreSavedAt40BytesAndComeBackSuspended) {
    const uint32_t record_writing_period = 60000;
    ex_task_add(EngineTaskKind::record_writing, 0, 0, record_writing_period);
    ex_task_add(EngineTaskKind::conditional_poll, 0x00010009, 1005, 250);
    const Bytes stored = ex_task_encode();
    // The scheduler's ids are its own: they are new when the tasks are queued again.
    Bytes without_ids = stored;
    // Items start 44 bytes apart, a 4-byte tag and length before 40 bytes of task. The task opens
    // with its own 2-byte size, so its id lies at offset 6 of the item.
    for (size_t item : {size_t{0}, size_t{44}}) std::fill_n(without_ids.begin() + item + 6, 4, uint8_t{0});
    // Numbers are stored low byte first: 60ea0000 is the period 60000, e8030000 the clock's 1000,
    // and in the second task fa000000 is 250, 09000100 is 0x00010009 and ed030000 is 1005.
    const Bytes expected = test::hex(
        "0100 2800 2800 00000000 00000000 60ea0000 e8030000 0400 00000000 00000000 03000000 00000000 00000000"
        "0200 2800 2800 00000000 00000000 fa000000 e8030000 0400 00000000 00000000 05000000 09000100 ed030000"
        "0000");
    EXPECT_EQ(without_ids, expected);

    ex_task_remove_all();
    task_tick(engine_task_events);  // the removed ones are purged
    ASSERT_EQ(ex_task_decode(stored), Error::none);
    const auto restored = engine_tasks();
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[1]->kind, EngineTaskKind::conditional_poll);
    EXPECT_EQ(restored[1]->first, 0x00010009);
    EXPECT_EQ(restored[1]->second, 1005);
    EXPECT_EQ(restored[1]->period, 250u);
    EXPECT_TRUE(restored[0]->suspended && restored[1]->suspended) << "until the session resumes";

    const Bytes damaged[] = {
        test::hex("0100 2600 2800"),       // runs past its end
        test::hex("0100 0200 2800 0000"),  // a short task
        test::hex("0100 2800 2800 01000000 00000000 60ea0000 e8030000 0400 00000000 00000000 06000000 00000000 "
                  "00000000 0000"),  // no such kind
    };
    // The count of 2 after the loop is the pair restored above, so a refused decode neither adds
    // tasks nor drops those already queued.
    for (const Bytes& bytes : damaged) EXPECT_EQ(ex_task_decode(bytes), Error{5001});
    EXPECT_EQ(engine_tasks().size(), 2u) << "a refused group queues nothing";
}

TEST_F(EngineTasks, AKindWithoutItsModuleRemovesItsTask) {
    ex_task_add(EngineTaskKind::video_poll, 3, 0, 10);
    // Moves the clock well past the period of 10, so the tick finds the task due and tries to run
    // it.
    now += 100;
    task_tick(engine_task_events);
    EXPECT_TRUE(engine_tasks().empty());
}

}  // namespace
}  // namespace qs
