/*
 * Reads system variables directly through sv_get_value, with no source text compiled. Tests about
 * icons open a Quiz, a small piece held by a flowline session, and pass the icon whose expression
 * runs and, if wanted, the icon an "@" names. The reading helpers check the kind of the value as
 * well as fetching it. Tests about constants, dates and the window need no piece and pass icon 0.
 * Context icon, stage origin, key states and presentation window outlive a single read, so the
 * tests that set them also set them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "builtins/system_variables.h"
#include "engine/session/idle.h"
#include "foundation/time/date_text.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/windows.h"
#include "presentation/stage/screen_update.h"
#include "support/flowline_session.h"
#include "support/piece_builder.h"
#include "support/ui_session.h"

namespace qs {
namespace {

using test::PieceBuilder;

// A quiz with a correct and a wrong answer, a Decision, a Framework of two pages, and a library area.
struct Quiz {
    // The piece must be declared before the icons that are added to it. Rome comes first on
    // purpose: the correct answer is then choice 2 and the button choice 3, so a constant 1 could
    // not pass.
    PieceBuilder piece;
    PieceBuilder::Icon question = piece.root().add(test::interaction("Capital?"));
    PieceBuilder::Icon wrong = question.add(test::response(ResponseType::text_entry, "Rome"));
    // In the piece the title reads Par\|is|paris: the first bar is escaped and belongs to the
    // answer, the second separates two alternatives.
    PieceBuilder::Icon right = question.add(
        test::response(ResponseType::text_entry, "Par\\|is|paris").with(selector::response::judged_status, 1));
    PieceBuilder::Icon button =
        question.add(test::response(ResponseType::button, "Help").with(selector::response::judged_status, 1));
    PieceBuilder::Icon picture = piece.root().add(test::display("Picture"));
    PieceBuilder::Icon choice = piece.root().add(test::decision("Choice"));
    PieceBuilder::Icon book = piece.root().add(test::framework("Book"));
    PieceBuilder::Icon page1 = book.add(test::map("Page 1"));
    PieceBuilder::Icon page2 = book.add(test::map("Page 2"));
    PieceBuilder::Icon shared = piece.library_root().add(test::display("Shared"));
    test::FlowlineSession session;

    Quiz() {
        // The settings are put into the piece before the session opens it.
        piece.setting(selector::piece::resumes, 1).setting(selector::piece::path_type, 1);
        EXPECT_EQ(session.open(running_piece_world, piece), Error::none);
    }
};

// The first icon is the one whose expression runs, the second the one named after "@". A reference
// of 0 means that there is none.
Value read(std::string_view name, IconId icon, IconId reference = 0) {
    Value value;
    sv_get_value(icon, sv_find_id(name), reference, value);
    return value;
}

// Checks the kind too, so a real 0.0 or an empty text does not pass for an integer 0. A mismatch
// is noted and the read goes on.
int32_t read_int(std::string_view name, IconId icon, IconId reference = 0) {
    const Value value = read(name, icon, reference);
    EXPECT_TRUE(value.is_integer()) << name;
    return value.integer();
}

std::string read_text(std::string_view name, IconId icon, IconId reference = 0) {
    const Value value = read(name, icon, reference);
    EXPECT_TRUE(value.is_string()) << name;
    return ev_value_text(value);
}

// Passes the root as the running icon and Picture as the reference, so an answer shows which of
// the two was used.
TEST(SystemVariableValues, AnAtReferenceNamesTheIconTheVariableDescribes) {
    Quiz quiz;
    const IconId root = icon_id(running_piece_world, icon_number::root);
    const IconId picture = quiz.picture.id();
    EXPECT_EQ(read_int("IconID", root, picture), picture);
    EXPECT_EQ(read_text("IconTitle", root, picture), "Picture");
    // The bare reference stands for the icon itself.
    Value itself;
    sv_get_value(root, variable_id::icon_itself, picture, itself);
    EXPECT_EQ(itself.integer(), picture);
    // Without one, the icon whose expression runs.
    EXPECT_EQ(read_int("IconID", picture), picture);
    EXPECT_EQ(read_int("RootIcon", picture), root);
    // The icon must be one the variable can describe: a Display is no Interaction.
    const Value timer = read("TimeInInteraction", root, picture);
    EXPECT_TRUE(timer.is_real());
    EXPECT_EQ(timer.real(), 0.0);
    EXPECT_EQ(read_int("ChoiceCount", root, picture), 0);
    // Icon 999 is not in the Quiz, and the count is 0 for it as well.
    EXPECT_EQ(read_int("ChoiceCount", root, icon_id(running_piece_world, 999)), 0);
}

// Choices are numbered by their order in the Interaction: Rome 1, the correct text 2, the button
// 3. CorrectChoice gives the first correct one, 2, although the button is correct too.
TEST(SystemVariableValues, AnInteractionTellsOfItsResponses) {
    Quiz quiz;
    const IconId root = icon_id(running_piece_world, icon_number::root);
    const IconId question = quiz.question.id();
    EXPECT_EQ(read_int("ChoiceCount", root, question), 3);
    EXPECT_EQ(read_int("CorrectChoice", root, question), 2);
    // Up to the first "|" that no backslash escapes.
    EXPECT_EQ(read_text("Correct", root, question), "Par\\|is");
    EXPECT_EQ(read_int("ChoiceNumber", root, quiz.button.id()), 3);
    EXPECT_EQ(read_int("ResponseType", root, quiz.right.id()), 1);
    EXPECT_EQ(read_int("ResponseType", root, quiz.button.id()), 6);
    EXPECT_EQ(read_text("MatchedIconTitle", root, quiz.wrong.id()), "Rome");
    // A response's own expression describes that response, but ChoiceNumber always takes the selected one.
    EXPECT_EQ(read_int("ResponseType", quiz.button.id()), 6);
    // No response has been selected in this session, so the answer is 0 and not the button's own
    // 3.
    EXPECT_EQ(read_int("ChoiceNumber", quiz.button.id()), 0);
    // An icon that hangs on no Interaction is no response.
    EXPECT_EQ(read_int("ResponseType", root, quiz.picture.id()), 0);
    EXPECT_EQ(read_int("PageCount", root, quiz.book.id()), 2);
    EXPECT_EQ(read_int("PageCount", root, quiz.choice.id()), 0);
}

// Setting a context icon returns the one set before: first 0, then Picture. Setting 0 ends the
// substitution, and the library icon describes itself again.
TEST(SystemVariableValues, LibraryIconsDescribeTheContextIconWhileOneIsSet) {
    Quiz quiz;
    const IconId shared = quiz.shared.id();
    EXPECT_EQ(read_int("IconID", shared), shared);
    EXPECT_EQ(sv_set_context_icon(quiz.picture.id()), 0);
    EXPECT_EQ(read_int("IconID", shared), quiz.picture.id());
    // Only icons of the library's area are stood in for.
    EXPECT_EQ(read_int("IconID", quiz.question.id()), quiz.question.id());
    EXPECT_EQ(sv_set_context_icon(0), quiz.picture.id());
    EXPECT_EQ(read_int("IconID", shared), shared);
}

TEST(SystemVariableValues, ConstantsOfTheLanguageAndTheMachine) {
    const IconId none = 0;
    // Compared exactly: Pi is the constant with ten decimals and not the nearest double to pi,
    // while e has full precision.
    EXPECT_EQ(read("Pi", none).real(), 3.1415926536);
    EXPECT_EQ(read("e", none).real(), 2.718281828459045);
    EXPECT_EQ(read_int("Machine", none), 3);
    EXPECT_EQ(read_text("MachineName", none), "IBM-PC or compatible");
    EXPECT_EQ(read_text("OSName", none), "Microsoft Windows");
    EXPECT_EQ(read_text("AppTypeName", none), "32-bit");
    EXPECT_EQ(read_text("Version", none), "1.0 (32-bit)");
    EXPECT_EQ(read_text("Tab", none), "\t");
    EXPECT_EQ(read_text("Return", none), "\r");
    EXPECT_EQ(read_int("NetConnected", none), 0);
    // Beyond the table: integer 0.
    Value beyond;
    sv_get_value(none, 8392, 0, beyond);
    EXPECT_TRUE(beyond.is_integer());
}

// Resume starts from the piece's setting, here 1. A variable without such a setting, like
// TotalCorrect, starts as integer 0.
TEST(SystemVariableValues, SettingsOfThePieceStartResumeAndPathType) {
    Quiz quiz;
    Value resume;
    sv_get_initial_value(sv_find_id("Resume"), resume);
    EXPECT_EQ(resume.integer(), 1);
    Value other;
    sv_get_initial_value(sv_find_id("TotalCorrect"), other);
    EXPECT_TRUE(other.is_integer());
    EXPECT_EQ(other.integer(), 0);
    EXPECT_EQ(read_int("PathType", 0), 1);
    EXPECT_EQ(read_int("FileNameType", 0), 0);
}

TEST(SystemVariableValues, TheDateAndTimeAreTheLocalOnes) {
    // The moment is taken before the reads, and the expected parts are worked out from it with the
    // same date functions the piece's texts use.
    const TimeValue before = intl_now();
    const int32_t day = read_int("Day", 0);
    const int32_t month = read_int("Month", 0);
    const int32_t year = read_int("Year", 0);
    // Should midnight pass between the reads, the test cannot tell; it then reads again.
    if (intl_date_part(intl_now(), DatePart::day) != intl_date_part(before, DatePart::day)) GTEST_SKIP();
    EXPECT_EQ(day, intl_date_part(before, DatePart::day));
    EXPECT_EQ(month, intl_date_part(before, DatePart::month));
    EXPECT_EQ(year, intl_date_part(before, DatePart::year));
    EXPECT_GE(month, 1);
    EXPECT_LE(month, 12);
    EXPECT_EQ(read_text("Date", 0), intl_format_short_date(before));
    EXPECT_EQ(read_text("MonthName", 0), intl_day_month_name(before, NameOf::month));
}

TEST(SystemVariableValues, KeysMouseAndThePresentationWindow) {
    test::UiSession ui;
    // The rectangle gives left, top, right and bottom, so the size is 680 - 40 = 640 by 510 - 30 =
    // 480.
    const WindowId window = ui.plain_window({40, 30, 680, 510});
    ex_set_presentation_window(window);

    EXPECT_EQ(read_int("WindowWidth", 0), 640);
    EXPECT_EQ(read_int("WindowHeight", 0), 480);
    EXPECT_EQ(read_int("WindowLeft", 0), 40);
    EXPECT_EQ(read_int("WindowTop", 0), 30);
    EXPECT_EQ(read_int("WindowHandle", 0), static_cast<int32_t>(window));
    ui.host.move_mouse(ui.host_of(window), {100, 50});
    // The mouse move waits as a message; until it is drained, the cursor variables would not show
    // it.
    ui.drain();
    EXPECT_EQ(read_int("CursorX", 0), 100);
    EXPECT_EQ(read_int("CursorY", 0), 50);
    // With the stage under a menu bar, its origin lies lower on the screen and the cursor higher on the stage.
    scr_set_origin({0, -17});
    EXPECT_EQ(read_int("WindowTop", 0), 47);
    EXPECT_EQ(read_int("CursorY", 0), 33);
    EXPECT_EQ(read_int("WindowHeight", 0), 462);
    scr_set_origin({0, 0});
    EXPECT_EQ(read_int("ShiftDown", 0), 0);
    ui::set_key_state(os::VK_SHIFT, true);
    ui::set_key_state(os::VK_LBUTTON, true);
    EXPECT_EQ(read_int("ShiftDown", 0), 1);
    EXPECT_EQ(read_int("MouseDown", 0), 1);
    EXPECT_EQ(read_int("RightMouseDown", 0), 0);
    // Key states are kept outside this test's objects, so both are released again.
    ui::set_key_state(os::VK_SHIFT, false);
    ui::set_key_state(os::VK_LBUTTON, false);

    // With no presentation window the width is 0, and the handle set above is no longer asked.
    ex_set_presentation_window(WindowId::none);
    EXPECT_EQ(read_int("WindowWidth", 0), 0);
}

TEST(SystemVariableValues, FirstNamesHoursAndSearchPaths) {
    struct Case {
        const char* user_name;
        const char* first_name;
    };
    const Case cases[] = {{"Smith, john", "John"}, {"john", "John"}, {"Smith,   mary ann", "Mary"},
                          {"Smith, ", ""},         {"", ""},         {"Smith, jo, jr", "Jo,"}};
    // The name is taken after the first comma, or from the start if there is none. Blanks are
    // skipped, and the word runs up to the next blank, so "Smith, jo, jr" gives "Jo," with its
    // comma.
    for (const Case& c : cases) EXPECT_EQ(sv_user_first_name(c.user_name), c.first_name) << c.user_name;

    EXPECT_EQ(sv_format_hours_minutes(0), "0:00");
    // Seconds are dropped and not rounded: 3 hours, 5 minutes and 59 seconds read 3:05. Hours go
    // on past 24, so 100 hours read 100:00.
    EXPECT_EQ(sv_format_hours_minutes(3 * 3600 + 5 * 60 + 59), "3:05");
    EXPECT_EQ(sv_format_hours_minutes(100 * 3600), "100:00");

    EXPECT_EQ(sv_search_path_text("C:\\MEDIA", "quiz.qpp"), "C:\\MEDIA");
    EXPECT_EQ(sv_search_path_text("", "quiz.qpp"), "");
    // Search paths are cut at 30000 characters; the 10 beyond that are lost without an error.
    EXPECT_EQ(sv_search_path_text(std::string(30010, 'a'), "quiz.qpp").size(), 30000u);
}

}  // namespace
}  // namespace qs
