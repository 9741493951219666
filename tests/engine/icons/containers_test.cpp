// Decisions choosing and repeating their paths, and Frameworks running their entry list and pages, as the kernel
// steps through a piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/icons/branch_data.h"
#include "engine/icons/icon_types.h"
#include "engine/kernel/kernel.h"
#include "support/player.h"

namespace qs::test {
namespace {

// Icons are numbered in the order a test adds them, the first one under the root being 7, so
// adding or moving an icon in a piece shifts the numbers its test expects.
IconId icon(IconNumber number) { return icon_id(1, number); }

// The icons entered since the log was switched on, oldest first.
std::vector<IconNumber> entered() {
    std::vector<IconNumber> icons;
    // The log is indexed back from the newest entry, so the walk starts at the highest index to
    // give the oldest first. Slots not yet filled read as 0 and are passed over.
    for (int32_t back = ex_kernel_icon_log_size() - 1; back >= 0; --back) {
        if (const IconId logged = ex_kernel_icon_log_get(back); logged != 0) icons.push_back(number_of(logged));
    }
    return icons;
}

// A Decision (icon 7) with three paths (8 to 10), then a Wait (11) that holds the flowline.
PieceBuilder decision_piece(DecisionBranching branching, DecisionRepeat repeat,
                            const std::map<PropertyTag, Bytes>& props) {
    PieceBuilder piece;
    IconSpec spec = decision("Choose");
    spec.with(selector::decision::branching, static_cast<uint32_t>(branching));
    spec.with(selector::decision::repeat, static_cast<uint32_t>(repeat));
    for (auto& [tag, bytes] : props) spec.with_property(tag, bytes);
    auto choice = piece.root().add(std::move(spec));
    for (const char* title : {"One", "Two", "Three"}) choice.add(map(title));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    return piece;
}

// Runs from a fresh start with the icon log on; the paths taken.
std::vector<IconNumber> paths_taken(Player& player) {
    // The log has to be on before the run, since entered() can only read what was logged while the
    // kernel stepped.
    ex_kernel_set_icon_log_size(100);
    player.run();
    std::vector<IconNumber> paths;
    for (const IconNumber n : entered()) {
        // The log also holds the icons around the paths, such as the decision itself, and this
        // range drops them.
        if (n >= 8 && n <= 10) paths.push_back(n);
    }
    return paths;
}

TEST(Decision, ASequentialDecisionRepeatedFiveTimesGoesOnWhereItStoppedWhenEnteredAgain) {
    const Bytes five = constant(5);
    Player player{
        decision_piece(DecisionBranching::sequential, DecisionRepeat::times, {{tag::expression::repetitions, five}})};
    // Five repetitions over three paths wrap round once: 8, 9, 10, then 8 and 9.
    EXPECT_EQ(paths_taken(player), (std::vector<IconNumber>{8, 9, 10, 8, 9}));
    EXPECT_EQ(ex_kernel_current_icon(), icon(11));
    // Tries count the paths run, not the rounds through all three.
    EXPECT_EQ(ex_brdata_get_tries(icon(7)), 5);

    // Size 0 empties the log, so that the size set again in paths_taken does not bring back the
    // first five paths.
    ex_kernel_set_icon_log_size(0);
    ex_kernel_set_current(icon(7), KernelState::enter);
    // The place in the sequence outlives the first visit while the repetitions start anew: after 9
    // comes 10, then 8, 9, 10 and 8, again five.
    EXPECT_EQ(paths_taken(player), (std::vector<IconNumber>{10, 8, 9, 10, 8}));
}

TEST(Decision, RepeatModesDecideHowManyPathsRun) {
    struct Case {
        DecisionRepeat repeat;
        std::vector<IconNumber> paths;
    };
    // Sequential branching fixes the order, so the cases differ only in how many paths run: one,
    // three or none.
    const Case cases[] = {
        {DecisionRepeat::once, {8}},
        {DecisionRepeat::until_all_taken, {8, 9, 10}},
        // A mode without a meaning of its own counts as finished before it starts.
        {static_cast<DecisionRepeat>(6), {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.repeat));
        Player player{decision_piece(DecisionBranching::sequential, test.repeat, {})};
        EXPECT_EQ(paths_taken(player), test.paths);
        // The flowline reaches the Wait in each case, also when no path ran at all.
        EXPECT_EQ(ex_kernel_current_icon(), icon(11));
    }
}

TEST(Decision, ARandomDecisionAmongPathsNotTakenTakesEachOnceBeforeAnyAgain) {
    Player player{decision_piece(DecisionBranching::random_untaken, DecisionRepeat::until_all_taken, {})};
    std::vector<IconNumber> paths = paths_taken(player);
    // The order is random, so only the set can be checked. A path taken twice would still show: 9,
    // 8, 9 sorts to 8, 9, 9.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<IconNumber>{8, 9, 10}));
}

TEST(Decision, ACalculatedPathOutsideThePathsRunsNone) {
    // Paths are counted from 1, so 2 picks icon 9, while 0 and 4 lie just outside the range on
    // either side.
    for (const auto& [value, paths] :
         {std::pair{2, std::vector<IconNumber>{9}}, std::pair{0, std::vector<IconNumber>{}},
          std::pair{4, std::vector<IconNumber>{}}}) {
        SCOPED_TRACE(value);
        const Bytes path = constant(value);
        Player player{decision_piece(DecisionBranching::calculated, DecisionRepeat::once,
                                     {{tag::expression::calculated_path, path}})};
        EXPECT_EQ(paths_taken(player), paths);
        EXPECT_EQ(ex_kernel_current_icon(), icon(11));
    }
}

TEST(Decision, WhenItsTimeRunsOutInAPathsWaitItIsLeftAtOnce) {
    PieceBuilder piece;
    IconSpec spec = decision("Timed");
    spec.with(selector::decision::repeat, static_cast<uint32_t>(DecisionRepeat::until_all_taken));
    auto timed = piece.root().add(std::move(spec));
    timed.add(map("One")).add(wait("Think").with(selector::wait::ends_on_key, 1));
    timed.add(map("Two"));
    piece.root().add(wait("After").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    // The numbers run depth first: One is 8, its wait 9, Two 10 and After 11. The kernel must be
    // held inside path One here, or the expiry would have nothing to interrupt.
    ASSERT_EQ(ex_kernel_current_icon(), icon(9));
    ASSERT_EQ(ex_kernel_state(), KernelState::waiting);

    // The expiry is reported directly, without a clock, and the next run acts on it.
    ex_decision_time_expired(icon(7));
    player.run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(11));
    EXPECT_TRUE(ex_brdata_get_time_expired(icon(7)));
    // The pending expiry is used up by leaving the decision, while the flag in its branch data
    // stays set.
    EXPECT_EQ(ex_decision_expired(), 0);
    // Path Two never ran.
    EXPECT_EQ(ex_brdata_get_tries(icon(7)), 1);
}

TEST(Framework, TheEntryListRunsThenTheFirstPageAndTheKernelHaltsOnIt) {
    PieceBuilder piece;
    auto book = piece.root().add(framework("Book"));
    book.add_entry(calc("Set up"));
    book.add(map("Page 1"));
    book.add(map("Page 2"));
    Player player{piece};
    ex_kernel_set_icon_log_size(100);
    player.run();
    // The entry icon takes number 8, ahead of the pages. Icon 1 is logged twice before the
    // framework, and Page 2, icon 10, is absent because the kernel halts on the first page.
    EXPECT_EQ(entered(), (std::vector<IconNumber>{1, 1, 7, 8, 9}));
    EXPECT_EQ(ex_kernel_state(), KernelState::halted);
    EXPECT_EQ(ex_kernel_current_icon(), icon(9));
    EXPECT_EQ(ex_kernel_current_framework(), icon(7));
    EXPECT_EQ(ex_brdata_get_selected_path(icon(7)), icon(9));
}

TEST(Framework, WithoutPagesTheFrameworkHaltsAfterItsEntryList) {
    PieceBuilder piece;
    auto book = piece.root().add(framework("Empty"));
    book.add_entry(calc("Set up"));
    Player player{piece};
    player.run();
    EXPECT_EQ(ex_kernel_state(), KernelState::halted);
}

}  // namespace
}  // namespace qs::test
