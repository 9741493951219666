// System variables over the engine's run data: what Interactions, Decisions and Frameworks have done so far.
#include <gtest/gtest.h>

#include <string>

#include "builtins/system_variables.h"
#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/kernel/kernel.h"
#include "engine/session/response_statistics.h"
#include "foundation/flowline/selectors.h"
#include "language/language_seams.h"
#include "language/variable_store.h"
#include "support/flowline_session.h"
#include "support/piece_calculations.h"
#include "support/player.h"

namespace qs::test {
namespace {

// A question with a correct answer and two wrong ones, a Decision of three paths, a Framework of two pages.
struct Course {
    // Members are initialised in the order they are declared, so the piece must come before the
    // icons added to it. The order of the icons matters too: the tests expect Rome as response 2,
    // Second as path 2 and Contents as page 2.
    PieceBuilder piece;
    PieceBuilder::Icon question = piece.root().add(interaction("Capital?"));
    PieceBuilder::Icon paris = question.add(response(ResponseType::text_entry, "Paris")
                                                .with(selector::response::judged_status, judged::correct)
                                                .with(selector::response::branch, 0));
    PieceBuilder::Icon rome = question.add(response(ResponseType::text_entry, "Rome")
                                               .with(selector::response::judged_status, judged::wrong)
                                               .with(selector::response::branch, 1));
    PieceBuilder::Icon oslo =
        question.add(response(ResponseType::text_entry, "Oslo").with(selector::response::judged_status, judged::wrong));
    PieceBuilder::Icon choice = piece.root().add(decision("Choice"));
    PieceBuilder::Icon first = choice.add(map("First"));
    PieceBuilder::Icon second = choice.add(map("Second"));
    PieceBuilder::Icon third = choice.add(map("Third"));
    PieceBuilder::Icon book = piece.root().add(framework("Book"));
    PieceBuilder::Icon cover = book.add(map("Cover"));
    PieceBuilder::Icon contents = book.add(map("Contents"));
    PieceBuilder::Icon picture = piece.root().add(display("Picture"));
};

// Writes directly the run data that the tests read back: the flag that the icon has been left, and
// how often it was chosen. The entry is used at once, so a player must have opened the piece
// before this is called.
void matched(const PieceBuilder::Icon& icon, uint8_t times) {
    ex_data_set_flags(icon.id(), icon_flag::left, true);
    ex_data_entry(icon.id())->times_chosen = times;
}

// Nothing is run here. The state is written by hand after the piece opens, then read through the
// language.
TEST(SystemVariableRunData, AnInteractionsTriesSelectedResponseAndMatches) {
    Course course;
    Player player{course.piece};
    ASSERT_EQ(player.opened(), Error::none);
    const IconId question = course.question.id();
    ex_brdata_set_tries(question, 2);
    ex_brdata_set_status(question, 1);
    ex_brdata_set_selected_path(question, course.rome.id());
    // Paris and Rome get different counts so that a mix-up shows, and Oslo stays untouched as the
    // response never matched.
    matched(course.paris, 1);
    matched(course.rome, 3);

    EXPECT_EQ(player.eval("Tries@\"Capital?\""), "2");
    EXPECT_EQ(player.eval("ResponseStatus@\"Capital?\""), "1");
    // Named by its Interaction, a response variable describes the selected response.
    EXPECT_EQ(player.eval("ChoiceNumber@\"Capital?\""), "2");
    EXPECT_EQ(player.eval("MatchedIconTitle@\"Capital?\""), "Rome");
    // This follows the selected path and not the match counts: Paris was matched too, yet it reads
    // 0.
    EXPECT_EQ(player.eval("PreviousMatch@\"Rome\""), "1");
    EXPECT_EQ(player.eval("PreviousMatch@\"Paris\""), "0");
    EXPECT_EQ(player.eval("TimesMatched@\"Rome\""), "3");
    EXPECT_EQ(player.eval("MatchedEver@\"Oslo\""), "0");
    // Counts responses, not matches: Paris once and Rome three times make 2. Paris is the one
    // correct response, so having matched it is enough for AllCorrectMatched.
    EXPECT_EQ(player.eval("ChoicesMatched@\"Capital?\""), "2");
    EXPECT_EQ(player.eval("CorrectChoicesMatched@\"Capital?\""), "1");
    EXPECT_EQ(player.eval("WrongChoicesMatched@\"Capital?\""), "1");
    EXPECT_EQ(player.eval("AllCorrectMatched@\"Capital?\""), "1");
    EXPECT_EQ(player.eval("Correct@\"Capital?\""), "Paris");
    // No Interaction is current, and the root is no response.
    EXPECT_EQ(player.eval("Tries"), "0");
    EXPECT_EQ(player.eval("ChoiceNumber"), "0");

    // Without an "@", the current Interaction and its selected response; a response's own expression describes
    // itself, but ChoiceNumber and MatchedIconTitle still take the selected one.
    ex_kernel_set_current_container(question);
    EXPECT_EQ(player.eval("Tries"), "2");
    EXPECT_EQ(player.eval("MatchedIconTitle"), "Rome");
    // Reads a variable as if Paris's own expression were running. The last 0 before the result
    // means that no "@" was given.
    const auto in_paris = [&](std::string_view variable) {
        Value value;
        sv_get_value(course.paris.id(), sv_find_id(variable), 0, value);
        return ev_value_text(value);
    };
    // The count 1 is Paris's own, where Rome has 3; the choice number 2 is Rome's, where Paris
    // would be 1.
    EXPECT_EQ(in_paris("TimesMatched"), "1");
    EXPECT_EQ(in_paris("ChoiceNumber"), "2");
    EXPECT_EQ(in_paris("MatchedIconTitle"), "Rome");
}

// Checks assignments twice where it can: by reading the variable back and by looking at the flag
// or entry that the engine keeps.
TEST(SystemVariableRunData, AssignmentsChangeTheRunDataOfTheIconNamed) {
    Course course;
    Player player{course.piece};
    ASSERT_EQ(player.opened(), Error::none);
    // Stored options 0 (try again) and 1 (exit) read as 2 and 1.
    EXPECT_EQ(player.eval("BranchPath@\"Paris\""), "2");
    EXPECT_EQ(player.eval("BranchPath@\"Rome\""), "1");
    // Values 0 to 2 are stored in reverse, as 2 minus the value, while 3 is stored as it is. So
    // assigning 3 stores 3 and assigning 0 stores 2.
    player.eval("BranchPath@\"Paris\" := 3");
    EXPECT_EQ(player.eval("BranchPath@\"Paris\""), "3");
    EXPECT_EQ((ex_data_flags(course.paris.id()) & icon_flag::branch_mask) >> icon_flag::branch_shift, 3u);
    player.eval("BranchPath@\"Paris\" := 0");
    EXPECT_EQ((ex_data_flags(course.paris.id()) & icon_flag::branch_mask) >> icon_flag::branch_shift, 2u);
    // A value out of range is not cut down to its low bits: 7 would then read as 3, but it reads
    // as 0.
    player.eval("BranchPath@\"Paris\" := 7");
    EXPECT_EQ(player.eval("BranchPath@\"Paris\""), "0");

    player.eval("ForceCaps@\"Capital?\" := 1");
    EXPECT_TRUE(ex_brdata_get_force_caps(course.question.id()));
    EXPECT_EQ(player.eval("ForceCaps@\"Capital?\""), "1");

    // Set and then cleared, since a flag that could only be switched on would pass the first half.
    player.eval("Movable@\"Picture\" := 1");
    EXPECT_EQ(player.eval("Movable@\"Picture\""), "1");
    player.eval("Movable@\"Picture\" := 0");
    EXPECT_EQ(player.eval("Movable@\"Picture\""), "0");
    player.eval("Checked@\"Picture\" := 1");
    EXPECT_EQ(player.eval("Checked@\"Picture\""), "1");
    // The mark is one bit among others in the icon's watch field, so the test masks it and does
    // not compare the whole field.
    EXPECT_NE(ex_data_entry(course.picture.id())->watch & icon_watch::button_checked, 0);
}

// A Decision keeps its run data through the same calls as an Interaction: the tries set here are
// what RepCount reads, and the selected path gives PathSelected.
TEST(SystemVariableRunData, DecisionsAndFrameworks) {
    Course course;
    Player player{course.piece};
    ASSERT_EQ(player.opened(), Error::none);
    const IconId choice = course.choice.id();
    ex_brdata_set_tries(choice, 4);
    ex_brdata_set_selected_path(choice, course.second.id());
    ex_brdata_set_time_expired(choice, true);
    matched(course.first, 1);
    matched(course.second, 2);

    EXPECT_EQ(player.eval("RepCount@\"Choice\""), "4");
    EXPECT_EQ(player.eval("PathCount@\"Choice\""), "3");
    EXPECT_EQ(player.eval("PathSelected@\"Choice\""), "2");
    EXPECT_EQ(player.eval("TimesSelected@\"Second\""), "2");
    EXPECT_EQ(player.eval("SelectedEver@\"Third\""), "0");
    // Third has not been left yet, so 2 of 3 paths do not suffice. Marking it turns the same
    // question to 1, which shows that the answer is worked out at each read.
    EXPECT_EQ(player.eval("AllSelected@\"Choice\""), "0");
    matched(course.third, 1);
    EXPECT_EQ(player.eval("AllSelected@\"Choice\""), "1");
    EXPECT_EQ(player.eval("TimeExpired@\"Choice\""), "1");
    // A Decision's variables take no Interaction.
    EXPECT_EQ(player.eval("TimeExpired@\"Capital?\""), "0");

    // A Framework's current page is its selected path too. Contents was added after Cover, so its
    // page number is 2.
    ex_brdata_set_selected_path(course.book.id(), course.contents.id());
    EXPECT_EQ(player.eval("PageCount@\"Book\""), "2");
    EXPECT_EQ(player.eval("CurrentPageID@\"Book\""), std::to_string(course.contents.id()));
    EXPECT_EQ(player.eval("CurrentPageNum@\"Book\""), "2");
}

// The number and word variables are taken from the stored entry text. "x1.5 y-2z and 7 more" holds
// the numbers 1.5, -2 and 7, five words, and 4 + 1 + 4 + 1 + 3 + 1 + 1 + 1 + 4 = 20 characters.
TEST(SystemVariableRunData, TheEntryTextItsNumbersAndWords) {
    Course course;
    Player player{course.piece};
    ASSERT_EQ(player.opened(), Error::none);
    player.eval("EntryText@\"Capital?\" := \"x1.5 y-2z and 7 more\"");
    EXPECT_EQ(player.eval("EntryText@\"Capital?\""), "x1.5 y-2z and 7 more");
    EXPECT_EQ(player.eval("NumEntry@\"Capital?\""), "1.5");
    EXPECT_EQ(player.eval("NumEntry2@\"Capital?\""), "-2");
    EXPECT_EQ(player.eval("NumEntry3@\"Capital?\""), "7");
    EXPECT_EQ(player.eval("NumCount@\"Capital?\""), "3");
    EXPECT_EQ(player.eval("WordCount@\"Capital?\""), "5");
    EXPECT_EQ(player.eval("CharCount@\"Capital?\""), "20");
    // A Display has no entry, and the answer is empty text, not "0".
    EXPECT_EQ(player.eval("NumEntry@\"Picture\""), "");
}

// The script has to be compiled before the player opens the piece, so the test has two stages:
// compile in a flowline session, then run and look at what the script stored.
TEST(SystemVariableRunData, ACalculationKnowsTheIconItRunsIn) {
    PieceBuilder piece;
    // The script assigns to these names, so the piece declares them before it is compiled.
    for (const char* name : {"Here", "Name", "Inside", "Outside"}) piece.variable(name);
    auto lesson = piece.root().add(map("Lesson"));
    piece.root().add(display("Picture"));
    IconId start = 0;
    {
        // The block ends this session and its compiler before the player opens the same piece. The
        // icon's id is declared outside because it is compared afterwards.
        FlowlineSession flowline;
        // The compiler needs the system variable table to recognise names such as ExecutingIconID.
        // It is taken away again before the block ends.
        ev_install({.system_variables = &sv_table()});
        CalculationCompiler compiler{flowline, 20, piece};
        start = lesson
                    .add(calc("Start").calculation(compiler.compile("Here := ExecutingIconID\r"
                                                                    "Name := ExecutingIconTitle\r"
                                                                    "Inside := Within@\"Lesson\"\r"
                                                                    "Outside := Within@\"Picture\"")))
                    .id(1);
        ev_install({});
    }
    Player player{piece};
    ASSERT_EQ(player.opened(), Error::none);
    // The Calculation stores its results in the piece's variables, which can still be read after
    // the run.
    player.run();
    EXPECT_EQ(player.eval("Here"), std::to_string(start));
    EXPECT_EQ(player.eval("Name"), "Start");
    // Within is 1 because Start lies inside Lesson; Picture stands beside that Map, so the next
    // one is 0.
    EXPECT_EQ(player.eval("Inside"), "1");
    EXPECT_EQ(player.eval("Outside"), "0");
}

}  // namespace
}  // namespace qs::test
