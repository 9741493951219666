// Eval and EvalAssign: a calculation given as text, compiled and run for the icon that asks, with its outcome in
// EvalStatus and EvalMessage.
#include <gtest/gtest.h>

#include <string>

#include "support/player.h"

namespace qs::test {
namespace {

TEST(Eval, GivesTheValueOfTheTextAndRefusesOnlyAssignments) {
    struct Case {
        const char* source;
        const char* value;
        const char* status;
    };
    const Case cases[] = {
        {R"x(Eval("2+3"))x", "5", "0"},
        // The decimal character "," makes ";" the list separator.
        {R"x(Eval("1,5*2", ","))x", "3", "0"},
        {R"x(Eval("MOD(9;5)", ","))x", "4", "0"},
        {R"x(Eval("7 -- a comment"))x", "7", "0"},
        {R"x(Eval("Kept := 4"))x", "", "12"},
        {R"x(Eval("2 +"))x", "", "14"},
        {R"x(EvalAssign("Kept := 4"))x", "4", "0"},
    };
    PieceBuilder piece;
    piece.variable("Kept");
    Player player{piece};
    for (const Case& c : cases) {
        EXPECT_EQ(player.eval(c.source), c.value) << c.source;
        EXPECT_EQ(player.eval("EvalStatus"), c.status) << c.source;
        EXPECT_EQ(player.eval("EvalMessage").empty(), std::string{c.status} == "0") << c.source;
    }
    EXPECT_EQ(player.eval("Kept"), "4");
}

}  // namespace
}  // namespace qs::test
