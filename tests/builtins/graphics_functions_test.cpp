/*
 * Runs drawing scripts inside a piece and checks them by the pixels on the stage, the drawing
 * attributes and the picture objects left behind. Each test has drawing_piece compile its script
 * into a Calc icon, hands the piece to a Player and runs it before looking at anything. The shapes
 * an icon draws gather in one function picture filed under that icon's id, so the tests find or
 * erase them by icon number. Compiling needs a flowline session and installed evaluator tables of
 * its own, and both are gone before the Player starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/system_variables.h"
#include "engine/display/engine_objects.h"
#include "engine/display/presentation_state.h"
#include "engine/interaction/click_tracking.h"
#include "engine/kernel/kernel.h"
#include "engine/session/drawing_state.h"
#include "foundation/time/stopwatch.h"
#include "language/language_seams.h"
#include "presentation/stage/display_objects.h"
#include "support/flowline_session.h"
#include "support/piece_calculations.h"
#include "support/player.h"

namespace qs {
namespace {

using test::PieceBuilder;
using test::Player;

// The Calc icon's number when it is the first icon of the piece.
constexpr IconNumber drawing_icon = 7;
// With on_press the Interaction takes 7 and its response 8, so the Calc icon becomes 9.
constexpr IconNumber drawing_on_press = 9;

// A piece whose one Calc icon runs the script; with `on_press`, when a hot spot over the stage is pressed.
PieceBuilder drawing_piece(const std::string& script, bool resumes = false, bool on_press = false) {
    PieceBuilder piece;
    if (resumes) piece.setting(selector::piece::resumes, 1);
    PieceBuilder::Icon parent = piece.root();
    if (on_press) {
        // The chain ends at the response, so the Calc icon is added beneath it and runs when the
        // response is matched. The area covers the whole 640 by 480 stage.
        parent = piece.root()
                     .add(test::interaction("Draw"))
                     .add(test::response(ResponseType::hot_spot, "Anywhere").with_area(0, 0, 640, 480).branching(0));
    }
    Bytes compiled;
    {
        test::FlowlineSession flowline;
        ev_install({.system_variables = &sv_table()});
        test::CalculationCompiler compiler{flowline, 20, piece};
        compiled = compiler.compile(script);
        // Puts back an empty set of tables before the session ends, so that the Player does not
        // start with those used for compiling.
        ev_install({});
    }
    parent.add(test::calc("Draw").calculation(compiled));
    return piece;
}

Pixel shown(Player& player, Point at) { return player.ui.shown(dsp_window(), at); }

TEST(GraphicsFunctions, BoxesStayInTheIconsPictureUntilItIsErased) {
    // The arguments are the pen, then left, top, right and bottom.
    PieceBuilder piece = drawing_piece("Box(2, 10, 10, 100, 50)\rBox(1, 200, 10, 250, 50)");
    Player player{piece};
    player.run();
    EXPECT_EQ(shown(player, {10, 30}), pixel_of(colors::black));
    EXPECT_EQ(shown(player, {11, 30}), pixel_of(colors::black)) << "a pen of 2";
    EXPECT_EQ(shown(player, {50, 30}), pixel_of(colors::white)) << "the fill is off at the start";
    EXPECT_EQ(shown(player, {200, 30}), pixel_of(colors::black));
    EXPECT_EQ(shown(player, {201, 30}), pixel_of(colors::white));
    // LastX and LastY keep the end corner of the latest shape, here 250 and 50 from the second
    // box, not 100 from the first.
    EXPECT_EQ(player.eval("LastX"), "250");
    EXPECT_EQ(player.eval("LastY"), "50");
    EngineObject* picture = ex_obj_find(icon_id(1, drawing_icon), object_kind::function_picture);
    ASSERT_NE(picture, nullptr);
    // Both boxes are entries in one object's list, which is why erasing that single object clears
    // both.
    EXPECT_EQ(picture->list.size(), 2u);
    ex_obj_erase(icon_id(1, drawing_icon), object_kind::function_picture);
    ex_wind_update_screen();
    EXPECT_EQ(shown(player, {10, 30}), pixel_of(colors::white));
    EXPECT_EQ(shown(player, {200, 30}), pixel_of(colors::white));
}

TEST(GraphicsFunctions, TheDrawingStateAppliesToLaterShapesAndANegativePenDrawsOneInBlack) {
    // Fill and frame colours are set first, so the box and the line use them. The circle's pen of
    // -1 sets them aside for that shape only, and after SetFill(0) the last box has a white
    // middle.
    PieceBuilder piece = drawing_piece(
        "SetFill(1, RGB(255, 0, 0))\rSetFrame(1, RGB(0, 0, 255))\rSetMode(7)\rBox(1, 10, 10, 60, 60)\r"
        "Circle(-1, 100, 10, 150, 60)\rLine(3, 200, 30, 300, 30)\rSetFill(0)\rBox(1, 10, 100, 60, 150)");
    Player player{piece};
    player.run();
    EXPECT_EQ(shown(player, {35, 35}), pixel_of(rgb(255, 0, 0)));
    EXPECT_EQ(shown(player, {10, 35}), pixel_of(rgb(0, 0, 255)));
    EXPECT_EQ(shown(player, {125, 35}), pixel_of(colors::black)) << "a negative pen fills black";
    EXPECT_EQ(shown(player, {250, 30}), pixel_of(rgb(0, 0, 255)));
    EXPECT_EQ(shown(player, {35, 125}), pixel_of(colors::white));
    EXPECT_EQ(ex_misc_graphics_attributes().mode, static_cast<uint8_t>(DrawMode::opaque_objects))
        << "SetMode(7) changes nothing";
    // SetFill(0) turned the fill off but left its colour, so red is still to be found here.
    EXPECT_EQ(ex_misc_graphics_attributes().fill_color, rgb(255, 0, 0)) << "the negative pen's colours were restored";
    EXPECT_EQ(player.eval("RGB(255, 0, 0)"), "255");
    // Packed as it stands, a blue of 256 would give 16777216; the answer is 0 instead.
    EXPECT_EQ(player.eval("RGB(0, 0, 256)"), "0");
    // Red is the lowest byte, then green, then blue: 1 + 512 + 196608 = 197121.
    EXPECT_EQ(player.eval("RGB(1, 2, 3)"), std::to_string(1 + 2 * 256 + 3 * 65536));
}

TEST(GraphicsFunctions, TheDrawingStateAndTheShapesComeBackWithTheSession) {
    PieceBuilder piece = drawing_piece("SetFill(1, RGB(0, 128, 0))\rBox(1, 10, 10, 60, 60)", true);
    Player player{piece};
    player.run();
    ASSERT_EQ(shown(player, {35, 35}), pixel_of(rgb(0, 128, 0)));
    // The piece was built with the resumes setting, on which the return of its state depends.
    // Attributes and pixels are checked apart, since either could come back without the other.
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    EXPECT_EQ(ex_misc_graphics_attributes().fill_on, 1);
    EXPECT_EQ(ex_misc_graphics_attributes().fill_color, rgb(0, 128, 0));
    EXPECT_EQ(shown(player, {35, 35}), pixel_of(rgb(0, 128, 0)));
}

TEST(GraphicsFunctions, ALimitedDragDrawsARubberBandAndEndsOnTheLimitsEdge) {
    PieceBuilder piece = drawing_piece("DrawBox(1, 0, 0, 100, 100)", false, true);
    Player player{piece};
    player.run();
    // Lists the black columns along row 40. A box with a pen of 1 that spans this row crosses it
    // twice, at its left and right edges.
    const auto columns = [&player] {
        std::vector<int32_t> dark;
        for (int32_t x = 0; x < 200; ++x) {
            if (shown(player, {x, 40}) == pixel_of(colors::black)) dark.push_back(x);
        }
        return dark;
    };
    player.press({20, 20});
    const int32_t left = ex_click_get_last().point.x;
    player.move({60, 60});
    // The right edge is drawn just inside the corner: a drag from 20 to 60 darkens columns 20 and
    // 59. Held to the limit of 100, the next one ends at 99.
    EXPECT_EQ(columns(), (std::vector<int32_t>{left, left + 39})) << "the band, inverted over white";
    player.move({150, 150});
    EXPECT_EQ(columns(), (std::vector<int32_t>{left, 99})) << "the old band is gone; the new one stops at the limit";
    player.release({150, 150});
    EXPECT_EQ(ex_kernel_current_icon(), icon_id(1, 7)) << "the Interaction goes on after the release";
    EXPECT_EQ(player.eval("LastX"), "100");
    EXPECT_EQ(columns(), (std::vector<int32_t>{left, 99})) << "the box made in place of the band";
    // The picture belongs to the Calc icon that ran the function, not to the Interaction that is
    // current now.
    EXPECT_NE(ex_obj_find(icon_id(1, drawing_on_press), object_kind::function_picture), nullptr);
}

TEST(GraphicsFunctions, ADragAskedForWithTheButtonUpDoesNothing) {
    // Without on_press the script runs as soon as the piece starts, when no button is down.
    PieceBuilder piece = drawing_piece("DrawLine(1)");
    Player player{piece};
    player.run();
    EXPECT_TRUE(ex_kernel_at_end());
    EXPECT_EQ(ex_obj_find(icon_id(1, drawing_icon), object_kind::function_picture), nullptr);
}

TEST(GraphicsFunctions, ZoomRectRunsItsStepsAndLeavesTheStageAsItWas) {
    // The coloured box gives the zoom something other than white to pass over and restore.
    PieceBuilder piece = drawing_piece("SetFill(1, RGB(0, 128, 0))\rBox(1, 10, 10, 60, 60)");
    Player player{piece};
    player.run();
    const std::vector<ColorRef> before = player.ui.pixels(dsp_window(), {640, 480});
    const uint32_t start = clk_now_ms();
    EXPECT_EQ(player.eval("ZoomRect(35, 35)"), "0");
    // At least 23 steps of 16 ms, 368 ms in all.
    EXPECT_GE(clk_now_ms() - start, 23u * 16u);
    EXPECT_EQ(player.ui.pixels(dsp_window(), {640, 480}), before) << "every rectangle was drawn twice";
}

}  // namespace
}  // namespace qs
