// The kernel walking a flowline: the steps an icon takes, the end of the flowline, requests, waits, calls and the
// icon log.
#include "engine/kernel/kernel.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/icons/icon_types.h"
#include "support/player.h"

namespace qs::test {
namespace {

constexpr KeyCode enter_key = 0x0D;

// The root Map has number 1 and the first icon added to it gets 7, which is where the numbers in
// these tests come from.
IconId icon(IconNumber number) { return icon_id(1, number); }

TEST(Kernel, ACalcIconTakesTwoStepsAndLeavingTheRootEndsTheFlowline) {
    PieceBuilder piece;
    piece.root().add(calc("One"));
    piece.root().add(calc("Two"));
    Player player{piece};
    struct Expected {
        IconNumber icon;
        KernelState state;
    };
    // Each row is the position after one step. A Calc icon goes from enter to run_handler to
    // leave, and the step out of leave enters the next icon; after the last icon it goes up to the
    // parent, which is already in leave, so the root does not run again.
    const Expected steps[] = {
        {1, KernelState::run_handler}, {7, KernelState::enter},  // the Map's handler enters its first child
        {7, KernelState::run_handler}, {7, KernelState::leave}, {8, KernelState::enter},
        {8, KernelState::run_handler}, {8, KernelState::leave}, {1, KernelState::leave},  // back up to the root
        {1, KernelState::at_end},
    };
    for (const Expected& expected : steps) {
        // A step returns true only when it reaches the end, or when the flowline is there already,
        // so a loop can stop on it.
        EXPECT_EQ(ex_kernel_step(), expected.state == KernelState::at_end);
        EXPECT_EQ(ex_kernel_current_icon(), icon(expected.icon));
        EXPECT_EQ(ex_kernel_state(), expected.state);
    }
    EXPECT_TRUE(ex_kernel_step());
    EXPECT_TRUE(ex_kernel_at_end());
    EXPECT_FALSE(ex_kernel_has_work());
}

// The callbacks below capture nothing, so their counts are kept at namespace scope and have to be
// reset by the test that uses them.
int ran_first = 0;
int ran_second = 0;

TEST(Kernel, ARequestRunsAfterTheStepAndASecondOneIsDropped) {
    PieceBuilder piece;
    piece.root().add(calc("One"));
    Player player{piece};
    ran_first = ran_second = 0;
    // The argument is handed on to the callback: 2 is added to a count of 0, so a result of 2
    // means that it ran exactly once.
    ex_kernel_request(
        {.kind = KernelRequestKind::callback, .callback = [](uint32_t n) { ran_first += int(n); }, .argument = 2});
    // There is room for one request at a time. This one comes while the first is still pending, so
    // it is dropped and its count stays 0.
    ex_kernel_request({.kind = KernelRequestKind::callback, .callback = [](uint32_t) { ++ran_second; }});
    EXPECT_TRUE(ex_kernel_request_pending());
    EXPECT_FALSE(ex_kernel_step());
    EXPECT_EQ(ran_first, 2);
    EXPECT_EQ(ran_second, 0);
    // That step did nothing else.
    EXPECT_EQ(ex_kernel_state(), KernelState::enter);
}

// The key is handled inside ex_kernel_post_input: the result 1 says it was taken, and the Wait is
// already in the leave state before another step is made.
TEST(Kernel, AWaitEndsOnTheKeyItWaitsFor) {
    PieceBuilder piece;
    piece.root().add(wait("Any key").with(selector::wait::ends_on_key, 1));
    piece.root().add(wait("Not a key"));
    Player player{piece};
    player.run();
    ASSERT_EQ(ex_kernel_state(), KernelState::waiting);
    EXPECT_EQ(ex_kernel_post_input(nullptr, enter_key), 1);
    EXPECT_EQ(ex_kernel_state(), KernelState::leave);
    // A Wait that nothing can end does not wait.
    player.run();
    EXPECT_TRUE(ex_kernel_at_end());
}

// Waiting is 7, Help 8 and Explain 9. The call goes straight to Explain, without entering the Map
// around it, and the Wait's state is kept meanwhile, so it is waiting again after the return
// instead of being entered anew.
TEST(Kernel, ACallThatReturnsLeavesTheCallerExactlyAsItWas) {
    PieceBuilder piece;
    piece.root().add(wait("Waiting").with(selector::wait::ends_on_key, 1));
    auto help = piece.root().add(map("Help"));
    help.add(calc("Explain"));
    Player player{piece};
    player.run();
    ASSERT_EQ(ex_kernel_current_icon(), icon(7));
    const IconId explain = icon(9);

    ex_kernel_call(explain, false);
    EXPECT_EQ(ex_kernel_call_depth(), 1);
    EXPECT_EQ(ex_kernel_current_icon(), explain);
    EXPECT_EQ(ex_kernel_called_from(explain), icon(7));
    EXPECT_EQ(ex_kernel_call_stack_text(), "Calc \"Explain\" called from Wait \"Waiting\"\r");
    // Two steps take the Calc icon from enter through run_handler to leave.
    player.step(2);
    // A call is ended only by the icon it was made to. The Map that holds Explain does not count,
    // and the refused attempt leaves the call in place.
    EXPECT_FALSE(ex_kernel_pop_call(icon(8)));
    ASSERT_TRUE(ex_kernel_pop_call(explain));
    EXPECT_EQ(ex_kernel_call_depth(), 0);
    EXPECT_EQ(ex_kernel_current_icon(), icon(7));
    EXPECT_EQ(ex_kernel_state(), KernelState::waiting);
    // Zero means that no call to this icon is open.
    EXPECT_EQ(ex_kernel_called_from(explain), 0);
}

// 121 icons are entered, the n-th of them, after the root, being icon n + 5. The last 101 begin
// with the 21st, which is icon 26.
TEST(Kernel, TheIconLogKeepsTheLast101IconsEntered) {
    PieceBuilder piece;
    for (int i = 0; i < 120; ++i) piece.root().add(calc("Step"));
    Player player{piece};
    ex_kernel_set_icon_log_size(250);
    // A size of 250 is held to 100. The size is the highest index that can be asked for, so index
    // 0 to 100 gives 101 entries, and an index outside that range gives 0.
    EXPECT_EQ(ex_kernel_icon_log_size(), 100);
    player.run();
    ASSERT_TRUE(ex_kernel_at_end());
    // The root, then icons 7 to 126: the oldest kept is the 21st entered.
    EXPECT_EQ(ex_kernel_icon_log_get(0), icon(126));
    EXPECT_EQ(ex_kernel_icon_log_get(1), icon(125));
    EXPECT_EQ(ex_kernel_icon_log_get(100), icon(26));
    EXPECT_EQ(ex_kernel_icon_log_get(101), 0);
    EXPECT_EQ(ex_kernel_icon_log_get(-1), 0);
    // Size 0 turns the log off: even the newest entry can no longer be read.
    ex_kernel_set_icon_log_size(0);
    EXPECT_EQ(ex_kernel_icon_log_get(0), 0);
}

TEST(Kernel, TheIconLogSurvivesASavedSession) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    piece.root().add(calc("Before"));
    piece.root().add(wait("Waiting").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    // Set before the first run, so that both icons are logged as they are entered. The size and
    // the entries, newest first, are then expected back from the saved session.
    ex_kernel_set_icon_log_size(5);
    player.run();
    ASSERT_EQ(player.reopen(), Error::none);
    EXPECT_EQ(ex_kernel_icon_log_size(), 5);
    EXPECT_EQ(ex_kernel_icon_log_get(0), icon(8));
    EXPECT_EQ(ex_kernel_icon_log_get(1), icon(7));
}

// Icon 8 is a Map, so setting it has no effect and the resume icon stays 0, meaning none; the Calc
// icon 7 is accepted.
TEST(Kernel, TheResumeIconMustBeACalcIconOfThePiece) {
    PieceBuilder piece;
    piece.root().add(calc("Welcome back"));
    piece.root().add(map("Not a calculation"));
    Player player{piece};
    ex_kernel_set_resume_icon(icon(8));
    EXPECT_EQ(ex_kernel_resume_icon(), 0);
    ex_kernel_set_resume_icon(icon(7));
    EXPECT_EQ(ex_kernel_resume_icon(), icon(7));
}

// Taking the shot disarms it, so a second take gives false, while the mark that it has fired stays
// set.
TEST(Kernel, TheOneShotFiresOnceAfterArming) {
    PieceBuilder piece;
    Player player{piece};
    EXPECT_FALSE(ex_kernel_take_one_shot());
    ex_kernel_set_one_shot(true);
    EXPECT_TRUE(ex_kernel_take_one_shot());
    EXPECT_FALSE(ex_kernel_take_one_shot());
    EXPECT_TRUE(ex_kernel_one_shot_fired());
}

}  // namespace
}  // namespace qs::test
