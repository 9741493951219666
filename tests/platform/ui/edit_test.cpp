/*
 * Tests the edit control as a single line (10), a password (11) and a multi-line field (12). Typed
 * keys reach whichever field has the focus, and the dialog starts with it on 10; tests of the
 * others move it first. Messages sent by hand address a field directly, whatever the focus, and
 * answer at once. Clipboard tests go through the same board the control uses, so each must release
 * it before the control cuts, copies or pastes.
 */
#include "controls_fixture.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/clipboard.h"

namespace qs::ui::test {
namespace {

using namespace qs::os;

constexpr std::string_view fields = R"(dialog	0 0 200 100
control	edit	10	10 10 100 12	WS_BORDER WS_TABSTOP ES_AUTOHSCROLL
control	edit	11	10 30 100 12	WS_BORDER WS_TABSTOP ES_PASSWORD ES_AUTOHSCROLL
control	edit	12	10 50 100 40	WS_BORDER WS_TABSTOP ES_MULTILINE ES_WANTRETURN
)";

class Edit : public Controls {
protected:
    void SetUp() override { open(fields); }
    WindowId field(int32_t id) { return dialog_item(dialog, id); }
    // EM_GETSEL writes both ends through the pointers; the end is exclusive, so 0 and 3 mean the
    // first three characters.
    std::pair<uint32_t, uint32_t> selection(int32_t id) {
        uint32_t start = 0, end = 0;
        send_message(field(id), EM_GETSEL, reinterpret_cast<WParam>(&start), reinterpret_cast<LParam>(&end));
        return {start, end};
    }
    // key pumps before Shift is released, so the key is handled while Shift is still down.
    void with_shift(uint8_t virtual_key) {
        host.key_down(host_window(), VK_SHIFT);
        key(virtual_key);
        host.key_up(host_window(), VK_SHIFT);
        pump();
    }
    std::string clipboard() {
        const OpenClipboard board(dialog);
        const auto data = board.get(CF_TEXT);
        // The text is read up to its terminating zero; no text on the board gives an empty string.
        return data ? std::string(reinterpret_cast<const char*>(data->data())) : std::string();
    }
};

TEST_F(Edit, TypingInsertsAtTheCaretAndTellsTheParent) {
    type("Lessn");
    key(VK_LEFT);
    type("o");
    key(VK_END);
    // The text grows to "Lessons" and the two backspaces leave "Lesso".
    type("s\b\b");
    EXPECT_EQ(window_text(field(10)), "Lesso");
    EXPECT_EQ(send_message(field(10), EM_GETMODIFY), 1);
    const auto codes = notifications(10);
    // Five letters, the inserted o, the s and two backspaces make nine changes; the arrow and End
    // keys add none.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 9);
    EXPECT_EQ(codes.front(), EN_SETFOCUS);
}

TEST_F(Edit, ShiftExtendsTheSelectionAndTypingReplacesIt) {
    type("one two");
    key(VK_HOME);
    with_shift(VK_RIGHT);
    with_shift(VK_RIGHT);
    with_shift(VK_RIGHT);
    EXPECT_EQ(selection(10), std::make_pair(0u, 3u));
    type("1");
    EXPECT_EQ(window_text(field(10)), "1 two");
    // An end of -1 means the end of the text, here 5 in "1 two".
    send_message(field(10), EM_SETSEL, 2, -1);
    EXPECT_EQ(selection(10), std::make_pair(2u, 5u));
    // The 1 makes this replacement undoable. The 0 further down does the opposite and leaves
    // nothing to undo.
    send_message(field(10), EM_REPLACESEL, 1, reinterpret_cast<LParam>("three"));
    EXPECT_EQ(window_text(field(10)), "1 three");
    // Undo puts back the text before the last change, and undoing again redoes it.
    EXPECT_EQ(send_message(field(10), EM_CANUNDO), 1);
    // Ctrl+Z reaches the control as the character 0x1A, so no Control key has to be held.
    key(VK_Z, 0x1A);
    EXPECT_EQ(window_text(field(10)), "1 two");
    send_message(field(10), EM_UNDO);
    EXPECT_EQ(window_text(field(10)), "1 three");
    send_message(field(10), EM_REPLACESEL, 0, reinterpret_cast<LParam>("!"));
    EXPECT_EQ(send_message(field(10), EM_CANUNDO), 0);
}

TEST_F(Edit, CutCopyAndPasteGoThroughTheClipboard) {
    type("clip board");
    send_message(field(10), EM_SETSEL, 0, 4);
    send_message(field(10), WM_CUT);
    EXPECT_EQ(clipboard(), "clip");
    EXPECT_EQ(window_text(field(10)), " board");
    key(VK_END);
    key('V', 0x16);  // Ctrl+V
    EXPECT_EQ(window_text(field(10)), " boardclip");
    // One line takes no line ends: a paste stops at the first.
    {
        OpenClipboard board(dialog);
        board.empty();
        const std::string text = "first\r\nsecond";
        std::vector<uint8_t> bytes(text.begin(), text.end());
        // CF_TEXT is zero-terminated, and the vector made from the string lacks that zero.
        bytes.push_back(0);
        board.set(CF_TEXT, bytes);
    }
    // Emptied first, so that what is read afterwards is the paste alone.
    send_message(field(10), WM_SETTEXT, 0, reinterpret_cast<LParam>(""));
    send_message(field(10), WM_PASTE);
    EXPECT_EQ(window_text(field(10)), "first");
    send_message(field(12), WM_PASTE);
    EXPECT_EQ(window_text(field(12)), "first\r\nsecond");
}

TEST_F(Edit, APasswordShowsStarsAndIsNeverCopied) {
    set_dialog_focus(dialog, field(11));
    type("secret");
    EXPECT_EQ(window_text(field(11)), "secret");
    EXPECT_EQ(send_message(field(11), EM_GETPASSWORDCHAR), '*');
    {
        // With the board empty beforehand, an empty result shows that WM_COPY put nothing there.
        OpenClipboard board(dialog);
        board.empty();
    }
    // Selects the whole text, so the copy is not refused merely for want of a selection.
    send_message(field(11), EM_SETSEL, 0, -1);
    send_message(field(11), WM_COPY);
    EXPECT_EQ(clipboard(), "");
}

TEST_F(Edit, TheLimitStopsTypingAndSaysSo) {
    send_message(field(10), EM_LIMITTEXT, 4);
    // Four characters fit; e and f are turned away, each after the limit is reached.
    type("abcdef");
    EXPECT_EQ(window_text(field(10)), "abcd");
    const auto codes = notifications(10);
    EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
    EXPECT_GE(host.beeps(), 1);
}

TEST_F(Edit, ManyLinesBreakAtLineEndsAndAtWordsAndTakeEnter) {
    set_dialog_focus(dialog, field(12));
    // Enter is stored as two characters, so "two" starts at 3 + 2 = 5, and position 6 is its
    // second letter.
    type("one\rtwo");
    EXPECT_EQ(window_text(field(12)), "one\r\ntwo");
    EXPECT_EQ(send_message(field(12), EM_GETLINECOUNT), 2);
    EXPECT_EQ(send_message(field(12), EM_LINEINDEX, 1), 5);
    EXPECT_EQ(send_message(field(12), EM_LINELENGTH, 5), 3);
    EXPECT_EQ(send_message(field(12), EM_LINEFROMCHAR, 6), 1);
    char line[16] = {};
    // EM_GETLINE reads the buffer's size from its first word, so it must be set before the call.
    // The result is taken by its returned length of 3, not by a terminator.
    line[0] = sizeof line;
    EXPECT_EQ(send_message(field(12), EM_GETLINE, 1, reinterpret_cast<LParam>(line)), 3);
    EXPECT_EQ(std::string(line, 3), "two");
    // The caret goes from 8, the end of "two", to 3, the end of "one".
    key(VK_UP);
    EXPECT_EQ(selection(12).first, 3u);  // straight up, at the end of the shorter line
    // A long paragraph wraps at the field's width.
    set_window_text(field(12), std::string(40, 'w') + " " + std::string(40, 'w'));
    EXPECT_GE(send_message(field(12), EM_GETLINECOUNT), 2);
    // Enter in the field never reaches the dialog's default button.
    EXPECT_TRUE(std::none_of(commands.begin(), commands.end(), [](WParam w) { return (w & 0xFFFF) == IDOK; }));
}

TEST_F(Edit, TabbingIntoAFieldSelectsItsText) {
    set_window_text(field(11), "hidden");
    // The focus starts on field 10, so one Tab lands on 11 and selects all six characters.
    type("\t");
    EXPECT_EQ(focus_window(), field(11));
    EXPECT_EQ(selection(11), std::make_pair(0u, 6u));
}

}  // namespace
}  // namespace qs::ui::test
