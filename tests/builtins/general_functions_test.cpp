// The general functions as a piece uses them: jumps by request, the presentation window, overlapping displays and
// the windows of external code on the stage.
#include <gtest/gtest.h>

#include <string>

#include "engine/display/engine_objects.h"
#include "engine/kernel/kernel.h"
#include "engine/session/idle.h"
#include "foundation/flowline/nodes.h"
#include "platform/ui/windows.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/display_objects.h"
#include "support/piece_calculations.h"
#include "support/player.h"

namespace qs::test {
namespace {

// Stores a picture of one rectangle as a record of the piece and returns its number for
// with_graphics. The area is both the picture's bounds and the rectangle, so two displays overlap
// just where their areas do.
RecordNumber box(PieceBuilder& piece, const Rect& area) {
    return piece.add_record(PigWriter(area).rectangle(area).finish());
}

// Jumping to itself or to icon 3 does nothing and the calculation goes on; the real jump ends it, and the icon
// between is passed over.
TEST(GeneralFunctions, GoToJumpsOnceTheCalculationStopsAndIgnoresItselfAndTheFilesOwnIcons) {
    // Builds the same four icons whatever calculations it is given. The scripts must name icon ids
    // before the piece that holds them exists, so they are compiled against an empty course whose
    // ids are the same.
    const auto course = [](const Bytes& start, const Bytes& skipped, const Bytes& later) {
        PieceBuilder piece;
        piece.variable("steps");
        piece.root().add(calc("Start").calculation(start));
        piece.root().add(calc("Skipped").calculation(skipped));
        piece.root().add(calc("Later").calculation(later));
        piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
        return piece;
    };
    const PieceBuilder titles = course({}, {}, {});
    const std::string itself = std::to_string(icon_id(1, icon_number::first_author));
    const std::string own_map = std::to_string(icon_id(1, icon_number::spare_root));
    // Icons are numbered in the order they are added, so two after Start comes Later, with Skipped
    // between them.
    const std::string later = std::to_string(icon_id(1, icon_number::first_author + 2));
    Player player{course(
        compiled_calculation(titles, "GoTo(" + itself + ")\rsteps := 1\rGoTo(" + own_map +
                                         ")\rsteps := steps + 1\rGoTo(" + later + ")\rsteps := steps + 1000"),
        compiled_calculation(titles, "steps := steps + 100"), compiled_calculation(titles, "steps := steps + 10"))};
    player.run();
    // The first two jumps do nothing, so steps goes 1, then 2; the third ends the calculation
    // before the 1000 and passes over the 100, and Later adds 10, which gives 12.
    EXPECT_EQ(player.eval("steps"), "12");
}

TEST(GeneralFunctions, TheWindowMovesByItsClientCornerAndSizesItsClientArea) {
    PieceBuilder piece;
    // Both functions take the vertical value first or last as their own order has it:
    // MoveWindow(40, 30) is top 40, left 30, hence the point {30, 40} below, while
    // ResizeWindow(320, 200) is width, then height.
    const Bytes place = compiled_calculation(piece, "MoveWindow(40, 30)\rResizeWindow(320, 200)");
    piece.root().add(calc("Place").calculation(place));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    const WindowId window = ex_presentation_window();
    EXPECT_EQ(ui::client_to_screen(window, {0, 0}), (Point{30, 40}));
    EXPECT_EQ(ui::client_rect(window).size(), (Size{320, 200}));
    EXPECT_EQ(player.eval("Application()"), "QPW ");
}

TEST(GeneralFunctions, OverlappingNeedsBothIconsOnTheStage) {
    PieceBuilder piece;
    // Left and Right share the square from 40 to 50; Apart touches neither.
    piece.root().add(display("Left").with_graphics(box(piece, {0, 0, 50, 50})));
    piece.root().add(display("Right").with_graphics(box(piece, {40, 40, 90, 90})));
    piece.root().add(display("Apart").with_graphics(box(piece, {200, 200, 220, 220})));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    EXPECT_EQ(player.eval("Overlapping(IconID@\"Left\", IconID@\"Right\")"), "1");
    EXPECT_EQ(player.eval("Overlapping(IconID@\"Left\", IconID@\"Apart\")"), "0");
    // Only the display object goes; the icon stays in the flowline, so its name still resolves.
    // The areas still intersect on paper, and the answer must fall to 0 because one of them is no
    // longer shown.
    ex_obj_erase(nd_find_by_name(1, "Right", 0, nullptr), object_kind::display);
    EXPECT_EQ(player.eval("Overlapping(IconID@\"Left\", IconID@\"Right\")"), "0");
}

// A window of external code on the stage, as a plug-in puts one there: it answers to its name only.
struct ExternalWindow {
    // Static because the handler is a plain function with no instance to write to. The values
    // therefore outlive the test that set them.
    static inline std::string value;
    static inline bool closed = false;

    // Code 57 sets a property, 58 asks for one and 59 closes the window. A result of 1 claims the
    // message and 0 declines it, as for another window's name; everything else goes to the default
    // handler.
    static int32_t handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
        if ((code == 57 || code == 58 || code == 59) && message != nullptr) {
            if (message->window_name != "Notes") return 0;
            if (code == 57) value = std::string(message->property->name) + "=" + std::string(message->property->value);
            if (code == 58) message->property_answer = "answer to " + std::string(message->property->name);
            if (code == 59) closed = true;
            return 1;
        }
        return dsp_default_handler(object, code, message);
    }
};

TEST(GeneralFunctions, PropertiesReachTheWindowOfThatNameOnly) {
    PieceBuilder piece;
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    // The stage's list takes ownership of the object, so the handler has to be set before the
    // object is moved into it.
    auto object = std::make_unique<DisplayObject>();
    object->handler = ExternalWindow::handler;
    (void)dsp_main_list().insert(std::move(object), nullptr);
    player.eval("SetProperty(\"Notes\", \"colour\", \"red\")");
    EXPECT_EQ(ExternalWindow::value, "colour=red");
    EXPECT_EQ(player.eval("GetProperty(\"Notes\", \"size\")"), "answer to size");
    // The handler declines this name, so nobody fills in an answer and the function gives empty
    // text.
    EXPECT_EQ(player.eval("GetProperty(\"Other\", \"size\")"), "");
    player.eval("CloseWindow(\"Notes\")");
    EXPECT_TRUE(ExternalWindow::closed);
}

TEST(GeneralFunctions, SetCursorChoosesTheStagesCursorAndShowCursorHidesOrShowsItForGood) {
    PieceBuilder piece;
    piece.root().add(interaction("Waiting"));
    Player player{piece};
    player.run();
    EXPECT_EQ(player.calculate("SetCursor(1)"), "");
    EXPECT_EQ(cur_get_base(), (CursorRef{0, cursor_kind::ibeam}));
    // With no temporary cursor in force, the current cursor follows the base at once.
    EXPECT_EQ(cur_get_current(), cur_get_base());
    EXPECT_EQ(player.calculate("SetCursor(20)"), "");
    EXPECT_EQ(cur_get_current(), arrow_cursor) << "numbers 7 to 50 are the arrow";
    {
        // A temporary cursor keeps the screen; the chosen one is the base that comes back after it.
        const WaitCursorShown busy;
        EXPECT_EQ(player.calculate("SetCursor(1)"), "");
        EXPECT_EQ(cur_get_current(), (CursorRef{0, cursor_kind::wait}));
        EXPECT_EQ(cur_get_base(), (CursorRef{0, cursor_kind::ibeam}));
    }

    // Hidden twice on purpose: if each show undid just one hide, a single ShowCursor(1) would
    // leave the cursor hidden.
    cur_hide();
    cur_hide();
    EXPECT_EQ(player.calculate("ShowCursor(1)"), "");
    EXPECT_FALSE(cur_hidden()) << "shown however often it was hidden";
    EXPECT_EQ(player.calculate("ShowCursor(0)"), "");
    EXPECT_TRUE(cur_hidden());
    EXPECT_EQ(player.calculate("ShowCursor(1)"), "");
    EXPECT_FALSE(cur_hidden());
}

}  // namespace
}  // namespace qs::test
