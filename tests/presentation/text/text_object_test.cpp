/*
 * Puts text objects on the display list and works them through the messages the stage sends: hit
 * test, new rectangle, draw, changed property and mouse press. Each object owns its laid-out text,
 * and the tests check that the object's bounds and its erase and redraw lists follow that text.
 * Saving and packing are checked by taking an object to bytes and back. The last fixture is
 * separate: it builds a small piece and asks for the titles of untitled navigation nodes through a
 * hook.
 */
#include "presentation/text/text_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "platform/ui/windows.h"
#include "presentation/stage/display_codec.h"
#include "presentation/text/embedded_values.h"
#include "presentation/text/hypertext.h"
#include "presentation/text/text_accessors.h"
#include "presentation/text/text_layout.h"
#include "presentation/text/text_painting.h"
#include "presentation/text/text_scrolling.h"
#include "support/flowline_session.h"
#include "support/hex.h"
#include "support/piece_builder.h"
#include "support/styled_text.h"
#include "support/ui_session.h"

namespace qs {
namespace {

using test::hex;

constexpr uint16_t shown_in_back = object_flag::back | object_flag::shown;
// The number that stands for the text class in the saved list; the class table given to the
// encoder and decoder ties it to a handler.
constexpr int32_t stored_text_class = 4;

struct Canvas {
    Canvas() { (void)dc.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, Size{200, 120})); }
    std::vector<Pixel> pixels() const {
        const gfx::Bitmap& b = *dc.bitmap();
        std::vector<Pixel> out;
        for (int32_t y = 0; y < b.height(); ++y) out.insert(out.end(), b.row32(y), b.row32(y) + b.width());
        return out;
    }
    // Called before drawing, so that a comparison of pixels sees just what that drawing left on
    // white.
    void clear() { (void)dc.fill_rect({0, 0, 200, 120}, gfx::Brush::solid(colors::white)); }
    gfx::DeviceContext dc;
};

class TextObjects : public testing::Test {
protected:
    void SetUp() override { dsp_set_stage_rect({0, 0, 640, 480}); }
    // The stage is reached through free functions and not held by the fixture, so its objects
    // would otherwise stay for the next test.
    void TearDown() override { dsp_reset_stage(); }

    // A text laid out at the layout rectangle, on the stage with bounds that end with its last line.
    TextObject& add(std::string_view characters, const Rect& layout, int16_t mode = text_default_display_mode) {
        TextEditHandle text = test::styled_text(styles, characters, layout);
        text->display_mode = mode;
        auto object = txt_object_new(shown_in_back);
        // The bottom comes from the sentinel behind the last line, so the text must be laid out
        // before it is handed over.
        object->bounds = {layout.left, layout.top, layout.right, text->lines.back().top};
        ed_set_outer_rect(*text, object->bounds);
        object->text = std::move(text);
        // The list takes ownership, and the reference returned is to the object inside it. It must
        // not be used after the stage is reset.
        return static_cast<TextObject&>(dsp_main_list().insert(std::move(object), nullptr));
    }
    // Answers -1 for a hit and 0 for a miss. A hit must also name the object in the message.
    static int32_t hit(TextObject& object, Point at) {
        DisplayMessage message;
        message.point = at;
        const int32_t answer = object.send(OBJ_HIT_TEST, &message);
        if (answer != 0) {
            EXPECT_EQ(message.hit, &object);
        }
        return answer;
    }
    static void set_rect(TextObject& object, const Rect& rect) {
        DisplayMessage message;
        message.rect = rect;
        EXPECT_EQ(object.send(OBJ_SET_RECT, &message), 0);
    }
    static void draw(TextObject& object, Canvas& canvas) {
        DisplayMessage message;
        // Asks for all planes, so the object's own plane flag does not keep it from being drawn.
        message.code = object_flag::all_planes;
        message.dc = &canvas.dc;
        (void)object.send(OBJ_DRAW, &message);
    }

    test::StyledSlot styles{1, {test::plain(), test::plain(), test::plain().sized(16)}};
};

TEST_F(TextObjects, AnOpaqueTextIsHitAnywhereInItsFrameATransparentOneOnlyOnItsCharacters) {
    struct Case {
        int16_t mode;
        int32_t on_blank;
    };
    for (const Case& c :
         {Case{static_cast<int16_t>(DrawMode::opaque), -1}, Case{static_cast<int16_t>(DrawMode::opaque_objects), -1},
          Case{static_cast<int16_t>(DrawMode::matte), 0}}) {
        TextObject& object = add("Hi\rthere", {10, 10, 200, open_bottom}, c.mode);
        // Twenty pixels past "Hi": blank, but still inside the frame, which goes to 200.
        const int32_t right_of_hi = 10 + styles.width("Hi") + 20;
        EXPECT_EQ(hit(object, {12, 14}), -1) << c.mode;
        EXPECT_EQ(hit(object, {right_of_hi, 14}), c.on_blank) << c.mode;
        EXPECT_EQ(hit(object, {300, 14}), 0) << "outside the frame";
        // Takes the object away before the next mode is tried, then sets up the stage as SetUp
        // did.
        dsp_reset_stage();
        dsp_set_stage_rect({0, 0, 640, 480});
    }
}

TEST_F(TextObjects, ResizingRewrapsMovesTheLayoutAndKeepsTheLeastWidth) {
    TextObject& object = add("one two one two", {10, 10, 400, open_bottom});
    ASSERT_EQ(object.text->line_count(), 1);
    const int32_t line = object.bounds.height();

    // The width holds "one two" but not a third word, so the text breaks in two. The bottom of 60
    // asked for is not kept.
    set_rect(object, {30, 40, 30 + styles.width("one two") + 4, 60});
    EXPECT_EQ(object.text->layout.left, 30);
    EXPECT_EQ(object.text->lines.front().top, 40);
    EXPECT_EQ(object.text->line_count(), 2);
    EXPECT_EQ(object.bounds, (Rect{30, 40, 30 + styles.width("one two") + 4, 40 + 2 * line}))
        << "the bottom follows the text";

    // A width of 5 is asked for and the least width is used instead.
    set_rect(object, {30, 40, 35, 60});
    EXPECT_EQ(object.bounds.width(), text_least_width);
}

TEST_F(TextObjects, AWidthThatWouldOverfillTheLineTableLeavesThePreviousBounds) {
    std::string words;
    // At 600 pixels many words share a line and the table is large enough. At the least width the
    // 5000 words need more lines than it can hold.
    for (int n = 0; n < 5000; ++n) words += "ww ";
    TextObject& object = add(words, {0, 0, 600, open_bottom});
    const Rect before = object.bounds;
    const size_t lines = object.text->lines.size();

    set_rect(object, {0, 0, text_least_width, 100});
    EXPECT_EQ(object.bounds, before);
    EXPECT_EQ(object.text->lines.size(), lines);
    // The layout rectangle was narrowed to try the new width, so it has to go back along with the
    // bounds and lines, or the three would disagree.
    EXPECT_EQ(object.text->layout.right, 600);
}

TEST_F(TextObjects, ATextThatGetsShorterErasesTheStripItLeavesAndOneThatGrowsIsRedrawn) {
    TextObject& object = add("one\rtwo\rthree", {10, 10, 300, open_bottom});
    const Rect before = object.bounds;
    // Empties what adding the object left pending, so the update found below comes from the
    // refresh.
    dsp_clear_update();

    ed_replace_range(*object.text, "one", 0, object.text->length());
    // Editing the text does not touch the object; this call compares the two, sets the new bounds
    // and says which list it filled.
    EXPECT_EQ(txt_object_refresh(object, nullptr), RefreshedList::erase);
    EXPECT_LT(object.bounds.bottom, before.bottom);
    Rect erased;
    ASSERT_TRUE(rl_bounds(object.erase, erased));
    EXPECT_EQ(erased.bottom, before.bottom);
    // The remaining line "one" looks as it did before, so just the strip below it is due.
    EXPECT_TRUE(object.redraw.rects.empty());
    EXPECT_TRUE(dsp_update_pending());

    ed_replace_range(*object.text, "one\rtwo\rthree\rfour", 0, object.text->length());
    EXPECT_EQ(txt_object_refresh(object, nullptr), RefreshedList::redraw);
    EXPECT_GT(object.bounds.bottom, before.bottom);
    EXPECT_EQ(txt_object_refresh(object, nullptr), RefreshedList::none) << "nothing changed since";
}

TEST_F(TextObjects, AChangedEmbeddedValueRedrawsTheTextWithItsNewCharacters) {
    TextObject& object = add("Score: 0", {10, 10, 190, open_bottom});
    // Ties the "0" at 7 to property 1200, the number the change below carries.
    object.text->items = {{7, 8, 1200, TextItemKind::embedded_value, 0}};
    Canvas canvas;
    canvas.clear();
    object.redraw = {};
    // Drawing is clipped to the redraw list, so without this rectangle the first picture would
    // stay blank.
    dsp_add_redraw_rect(object, object.bounds);
    draw(object, canvas);
    const std::vector<Pixel> before = canvas.pixels();

    // Emptied so that whatever is in the list afterwards was put there by the changed value.
    object.redraw = {};
    const Value value = Value::of_int(1234);
    // Holds a pointer to the value, which must therefore live until the message has been answered.
    PropertyChange change{1200, &value};
    DisplayMessage message;
    message.data = &change;
    EXPECT_EQ(object.send(OBJ_PROPERTY_CHANGED, &message), 0);
    EXPECT_EQ(object.text->chars, "Score: 1234");
    ASSERT_FALSE(object.redraw.rects.empty()) << "the changed line is to be drawn again";

    canvas.clear();
    draw(object, canvas);
    EXPECT_NE(canvas.pixels(), before);
    // The same pixels as the text drawn by itself.
    TextEditHandle expected = test::styled_text(styles, "Score: 1234", {10, 10, 190, open_bottom});
    Canvas plain;
    plain.clear();
    ed_draw(*expected, plain.dc, nullptr);
    // The canvas was wiped, so the redraw area must cover the whole line with "Score: " and not
    // just the new digits.
    EXPECT_EQ(canvas.pixels(), plain.pixels());
}

TEST_F(TextObjects, DrawingIsClippedToTheRedrawList) {
    TextObject& object = add("Wide enough text", {0, 0, 190, open_bottom});
    Canvas canvas;
    canvas.clear();
    // An empty list clips everything away; it does not mean drawing without a clip.
    object.redraw = {};
    draw(object, canvas);
    Canvas blank;
    blank.clear();
    EXPECT_EQ(canvas.pixels(), blank.pixels()) << "nothing to redraw, nothing drawn";
}

TEST_F(TextObjects, TheSavedFormHoldsTheGrowsWordAtItsPlaceAndNoPointer) {
    TextObject& object = add("Saved", {0, 0, 100, open_bottom});
    object.grows_with_text = true;
    // One table serves both directions. The saved bytes carry the class number, and the handler is
    // found through it when the list is read.
    const StoredClass classes[] = {{stored_text_class, txt_object_handler, txt_object_decode}};
    const Bytes saved = dsp_encode_list(dsp_main_list(), classes, 0);
    ASSERT_EQ(saved.size(), 2 + display_record::text_member_size + 2 + 2);
    // Steps over the two bytes in front of the first element, so the offsets below count from the
    // element's start.
    const ByteSpan element = ByteSpan{saved}.subspan(2, display_record::text_member_size + 2);
    // The flag is a four-byte word at 102, low byte first, so true is stored as 01 00 00 00.
    EXPECT_EQ(Bytes(element.begin() + 98, element.begin() + 106), hex("00000000 01000000"));
    EXPECT_EQ(Bytes(element.begin() + 50, element.begin() + 98), Bytes(48, 0));
    EXPECT_EQ(Bytes(element.begin() + 106, element.begin() + 140), Bytes(34, 0));

    ObjectList restored;
    ASSERT_TRUE(dsp_decode_list(saved, classes, restored));
    ASSERT_EQ(restored.size(), 1u);
    auto& back = static_cast<TextObject&>(*restored.begin());
    EXPECT_EQ(back.handler, txt_object_handler);
    EXPECT_TRUE(back.grows_with_text);
    EXPECT_EQ(back.text, nullptr) << "the text comes back with the state messages";
    // A null message is possible here because the object has no text and the handler does not get
    // as far as reading it.
    EXPECT_EQ(back.send(OBJ_DRAW, nullptr), 0) << "a text object without its text answers as the default";
}

TEST_F(TextObjects, PackingAndUnpackingCarryTheWholeTextAndItsKind) {
    TextObject& object = add("Packed\rtext", {5, 5, 150, open_bottom});
    const Bytes packed = txt_object_pack(object);
    auto copy = txt_object_new(shown_in_back);
    // The record carries no styles or window of its own to use, so the caller supplies the style
    // slot and the owner.
    ASSERT_TRUE(txt_object_unpack(packed, styles.slot(), WindowId::none, *copy));
    EXPECT_EQ(copy->text->chars, "Packed\rtext");
    EXPECT_TRUE(copy->grows_with_text);
    EXPECT_FALSE(txt_object_unpack(hex("0900"), styles.slot(), WindowId::none, *copy));
    EXPECT_EQ(copy->text->chars, "Packed\rtext") << "a refused record leaves the text";
}

TEST(TextObjectField, APressOnTheBarScrollsTheFieldAndRedrawsWhatItUncovers) {
    test::UiSession session;
    dsp_set_stage_rect({0, 0, 640, 480});
    ASSERT_TRUE(ui::register_class({.name = "FieldOwner", .procedure = ui::def_window_proc}));
    const WindowId window = ui::create_window(
        {.class_name = "FieldOwner", .style = ui::WS_POPUP | ui::WS_VISIBLE, .rect = {0, 0, 300, 300}});
    test::StyledSlot styles{1, {test::plain(), test::plain()}};
    TextEditHandle text =
        test::styled_text(styles, "1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12", {10, 10, 200, open_bottom});
    text->owner = window;
    text->view = {10, 10, 200, text->lines.back().top};
    text->scrolling_field = true;
    ed_create_scroll(*text, 60, nullptr);
    auto created = txt_object_new(shown_in_back);
    created->grows_with_text = false;
    // Read before the text is moved into the object on the next line, since the local handle is
    // empty after that.
    created->bounds = ed_get_outer_rect(*text);
    created->text = std::move(text);
    auto& object = static_cast<TextObject&>(dsp_main_list().insert(std::move(created), nullptr));
    // From here on the text is reached through the object that owns it.
    TextEdit& field = *object.text;
    ASSERT_TRUE(ed_can_scroll(field));

    DisplayMessage outside;
    outside.point = {20, 20};
    EXPECT_EQ(object.send(OBJ_MOUSE_DOWN, &outside), 0) << "a press on the text is not the bar's";

    const Rect thumb = sb_thumb(*field.scroll->bar);
    const Point grip{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    // Prepared ahead of the message, because the object follows the drag to its end before it
    // answers.
    session.press_and_drag(window, grip, {grip.x, grip.y + 7});
    object.redraw = {};
    DisplayMessage press;
    press.point = grip;
    EXPECT_EQ(object.send(OBJ_MOUSE_DOWN, &press), 1);
    EXPECT_GT(ed_scroll_position(field), 0);
    EXPECT_FALSE(object.redraw.rects.empty()) << "the scrolled lines are drawn again";
    // Both the tracking state and the hook last just as long as the press. A hook left behind
    // would keep pointing at the object.
    EXPECT_FALSE(txt_tracking_scroll());
    EXPECT_EQ(field.hook_object, nullptr) << "the hook goes with the press";
    dsp_reset_stage();
}

class NavigateTitles : public testing::Test {
protected:
    // The hook is a global setting, so the destructor takes it out again for the tests that
    // follow.
    NavigateTitles() { nd_set_navigate_title_hook(hl_describe_target); }
    ~NavigateTitles() override { nd_set_navigate_title_hook(nullptr); }

    test::PieceBuilder piece;
    test::FlowlineSession flowline;
};

TEST_F(NavigateTitles, AnUntitledMoveToAnotherPageIsKnownByThatPagesQuotedTitle) {
    const auto book = piece.root().add(test::framework("Book"));
    const auto rivers = book.add(test::map("Rivers"));
    const auto to_rivers = piece.root().add(
        test::navigate("").with(selector::navigate::nav_kind, 0).with(selector::navigate::fixed_page, rivers.number()));
    // The node is given number 40 so that it can name itself as its own target while it is still
    // being built.
    const auto to_itself = piece.root().add(test::navigate("")
                                                .with_number(40)
                                                .with(selector::navigate::nav_kind, 0)
                                                .with(selector::navigate::fixed_page, 40));
    const auto next = piece.root().add(test::navigate("").with(selector::navigate::nav_kind, 1));
    // Leads to a node that has no title and is itself a navigation, to see whether the description
    // goes on from there.
    const auto to_navigate = piece.root().add(
        test::navigate("").with(selector::navigate::nav_kind, 0).with(selector::navigate::fixed_page, next.number()));
    // The piece must be complete before it is opened, as the ids asked about below are looked up
    // in the open flowline.
    ASSERT_EQ(flowline.open(1, piece), Error::none);

    EXPECT_EQ(nd_get_title(to_rivers.id(), 100), "\"Rivers\"");
    // "Rivers" with its quotes has 8 characters and a limit of 8 still refuses it, so the limit
    // must leave room for one more, as a buffer with a NUL does.
    EXPECT_EQ(nd_get_title(to_rivers.id(), 8), "") << "the quoted title must fit whole";
    // A move to its own page gets no title.
    EXPECT_EQ(nd_get_title(to_itself.id(), 100), "");
    EXPECT_EQ(nd_get_title(next.id(), 100), "");
    EXPECT_EQ(nd_get_title(to_navigate.id(), 100), "\"\"") << "an untitled page, described no further";
}

}  // namespace
}  // namespace qs
