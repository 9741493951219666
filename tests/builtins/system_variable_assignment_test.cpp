// System variables in a running piece, read and assigned by calculations through the variable store.
#include <gtest/gtest.h>

#include <string>

#include "builtins/system_variables.h"
#include "engine/kernel/kernel.h"
#include "engine/session/drawing_state.h"
#include "foundation/flowline/selectors.h"
#include "foundation/flowline/worlds.h"
#include "foundation/messages/error_text.h"
#include "language/evaluator.h"
#include "language/language_seams.h"
#include "language/parser.h"
#include "language/variable_store.h"
#include "platform/os/local_time.h"
#include "support/hex.h"
#include "support/player.h"

namespace qs::test {
namespace {

// A player with the evaluator connected to the variable store and the system variable table, so
// that source text can be evaluated against an open piece. Two of these must not overlap, as they
// share one world number and the evaluator's installed tables.
class RunningPiece {
public:
    explicit RunningPiece(const PieceBuilder& piece) : player(piece) {
        EXPECT_EQ(player.opened(), Error::none);
        ev_install({.variables = &var_access(), .system_variables = &sv_table()});
        EXPECT_EQ(var_open_session(running_piece_world), Error::none);
    }
    // The body runs before the member player is destroyed, so the variable session closes while
    // the player still exists, and the evaluator lets go of the tables last.
    ~RunningPiece() {
        var_close_session();
        ev_install({});
    }

    // The result as text; the error's code in angle brackets when one was raised.
    std::string eval(std::string_view source) {
        // Sources are compiled and evaluated as the root Map's own, so a variable without an "@"
        // sees the root as the running icon.
        const IconId root = icon_id(running_piece_world, icon_number::root);
        const CompileResult compiled = ev_compile(root, source, {});
        // Errors of compiling and of evaluating are returned in the same form, so a test cannot
        // tell from the text which stage refused.
        if (compiled.error != EvError::none) return "<" + std::to_string(static_cast<int>(compiled.error)) + ">";
        Value result;
        const EvError error = ev_evaluate(root, compiled.block, result, true);
        if (error != EvError::none) return "<" + std::to_string(static_cast<int>(error)) + ">";
        return ev_value_text(result);
    }

    Player player;
};

// The link works in one direction: UserName sets FirstName from what follows the comma, with a
// capital, while assigning FirstName leaves UserName as it was.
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

// The entry field that shows a preset text must not empty itself first.
TEST(SystemVariableAssignment, PresetEntryClearsTheClearEntryMarkBeforeItIsStored) {
    RunningPiece running{PieceBuilder{}};
    // The mark is set by hand. JudgeString then serves as the counterexample: assigning some other
    // variable must leave the mark on.
    ex_misc_set_clear_entry(true);
    running.eval("JudgeString := \"x\"");
    EXPECT_TRUE(ex_misc_clear_entry());
    running.eval("PresetEntry := \"Paris\"");
    EXPECT_FALSE(ex_misc_clear_entry());
    EXPECT_EQ(running.eval("PresetEntry"), "Paris");
}

// Text given to EvalStatus counts by its leading number, so "7 cases" plus 1 is 8. Precision drops
// the fraction and does not round: 2.75 becomes 2, not 3.
TEST(SystemVariableAssignment, StoredValuesTakeTheVariablesKind) {
    RunningPiece running{PieceBuilder{}};
    running.eval("EvalStatus := \"7 cases\"");
    EXPECT_EQ(running.eval("EvalStatus + 1"), "8");
    running.eval("JudgeString := 12");
    EXPECT_EQ(running.eval("JudgeString"), "12");
    running.eval("Precision := 2.75");
    EXPECT_EQ(running.eval("Precision"), "2");
    EXPECT_EQ(running.eval("IOStatus"), "0");
    // What the file functions keep for IOStatus, calculations read, with its text.
    ASSERT_EQ(sv_store_value(SysVar::io_status, Value::of_int(2)), Error::none);
    EXPECT_EQ(running.eval("IOStatus"), "2");
    EXPECT_EQ(running.eval("IOMessage"), err_os_text(2));
    // Without this check the comparison before it would also pass if both texts were empty.
    EXPECT_NE(err_os_text(2), "");
    EXPECT_EQ(running.eval("LastSearchString"), "");
}

// Until something is assigned, these variables show the piece's own settings. A reset drops the
// assigned value, and the setting shows through again.
TEST(SystemVariableAssignment, SettingsOfThePieceHoldUntilAssigned) {
    PieceBuilder piece;
    piece.setting(selector::piece::path_type, 1);
    // The path is stored as bytes with a closing zero, which must not turn up in the text that
    // SearchPath returns.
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

// In a piece without the resumes setting the assignment is ignored without an error, and Resume
// stays 0. With the setting it starts at 1 and can be switched both ways.
TEST(SystemVariableAssignment, ResumeTurnsOnlyInAPieceThatResumes) {
    {
        // The inner block destroys this piece before the second one opens in the same world.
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

// The percentages are worked out from the counters at each read: 3 correct and 1 wrong give 3 / 4
// = 75 and 25. After the reset, 0 correct and 1 wrong give 100 percent wrong.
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
    // A bare "@" reference yields the icon's id, the same as IconID with that reference.
    EXPECT_EQ(running.eval("@\"Start\""), std::to_string(start.id()));
    EXPECT_EQ(running.eval("Sessions"), "1");
    EXPECT_EQ(running.eval("ElapsedDays"), "0");
}

// At namespace scope because the clock's lambda captures nothing. It counts seconds; the lambda
// multiplies by 1'000'000'000 to report nanoseconds.
int64_t calendar_s = 0;

TEST(SystemVariableAssignment, SessionTimesCountFromEachSessionsStart) {
    // 2026-03-02 09:00 UTC, and the hours after it.
    calendar_s = 1'772'442'000;
    os::set_calendar_clock([] { return calendar_s * 1'000'000'000; });
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    {
        RunningPiece running{piece};
        EXPECT_EQ(running.eval("ElapsedDays"), "0");
        // The date is read and kept as text instead of being written out here, since the local
        // date depends on the machine's time zone.
        const std::string first_date = running.eval("Date");
        EXPECT_EQ(running.eval("FirstDate"), first_date);
        // There are two clocks to move by hand: the player's in milliseconds, the calendar in
        // seconds. Both go on by 2 hours and 5 minutes.
        running.player.advance(2 * 3600 * 1000 + 5 * 60 * 1000);
        calendar_s += 2 * 3600 + 5 * 60;
        EXPECT_EQ(running.eval("SessionTime"), "2:05");
        EXPECT_EQ(running.eval("ElapsedDays"), "0");
        // The variable session closes before the player does, the same order the destructor keeps.
        // Opening it again below also leaves the destructor a session to close.
        var_close_session();
        running.player.close();
        // The next session begins 36 hours after this one began, however long this one lasted.
        calendar_s += 36 * 3600 - (2 * 3600 + 5 * 60);
        ASSERT_EQ(running.player.reopen(), Error::none);
        ASSERT_EQ(var_open_session(running_piece_world), Error::none);
        EXPECT_EQ(running.eval("Sessions"), "2");
        // 36 hours / 24 = 1.5 days, counted from the start of the first session and not from its
        // end.
        EXPECT_EQ(running.eval("ElapsedDays"), "1.5");
        EXPECT_EQ(running.eval("FirstDate"), first_date);
        EXPECT_EQ(running.eval("SessionTime"), "0:00");
        EXPECT_EQ(running.eval("TotalTime"), "2:05");
        // Only the player's clock moves here. The 2:05 carried over plus 30 minutes is 2:35, and
        // 155 minutes / 60 is 2.58333333333 hours.
        running.player.advance(30 * 60 * 1000);
        EXPECT_EQ(running.eval("TotalTime"), "2:35");
        EXPECT_EQ(running.eval("TotalHours"), "2.58333333333");
    }
    // The clock is shared by the whole test program, so it is handed back before later tests run.
    os::set_calendar_clock(nullptr);
}

TEST(SystemVariableAssignment, ReadOnlyVariablesCannotBeAssigned) {
    RunningPiece running{PieceBuilder{}};
    EXPECT_NE(running.eval("Pi := 3").front(), '3');
    Value pi;
    // This call goes past the compiler, so the store itself must also leave a read-only variable
    // unchanged.
    sv_set_value(0, sv_find_id("Pi"), 0, Value::of_int(3));
    sv_get_value(0, sv_find_id("Pi"), 0, pi);
    EXPECT_EQ(pi.real(), 3.1415926536);
}

}  // namespace
}  // namespace qs::test
