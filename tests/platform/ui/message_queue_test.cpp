/*
 * Checks the order in which queued messages, input, painting and timers are handed out, and how
 * waits and modal loops end. Time is the scripted host's clock, which moves when a test advances
 * it or a wait sleeps, so elapsed times can be compared exactly. Most tests drain first, so that
 * the messages of window creation do not mix with those under test.
 */
#include "ui_fixture.h"

namespace qs::ui::test {
namespace {

class MessageQueue : public UiTest {};

TEST_F(MessageQueue, PostedBeforeInputBeforePaintBeforeTimer) {
    const WindowId window = top();
    ASSERT_NE(window, WindowId::none);
    // The timer is due at 10 ms and the clock goes to 20, so it is ready before the first peek and
    // still comes last. There is no drain here, because the new window's pending paint is part of
    // the expected order.
    EXPECT_EQ(set_timer(window, 7, 10), 1u);
    host.advance(20);
    host.click(host_of(window), {5, 5});
    post_message(window, WM_USER + 1);

    std::vector<MessageId> order;
    Message message;
    while (peek_message(message, {}, 0, 0, PM_REMOVE)) {
        order.push_back(message.message);
        dispatch_message(message);
    }
    // One click yields four mouse messages, as a move precedes both the press and the release.
    const std::vector<MessageId> expected{WM_USER + 1,  WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE,
                                          WM_LBUTTONUP, WM_PAINT,     WM_TIMER};
    EXPECT_EQ(order, expected);
}

TEST_F(MessageQueue, PeekFiltersByWindowAndRangeAndCanLeaveTheMessage) {
    const WindowId a = top(), b = top({400, 100, 500, 200});
    drain();
    post_message(a, WM_USER);
    post_message(b, WM_USER + 5);
    post_message(b, WM_COMMAND);

    Message message;
    EXPECT_TRUE(peek_message(message, b, WM_USER, WM_USER + 10, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_USER + 5);
    EXPECT_TRUE(peek_message(message, b, WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(message.message, WM_USER + 5);
    // What is left for b is WM_COMMAND, which lies below the range that starts at WM_USER.
    EXPECT_FALSE(peek_message(message, b, WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_TRUE(peek_message(message, {}, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.window, a);
    EXPECT_EQ(message.message, WM_USER);
}

TEST_F(MessageQueue, SendGoesStraightToTheProcedure) {
    const WindowId window = top();
    answer(window, WM_USER + 3, 42);
    EXPECT_EQ(send_message(window, WM_USER + 3, 1, 2), 42);
    EXPECT_EQ(send_message(WindowId{999}, WM_USER + 3), 0);  // no such window
}

TEST_F(MessageQueue, WaitingSleepsOnTheClockUntilTheTimerIsDue) {
    const WindowId window = top();
    drain();
    const uint32_t start = host.now_ms();
    set_timer(window, 1, 250);
    Message message;
    ASSERT_TRUE(get_message(message));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.wparam, 1u);
    EXPECT_EQ(host.now_ms() - start, 250u);
    // A pending timer counts as something to wait for, so the host never reports starvation.
    EXPECT_EQ(host.starved_count(), 0);
}

TEST_F(MessageQueue, AFilteredWaitSleepsPastOtherWindowsTimers) {
    const WindowId main = top(), dialog = top({400, 100, 500, 200});
    drain();
    set_timer(main, 1, 10);
    set_timer(dialog, 2, 300);
    host.advance(50);  // main's timer is overdue, but the dialog's loop does not take it
    const uint32_t start = host.now_ms();
    Message message;
    ASSERT_TRUE(get_message(message, dialog));
    EXPECT_EQ(message.wparam, 2u);
    // The clock stands at 50 and the dialog's timer is due at 300, which leaves 250 ms to sleep.
    EXPECT_EQ(host.now_ms() - start, 250u);
}

TEST_F(MessageQueue, ALateTimerComesOnceAndKillingItStopsIt) {
    const WindowId window = top();
    drain();
    set_timer(window, 3, 100);
    // Ten periods of 100 ms pass unread, yet they merge into one message.
    host.advance(1000);
    Message message;
    int timers = 0;
    while (peek_message(message, {}, WM_TIMER, WM_TIMER, PM_REMOVE)) ++timers;
    EXPECT_EQ(timers, 1);
    host.advance(100);
    EXPECT_TRUE(peek_message(message, {}, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_TRUE(kill_timer(window, 3));
    EXPECT_FALSE(peek_message(message, {}, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST_F(MessageQueue, TimerProceduresRunOnDispatch) {
    int calls = 0;
    // With no window and an id of 0 the layer picks the id, and the message carries it in wparam.
    const uint32_t id = set_timer({}, 0, 50, [&](WindowId, uint32_t, uint32_t) { ++calls; });
    ASSERT_NE(id, 0u);
    Message message;
    ASSERT_TRUE(get_message(message));
    EXPECT_EQ(message.wparam, id);
    dispatch_message(message);
    EXPECT_EQ(calls, 1);
}

TEST_F(MessageQueue, WaitMessageStopsAtTheDeadlineWithNothingQueued) {
    drain();
    const uint32_t start = host.now_ms();
    // The deadline is a point on the clock, not a duration. The second wait finds a message at
    // once, so the clock stays at start + 40.
    EXPECT_FALSE(wait_message(start + 40));
    EXPECT_EQ(host.now_ms(), start + 40);
    post_message({}, WM_USER);
    EXPECT_TRUE(wait_message(start + 1000));
    EXPECT_EQ(host.now_ms(), start + 40);
}

TEST_F(MessageQueue, QuitEndsANestedModalLoopAndReachesTheOuterLoop) {
    const WindowId window = top();
    drain();
    post_message(window, WM_USER);
    post_quit_message(3);
    int inner = 0;
    // The condition never holds, so only the quit can end this loop, and false reports that. The
    // quit must survive the inner loop with its code 3, or the outer loop would go on running.
    EXPECT_FALSE(run_modal_loop([&] { return false; }, [&](Message& m) { return m.message == WM_USER && ++inner; }));
    EXPECT_EQ(inner, 1);
    Message message;
    EXPECT_FALSE(get_message(message));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wparam, 3u);
}

TEST_F(MessageQueue, ModalLoopEndsWhenItsConditionHolds) {
    const WindowId window = top();
    post_message(window, WM_USER + 9);
    // The condition reads the log, so it holds once the loop has dispatched the message to the
    // recording window.
    EXPECT_TRUE(run_modal_loop([&] { return !only({WM_USER + 9}).empty(); }));
}

TEST_F(MessageQueue, AShutdownFromInsideTheSessionsEndStopsTheLoopSafely) {
    WindowClass stopping{.name = "Stopping"};
    stopping.procedure = [](WindowId w, MessageId m, WParam wp, LParam lp) -> LResult {
        // The layer stops while its own message is still being handled, so def_window_proc below
        // and the get_message that led here both go on after the stop.
        if (m == WM_ENDSESSION) ui_stop();
        return def_window_proc(w, m, wp, lp);
    };
    ASSERT_TRUE(register_class(stopping));
    create_window({.class_name = "Stopping", .style = WS_POPUP | WS_VISIBLE, .rect = {0, 0, 10, 10}});
    host.queue(host::QuitRequested{});
    Message message;
    EXPECT_FALSE(get_message(message));
    EXPECT_FALSE(ui_started());
}

TEST_F(MessageQueue, StarvedWaitEndsTheSessionInsteadOfHanging) {
    drain();
    Message message;
    EXPECT_FALSE(get_message(message));
    EXPECT_EQ(host.starved_count(), 1);
}

}  // namespace
}  // namespace qs::ui::test
