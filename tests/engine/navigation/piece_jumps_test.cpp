// Jumps between pieces, as two pieces of one course make them: the called piece gets the author's variables and
// gives them back, a quit in the middle of the chain leaves a RESUME file that a later resume picks up, and the
// calculation that asks for a jump stops there.
#include "engine/navigation/piece_jumps.h"

#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "app/piece_files.h"
#include "engine/icons/icon_types.h"
#include "engine/kernel/kernel.h"
#include "engine/navigation/jump_stack.h"
#include "engine/session/quitting.h"
#include "platform/ui/windows.h"
#include "presentation/transitions/transitions.h"
#include "support/flowline_session.h"
#include "support/hex.h"
#include "support/piece_calculations.h"
#include "support/player.h"

namespace qs::test {
namespace {

constexpr KeyCode any_key = 0x20;
constexpr const char* resume_path = "C:\\Learners\\RESUME.QP0";

// The caller sets its variables and jumps to Second with return; "Other" is not carried and the last line never
// runs. Then it waits for a key.
PieceBuilder caller(std::string_view jump = "JumpFileReturn(\"Second\", \"score*, name\")") {
    PieceBuilder piece;
    for (const char* name : {"score1", "score2", "name", "other"}) piece.variable(name);
    const Bytes go = compiled_calculation(
        piece, "score1 := 5\rscore2 := 6\rname := \"Ann\"\rother := 9\r" + std::string(jump) + "\rother := 1");
    piece.root().add(calc("Go").calculation(go));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    return piece;
}

// The called piece knows the names in another order; after a key its calculation changes them and ends with `last`.
PieceBuilder second(std::string_view last) {
    PieceBuilder piece;
    for (const char* name : {"Other", "Name", "Score1", "Score2"}) piece.variable(name);
    const Bytes home = compiled_calculation(piece, "Score1 := Score1 + 10\rName := \"Bob\"\r" + std::string(last));
    piece.root().add(wait("Look").with(selector::wait::ends_on_key, 1));
    piece.root().add(calc("Home").calculation(home));
    return piece;
}

std::string running_piece() { return app_current_file().piece->GetName().value_or(""); }

// The piece left names a plug-in transition for its exit; none is there, so the piece returned to says so by name
// as it first appears.
TEST(PieceJumps, ReturningCarriesTheExitTransitionOfThePieceLeft) {
    PieceBuilder called = second("Quit(0)");
    called.setting(selector::piece::exit_transition, transition_code::first_plugin);
    called.root().property(tag::piece::exit_transition_name, stored_text("Sparkle"));
    called.root().property(tag::piece::exit_transition_id, stored_text("sparkle-transition"));
    const Bytes file = called.file();
    Player player{caller()};
    player.drives.put("Lessons/Second.qpp", std::string{file.begin(), file.end()});
    player.run();
    ASSERT_EQ(running_piece(), "Second.qpp");

    ASSERT_EQ(ex_kernel_post_input(nullptr, any_key), 1);
    player.run();
    ASSERT_EQ(running_piece(), "Piece.qpp");
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_NE(player.alerts[0].find("Sparkle"), std::string::npos) << player.alerts[0];
}

TEST(PieceJumps, JumpFileReturnCarriesTheNamedVariablesBothWays) {
    const Bytes called = second("Quit(0)").file();
    Player player{caller()};
    player.drives.put("Lessons/Second.qpp", std::string{called.begin(), called.end()});
    (void)player.eval("UserName := \"Smith, john\"");
    player.run();

    ASSERT_EQ(running_piece(), "Second.qpp");
    EXPECT_EQ(jmp_stk_depth(), 1u);
    EXPECT_EQ(player.eval("Score1"), "5");
    EXPECT_EQ(player.eval("Score2"), "6");
    EXPECT_EQ(player.eval("Name"), "Ann");
    EXPECT_EQ(player.eval("Other"), "0");
    EXPECT_EQ(player.eval("FirstName"), "John");
    (void)player.eval("UserName := \"Doe, jane\"");

    ASSERT_EQ(ex_kernel_post_input(nullptr, any_key), 1);
    player.run();
    ASSERT_EQ(running_piece(), "Piece.qpp");
    EXPECT_TRUE(jmp_stk_is_empty());
    EXPECT_EQ(player.eval("score1"), "15");
    EXPECT_EQ(player.eval("score2"), "6");
    EXPECT_EQ(player.eval("name"), "Bob");
    // The statement after the jump never ran, and the caller goes on where it left.
    EXPECT_EQ(player.eval("other"), "9");
    EXPECT_EQ(player.eval("FirstName"), "Jane");
    EXPECT_EQ(ex_kernel_state(), KernelState::waiting);
    EXPECT_TRUE(player.alerts.empty());
}

TEST(PieceJumps, AQuitInTheCalledPieceLeavesBothPiecesInTheResumeFileForResumeFile) {
    const Bytes called = second("Quit(1)").file();
    Player player{caller()};
    player.drives.put("Lessons/Second.qpp", std::string{called.begin(), called.end()});
    bool closed = false;
    ex_set_shell({.close_player = [&closed] { closed = true; }});
    player.run();
    ASSERT_EQ(running_piece(), "Second.qpp");
    ASSERT_EQ(ex_kernel_post_input(nullptr, any_key), 1);
    player.run();
    EXPECT_TRUE(closed);

    const std::optional<JumpStack> saved = jmp_stk_read_file(FileSpec{resume_path});
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->entries.size(), 2u);
    EXPECT_EQ(saved->entries[0].piece.GetText(), "C:\\Lessons\\Piece.qpp");
    EXPECT_EQ(saved->entries[0].names, "score*, name");
    EXPECT_EQ(saved->entries[1].piece.GetText(), "C:\\Lessons\\Second.qpp");
    EXPECT_EQ(saved->entries[1].records.GetText(), "C:\\Learners\\Second.rec");
    EXPECT_EQ(player.eval("ResumeFileName()"), "Second.qpp");

    // A later run starts with no stack of its own.
    jmp_stk_free();
    (void)player.eval("ResumeFile()");
    player.run();
    EXPECT_EQ(running_piece(), "Second.qpp");
    EXPECT_EQ(jmp_stk_depth(), 1u);
    EXPECT_FALSE(player.drives.exists("Learners/RESUME.QP0"));
    EXPECT_EQ(player.eval("ResumeFileName()"), "");
}

TEST(PieceJumps, WithARecordsFolderTheCallerIsSavedThereAndResumedFromThere) {
    const Bytes called = second("Quit(0)").file();
    Player player{caller(R"(JumpFileReturn("Second", "", "C:\\Saved"))")};
    player.drives.put("Lessons/Second.qpp", std::string{called.begin(), called.end()});
    player.run();
    ASSERT_EQ(running_piece(), "Second.qpp");
    EXPECT_EQ(app_current_file().records->GetText(), "C:\\Saved\\Second.rec");
    // The caller keeps its records in memory only: they were written to the folder, and that file is pushed.
    EXPECT_TRUE(player.drives.exists("Saved/Piece.rec"));
    ASSERT_EQ(jmp_stk_depth(), 1u);
    EXPECT_EQ(jmp_stk_current().entries[0].records.GetText(), "C:\\Saved\\Piece.rec");
    EXPECT_EQ(player.eval("Score1"), "0");

    ASSERT_EQ(ex_kernel_post_input(nullptr, any_key), 1);
    player.run();
    ASSERT_EQ(running_piece(), "Piece.qpp");
    EXPECT_EQ(player.eval("other"), "9");
    EXPECT_EQ(ex_kernel_state(), KernelState::waiting);
}

TEST(PieceJumps, TheEndOfTheDesktopSessionKeepsAResumingPieceInTheResumeFile) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    Player player{piece};
    (void)ui::send_message(app_main_window(), ui::WM_ENDSESSION, 1, 0);
    // The player has shut down; the file holds a stack of one entry.
    const std::string saved = player.drives.read("Learners/RESUME.QP0");
    ASSERT_GE(saved.size(), 8u);
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 8), hex("0100 0200 0100 6500"));
}

TEST(PieceJumps, AResumeThatCannotJumpKeepsTheFileAndTheStackItHad) {
    PieceBuilder piece;
    Player player{piece};
    ASSERT_TRUE(jmp_stk_push(FileSpec{"C:\\Lessons\\Gone.qpp"}, FileSpec{"C:\\Learners\\Gone.rec"}, std::nullopt));
    ASSERT_EQ(jmp_stk_save_file(FileSpec{resume_path}), Error::none);
    const std::string stored = player.drives.read("Learners/RESUME.QP0");
    jmp_stk_free();
    ASSERT_TRUE(jmp_stk_push(FileSpec{"C:\\Lessons\\Piece.qpp"}, FileSpec{"C:\\Learners\\Piece.rec"}, "a, b"));

    (void)player.eval("ResumeFile()");
    player.run();
    EXPECT_EQ(running_piece(), "Piece.qpp");
    EXPECT_EQ(player.drives.read("Learners/RESUME.QP0"), stored);
    ASSERT_EQ(jmp_stk_depth(), 1u);
    EXPECT_EQ(jmp_stk_current().entries[0].names, "a, b");
}

TEST(PieceJumps, AJumpWithoutAFileNameTellsSoAndTheCalculationGoesOn) {
    PieceBuilder piece;
    piece.variable("after");
    const Bytes go =
        compiled_calculation(piece, "JumpFile(\"\")\rafter := 1\rJumpFile(\"C:\\\\Lessons\\\\\")\rafter := after + 1");
    piece.root().add(calc("Go").calculation(go));
    Player player{piece};
    player.run();
    EXPECT_EQ(player.eval("after"), "2");
    ASSERT_EQ(player.alerts.size(), 2u);
    EXPECT_EQ(player.alerts[0], "JumpFile function cancelled.  No filename is specified.");
    EXPECT_EQ(player.alerts[1], player.alerts[0]);
    EXPECT_EQ(running_piece(), "Piece.qpp");
}

// The key that ended the first piece's Wait and led to the jump is not the next piece's last key.
TEST(PieceJumps, TheNextPieceStartsWithNoLastKey) {
    PieceBuilder first;
    first.root().add(wait("Press").with(selector::wait::ends_on_key, 1));
    first.root().add(calc("Go").calculation(compiled_calculation(first, "JumpFile(\"Second\")")));
    PieceBuilder next;
    next.root().add(interaction("Waiting"));
    const Bytes file = next.file();
    Player player{first};
    player.drives.put("Lessons/Second.qpp", std::string{file.begin(), file.end()});
    player.run();
    player.type("x");
    ASSERT_EQ(running_piece(), "Second.qpp");
    EXPECT_EQ(player.eval("KeyNum"), "0");
    EXPECT_EQ(player.eval("Key"), "");
}

TEST(PieceJumps, TheStackIsStoredAsNestedTaggedGroups) {
    Player player{PieceBuilder{}};
    JumpStack stack;
    stack.entries.push_back({FileSpec{"C:\\A.qpp"}, FileSpec{"C:\\A.rec"}, "x"});
    const std::optional<Bytes> stored = stack.encode();
    ASSERT_TRUE(stored);
    // Item 1: the count; item 101: the entry, whose item 3 is the names with their NUL.
    EXPECT_EQ(Bytes(stored->begin(), stored->begin() + 8), hex("0100 0200 0100 6500"));
    const Bytes tail(stored->end() - 8, stored->end());
    EXPECT_EQ(tail, hex("0200 7800 0000 0000"));
    const std::optional<JumpStack> back = JumpStack::decode(*stored);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->entries.size(), 1u);
    EXPECT_EQ(back->entries[0].piece.GetText(), "C:\\A.qpp");
    EXPECT_EQ(back->entries[0].records.GetText(), "C:\\A.rec");
    // A count that names an entry the group does not hold is no stack.
    Bytes short_of_one = *stored;
    short_of_one[4] = 2;
    EXPECT_FALSE(JumpStack::decode(short_of_one));
    EXPECT_FALSE(JumpStack::decode(hex("0000")));
}

}  // namespace
}  // namespace qs::test
