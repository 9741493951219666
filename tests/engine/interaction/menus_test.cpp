// The presentation window's menu bar as a learner uses it: the built-in File menu, a pull-down for each Interaction
// with menu responses, items chosen by the mouse or by their accelerators, and the bar kept over a resume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/presentation_window.h"
#include "engine/interaction/run_time_menus.h"
#include "engine/kernel/kernel.h"
#include "engine/session/quitting.h"
#include "engine/session/session.h"
#include "engine/triggers/triggers.h"
#include "learner_steps.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/menus.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/windows.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/stage/display_objects.h"
#include "presentation/stage/stage_window.h"
#include "support/player.h"

namespace qs::test {
namespace {

// The menu bar is checked from both sides: what the window shows, read back by position through
// the ui functions, and what choosing an item does, read from the kernel's log of entered icons.
// Items are chosen either by sending the window the command that a menu would send or by pressing
// accelerators. A menu response's command is its icon number and the File menu's Quit is 0, so the
// tests can also send commands that belong to no item. The bar changes as Interactions are met and
// left, so the helpers look it up anew at every call.
constexpr uint32_t try_again = 0;
constexpr uint32_t exit_branch = 1;

// Trying again is the default, so choosing an item brings the piece back to the same wait and
// further items can be chosen.
IconSpec menu_item(std::string title, uint32_t branch = try_again) {
    return response(ResponseType::pull_down, std::move(title)).branching(branch);
}

ui::MenuId bar() { return ui::window_menu(dsp_window()); }

// Texts are read by position, not by command, so the result shows order as well as content. An
// item without a string appears as "?" and keeps its place.
std::vector<std::string> texts(ui::MenuId menu) {
    std::vector<std::string> shown;
    shown.reserve(static_cast<size_t>(ui::menu_item_count(menu)));
    for (int32_t at = 0; at < ui::menu_item_count(menu); ++at) {
        shown.push_back(ui::menu_string(menu, static_cast<uint32_t>(at), ui::MF_BYPOSITION).value_or("?"));
    }
    return shown;
}

std::vector<std::string> titles() { return texts(bar()); }
// The title counts along the bar: with the built-in File menu at 0, the first Interaction's
// pull-down is 1.
std::vector<std::string> items(int32_t title) { return texts(ui::sub_menu(bar(), title)); }
// Other state bits can be set at the same time, so the grey bit is tested alone.
bool greyed(int32_t title, int32_t item) {
    return (ui::menu_state(ui::sub_menu(bar(), title), static_cast<uint32_t>(item), ui::MF_BYPOSITION) &
            ui::MF_GRAYED) != 0;
}

// What choosing an item of the bar sends the window.
void choose(Player& player, uint32_t command) {
    (void)ui::send_message(dsp_window(), ui::WM_COMMAND, command, 0);
    // The message reaches the window at once, but the response is entered when the kernel runs.
    player.run();
}

// Without this setting the piece has no bar, so it must be made before the Player is built.
PieceBuilder with_menu_bar() {
    PieceBuilder piece;
    piece.setting(selector::piece::menu_bar, 1);
    return piece;
}

TEST(Menus, TheBarShowsTheFileMenuAndAPullDownOfEachInteractionWithTheirAccelerators) {
    PieceBuilder piece = with_menu_bar();
    auto lesson = piece.root().add(interaction("Lesson"));                                      // 7
    lesson.add(menu_item("Save").with_property(tag::icon::optional_keys, stored_text("s")));    // 8
    // The opening parenthesis greys the item from the start and remains part of the text shown. A
    // key given as one letter becomes a Ctrl accelerator, "p" giving Ctrl+P, while "F5" below
    // stays as it is.
    lesson.add(menu_item("(Print").with_property(tag::icon::optional_keys, stored_text("p")));  // 9
    lesson.add(menu_item("Next").with_property(tag::icon::optional_keys, stored_text("F5")));   // 10
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(7));
    EXPECT_EQ(titles(), (std::vector<std::string>{"File", "Lesson"}));
    EXPECT_EQ(items(0), std::vector<std::string>{"Quit\tCtrl+Q"});
    EXPECT_EQ(items(1), (std::vector<std::string>{"Save\tCtrl+S", "(Print\tCtrl+P", "Next\tF5"}));
    EXPECT_FALSE(greyed(1, 0));
    EXPECT_TRUE(greyed(1, 1));

    ex_kernel_set_icon_log_size(100);
    player.key('S', host::modifier::control);
    player.key('P', host::modifier::control);
    player.key(os::VK_F(5));
    choose(player, 8);
    // Four choices leave three entries: Ctrl+S enters 8, Ctrl+P is refused, F5 enters 10, and the
    // command 8 enters 8 again, just as its accelerator did.
    EXPECT_EQ(entered(), (std::vector<IconNumber>{8, 10, 8})) << "a greyed item's accelerator does nothing";
    EXPECT_TRUE(waiting_in(7));
}

TEST(Menus, AnItemWhoseActiveIfIsFalseIsGreyedUntilItTurnsTrue) {
    PieceBuilder piece = with_menu_bar();
    piece.variable("Ready");
    Bytes active_if;
    {
        Player compiler{piece};
        active_if = compiler.compiled("Ready = 1");
    }
    // The dependency is what makes the engine look at the condition again; the menu is not opened
    // or touched between the assignment and the check below.
    const Bytes depends_on_ready = stored_dependencies(0, {{TriggerEvent::variable_changed, 1}});
    auto lesson = piece.root().add(interaction("Lesson"));  // 7
    lesson.add(menu_item("Go")
                   .with_property(tag::expression::active_if, active_if)
                   .with_property(dependency_tag(tag::expression::active_if), depends_on_ready));  // 8
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(7));
    EXPECT_TRUE(greyed(1, 0));
    // The command is sent although the item is grey, so the refusal must come from the engine and
    // not merely from a menu that would not offer it.
    choose(player, 8);
    EXPECT_TRUE(waiting_in(7)) << "a greyed item cannot be chosen";

    (void)player.eval("Ready := 1");
    player.run();
    EXPECT_FALSE(greyed(1, 0));
    ex_kernel_set_icon_log_size(100);
    // The same command that was refused above now goes through, because the condition has turned
    // true.
    choose(player, 8);
    EXPECT_EQ(entered(), std::vector<IconNumber>{8});
}

TEST(Menus, AnInteractionTitledFileReplacesTheBuiltInMenuAndCtrlQStillQuits) {
    PieceBuilder piece = with_menu_bar();
    // The title is in lower case, so the comparison with the built-in "File" ignores case.
    auto file = piece.root().add(interaction("file"));  // 7
    file.add(menu_item("Open"));
    Player player{piece};
    bool closed = false;
    ex_set_shell({.close_player = [&closed] { closed = true; }});
    player.run();
    EXPECT_EQ(titles(), std::vector<std::string>{"file"});
    EXPECT_EQ(items(0), std::vector<std::string>{"Open"});
    // No Quit item is left on the bar, so this shortcut has to work without one.
    player.key('Q', host::modifier::control);
    EXPECT_TRUE(closed);
}

// The covers on the screen: pop-ups of the cover class over the stage and a pixel beyond it.
std::vector<WindowId> covers() {
    std::vector<WindowId> found;
    for (const WindowId window : ui::top_level_windows()) {
        // Covers are told from other top-level windows by their class; there is no handle to ask
        // for.
        if (ui::window_class_name(window) == cover_window_class) found.push_back(window);
    }
    return found;
}

// Every third pixel in both directions is sampled, row by row, which makes the result a picture to
// compare. Two samples can be equal only if the client area has the same size, so they are taken
// with the bar in the same state.
std::vector<Pixel> stage_pixels(Player& player) {
    std::vector<Pixel> seen;
    const Rect client = ui::client_rect(dsp_window());
    for (int32_t y = 0; y < client.bottom; y += 3) {
        for (int32_t x = 0; x < client.right; x += 3) seen.push_back(player.ui.shown(dsp_window(), {x, y}));
    }
    return seen;
}

TEST(Menus, TheBarComesAndGoesUnderACoverThatIsGoneAfterwardsAndLeavesTheStageAsItWas) {
    PieceBuilder piece = with_menu_bar();
    piece.root().add(display("Box").with_graphics(
        piece.add_record(PigWriter({20, 30, 120, 80}).rectangle({20, 30, 120, 80}).finish())));
    piece.root().add(interaction("Lesson")).add(menu_item("Go"));
    Player player{piece};
    player.run();
    const WindowId stage = dsp_window();
    const WindowId active = ui::active_window();
    const std::vector<Pixel> before = stage_pixels(player);
    // The point lies inside the box, and the mask drops the top byte so that only the colour is
    // compared. A blank stage would otherwise make the comparison at the end pass for nothing.
    ASSERT_EQ(player.ui.shown(stage, {70, 55}) & 0xFFFFFF, 0u) << "the box is on the stage";

    // Whenever the window's frame changes, what covers it is noted.
    std::vector<Rect> covered;
    // The hook reads own when a message arrives, not when it is created, so it works once
    // set_window_proc has returned the former procedure. It must be taken off again before the
    // test ends, because it refers to local variables.
    const ui::WindowProc own = ui::set_window_proc(
        stage, [&covered, &own](WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
            if (message == ui::WM_NCCALCSIZE) {
                for (const WindowId cover : covers()) {
                    // A cover counts if it is visible and has not become the active window, so one
                    // that took the activation would leave the list empty and fail the check
                    // below.
                    if (ui::is_visible(cover) && ui::active_window() != cover)
                        covered.push_back(ui::window_rect(cover));
                }
            }
            return own(window, message, wparam, lparam);
        });
    // Detaching comes first and attaching last, which returns the window to the state in which the
    // pixels were first sampled.
    for (const bool attach : {false, true}) {
        const Rect frame = ui::window_rect(stage);
        covered.clear();
        ex_menu_attach(attach);
        EXPECT_EQ(ui::window_menu(stage) != ui::MenuId::none, attach);
        ASSERT_FALSE(covered.empty()) << "attach " << attach;
        // The cover spans the frame as it was before the change, plus one pixel to the right and
        // one at the bottom.
        EXPECT_EQ(covered.front(), (Rect{frame.left, frame.top, frame.right + 1, frame.bottom + 1}));
        EXPECT_TRUE(covers().empty());
    }
    (void)ui::set_window_proc(stage, own);
    // Neither the covers nor the change of the bar may move the activation to another window.
    EXPECT_EQ(ui::active_window(), active);
    EXPECT_EQ(stage_pixels(player), before);
}

// A VGA piece with title and menu bars fills a 640 x 480 screen: its stage is what the window's client area shows,
// down to the last row, and it grows by the bar's rows when the bar goes.
TEST(Menus, AMenuBarPieceShowsItsWholeStageWithAndWithoutTheBar) {
    PieceBuilder piece = with_menu_bar();
    piece.setting(selector::piece::window_size, static_cast<uint32_t>(StageKind::vga));
    piece.setting(selector::piece::title_bar, 1);
    piece.root().add(display("Floor").with_graphics(
        piece.add_record(PigWriter({0, 0, 640, 480}).rectangle({0, 400, 640, 480}).finish())));
    piece.root().add(interaction("Lesson")).add(menu_item("Go"));
    Player player{piece};
    player.run();
    const WindowId stage = dsp_window();
    const int32_t menu = wnd_menu_height();
    // The caption takes one row less than its metric, then the menu is taken off. With a caption
    // of 20 and a menu of 20, for example, 480 - 19 - 20 leaves 441 rows.
    const int32_t rows = 480 - (ui::system_metric(ui::SM_CYCAPTION) - 1) - menu;
    ASSERT_NE(ui::window_menu(stage), ui::MenuId::none);
    // The window is taller than the screen by its two borders, so the 480 rows hold the caption,
    // the bar and the stage.
    EXPECT_EQ(ui::window_rect(stage).height(), 480 + 2 * ui::system_metric(ui::SM_CYBORDER));
    EXPECT_EQ(ui::client_rect(stage), (Rect{0, 0, 640, rows}));
    // The stage must follow the client area exactly; a taller stage would have rows that the
    // learner cannot see.
    EXPECT_EQ(dsp_stage_rect(), ui::client_rect(stage));
    EXPECT_EQ(player.eval("WindowHeight"), std::to_string(rows));
    // The floor is drawn from row 400 down past the visible part, so its black must reach the last
    // visible row at both the left and the right edge.
    EXPECT_EQ(player.ui.shown(stage, {0, rows - 1}) & 0xFFFFFF, 0u);
    EXPECT_EQ(player.ui.shown(stage, {639, rows - 1}) & 0xFFFFFF, 0u);

    ex_menu_attach(false);
    player.run();
    const int32_t bar = ui::system_metric(ui::SM_CYMENU);
    EXPECT_EQ(ui::client_rect(stage), (Rect{0, 0, 640, rows + bar}));
    EXPECT_EQ(dsp_stage_rect(), ui::client_rect(stage));
    // These rows were hidden by the bar's share of the window and have just come into view, so
    // each must have been painted with the floor instead of being left blank.
    for (int32_t y = rows; y < rows + bar; ++y) EXPECT_EQ(player.ui.shown(stage, {320, y}) & 0xFFFFFF, 0u) << y;
    // Erasing takes the floor from the rows the bar left too.
    EXPECT_EQ(player.calculate("EraseAll()"), "");
    player.run();
    // White in the last of the gained rows shows that erasing works on the enlarged stage and not
    // on its former height.
    EXPECT_EQ(player.ui.shown(stage, {320, rows + bar - 1}), pixel_of(colors::white));
}

TEST(Menus, CommandsAreKeptApartFromIconNumbersAndIgnoredWhilePaused) {
    PieceBuilder piece = with_menu_bar();
    auto lesson = piece.root().add(interaction("Lesson"));             // 7
    // The number is set by hand to reach a high command value; icons are otherwise numbered in the
    // order they are added.
    lesson.add(menu_item("Far").with_number(30001));                   // 30001
    lesson.add(response(ResponseType::keypress, "k").with_number(8));  // 8, no menu item
    Player player{piece};
    bool closed = false;
    ex_set_shell({.close_player = [&closed] { closed = true; }});
    player.run();
    ASSERT_TRUE(waiting_in(7));

    ex_kernel_set_icon_log_size(100);
    choose(player, 30001);
    EXPECT_EQ(entered(), std::vector<IconNumber>{30001});
    EXPECT_FALSE(closed) << "the response numbered as Quit once was";
    // None of these is a menu item: 7 is the Interaction, 8 a keypress response, and the rest
    // belong to no icon used here as an item. A command that merely equals an icon number must not
    // enter that icon.
    for (const uint32_t not_an_item : {7u, 8u, 30000u, 0x7FFFu, 1u}) choose(player, not_an_item);
    EXPECT_EQ(entered(), std::vector<IconNumber>{30001});

    // While the piece is paused, both a real item and Quit are refused. The same Quit command
    // works after running is switched back on, so the pause was what stopped it.
    ex_set_running(false);
    choose(player, 30001);
    choose(player, 0);
    EXPECT_EQ(entered(), std::vector<IconNumber>{30001});
    EXPECT_FALSE(closed);
    ex_set_running(true);
    choose(player, 0);
    EXPECT_TRUE(closed) << "the File menu's Quit";
}

TEST(Menus, ALeftInteractionKeepsOnlyItsPerpetualItemsAlsoAfterAResume) {
    PieceBuilder piece = with_menu_bar();
    piece.setting(selector::piece::resumes, 1);
    auto lesson = piece.root().add(interaction("Lesson"));                     // 7
    lesson.add(menu_item("Help").with(selector::response::perpetual, 1));      // 8
    // Skip is not perpetual and exists to disappear: it shares the pull-down with Help until
    // Lesson is left.
    lesson.add(menu_item("Skip"));                                             // 9
    lesson.add(response(ResponseType::keypress, "g").branching(exit_branch));  // 10
    auto quiz = piece.root().add(interaction("Quiz"));                         // 11
    quiz.add(menu_item("Hint"));                                               // 12
    quiz.add(response(ResponseType::keypress, "n").branching(exit_branch));    // 13
    piece.root().add(wait("End").with(selector::wait::ends_on_click, 1));      // 14
    Player player{piece};
    player.run();
    EXPECT_EQ(titles(), (std::vector<std::string>{"File", "Lesson"}));
    EXPECT_EQ(items(1), (std::vector<std::string>{"Help", "Skip"}));

    player.type("g");
    ASSERT_TRUE(waiting_in(11));
    EXPECT_EQ(titles(), (std::vector<std::string>{"File", "Lesson", "Quiz"}));
    // Leaving Lesson removes Skip but keeps the pull-down, because Help can still be chosen from
    // Quiz.
    EXPECT_EQ(items(1), std::vector<std::string>{"Help"});
    player.type("n");
    ASSERT_TRUE(waiting_in(14));
    EXPECT_EQ(titles(), (std::vector<std::string>{"File", "Lesson"})) << "no perpetual item: the pull-down goes";

    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    ASSERT_TRUE(waiting_in(14));
    EXPECT_EQ(titles(), (std::vector<std::string>{"File", "Lesson"}));
    // The flowline resumes at 14 and does not pass Lesson again, so its pull-down has to be
    // rebuilt from what the session kept of the perpetual responses.
    EXPECT_EQ(items(1), std::vector<std::string>{"Help"});
}

}  // namespace
}  // namespace qs::test
