/*
 * Drives the text editing functions with key codes, mouse points and clipboard contents, then
 * reads the result straight from the text's characters, selection, runs and items. The fixture
 * opens a UI session and an owner window first, because caret and clipboard work need them, and
 * builds its texts from one list of styles. Most calls pass a null device context, so the edits
 * are judged by state alone. The TextSelection tests need no window: they draw into memory bitmaps
 * and compare pixels, or ask about the style and the word at a place.
 */
#include "presentation/text/text_editing.h"
#include "presentation/text/text_input.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/caret.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/windows.h"
#include "presentation/stage/display_objects.h"
#include "presentation/text/packed_text.h"
#include "presentation/text/style_lists.h"
#include "presentation/text/text_layout.h"
#include "presentation/text/text_painting.h"
#include "support/styled_text.h"
#include "support/ui_session.h"

namespace qs::test {
namespace {

constexpr int16_t piece = 1;
constexpr Rect field{0, 0, 300, open_bottom};

// The virtual_key bit tells a key such as Delete from a character code; the tests pass 8 for
// Backspace and 'x' without it.
KeyCode vk(os::VirtualKey key, KeyCode modifiers = 0) { return key_bit::virtual_key | key | modifiers; }

class TextEditingTest : public testing::Test {
protected:
    TextEditingTest() {
        // EXPECT is used because the return inside ASSERT does not compile in a constructor.
        EXPECT_TRUE(ui::register_class(
            {.name = "TextOwner", .procedure = [](WindowId w, ui::MessageId m, ui::WParam wp, ui::LParam lp) {
                 return ui::def_window_proc(w, m, wp, lp);
             }}));
        owner = ui::create_window(
            {.class_name = "TextOwner", .style = ui::WS_POPUP | ui::WS_VISIBLE, .rect = {0, 0, 400, 300}});
    }

    TextEditHandle text_of(std::string_view characters) {
        TextEditHandle text = styled_text(styles, characters, field);
        text->owner = owner;
        return text;
    }
    // Answers empty when the clipboard does not hold the format, which the tests use to show that
    // nothing was copied.
    static std::optional<Bytes> clipboard(ui::ClipboardFormat format) {
        const ui::OpenClipboard board{WindowId::none};
        return board.get(format);
    }

    // Declared first, so the session is up before the other members and before the constructor
    // body registers the class, and it is taken down last.
    UiSession session;
    // Style numbers count from 1, so the hot style is number 3. Text built by text_of starts in
    // style 2, and 4 serves as a plain style that differs from it by number.
    StyledSlot styles{piece, {plain(), plain(), plain().hot(), plain()}};
    WindowId owner{};
};

TEST_F(TextEditingTest, ArrowsFromASelectionStartOneOutsideIt) {
    // The space is at 10, "klm" starts at 11 and the text ends at 14.
    TextEditHandle text = text_of("abcdefghij klm");
    const struct {
        KeyCode key;
        int32_t caret;
    } cases[] = {
        {vk(os::VK_LEFT), 2},
        {vk(os::VK_RIGHT), 8},
        {vk(os::VK_HOME), 0},
        {vk(os::VK_END), 14},
        {vk(os::VK_RIGHT, key_bit::ctrl), 11},
    };
    for (const auto& c : cases) {
        // Set anew for each case, since the key before has collapsed the selection. Left goes to 3
        // - 1 = 2 and Right to 7 + 1 = 8, not merely to the edges 3 and 7.
        ed_set_selection(*text, nullptr, 3, 7);
        // A key that just moves the caret answers false; keys that change the characters answer
        // true.
        EXPECT_FALSE(ed_key_down(*text, nullptr, c.key));
        EXPECT_EQ(text->selection_start, c.caret) << std::hex << c.key;
        EXPECT_EQ(text->selection_end, c.caret) << std::hex << c.key;
    }
    // From inside the last word Ctrl+Right goes to the end, Ctrl+Left to the word's start.
    ed_set_selection(*text, nullptr, 12, 12);
    (void)ed_key_down(*text, nullptr, vk(os::VK_RIGHT, key_bit::ctrl));
    EXPECT_EQ(text->selection_start, 14);
    (void)ed_key_down(*text, nullptr, vk(os::VK_LEFT, key_bit::ctrl));
    EXPECT_EQ(text->selection_start, 11);
    // Shift extends from the caret.
    (void)ed_key_down(*text, nullptr, vk(os::VK_LEFT, key_bit::shift));
    // The fixed end stays at 11 while the caret goes to 10, and selection_start holds the lower of
    // the two.
    EXPECT_EQ(text->selection_start, 10);
    EXPECT_EQ(text->selection_end, 11);
}

TEST_F(TextEditingTest, UpAndDownKeepTheCaretsXAndEndStopsBeforeTheParagraphEnd) {
    // One letter is used throughout so that equal columns have equal x. The second line starts at
    // 4, so two letters in is 2 above and 4 + 2 = 6 below.
    TextEditHandle text = text_of("aaa\raaaaa");
    ed_set_selection(*text, nullptr, 2, 2);
    (void)ed_key_down(*text, nullptr, vk(os::VK_DOWN));
    EXPECT_EQ(text->selection_start, 6);
    (void)ed_key_down(*text, nullptr, vk(os::VK_DOWN));
    EXPECT_EQ(text->selection_start, 6);  // no line below
    (void)ed_key_down(*text, nullptr, vk(os::VK_UP));
    EXPECT_EQ(text->selection_start, 2);
    (void)ed_key_down(*text, nullptr, vk(os::VK_END));
    // Position 3 is in front of the CR. Position 4 would already be on the next line.
    EXPECT_EQ(text->selection_start, 3);
    (void)ed_key_down(*text, nullptr, vk(os::VK_END, key_bit::ctrl | key_bit::shift));
    EXPECT_EQ(text->selection_start, 3);
    EXPECT_EQ(text->selection_end, 9);
}

TEST_F(TextEditingTest, BackspaceAndDeleteTakeOneCharacterOrTheSelection) {
    TextEditHandle text = text_of("abcdef");
    ed_set_selection(*text, nullptr, 0, 0);
    // Nothing stands before position 0, so Backspace has nothing to take and reports no change.
    EXPECT_FALSE(ed_key_down(*text, nullptr, 8));
    EXPECT_TRUE(ed_key_down(*text, nullptr, vk(os::VK_DELETE)));
    EXPECT_EQ(text->chars, "bcdef");
    // The text is now "bcdef", so 1 to 3 covers "cd" and "bef" remains.
    ed_set_selection(*text, nullptr, 1, 3);
    EXPECT_TRUE(ed_key_down(*text, nullptr, 8));
    EXPECT_EQ(text->chars, "bef");
    // Ordinary characters are not inserted by ed_key_down; typing goes through ed_key_char.
    EXPECT_FALSE(ed_key_down(*text, nullptr, 'x'));
}

TEST_F(TextEditingTest, TypingTakesTheStyleBeforeItExceptAtAParagraphStart) {
    TextEditHandle text = text_of("ab\rcd");
    // Gives "cd" style 4 while "ab" and the CR keep style 2, so the style of a typed character
    // shows which neighbour it came from.
    restyle(*text, 3, 5, 4);
    // The character before position 3 is the CR of the paragraph above. X must take style 4 from
    // the "c" after it, not 2 from the CR.
    ed_set_selection(*text, nullptr, 3, 3);
    EXPECT_TRUE(ed_key_char(*text, nullptr, 'X'));
    EXPECT_EQ(text->runs[static_cast<size_t>(ed_run_index_at(*text, 3))].style, 4);
    // Position 2 is a paragraph's end, not its start, so Y takes style 2 from the "b" before it.
    ed_set_selection(*text, nullptr, 2, 2);
    EXPECT_TRUE(ed_key_char(*text, nullptr, 'Y'));
    EXPECT_EQ(text->chars, "abY\rXcd");
    EXPECT_EQ(text->runs[static_cast<size_t>(ed_run_index_at(*text, 2))].style, 2);
    // Control codes are refused, and the false answer tells the caller that the text has not
    // changed.
    EXPECT_FALSE(ed_key_char(*text, nullptr, 7));
    EXPECT_FALSE(ed_key_char(*text, nullptr, 127));
}

TEST_F(TextEditingTest, DeletingJoinsRunsOfTheSameStyle) {
    TextEditHandle text = text_of("aaBBaa");
    restyle(*text, 2, 4, 4);
    // The three runs start at 0, 2 and 4, with styles 2, 4 and 2.
    ASSERT_EQ(text->runs.size(), 3u);
    ed_set_selection(*text, nullptr, 2, 4);
    ed_delete_selection(*text);
    // Taking out the middle run makes the two outer ones neighbours of equal style. They must
    // become one run from 0, not two that say the same.
    EXPECT_EQ(text->runs, (std::vector<TextRun>{{0, 0, 2, 0}}));
}

TEST_F(TextEditingTest, DoubleClickSelectsAWordWithItsPunctuationOrASingleSpace) {
    TextEditHandle text = text_of("say word, then");
    // Two pixels below the line's top, to be well inside the line and not on its edge.
    const int32_t y = text->lines[0].top + 2;
    const int32_t in_word = styles.width("say wo");
    ed_mouse_down(*text, nullptr, in_word, y, false, true);
    // "word," runs from 4 to 9: the comma belongs to the word, the space after it does not.
    EXPECT_EQ(text->selection_start, 4);
    EXPECT_EQ(text->selection_end, 9);
    // One pixel past the comma lands in the space's own cell, which is selected alone as 9 to 10.
    const int32_t on_space = styles.width("say word,") + 1;
    ed_mouse_down(*text, nullptr, on_space, y, false, true);
    EXPECT_EQ(text->selection_start, 9);
    EXPECT_EQ(text->selection_end, 10);
    // Dragging in word mode grows by words.
    ed_mouse_down(*text, nullptr, in_word, y, false, true);
    // The point is inside "then", which covers 10 to 14. Joined with the word first clicked, 4 to
    // 9, that gives 4 to 14, the space between included.
    ed_mouse_drag(*text, nullptr, styles.width("say word, th"), y);
    EXPECT_EQ(text->selection_start, 4);
    EXPECT_EQ(text->selection_end, 14);
}

TEST_F(TextEditingTest, ReplacingARangeMakesRoomFromTheReplacedCharacters) {
    TextEditHandle text = text_of(std::string(static_cast<size_t>(text_max_length) - 2, 'x'));
    // Four characters replace four, so the length stays two below the limit.
    text->chars.replace(10, 4, "{v=}");
    // Free room is 2, and the 4 replaced characters add to it, so 6 are available and all five
    // digits fit. Counting the free room alone would cut the insertion to "12".
    ed_replace_range(*text, "12345", 10, 14);
    EXPECT_EQ(text->chars.substr(10, 5), "12345");
    EXPECT_EQ(text->length(), text_max_length - 1);

    TextEditHandle value = text_of("a = 12 b");
    // Replacing with nothing leaves a "{" at 4 whose run is marked as a placeholder, so an empty
    // value still has a character to stand at.
    ed_replace_range(*value, "", 4, 6);
    EXPECT_EQ(value->chars, "a = { b");
    EXPECT_TRUE(value->runs[static_cast<size_t>(ed_run_index_at(*value, 4))].placeholder());
}

TEST_F(TextEditingTest, CopyGivesCrLfAndThePackedForm) {
    TextEditHandle text = text_of("one\rtwo");
    ed_set_selection(*text, nullptr, 0, 0);
    ed_copy(*text);
    // Copying an empty selection puts no text on the clipboard.
    EXPECT_FALSE(clipboard(ui::CF_TEXT));

    ed_set_selection(*text, nullptr, 0, 7);
    ed_copy(*text);
    const std::optional<Bytes> plain = clipboard(ui::CF_TEXT);
    ASSERT_TRUE(plain);
    // The same break has three forms: CR LF in CF_TEXT, LF on the desktop's clipboard, and the
    // bare CR of the text itself in the packed form.
    EXPECT_EQ(text_before_nul(*plain), "one\r\ntwo");
    EXPECT_EQ(session.host.clipboard_text(), "one\ntwo");
    const std::optional<Bytes> packed = clipboard(ui::register_clipboard_format(packed_text_format));
    ASSERT_TRUE(packed);
    EXPECT_EQ(ed_packed_text(*packed), "one\rtwo");

    // Once the desktop's text is no longer ours, neither is the packed form.
    session.host.set_clipboard_text("elsewhere");
    EXPECT_FALSE(clipboard(ui::register_clipboard_format(packed_text_format)));
}

TEST_F(TextEditingTest, PastingInsideHotTextSplitsTheItem) {
    TextEditHandle source = text_of("XY");
    ed_set_selection(*source, nullptr, 0, 2);
    ed_copy(*source);

    TextEditHandle text = text_of("abcdef");
    // One hot item covers all six characters.
    text->items.push_back({0, 6, 3, TextItemKind::hot_text, 0});
    ed_set_selection(*text, nullptr, 3, 3);
    ed_paste(*text);
    EXPECT_EQ(text->chars, "abcXYdef");
    // The item is cut at 3, and its second part moves by the two pasted characters, from 3..6 to
    // 5..8. "XY" belongs to neither part.
    EXPECT_EQ(text->items,
              (std::vector<TextItem>{{0, 3, 3, TextItemKind::hot_text, 0}, {5, 8, 3, TextItemKind::hot_text, 0}}));
}

TEST_F(TextEditingTest, PlainTextFromTheDesktopPastesWithCrsAndWithinTheLimit) {
    session.host.set_clipboard_text("one\ntwo");
    TextEditHandle text = text_of("");
    ed_paste(*text);
    EXPECT_EQ(text->chars, "one\rtwo");

    // Room for three characters is left, so of the seven on the clipboard just "one" goes in and
    // the length ends exactly at the limit.
    TextEditHandle full = text_of(std::string(static_cast<size_t>(text_max_length) - 3, 'x'));
    ed_set_selection(*full, nullptr, 0, 0);
    ed_paste(*full);
    EXPECT_EQ(full->length(), text_max_length);
    EXPECT_EQ(full->chars.substr(0, 3), "one");
}

TEST_F(TextEditingTest, TheCaretShowsOnlyForAnActiveTextWithAnEmptySelection) {
    TextEditHandle text = text_of("hello");
    ed_set_selection(*text, nullptr, 2, 2);
    // An empty selection is not enough: the text has not been activated yet.
    EXPECT_FALSE(text->caret_shown);
    ed_activate(*text, nullptr, true);
    EXPECT_TRUE(text->caret_shown);
    EXPECT_EQ(ui::caret_window(), owner);
    EXPECT_EQ(ui::caret_position().x, ed_char_rect(*text, 2, true).left);
    ed_set_selection(*text, nullptr, 1, 3);
    EXPECT_FALSE(text->caret_shown);

    // An owner that is gone gives way to the presentation window.
    const WindowId stage = ui::create_window(
        {.class_name = "TextOwner", .style = ui::WS_POPUP | ui::WS_VISIBLE, .rect = {0, 0, 400, 300}});
    dsp_set_window(stage);
    EXPECT_TRUE(ui::destroy_window(owner));
    // The text still names the destroyed window here; this change of selection is what makes it
    // look for a living one.
    ed_set_selection(*text, nullptr, 4, 4);
    EXPECT_EQ(text->owner, stage);
    EXPECT_EQ(ui::caret_window(), stage);
    ed_destroy(text);
    // The presentation window is set outside the fixture, so it is cleared by hand to keep it from
    // the next test.
    dsp_set_window(WindowId::none);
}

TEST_F(TextEditingTest, MarkedRangesComeAndGo) {
    TextEditHandle text = text_of("find me here");
    ed_mark_range(*text, 5, 7, true, rgb(255, 255, 0));
    // An empty range adds no item, hence the count of one below.
    ed_mark_range(*text, 8, 8, true, rgb(255, 255, 0));
    ASSERT_EQ(text->items.size(), 1u);
    EXPECT_EQ(ed_get_item(*text, 1)->kind, TextItemKind::marked);
    // Items are numbered from 1, and a number past the last gives null.
    EXPECT_FALSE(ed_get_item(*text, 2));
    ed_mark_range(*text, 0, 12, false, {});
    EXPECT_TRUE(text->items.empty());
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

std::vector<Pixel> pixels_of(const gfx::DeviceContext& dc) {
    const gfx::Bitmap& b = *dc.bitmap();
    std::vector<Pixel> out;
    for (int32_t y = 0; y < b.height(); ++y) out.insert(out.end(), b.row32(y), b.row32(y) + b.width());
    return out;
}

// One canvas is carried through all the moves and touched up by ed_set_selection; after each move
// a second is drawn from nothing. A pixel inverted twice, or not at all, makes them differ.
TEST(TextSelection, MovingTheSelectionInvertsOnlyWhatChanged) {
    StyledSlot styles{1, {plain(), plain()}};
    TextEditHandle text = styled_text(styles, "one two three four five six seven", {0, 0, 90, 200});
    text->active = true;
    auto canvas = [] {
        gfx::DeviceContext dc;
        (void)dc.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, Size{100, 120}));
        return dc;
    };
    // The moves cover shifted ends, growth, a jump to a range with no overlap, a collapse to a
    // caret, and caret to caret. From 4..14 to 2..12, for example, just 2..4 and 12..14 change.
    const std::pair<int32_t, int32_t> moves[] = {{2, 12}, {5, 20}, {25, 30}, {0, 0}, {3, 3}};
    gfx::DeviceContext shown = canvas();
    ed_set_selection(*text, nullptr, 4, 14);
    ed_draw(*text, shown, nullptr);
    for (const auto& [a, b] : moves) {
        ed_set_selection(*text, &shown, a, b);
        gfx::DeviceContext fresh = canvas();
        ed_draw(*text, fresh, nullptr);
        EXPECT_EQ(pixels_of(shown), pixels_of(fresh)) << a << ".." << b;
    }
}

TEST(TextSelection, TheSelectionStyleKeepsOnlyWhatHoldsOverItsRuns) {
    StyledSlot styles{1, {plain(), plain(), plain().styled(style_font::bold)}};
    TextEditHandle text = styled_text(styles, "plain bold", {0, 0, 300, open_bottom});
    // Characters 6 to 10 are "bold" and take style 3.
    restyle(*text, 6, 10, 3);
    ed_set_selection(*text, nullptr, 7, 9);
    SelectionStyle within = ed_get_selection_style(*text);
    EXPECT_EQ(within.same, selection_style_mask);
    EXPECT_EQ(within.font_flags & style_font::bold, style_font::bold);

    ed_set_selection(*text, nullptr, 2, 9);
    const SelectionStyle across = ed_get_selection_style(*text);
    // The selection 2 to 9 crosses from plain to bold, so the bold bit leaves the mask of shared
    // attributes, and the flag itself reads 0.
    EXPECT_EQ(across.same & style_font::bold, 0u);
    EXPECT_EQ(across.font_flags & style_font::bold, 0);
    // The style made for the question is given back.
    for (int32_t n = 4; n <= txt_style_count(1); ++n) {
        // The slot made styles 1 to 3, so an entry from 4 up that is in use would be left over
        // from the questions above.
        EXPECT_FALSE(txt_style_entry(static_cast<StyleNumber>(n), 1)->in_use());
    }
}

TEST(TextSelection, TheWordAtAPointIsCutToItsBuffer) {
    StyledSlot styles{1, {plain(), plain()}};
    TextEditHandle text = styled_text(styles, "first\rsecond, line", {0, 0, 300, 200});
    const int32_t y = text->lines[1].top + 2;
    // A size of 5 leaves four characters and the terminating NUL, so "second," comes back as
    // "seco".
    const std::optional<WordAtPoint> word = ed_word_at_point(*text, nullptr, styles.width("sec"), y, 5);
    ASSERT_TRUE(word);
    // The line number counts from 1 although the lines array counts from 0.
    EXPECT_EQ(word->line, 2);
    EXPECT_EQ(word->word, "seco");
    // This x is to the right of the line's last character, where there is no word.
    EXPECT_FALSE(ed_word_at_point(*text, nullptr, 290, y, 16));
}

}  // namespace
}  // namespace qs::test
