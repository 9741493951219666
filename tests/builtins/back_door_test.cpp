// BackDoor as a piece calls it: selectors outside the table, the operations that need an integer, and the ones that
// answer the state they leave.
#include <gtest/gtest.h>

#include <string>

#include "foundation/memory/memory.h"
#include "presentation/stage/display_objects.h"
#include "support/player.h"

namespace qs::test {
namespace {

// Evaluates BackDoor calls in a running player and compares the text they give, or the state they
// change in memory and display code. Some selectors keep what they are given, so the order of
// calls matters.
TEST(BackDoor, EachSelectorAnswersAsItsTableSays) {
    Player player{PieceBuilder{}};
    const struct {
        const char* call;
        const char* answer;
    } cases[] = {
        {"BackDoor(0)", "1"},    {"BackDoor(15)", "1"}, {"BackDoor(6)", "-1"},   {"BackDoor(14)", "0"},
        {"BackDoor(8, 1)", ""},  {"BackDoor(1)", "0"},  {"BackDoor(1, 7)", "3"}, {"BackDoor(2)", "3"},
        {"BackDoor(1, 1)", "1"}, {"BackDoor(2)", "1"},  {"BackDoor(7)", "0"},
    };
    // The rows share one player: after BackDoor(1, 7) answers 3, BackDoor(2) answers 3 as well,
    // and after BackDoor(1, 1) both give 1.
    for (const auto& c : cases) EXPECT_EQ(player.eval(c.call), c.answer) << c.call;
}

TEST(BackDoor, TheMemoryBudgetMovesByWhatItIsGiven) {
    Player player{PieceBuilder{}};
    const int32_t before = mem_budget();
    // The two moves cancel out, so the budget ends where it began.
    EXPECT_EQ(player.eval("BackDoor(7, -4096)"), std::to_string(before - 4096));
    EXPECT_EQ(player.eval("BackDoor(7, \"4096\")"), std::to_string(before)) << "selector 7 converts its argument";
}

TEST(BackDoor, TheFlashOfRedrawnAreasTakesOnlyAnInteger) {
    Player player{PieceBuilder{}};
    // Unlike selector 7, this one ignores a number given as text.
    EXPECT_EQ(player.eval("BackDoor(4, \"1\")"), "");
    EXPECT_FALSE(dsp_debug_flash());
    (void)player.eval("BackDoor(4, 1)");
    EXPECT_TRUE(dsp_debug_flash());
    (void)player.eval("BackDoor(4, 0)");
    EXPECT_FALSE(dsp_debug_flash());
}

}  // namespace
}  // namespace qs::test
