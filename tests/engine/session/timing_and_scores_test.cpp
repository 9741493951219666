// The session timing's sync clock and the response statistics.
#include <gtest/gtest.h>

#include "engine/icons/branch_data.h"
#include "engine/session/response_statistics.h"
#include "engine/session/session.h"
#include "engine/session/session_timing.h"
#include "foundation/flowline/selectors.h"
#include "support/player.h"

namespace qs::test {
namespace {

TEST(SessionTiming, TheSyncClockStandsStillWhileThePieceIsPaused) {
    PieceBuilder piece;
    Player player{piece};
    player.advance(1500);
    EXPECT_EQ(ex_perm_sync_elapsed(), 1500u);
    ex_set_running(false);
    EXPECT_TRUE(ex_perm_sync_paused());
    player.advance(4000);
    EXPECT_EQ(ex_perm_sync_elapsed(), 1500u);
    // The clock stands at 1.5 seconds, yet a wait for 60 counts as done: while the clock is paused
    // nothing is held up by it.
    EXPECT_TRUE(ex_perm_sync_wait_done(60));
    ex_set_running(true);
    player.advance(500);
    // 1500 before the pause and 500 after it; the 4000 in between are not counted.
    EXPECT_EQ(ex_perm_sync_elapsed(), 2000u);
    // The clock reads in milliseconds but waits are given in seconds. Reaching the time exactly is
    // enough: 2000 meets 2 and falls short of 2.5.
    EXPECT_TRUE(ex_perm_sync_wait_done(2));
    EXPECT_FALSE(ex_perm_sync_wait_done(2.5));
}

TEST(SessionTiming, ReachingThePendingSyncPointRestartsTheClock) {
    PieceBuilder piece;
    piece.root().add(wait("Pause"));
    Player player{piece};
    const IconId pause = icon_id(1, 7);
    ex_perm_set_sync_point(sync_mode::finished, pause);
    player.advance(800);
    // While a sync point is pending, even a wait of no length is not done.
    EXPECT_FALSE(ex_perm_sync_wait_done(0));
    EXPECT_FALSE(ex_perm_sync_reached(sync_mode::started, IconKind::wait, pause));
    // The mode must match, as the line above shows. A finish reported with icon 0 meets the point
    // even though it was set for a particular icon.
    EXPECT_TRUE(ex_perm_sync_reached(sync_mode::finished, IconKind::wait, 0));
    EXPECT_EQ(ex_perm_sync_elapsed(), 0u);
    player.advance(100);
    EXPECT_TRUE(ex_perm_sync_wait_done(0.1));
}

TEST(ResponseStatistics, CountOnlyJudgedInteractionsAndGivePercentages) {
    PieceBuilder piece;
    auto judged = piece.root().add(interaction("Capital?"));
    judged.add(response(ResponseType::text_entry, "Paris").with(selector::response::judged_status, judged::correct));
    judged.add(response(ResponseType::text_entry, "*").with(selector::response::judged_status, judged::wrong));
    auto unjudged = piece.root().add(interaction("Menu"));
    unjudged.add(response(ResponseType::button, "Next"));
    Player player{piece};
    const IconId capital = judged.id();
    // Numbers follow the order of adding: the interaction is 7, "Paris" 8, "*" 9, the menu 10 and
    // its button 11.
    const IconId wrong = icon_id(1, 9);
    const IconId menu = unjudged.id();

    // Neither this interaction nor its response has a judged status, so both counts stay at 0.
    ex_score_count_interaction(menu);
    ex_score_count_response(menu, icon_id(1, 11));
    EXPECT_EQ(ex_score_get_var(score_variable::judged_interactions), 0);
    EXPECT_EQ(ex_score_get_var(score_variable::judged_responses), 0);

    ex_score_count_interaction(capital);
    for (const auto& [tries, matched] : {std::pair{1, wrong}, std::pair{2, wrong}, std::pair{3, icon_id(1, 8)}}) {
        // The tries must be set before the response is counted, because the first-try scores
        // depend on them. The first try was wrong, so the right answer on the third adds nothing
        // to first_try_correct.
        ex_brdata_set_tries(capital, tries);
        ex_score_count_response(capital, matched);
    }
    EXPECT_EQ(ex_score_get_var(score_variable::judged_interactions), 1);
    EXPECT_EQ(ex_score_get_var(score_variable::judged_responses), 3);
    EXPECT_EQ(ex_score_get_var(score_variable::first_try_wrong), 1);
    EXPECT_EQ(ex_score_get_var(score_variable::first_try_correct), 0);
    // One right of three is 33.3 and two wrong are 66.7. Fractions are cut off, not rounded, so
    // the two need not add up to 100.
    EXPECT_EQ(ex_score_get_var(score_variable::percent_correct), 33);
    EXPECT_EQ(ex_score_get_var(score_variable::percent_wrong), 66);
    EXPECT_EQ(ex_score_get_var(8227), std::nullopt);

    // A negative total is accepted but stored as 0. With one right and none wrong the percentage
    // becomes 100, since it is worked out from the totals; for the same reason it cannot be set
    // itself.
    EXPECT_TRUE(ex_score_set_var(score_variable::total_wrong, -4));
    EXPECT_EQ(ex_score_get_var(score_variable::total_wrong), 0);
    EXPECT_EQ(ex_score_get_var(score_variable::percent_correct), 100);
    EXPECT_FALSE(ex_score_set_var(score_variable::percent_correct, 5));
}

}  // namespace
}  // namespace qs::test
