#include <gtest/gtest.h>

#include <string>

#include "builtins/system_variables.h"
#include "engine/display/engine_objects.h"
#include "engine/display/presentation_state.h"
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

constexpr IconNumber drawing_icon = 7;

// A piece whose one Calc icon runs the script.
PieceBuilder drawing_piece(const std::string& script, bool resumes = false) {
    PieceBuilder piece;
    if (resumes) piece.setting(selector::piece::resumes, 1);
    Bytes compiled;
    {
        test::FlowlineSession flowline;
        ev_install({.system_variables = &sv_table()});
        test::CalculationCompiler compiler{flowline, 20, piece};
        compiled = compiler.compile(script);
        ev_install({});
    }
    piece.root().add(test::calc("Draw").calculation(compiled));
    return piece;
}

Pixel shown(Player& player, Point at) { return player.ui.shown(dsp_window(), at); }

TEST(GraphicsFunctions, BoxesStayInTheIconsPictureUntilItIsErased) {
    PieceBuilder piece = drawing_piece("Box(2, 10, 10, 100, 50)\rBox(1, 200, 10, 250, 50)");
    Player player{piece};
    player.run();
    EXPECT_EQ(shown(player, {10, 30}), pixel_of(colors::black));
    EXPECT_EQ(shown(player, {11, 30}), pixel_of(colors::black)) << "a pen of 2";
    EXPECT_EQ(shown(player, {50, 30}), pixel_of(colors::white)) << "the fill is off at the start";
    EXPECT_EQ(shown(player, {200, 30}), pixel_of(colors::black));
    EXPECT_EQ(shown(player, {201, 30}), pixel_of(colors::white));
    EXPECT_EQ(player.eval("LastX"), "250");
    EXPECT_EQ(player.eval("LastY"), "50");
    EngineObject* picture = ex_obj_find(icon_id(1, drawing_icon), object_kind::function_picture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->list.size(), 2u);
    ex_obj_erase(icon_id(1, drawing_icon), object_kind::function_picture);
    ex_wind_update_screen();
    EXPECT_EQ(shown(player, {10, 30}), pixel_of(colors::white));
    EXPECT_EQ(shown(player, {200, 30}), pixel_of(colors::white));
}

TEST(GraphicsFunctions, TheDrawingStateAppliesToLaterShapesAndANegativePenDrawsOneInBlack) {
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
    EXPECT_EQ(ex_misc_graphics_attributes().fill_color, rgb(255, 0, 0)) << "the negative pen's colours were restored";
    EXPECT_EQ(player.eval("RGB(255, 0, 0)"), "255");
    EXPECT_EQ(player.eval("RGB(0, 0, 256)"), "0");
    EXPECT_EQ(player.eval("RGB(1, 2, 3)"), std::to_string(1 + 2 * 256 + 3 * 65536));
}

TEST(GraphicsFunctions, TheDrawingStateAndTheShapesComeBackWithTheSession) {
    PieceBuilder piece = drawing_piece("SetFill(1, RGB(0, 128, 0))\rBox(1, 10, 10, 60, 60)", true);
    Player player{piece};
    player.run();
    ASSERT_EQ(shown(player, {35, 35}), pixel_of(rgb(0, 128, 0)));
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    EXPECT_EQ(ex_misc_graphics_attributes().fill_on, 1);
    EXPECT_EQ(ex_misc_graphics_attributes().fill_color, rgb(0, 128, 0));
    EXPECT_EQ(shown(player, {35, 35}), pixel_of(rgb(0, 128, 0)));
}

TEST(GraphicsFunctions, ZoomRectRunsItsStepsAndLeavesTheStageAsItWas) {
    PieceBuilder piece = drawing_piece("SetFill(1, RGB(0, 128, 0))\rBox(1, 10, 10, 60, 60)");
    Player player{piece};
    player.run();
    const std::vector<ColorRef> before = player.ui.pixels(dsp_window(), {640, 480});
    const uint32_t start = clk_now_ms();
    EXPECT_EQ(player.eval("ZoomRect(35, 35)"), "0");
    EXPECT_GE(clk_now_ms() - start, 23u * 16u);
    EXPECT_EQ(player.ui.pixels(dsp_window(), {640, 480}), before) << "every rectangle was drawn twice";
}

}  // namespace
}  // namespace qs
