/*
 * Opens small pieces with a chosen stage kind, title bar setting and stored rectangle, then checks
 * the stage's size and place and how a real window is fitted to it. The fixture sets a 1024 by 768
 * screen and registers one main window; run() opens the piece, and the wnd_ functions then answer
 * for the piece that is running. Expected numbers depend on that screen size and on a caption
 * height of 19.
 */
#include "presentation/stage/stage_window.h"

#include <gtest/gtest.h>

#include <optional>

#include "foundation/flowline/selectors.h"
#include "foundation/messages/window_table.h"
#include "support/flowline_session.h"
#include "support/piece_builder.h"
#include "support/ui_session.h"

namespace qs {
namespace {

using test::PieceBuilder;

constexpr ui::WindowStyle main_style = ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX | ui::WS_VISIBLE;

class StageWindow : public ::testing::Test {
protected:
    void SetUp() override {
        session.host.set_screen({.size = {1024, 768}});
        ui::WindowClass main_class{.name = "Main"};
        main_class.procedure = ui::def_window_proc;
        ASSERT_TRUE(ui::register_class(main_class));
        window = ui::create_window({.class_name = "Main", .style = main_style, .rect = {0, 0, 100, 100}});
        wnd_set_main_window(window);
    }
    // The main window is kept outside the fixture, so it is cleared before the session that made
    // the window goes away.
    void TearDown() override { wnd_set_main_window(WindowId::none); }

    // A piece of that stage kind, with the title bar as asked and the stored rectangle when given.
    void run(uint8_t kind, bool title_bar, std::optional<Rect> stored = std::nullopt) {
        PieceBuilder piece;
        piece.setting(selector::piece::window_size, kind).setting(selector::piece::title_bar, title_bar ? 1 : 0);
        if (stored) piece.root().property(tag::piece::stage_rect, test::stage_rect(*stored));
        // A test may call run() more than once: emplace destroys the previous session before it
        // builds the new one.
        flowline.emplace();
        // A failed ASSERT leaves run() but not the test that called it, so the checks after it
        // still execute.
        ASSERT_EQ(flowline->open(running_piece_world, piece), Error::none);
    }

    test::UiSession session;
    std::optional<test::FlowlineSession> flowline;
    WindowId window{};
};

TEST_F(StageWindow, StageKindsGiveTheirSizes) {
    // Kind 1 takes the size of the screen and so follows SetUp; kind 6 gives the same numbers on
    // this screen. Kind 2 is the stored kind, whose size comes from the piece and is tested below.
    const struct {
        uint8_t kind;
        Size size;
    } cases[] = {{0, {512, 342}},  {1, {1024, 768}}, {3, {640, 480}},  {4, {640, 350}},
                 {5, {800, 600}},  {6, {1024, 768}}, {7, {512, 384}},  {9, {640, 400}},
                 {12, {640, 480}}, {13, {640, 870}}, {14, {832, 624}}, {15, {1152, 870}}};
    for (const auto& c : cases) EXPECT_EQ(wnd_stage_size(static_cast<StageKind>(c.kind)), c.size) << int{c.kind};
}

TEST_F(StageWindow, ASizedStageWithoutItsRectangleIsVgaAtTheOrigin) {
    run(2, false);
    Rect bounds;
    EXPECT_FALSE(wnd_get_stage_bounds(StageKind::stored, bounds));
    EXPECT_EQ(bounds, (Rect{0, 0, 640, 480}));

    // The right and bottom of the stored rectangle hold a width and a height, and the sign of the
    // width is dropped: 30 + 300 = 330 and 40 + 200 = 240.
    run(2, true, Rect{30, 40, -300, 200});
    EXPECT_TRUE(wnd_get_stage_bounds(StageKind::stored, bounds));
    EXPECT_EQ(bounds, (Rect{30, 40, 330, 240}));
    // A stored size is the stage's own: the title bar takes nothing from it.
    Rect stage;
    EXPECT_TRUE(wnd_get_stage_rect(stage));
    EXPECT_EQ(stage, bounds);
}

TEST_F(StageWindow, TheTitleBarComesOutOfTheStage) {
    run(3, true, Rect{20, 30, 0, 0});
    Rect stage;
    EXPECT_TRUE(wnd_get_stage_rect(stage));
    // Zero width and height leave the size to the kind, 640 by 480. The title bar takes 19 from
    // the height, so the bottom is 30 + 480 - 19 = 491.
    EXPECT_EQ(stage, (Rect{20, 30, 660, 491}));
    wnd_fit_to_stage(window);
    EXPECT_EQ(ui::client_rect(window).size(), (Size{640, 461}));
    EXPECT_EQ(ui::window_rect(window).top_left(), (Point{20, 30}));
}

TEST_F(StageWindow, AStageWithoutAStoredPlaceIsCentred) {
    run(0, true);
    wnd_fit_to_stage(window);
    const Rect outer = ui::window_rect(window);
    // Again 342 - 19 = 323. Centring goes by the outer window, frame included, not by the client
    // area.
    EXPECT_EQ(ui::client_rect(window).size(), (Size{512, 323}));
    EXPECT_EQ(outer.left, (1024 - outer.width()) / 2);
    EXPECT_EQ(outer.top, (768 - outer.height()) / 2);
}

TEST_F(StageWindow, AScreenStageFillsTheScreen) {
    run(1, false);
    EXPECT_TRUE(wnd_stage_fills_screen());
    Rect stage;
    // The result is false, yet the rectangle is filled in: it has the screen's full size but
    // starts at (-1, -1).
    EXPECT_FALSE(wnd_get_stage_rect(stage));
    EXPECT_EQ(stage, (Rect{-1, -1, 1023, 767}));
    wnd_fit_to_stage(window);
    EXPECT_EQ(ui::client_rect(window).size(), (Size{1024, 768}));

    // Paused, the client area is put at the corner, less a menu bar's height when there is no title bar (whose
    // caption the piece took away on opening).
    wnd_show_caption(false);
    // WS_CAPTION is made of several bits, one of them WS_BORDER. Hiding the caption leaves the
    // border, so testing for any WS_CAPTION bit would be misleading.
    EXPECT_EQ(ui::window_style(window) & ui::WS_CAPTION, ui::WS_BORDER);
    wnd_set_pause_query([] { return true; });
    wnd_fit_to_stage(window);
    // The query is shared state and is taken back at once, or later fits would also count as
    // paused.
    wnd_set_pause_query(nullptr);
    EXPECT_EQ(ui::client_to_screen(window, {}), (Point{0, -wnd_menu_height()}));
}

TEST_F(StageWindow, StagePointsBecomeScreenPoints) {
    run(3, true, Rect{20, 30, 0, 0});
    wnd_fit_to_stage(window);
    Point point{5, 6};
    // The point is changed in place, and with false it must come back as it was.
    wnd_stage_to_screen_pt(point, false);
    EXPECT_EQ(point, (Point{5, 6}));
    wnd_stage_to_screen_pt(point, true);
    EXPECT_EQ(point, ui::client_to_screen(window, {5, 6}));
}

}  // namespace
}  // namespace qs
