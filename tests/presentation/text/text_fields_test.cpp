// Accessors and scrolling fields.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/ui/windows.h"
#include "presentation/text/text_accessors.h"
#include "presentation/text/text_editing.h"
#include "presentation/text/text_input.h"
#include "presentation/text/text_layout.h"
#include "presentation/text/text_painting.h"
#include "presentation/text/text_scrolling.h"
#include "support/styled_text.h"
#include "support/ui_session.h"

namespace qs::test {
namespace {

constexpr int16_t piece = 1;
constexpr int32_t visible = 60;

class TextFieldTest : public testing::Test {
protected:
    // Twelve lines in a field that shows about three of them.
    TextEditHandle field() {
        TextEditHandle text = styled_text(styles, "1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12", {0, 0, 200, open_bottom});
        // The last entry of lines is a sentinel behind the last line, so its top is the bottom of
        // the text. The view gets the full text height before ed_create_scroll is given the
        // smaller height to show.
        text->view = {0, 0, 200, text->lines.back().top};
        text->scrolling_field = true;
        ed_create_scroll(*text, visible, nullptr);
        return text;
    }
    // A line ends where the next entry begins. The sentinel makes this work for the last line too.
    static int32_t bottom_of(const TextEdit& text, int32_t line) {
        return text.lines[static_cast<size_t>(line) + 1].top;
    }

    StyledSlot styles{piece, {plain(), plain(), plain().hot(), plain()}};
};

TEST_F(TextFieldTest, CopyingIntoABufferCutsToItsCapacity) {
    TextEditHandle text = styled_text(styles, "abcdefgh", {0, 0, 200, open_bottom});
    // A start below 0 is taken as 0.
    EXPECT_EQ(ed_copy_range(*text, -4, 3), "abc");
    std::array<char, 4> buffer{'?', '?', '?', '?'};
    // The end 99 is cut to the length 8. Of the six characters from 2 on, three fit, because the
    // fourth byte is kept for the NUL.
    EXPECT_EQ(ed_copy_range_to_buf(*text, 2, 99, buffer), 3);
    EXPECT_EQ(std::string(buffer.data()), "cde");
    // A buffer of no bytes cannot take even the NUL, so nothing may be written.
    EXPECT_EQ(ed_copy_range_to_buf(*text, 0, 8, std::span<char>{}), 0);
}

TEST_F(TextFieldTest, HotRangesJoinTheItemsOfHotStylesAroundAPosition) {
    TextEditHandle text = styled_text(styles, "click here or there", {0, 0, 200, open_bottom});
    text->items = {{6, 10, 3, TextItemKind::hot_text, 0},
                   {2, 8, 3, TextItemKind::hot_text, 0},
                   {0, 19, 4, TextItemKind::hot_text, 0},  // style 4 is no hot text
                   {14, 19, 3, TextItemKind::link_target, 0}};
    // Position 7 lies in both 6..10 and 2..8, which overlap and join to 2..10.
    const std::optional<HotRange> range = ed_hot_range_at(*text, 7);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->start, 2);
    EXPECT_EQ(range->end, 10);
    // A range's end is exclusive, so 10 is already outside.
    EXPECT_FALSE(ed_hot_range_at(*text, 10));
    // The item over 15 in style 3 is a link target, and the hot_text item there has a style that
    // is not hot. Kind and style must both fit.
    EXPECT_FALSE(ed_hot_range_at(*text, 15));
}

TEST_F(TextFieldTest, TheOuterRectangleHoldsTheBarAndTheVisibleHeight) {
    TextEditHandle text = field();
    // Negative when the text is taller than the visible height, zero or more when it all fits;
    // ed_can_scroll follows this sign.
    ASSERT_LT(ed_get_scroll_adjust(*text), 0);
    EXPECT_TRUE(ed_can_scroll(*text));
    const Rect outer = ed_get_outer_rect(*text);
    EXPECT_EQ(outer, (Rect{0, 0, 200 + scroll_bar_width, visible}));
    // The bar stands to the right of the view and reaches one pixel above and below the field.
    EXPECT_EQ(ed_get_scroll_bar_rect(*text), (Rect{200, -1, 216, visible + 1}));
    const Rect view = text->view;
    // Setting the rectangle just read must take the bar's width off again. Otherwise the view
    // would widen with each round trip.
    ed_set_outer_rect(*text, outer);
    EXPECT_EQ(text->view, view);

    TextEditHandle fits = styled_text(styles, "short", {0, 0, 200, open_bottom});
    fits->view = {0, 0, 200, 100};
    fits->scrolling_field = true;
    ed_create_scroll(*fits, 100, nullptr);
    EXPECT_GE(ed_get_scroll_adjust(*fits), 0);
    EXPECT_FALSE(ed_can_scroll(*fits));
}

TEST_F(TextFieldTest, TypingPastTheBottomShowsTheCaretsLine) {
    TextEditHandle text = field();
    text->active = true;
    // Puts the caret on the twelfth line, well below the 60 pixels that show.
    text->selection_start = text->selection_end = text->length();
    EXPECT_TRUE(ed_key_char(*text, nullptr, 'x'));
    (void)ed_reflow(*text, nullptr, nullptr, true, false);
    const int32_t last = text->line_count() - 1;
    EXPECT_GT(ed_scroll_position(*text), 0);
    EXPECT_EQ(ed_last_visible_line(*text), last);
    // The caret's line must show whole: its bottom within the visible area and its top not above
    // the view.
    EXPECT_LE(bottom_of(*text, last), ed_visible_area(*text).bottom);
    EXPECT_GE(text->lines[static_cast<size_t>(last)].top, text->view.top);
}

TEST_F(TextFieldTest, AThumbDragSnapsToWholeLines) {
    TextEditHandle text = field();
    const int32_t pitch = text->lines[1].top - text->lines[0].top;
    const int32_t visible_bottom = ed_visible_area(*text).bottom;

    std::vector<Rect> redrawn;
    // The hook records the areas that would be painted, so the redraw can be checked without a
    // device context.
    ed_set_draw_hook(
        *text, [&](TextEdit&, void*, const Rect& area) { redrawn.push_back(area); }, nullptr);
    // Three pixels more than one line, so the field stands between lines and the snap has
    // something to correct.
    ed_set_scroll_position(*text, pitch + 3, true);
    ASSERT_EQ(redrawn.size(), 1u);
    EXPECT_EQ(redrawn[0], (Rect{0, 0, 200 + scroll_bar_width, visible_bottom}));
    ed_snap_to_lines(*text, 0);  // moved down: no line is cut at the bottom
    // The bottom edge is exclusive, so the last visible row is one pixel above it.
    const int32_t cut_at_bottom = ed_line_at_y(*text, visible_bottom - 1);
    EXPECT_EQ(bottom_of(*text, cut_at_bottom), visible_bottom);

    const int32_t before = ed_scroll_position(*text);
    ed_set_scroll_position(*text, before - 3, true);
    ed_snap_to_lines(*text, before);  // moved up: no line is cut at the top
    EXPECT_EQ(text->lines[static_cast<size_t>(ed_line_at_y(*text, text->view.top + 1))].top, text->view.top);
}

TEST_F(TextFieldTest, PagingMovesByAVisibleHeightAndPutsTheCaretOnTheFirstVisibleLine) {
    TextEditHandle text = field();
    (void)ed_key_down(*text, nullptr, key_bit::virtual_key | os::VK_NEXT);
    EXPECT_EQ(ed_scroll_position(*text), visible);
    // The first visible line is one whose top is not cut off, so a line partly scrolled out above
    // is passed over.
    const int32_t first = ed_first_visible_line(*text);
    EXPECT_GE(text->lines[static_cast<size_t>(first)].top, text->view.top);
    EXPECT_EQ(text->selection_start, text->lines[static_cast<size_t>(first)].first);
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

TEST(TextFieldBar, DraggingTheThumbScrollsAndSnapsToWholeLines) {
    UiSession session;
    ASSERT_TRUE(ui::register_class({.name = "FieldOwner", .procedure = ui::def_window_proc}));
    const WindowId window = ui::create_window(
        {.class_name = "FieldOwner", .style = ui::WS_POPUP | ui::WS_VISIBLE, .rect = {0, 0, 300, 300}});
    StyledSlot styles{piece, {plain(), plain()}};
    TextEditHandle text = styled_text(styles, "1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12", {10, 10, 200, open_bottom});
    text->owner = window;
    text->view = {10, 10, 200, text->lines.back().top};
    text->scrolling_field = true;
    ed_create_scroll(*text, visible, nullptr);
    ASSERT_TRUE(ed_can_scroll(*text));
    EXPECT_EQ(sb_get_rect(*text->scroll->bar), ed_get_scroll_bar_rect(*text));

    const Rect thumb = sb_thumb(*text->scroll->bar);
    const Point grip{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    // The drag has to be prepared before the press is handled, because ed_scroll_mouse_down
    // follows the mouse itself and returns when the drag is over.
    session.press_and_drag(window, grip, {grip.x, grip.y + 7});
    EXPECT_TRUE(ed_scroll_mouse_down(*text, nullptr, grip.x, grip.y));
    EXPECT_GT(ed_scroll_position(*text), 0);
    const int32_t bottom = ed_visible_area(*text).bottom;
    const int32_t last = ed_line_at_y(*text, bottom - 1);
    EXPECT_EQ(text->lines[static_cast<size_t>(last) + 1].top, bottom);
    // Scrolling moves the layout up behind a view that stays where it is.
    EXPECT_EQ(text->layout.top, text->view.top - ed_scroll_position(*text));
    // The point is outside the field, which starts at 10, 10, so the press is left to others.
    EXPECT_FALSE(ed_scroll_mouse_down(*text, nullptr, 5, 5));
}

}  // namespace
}  // namespace qs::test
