#include "presentation/buttons/button_drawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "presentation/buttons/native_looks.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/text/standard_fonts.h"
#include "support/flowline_session.h"
#include "support/piece_builder.h"
#include "support/styled_text.h"
#include "support/ui_session.h"

namespace qs {
namespace {

using enum DrawingState;

constexpr ColorRef background = rgb(0, 0, 255);
constexpr ColorRef face = rgb(0xC0, 0xC0, 0xC0);
constexpr ColorRef shadow = rgb(0x80, 0x80, 0x80);

// A drawing surface whose pixels a test reads as letters: k black, w white, g face grey, d shadow grey, . the
// blue it starts as, ? anything else.
class Canvas {
public:
    explicit Canvas(Size size = {160, 80}) {
        (void)dc.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, size));
        (void)dc.fill_rect(Rect::at({}, size), gfx::Brush::solid(background));
    }
    ColorRef at(Point p) const { return dc.pixel(p).value_or(ColorRef{}); }
    char letter(Point p) const {
        const ColorRef c = at(p);
        if (c == colors::black) return 'k';
        if (c == colors::white) return 'w';
        if (c == face) return 'g';
        if (c == shadow) return 'd';
        if (c == background) return '.';
        return '?';
    }
    std::string picture(const Rect& area) const {
        std::string rows = "\n";
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x) rows += letter({x, y});
            rows += '\n';
        }
        return rows;
    }
    int count(const Rect& area, char wanted) const {
        int n = 0;
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x) n += letter({x, y}) == wanted;
        }
        return n;
    }

    gfx::DeviceContext dc;
};

TEST(NativeLooks, ACheckedWindows95BoxKeepsItsMarkUnderThePointer) {
    Canvas canvas;
    btn_draw_win95_check({canvas.dc, checked_pointer_over, {0, 0, 13, 13}, false});
    EXPECT_EQ(canvas.picture({0, 0, 13, 13}), R"(
ddddddddddddw
dkkkkkkkkkkgw
dkwwwwwwwwwgw
dkwwwwwwwkwgw
dkwwwwwwkkwgw
dkwkwwwkkkwgw
dkwkkwkkkwwgw
dkwkkkkkwwwgw
dkwwkkkwwwwgw
dkwwwkwwwwwgw
dkwwwwwwwwwgw
dgggggggggggw
wwwwwwwwwwwww
)");
}

TEST(NativeLooks, StatesOfTheWindows95CheckBoxAndRadioButton) {
    struct Case {
        DrawingState state;
        char interior;
        bool mark;
    };
    for (const Case& c :
         {Case{normal, 'w', false}, Case{pressed, 'g', false}, Case{disabled, 'g', false}, Case{checked, 'w', true},
          Case{checked_pressed, 'g', true}, Case{checked_disabled, 'g', true}}) {
        Canvas canvas;
        // Both are centred in the rectangle: the box at (3, 3), the radio cell at (44, 4).
        btn_draw_win95_check({canvas.dc, c.state, {0, 0, 20, 20}, false});
        btn_draw_win95_radio({canvas.dc, c.state, {40, 0, 60, 20}, false});
        const int s = state_index(c.state);
        EXPECT_EQ(canvas.letter({3 + 2, 3 + 2}), c.interior) << s;
        EXPECT_EQ(canvas.letter({3 + 3, 3 + 5}), c.mark ? 'k' : c.interior) << s;
        EXPECT_EQ(canvas.letter({2, 2}), '.') << s;
        EXPECT_EQ(canvas.letter({44 + 3, 4 + 4}), c.interior) << s;
        EXPECT_EQ(canvas.letter({44 + 5, 4 + 4}), c.mark ? 'k' : c.interior) << s;
        EXPECT_EQ(canvas.letter({44 + 4, 4 + 0}), 'd') << s;   // the shadow at the top
        EXPECT_EQ(canvas.letter({44 + 10, 4 + 5}), 'g') << s;  // the face ring inside the highlight
        EXPECT_EQ(canvas.letter({44 + 0, 4 + 0}), '.') << s;   // outside the circle
    }
}

TEST(NativeLooks, PushButtonsWithAndWithoutTheirDefaultRing) {
    struct Case {
        const char* what;
        void (*draw)(const NativeDrawRequest&);
        DrawingState state;
        bool is_default;
        std::vector<std::pair<Point, char>> pixels;
    };
    // The buttons are 30 x 20 at the origin.
    const Case cases[] = {
        {"classic",
         btn_draw_win_classic,
         normal,
         false,
         {{{0, 0}, '.'},
          {{1, 0}, 'k'},
          {{0, 1}, 'k'},
          {{1, 1}, 'w'},
          {{2, 2}, 'w'},
          {{3, 3}, 'g'},
          {{27, 17}, 'd'},
          {{28, 18}, 'd'},
          {{26, 16}, 'g'},
          {{29, 19}, '.'}}},
        {"classic default: two outlines",
         btn_draw_win_classic,
         normal,
         true,
         {{{1, 0}, 'k'}, {{1, 1}, 'k'}, {{28, 18}, 'k'}, {{2, 2}, 'w'}, {{4, 4}, 'g'}}},
        {"classic pressed",
         btn_draw_win_classic,
         pressed,
         false,
         {{{1, 1}, 'd'}, {{28, 1}, 'd'}, {{2, 2}, 'g'}, {{27, 17}, 'g'}}},
        {"Windows 95",
         btn_draw_win95_push,
         normal,
         false,
         {{{0, 0}, 'w'}, {{29, 0}, 'k'}, {{29, 19}, 'k'}, {{1, 1}, 'g'}, {{28, 18}, 'd'}, {{5, 5}, 'g'}}},
        {"Windows 95 default: the outline outside both rings",
         btn_draw_win95_push,
         normal,
         true,
         {{{0, 0}, 'k'}, {{1, 1}, 'w'}, {{2, 2}, 'g'}, {{28, 18}, 'k'}, {{27, 17}, 'd'}}},
        {"Windows 95 pressed",
         btn_draw_win95_push,
         pressed,
         false,
         {{{0, 0}, 'k'}, {{29, 19}, 'w'}, {{1, 1}, 'd'}, {{28, 18}, 'g'}}},
        {"Macintosh", btn_draw_mac, normal, false, {{{15, 10}, 'w'}, {{15, 4}, 'k'}, {{15, 2}, '.'}}},
        {"Macintosh pressed", btn_draw_mac, pressed, false, {{{15, 10}, 'k'}, {{15, 2}, '.'}}},
        {"Macintosh default", btn_draw_mac, normal, true, {{{15, 0}, 'k'}, {{15, 2}, 'k'}, {{15, 3}, '.'}}},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        c.draw({canvas.dc, c.state, {0, 0, 30, 20}, c.is_default});
        for (const auto& [point, expected] : c.pixels) {
            EXPECT_EQ(canvas.letter(point), expected) << c.what << " at " << point.x << ", " << point.y;
        }
    }
}

// The standard buttons of a piece without styles of its own, and the window layer for fonts and the screen.
class ButtonDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(btn_startup());
        fnt_startup();
    }
    void TearDown() override {
        fnt_shutdown();
        btn_shutdown();
    }
    void open(test::PieceBuilder& piece) {
        piece.root().add(test::display("Title"));
        ASSERT_EQ(flowline.open(running_piece_world, piece), Error::none);
        btn_init_standard(running_piece_world);
    }
    void open() {
        test::PieceBuilder piece;
        open(piece);
    }

    test::UiSession ui;
    test::FlowlineSession flowline;
};

TEST_F(ButtonDrawing, AutomaticSizeWithAShortLabelIs32By20AndMacintosh40By28) {
    // Labels in 11-pixel Arial, 8 pixels high by the measure that authors placed labels by.
    const test::StyledSlot styles{running_piece_world, {test::plain().sized(11), test::plain().sized(11)}};
    open();
    ASSERT_EQ(styles.ascent() - styles.leading() - styles.descent(), 8);
    const Rect given{0, 0, 100, 100};
    EXPECT_EQ(btn_get_rect(system_button::windows95, "", given, false), (Rect{34, 40, 66, 60}));
    EXPECT_EQ(btn_get_rect(system_button::windows, "", given, false), (Rect{34, 40, 66, 60}));
    EXPECT_EQ(btn_get_rect(system_button::macintosh, "", given, false), (Rect{30, 36, 70, 64}));
    // Kept at its size, the frame is the rectangle given.
    EXPECT_EQ(btn_get_rect(system_button::windows95, "", {10, 10, 90, 40}, true), (Rect{10, 10, 90, 40}));
    const Rect wide = btn_get_rect(system_button::windows95, "A much longer label than that", given, false);
    EXPECT_GT(wide.width(), 32);
    EXPECT_EQ(wide.height(), 20);
    EXPECT_EQ(wide.width(), styles.width("A much longer label than that") + 6 * styles.width(" "));

    // Drawn, the automatic frame sits centred in the rectangle.
    Canvas canvas;
    btn_draw(canvas.dc, btn_make_id(1, system_button::windows95), "", normal, {0, 0, 100, 60},
             button_draw::resolve | button_draw::auto_size);
    EXPECT_EQ(canvas.letter({34, 20}), 'w');
    EXPECT_EQ(canvas.letter({65, 39}), 'k');
    EXPECT_EQ(canvas.letter({33, 20}), '.');
    EXPECT_EQ(canvas.letter({66, 39}), '.');
}

TEST_F(ButtonDrawing, ACheckBoxSitsAtTheLeftWithItsLabelOneSpaceToTheRight) {
    open();
    Canvas canvas;
    btn_draw(canvas.dc, btn_make_id(1, system_button::windows95_check_box), "Yes", checked, {10, 10, 110, 30},
             button_draw::resolve);
    // The 13-pixel box at the left of the frame, vertically centred: rows 13 to 25.
    EXPECT_EQ(canvas.letter({10, 13}), 'd');
    EXPECT_EQ(canvas.letter({10, 12}), '.');
    EXPECT_EQ(canvas.letter({22, 25}), 'w');
    const int32_t space = fnt_stock_text_width(nullptr, standard_font::button_label, " ");
    ASSERT_GT(space, 0);
    EXPECT_EQ(canvas.count({23, 10, 23 + space, 30}, 'k'), 0);
    EXPECT_GT(canvas.count({23 + space, 10, 110, 30}, 'k'), 0);
}

TEST_F(ButtonDrawing, APressedMacintoshButtonShowsItsLabelWhiteOnBlack) {
    open();
    const Rect given{0, 0, 160, 80};
    for (const DrawingState state : {normal, pressed}) {
        Canvas canvas;
        btn_draw(canvas.dc, btn_make_id(1, system_button::macintosh), "MMMM", state, given,
                 button_draw::resolve | button_draw::auto_size);
        const Rect middle{60, 35, 100, 45};
        const char ink = state == pressed ? 'w' : 'k';
        const char paper = state == pressed ? 'k' : 'w';
        EXPECT_GT(canvas.count(middle, ink), 5) << state_index(state);
        EXPECT_GT(canvas.count(middle, paper), 5) << state_index(state);
    }
}

TEST_F(ButtonDrawing, ADisabledWindows95LabelIsEmbossed) {
    open();
    Canvas canvas;
    btn_draw(canvas.dc, btn_make_id(1, system_button::windows95), "MMMM", disabled, {0, 0, 160, 80},
             button_draw::resolve | button_draw::auto_size);
    // The highlight one pixel down and right of the shadow, which lies where the label belongs.
    const Rect middle{50, 30, 110, 50};
    int embossed = 0;
    for (int32_t y = middle.top; y < middle.bottom; ++y) {
        for (int32_t x = middle.left; x < middle.right; ++x) {
            embossed += canvas.letter({x, y}) == 'd' && canvas.letter({x + 1, y + 1}) == 'w';
        }
    }
    EXPECT_GT(embossed, 3);
    EXPECT_EQ(canvas.count(middle, 'k'), 0);
}

TEST_F(ButtonDrawing, CheckedAndEnabledChooseTheLook) {
    struct Case {
        DrawingState asked;
        bool enabled;
        bool checked;
        DrawingState drawn;
    };
    for (const Case& c :
         {Case{pressed, true, true, checked_pressed}, Case{normal, false, true, checked_disabled},
          Case{checked_pressed, false, true, checked_disabled}, Case{checked_pointer_over, true, false, pointer_over},
          Case{checked, false, false, disabled}, Case{pointer_over, true, false, pointer_over}}) {
        EXPECT_EQ(btn_adjust_state(c.asked, c.enabled, c.checked), c.drawn) << state_index(c.asked);
    }
    open();
    Canvas in_state;
    Canvas plain;
    const ButtonId box = btn_make_id(0, system_button::windows95_check_box);
    btn_draw_in_state(in_state.dc, box, "", normal, {0, 0, 20, 20}, false, true, button_draw::resolve);
    // The box at the left of the frame, which is the rectangle.
    btn_draw_win95_check({plain.dc, checked_disabled, {0, 0, 13, 20}, false});
    EXPECT_EQ(in_state.picture({0, 0, 20, 20}), plain.picture({0, 0, 20, 20}));
}

TEST_F(ButtonDrawing, TheStandardStripsDrawTheirBandsThroughTheirMasks) {
    open();
    Canvas canvas;
    // The Windows radio button, checked: its sixth band is not drawn, the fourth is, clear outside the circle.
    btn_draw(canvas.dc, btn_make_id(1, system_button::windows_radio), "", checked, {0, 0, 13, 13},
             button_draw::resolve);
    EXPECT_EQ(canvas.letter({0, 0}), '.');
    EXPECT_EQ(canvas.letter({6, 0}), 'k');
    EXPECT_EQ(canvas.letter({6, 6}), 'k');  // the dot
    EXPECT_EQ(canvas.letter({3, 6}), 'w');
}

// A custom button 20 x 20 whose strip holds an oval in band 0 and a 5 x 5 square at the top-left of band 2.
ButtonRecord shaped_button(RecordNumber picture, uint8_t flags) {
    ButtonRecord record;
    record.flags = static_cast<uint8_t>(button_flag::custom | flags);
    record.width = 20;
    record.height = 20;
    record.look = picture;
    for (ButtonState& state : record.states) state.parts = part_bit::picture_taken;
    record.state(normal).parts = part_bit::has_picture;
    record.state(checked).parts = part_bit::has_picture;
    record.state(checked).picture_index = 2;
    return record;
}

Bytes strip_picture() {
    // Band 2 begins at row 2 x 20 + 1.
    return PigWriter({0, 0, 20, 61}).oval({0, 0, 20, 20}).rectangle({0, 41, 5, 46}).finish();
}

TEST_F(ButtonDrawing, AShapedCustomButtonIgnoresClicksOnItsTransparentPixels) {
    test::PieceBuilder piece;
    const RecordNumber strip = piece.add_record(strip_picture());
    piece.button(40, shaped_button(strip, button_flag::shaped));
    piece.button(41, shaped_button(strip, 0));
    open(piece);
    const Rect at{100, 100, 120, 120};
    const auto hits = [&](uint16_t button, DrawingState state, Point p) {
        return btn_hit_test({btn_make_id(1, button), state, at, at.top_left() + p});
    };
    EXPECT_TRUE(hits(40, normal, {10, 10}));
    EXPECT_FALSE(hits(40, normal, {0, 0}));  // outside the oval
    EXPECT_TRUE(hits(41, normal, {1, 1}));   // unshaped, the whole frame counts
    EXPECT_FALSE(hits(41, normal, {20, 10}));
    // State 5 takes state 1's picture, which takes state 0's, unless state 4 has its own: here it does.
    EXPECT_TRUE(hits(40, checked_pointer_over, {2, 2}));
    EXPECT_FALSE(hits(40, checked_pointer_over, {10, 10}));
    EXPECT_FALSE(hits(40, checked_pointer_over, {2, 8}));  // below the square, in the band drawing shows

    // Drawing shows the band that the hit test reads.
    Canvas canvas;
    btn_draw(canvas.dc, btn_make_id(1, 40), "", checked_pointer_over, {0, 0, 20, 20}, button_draw::resolve);
    EXPECT_EQ(canvas.letter({2, 2}), 'k');
    EXPECT_EQ(canvas.letter({2, 5}), '.');
    EXPECT_EQ(btn_calc_layout(btn_make_id(1, 40), checked_pointer_over, true).band, (Rect{0, 41, 20, 61}));

    // A button the piece lacks is hit by its rectangle alone, and draws nothing.
    EXPECT_TRUE(hits(45, normal, {1, 1}));
    EXPECT_TRUE(btn_get_rect(btn_make_id(1, 45), "", at, false).empty());
}

TEST_F(ButtonDrawing, StatesPlacedAtNegativeOffsetsAreShiftedIntoOneFrame) {
    test::PieceBuilder piece;
    const RecordNumber strip = piece.add_record(strip_picture());
    ButtonRecord record = shaped_button(strip, 0);
    record.state(normal).picture_offset = {-5, -3};
    piece.button(40, record);
    open(piece);
    EXPECT_EQ(btn_calc_layout(btn_make_id(1, 40), normal, true).shift, (Point{5, 3}));
    // State 0 sits at the frame's origin, state 4 five right and three down.
    Canvas canvas;
    btn_draw(canvas.dc, btn_make_id(1, 40), "", checked, {0, 0, 40, 40}, button_draw::resolve);
    EXPECT_EQ(canvas.letter({5 + 2, 3 + 2}), 'k');
    EXPECT_EQ(canvas.letter({2, 2}), '.');
    EXPECT_EQ(btn_get_rect(btn_make_id(1, 40), "", {0, 0, 25, 23}, true), (Rect{0, 0, 25, 23}));
}

}  // namespace
}  // namespace qs
