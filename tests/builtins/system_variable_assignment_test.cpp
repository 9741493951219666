// System variables in a running piece, read and assigned by calculations through the variable store.
#include <gtest/gtest.h>

#include <string>

#include "builtins/system_variables.h"
#include "engine/kernel/kernel.h"
#include "foundation/flowline/selectors.h"
#include "foundation/flowline/worlds.h"
#include "language/evaluator.h"
#include "language/language_seams.h"
#include "language/parser.h"
#include "language/variable_store.h"
#include "support/hex.h"
#include "support/player.h"

namespace qs::test {
namespace {

class RunningPiece {
public:
    explicit RunningPiece(const PieceBuilder& piece) : player(piece) {
        EXPECT_EQ(player.opened(), Error::none);
        ev_install({.variables = &var_access(), .system_variables = &sv_table()});
        EXPECT_EQ(var_open_session(running_piece_world), Error::none);
    }
    ~RunningPiece() {
        var_close_session();
        ev_install({});
    }

    // The result as text; the error's code in angle brackets when one was raised.
    std::string eval(std::string_view source) {
        const IconId root = icon_id(running_piece_world, icon_number::root);
        const CompileResult compiled = ev_compile(root, source, {});
        if (compiled.error != EvError::none) return "<" + std::to_string(static_cast<int>(compiled.error)) + ">";
        Value result;
        const EvError error = ev_evaluate(root, compiled.block, result, true);
        if (error != EvError::none) return "<" + std::to_string(static_cast<int>(error)) + ">";
        return ev_value_text(result);
    }

    Player player;
};

TEST(SystemVariableAssignment, UserNameAlsoGivesTheFirstName) {
    RunningPiece running{PieceBuilder{}};
    EXPECT_EQ(running.eval("UserName"), "");
    running.eval("UserName := \"Smith, john\"");
    EXPECT_EQ(running.eval("UserName"), "Smith, john");
    EXPECT_EQ(running.eval("FirstName"), "John");
    // FirstName may be assigned on its own.
    running.eval("FirstName := \"Jack\"");
    EXPECT_EQ(running.eval("FirstName"), "Jack");
    EXPECT_EQ(running.eval("UserName"), "Smith, john");
}

TEST(SystemVariableAssignment, StoredValuesTakeTheVariablesKind) {
    RunningPiece running{PieceBuilder{}};
    running.eval("EvalStatus := \"7 cases\"");
    EXPECT_EQ(running.eval("EvalStatus + 1"), "8");
    running.eval("JudgeString := 12");
    EXPECT_EQ(running.eval("JudgeString"), "12");
    running.eval("Precision := 2.75");
    EXPECT_EQ(running.eval("Precision"), "2");
    EXPECT_EQ(running.eval("IOStatus"), "0");
    EXPECT_EQ(running.eval("LastSearchString"), "");
}

TEST(SystemVariableAssignment, SettingsOfThePieceHoldUntilAssigned) {
    PieceBuilder piece;
    piece.setting(selector::piece::path_type, 1);
    piece.root().property(tag::piece::search_path, hex("'C:\\MEDIA' 00"));
    RunningPiece running{piece};
    EXPECT_EQ(running.eval("PathType"), "1");
    EXPECT_EQ(running.eval("SearchPath"), "C:\\MEDIA");
    running.eval("PathType := 0");
    running.eval("SearchPath := \"D:\\SOUNDS\"");
    EXPECT_EQ(running.eval("PathType"), "0");
    EXPECT_EQ(running.eval("SearchPath"), "D:\\SOUNDS");
    // Initialize forgets what was assigned.
    sv_reset_value(sv_find_id("SearchPath"));
    EXPECT_EQ(running.eval("SearchPath"), "C:\\MEDIA");
}

TEST(SystemVariableAssignment, ResumeTurnsOnlyInAPieceThatResumes) {
    {
        RunningPiece running{PieceBuilder{}};
        EXPECT_EQ(running.eval("Resume"), "0");
        running.eval("Resume := 1");
        EXPECT_EQ(running.eval("Resume"), "0");
    }
    PieceBuilder resuming;
    resuming.setting(selector::piece::resumes, 1);
    RunningPiece running{resuming};
    EXPECT_EQ(running.eval("Resume"), "1");
    running.eval("Resume := 0");
    EXPECT_EQ(running.eval("Resume"), "0");
    running.eval("Resume := 1");
    EXPECT_EQ(running.eval("Resume"), "1");
}

TEST(SystemVariableAssignment, ResponseCountersGoToTheStatistics) {
    RunningPiece running{PieceBuilder{}};
    running.eval("TotalCorrect := 3");
    running.eval("TotalWrong := 1");
    EXPECT_EQ(running.eval("PercentCorrect"), "75");
    EXPECT_EQ(running.eval("PercentWrong"), "25");
    sv_reset_value(sv_find_id("TotalCorrect"));
    EXPECT_EQ(running.eval("TotalCorrect"), "0");
    EXPECT_EQ(running.eval("PercentWrong"), "100");
}

TEST(SystemVariableAssignment, IconsTheKernelKeepsAndTheSessionCount) {
    PieceBuilder piece;
    auto start = piece.root().add(calc("Start"));
    RunningPiece running{piece};
    running.eval("IconLog := 40");
    EXPECT_EQ(running.eval("IconLog"), "40");
    running.eval("ResumeIcon := " + std::to_string(start.id()));
    EXPECT_EQ(running.eval("ResumeIcon"), std::to_string(start.id()));
    EXPECT_EQ(running.eval("RootIcon"), std::to_string(icon_id(1, icon_number::root)));
    EXPECT_EQ(running.eval("IconID@\"Start\""), std::to_string(start.id()));
    EXPECT_EQ(running.eval("@\"Start\""), std::to_string(start.id()));
    EXPECT_EQ(running.eval("Sessions"), "1");
    EXPECT_EQ(running.eval("ElapsedDays"), "0");
}

TEST(SystemVariableAssignment, ReadOnlyVariablesCannotBeAssigned) {
    RunningPiece running{PieceBuilder{}};
    EXPECT_NE(running.eval("Pi := 3").front(), '3');
    Value pi;
    sv_set_value(0, sv_find_id("Pi"), 0, Value::of_int(3));
    sv_get_value(0, sv_find_id("Pi"), 0, pi);
    EXPECT_EQ(pi.real(), 3.1415926536);
}

}  // namespace
}  // namespace qs::test
