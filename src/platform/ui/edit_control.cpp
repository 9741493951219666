// The edit control: one line that scrolls sideways, or many lines (broken at words unless it scrolls sideways),
// with a selection, the caret, the clipboard, one level of undo, a length limit, password characters and the
// EM_ messages. Line ends inside the text are CR LF, as Windows keeps them.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/os/codepage.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/caret.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/control_look.h"
#include "platform/ui/control_parts.h"
#include "platform/ui/cursors.h"
#include "platform/ui/window_dc.h"

namespace qs::ui::detail {

using namespace qs::os;

namespace {

// The text's margin inside the field's edge.
inline constexpr int32_t text_margin = 1;
// The most an edit control holds unless told otherwise.
inline constexpr size_t default_limit = 30000;

// A half-open range of byte offsets into the control's text. The CR LF itself belongs to no line,
// so "ab\r\ncd" gives {0, 2} and {4, 6}; where a line is only wrapped, the next one starts exactly
// at this one's end.
struct Line {
    size_t start = 0;
    size_t end = 0;  // before the line break
};

// Everything one control remembers between messages. Anchor and caret are byte offsets into the
// text and must stay within its size, since the selection code takes substrings with them
// unchecked.
struct EditState {
    std::string text;
    size_t anchor = 0;  // where the selection started; the caret is the other end
    size_t caret = 0;
    size_t limit = default_limit;
    bool modified = false;
    bool focused = false;
    bool selecting = false;  // the mouse is dragging a selection
    char password = '*';
    int32_t scroll_x = 0;
    size_t top_line = 0;
    // A whole copy of the text, not a list of edits. It is empty when there is nothing to undo,
    // and EM_UNDO swaps it with the current text instead of using it up.
    std::optional<std::pair<std::string, size_t>> undo;  // the text before the last change, and its caret

    // The anchor lies after the caret when a selection was extended backwards, so code that cuts
    // or copies text asks for the ordered ends here.
    size_t selection_start() const { return std::min(anchor, caret); }
    size_t selection_end() const { return std::max(anchor, caret); }
};

// A map keeps references to its entries valid while others come and go, which matters because the
// procedure holds one across notifications to the parent. Looking up a window with [] creates its
// entry with the default values.
std::map<WindowId, EditState>& edits() {
    static std::map<WindowId, EditState> table;
    return table;
}

bool multiline(WindowId window) { return (window_style(window) & ES_MULTILINE) != 0; }
bool framed(WindowId window) {
    return (window_style(window) & WS_BORDER) || (window_extended_style(window) & WS_EX_CLIENTEDGE);
}

// Wrapping, hit testing, caret placement and painting all take their box from here, so they agree
// on the width and on where the text begins. A change made in just one of them would put the caret
// beside the wrong character.
Rect text_area(WindowId window) {
    Rect area = client_rect(window);
    if (framed(window)) area = area.inflated(-2, -2);
    return area.inflated(-text_margin, 0);
}

// What is shown: the text, or as many password characters.
std::string shown_text(WindowId window, const EditState& state) {
    // The replacement has one character for each byte of the text, so offsets into the text are
    // equally good in what is shown. A field of many lines ignores the password style.
    if ((window_style(window) & ES_PASSWORD) && !multiline(window))
        return std::string(state.text.size(), state.password);
    return state.text;
}

// Gives a context with the control's font for measuring outside WM_PAINT. It must be the font that
// paint selects, or the measured positions would not match the drawn ones.
gfx::DeviceContext measuring(WindowId window) {
    gfx::DeviceContext dc;
    dc.select_font(control_font(window));
    return dc;
}

// The lines as shown: broken at CR LF, and at spaces to fit the width when the field does not scroll sideways.
std::vector<Line> lines_of(WindowId window, const EditState& state) {
    std::vector<Line> lines;
    const std::string& text = state.text;
    // One line is answered whole, whatever it contains. The result is never empty, even for empty
    // text, and line_of and position_at rely on that when they take size() - 1.
    if (!multiline(window)) return {{0, text.size()}};
    const bool wrap = !(window_style(window) & ES_AUTOHSCROLL);
    const int32_t width = text_area(window).width();
    const gfx::DeviceContext dc = measuring(window);
    size_t start = 0;
    while (true) {
        // Each pass handles one paragraph. Text that ends in CR LF yields a last empty line, so
        // "ab\r\n" gives {0, 2} and {4, 4} and the caret has a line to stand on after Enter.
        size_t end = text.find("\r\n", start);
        const size_t paragraph_end = end == std::string::npos ? text.size() : end;
        size_t line_start = start;
        while (wrap && line_start < paragraph_end &&
               dc.text_extent(std::string_view(text).substr(line_start, paragraph_end - line_start)).width > width) {
            // The longest run of whole words that fits; a single long word is broken where it must be.
            size_t fit = line_start;
            size_t last_space = std::string::npos;
            // `i` is the end of the run being tried, and `last_space` is set just past a space, so
            // the space stays on the upper line. With room for nine equal characters, "one two
            // three" fits up to 9, was last breakable at 8, and becomes {0, 8} and {8, 13}.
            for (size_t i = line_start + 1; i <= paragraph_end; ++i) {
                if (dc.text_extent(std::string_view(text).substr(line_start, i - line_start)).width > width) break;
                fit = i;
                if (text[i - 1] == ' ') last_space = i;
            }
            // Taking at least one character moves line_start forward on each pass; without that, a
            // field narrower than a single character would loop for ever.
            const size_t cut = last_space != std::string::npos ? last_space : std::max(fit, line_start + 1);
            lines.push_back({line_start, cut});
            line_start = cut;
        }
        // What is left of the paragraph fits, or wrapping is off. An empty paragraph also arrives
        // here and gives a line of no length.
        lines.push_back({line_start, paragraph_end});
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

// Finds the last line that starts at or before the position. An offset inside a line break counts
// to the line before it, one exactly at a wrap counts to the lower line, and one past the end
// gives the last line. The list must not be empty.
size_t line_of(const std::vector<Line>& lines, size_t position) {
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (position < lines[i + 1].start) return i;
    return lines.size() - 1;
}

int32_t line_height(WindowId window) { return measuring(window).text_metrics().height; }

// The distance from the line's start in pixels, before sideways scrolling is taken off. The
// position must not lie before the line's start, as the subtraction is unsigned. Measuring the
// shown text makes it right for password characters too.
int32_t x_of(WindowId window, const EditState& state, const Line& line, size_t position) {
    const gfx::DeviceContext dc = measuring(window);
    const std::string shown = shown_text(window, state);
    return dc.text_extent(std::string_view(shown).substr(line.start, position - line.start)).width;
}

// The character position nearest to a point of the client area.
size_t position_at(WindowId window, const EditState& state, Point at) {
    const std::vector<Line> lines = lines_of(window, state);
    const Rect area = text_area(window);
    // Below the top edge, whole rows are counted from the first line shown. Above it the line
    // before that one is taken, so dragging the mouse out at the top moves the caret out of view
    // and place_caret then scrolls up a line. The clamp further down handles points below the last
    // line.
    size_t index = state.top_line;
    if (at.y >= area.top)
        index += static_cast<size_t>((at.y - area.top) / std::max(1, line_height(window)));
    else if (index > 0)
        --index;
    index = std::min(index, lines.size() - 1);
    const Line& line = lines[index];
    // Adding the scroll turns the point into the line's own coordinates, the reverse of what
    // place_caret and paint do.
    const int32_t x = at.x - area.left + state.scroll_x;
    const gfx::DeviceContext dc = measuring(window);
    const std::string shown = shown_text(window, state);
    int32_t left = 0;
    for (size_t i = line.start; i < line.end; ++i) {
        const int32_t width = dc.char_width(static_cast<uint8_t>(shown[i]));
        // The middle of a character divides the position before it from the one after: in a first
        // character 8 wide, x = 3 gives the position before it and x = 4 the one after. The cast
        // keeps characters above 0x7F from becoming negative.
        if (x < left + width / 2) return i;
        left += width;
    }
    return line.end;
}

// Brings the scroll position into line with the caret, then moves the visible caret. It has to run
// after a change to the text, the selection, the font or the size, since each of these can move
// the caret's line or its x.
void place_caret(WindowId window, EditState& state) {
    const std::vector<Line> lines = lines_of(window, state);
    const size_t index = line_of(lines, state.caret);
    const Rect area = text_area(window);
    const int32_t height = line_height(window);
    // Scrolling keeps the caret in view: a quarter of the width at a time sideways, a line at a time downwards.
    const int32_t x = x_of(window, state, lines[index], state.caret);
    const int32_t visible = std::max(1, area.width());
    // With 100 visible and a scroll of 200, a caret at 150 moves the scroll to 125, leaving the
    // caret 25 inside the left edge. The scroll never goes below zero.
    if (x < state.scroll_x) state.scroll_x = std::max(0, x - visible / 4);
    // The mirror case: with the same width and scroll, a caret at 310 gives 310 - 100 + 25 = 235,
    // which leaves it 25 short of the right edge.
    if (x >= state.scroll_x + visible) state.scroll_x = x - visible + visible / 4;
    if (multiline(window)) {
        const auto rows = static_cast<size_t>(std::max(1, area.height() / std::max(1, height)));
        if (index < state.top_line) state.top_line = index;
        if (index >= state.top_line + rows) state.top_line = index - rows + 1;
    }
    // Scrolling is done even without the focus, but the caret itself may belong to another control
    // by then and must not be moved from here.
    if (!state.focused) return;
    const int32_t row = static_cast<int32_t>(index) - static_cast<int32_t>(state.top_line);
    // A single line is centred in the height of the field. paint works out its first row in the
    // same way, and the two must stay equal.
    const int32_t top = multiline(window) ? area.top + row * height : area.top + (area.height() - height) / 2;
    set_caret_position({area.left + x - state.scroll_x, top});
}

// The common end of every change to the text. The record, the scroll position and the repaint come
// first and the parent is told last, so a parent that reads the control on EN_UPDATE or EN_CHANGE
// finds the new state. The default procedure is called directly because sending WM_SETTEXT would
// come back to this control and reset its caret and undo.
void changed(WindowId window, EditState& state, bool notify) {
    // The window record keeps the text too, so that its text is the control's.
    def_window_proc(window, WM_SETTEXT, 0, reinterpret_cast<LParam>(state.text.c_str()));
    place_caret(window, state);
    invalidate_rect(window, nullptr, false);
    if (notify) {
        notify_parent(window, EN_UPDATE);
        notify_parent(window, EN_CHANGE);
    }
}

void set_selection(WindowId window, EditState& state, size_t anchor, size_t caret) {
    const size_t size = state.text.size();
    // EM_SETSEL hands over whatever numbers the program sent, so both ends are brought inside the
    // text here.
    state.anchor = std::min(anchor, size);
    state.caret = std::min(caret, size);
    // The caret never sits between the CR and the LF of a line end.
    auto off_crlf = [&](size_t& p) {
        // Position 3 in "ab\r\ncd" becomes 2. The tests on p come first so that neither index can
        // fall outside the text.
        if (p > 0 && p < size && state.text[p - 1] == '\r' && state.text[p] == '\n') --p;
    };
    off_crlf(state.anchor);
    off_crlf(state.caret);
    place_caret(window, state);
    invalidate_rect(window, nullptr, false);
}

// Replaces the selection with `text`, within the limit; answers false when nothing could be put in.
bool replace_selection(WindowId window, EditState& state, std::string_view text, bool keep_undo) {
    // A copy is needed, because the case styles, the cut at a line end and the limit all alter
    // what goes in.
    std::string insert(text);
    const WindowStyle style = window_style(window);
    if (style & ES_UPPERCASE) insert = os::to_upper(insert);
    if (style & ES_LOWERCASE)
        for (char& c : insert) c = static_cast<char>(os::lower_of(static_cast<uint8_t>(c)));
    if (!multiline(window)) {
        // One line holds no line end: pasted text stops at the first.
        const size_t end = insert.find_first_of("\r\n");
        if (end != std::string::npos) insert.resize(end);
    }
    const size_t start = state.selection_start();
    const size_t removed = state.selection_end() - start;
    // The room is the limit less what stays after the selection is gone: limit 10, text of 9 and 2
    // selected leave 7, so 3 may go in. The comparison guards the unsigned subtraction, as
    // EM_LIMITTEXT can set a limit below the present length.
    const size_t room = state.limit > state.text.size() - removed ? state.limit - (state.text.size() - removed) : 0;
    bool clipped = false;
    if (insert.size() > room) {
        insert.resize(room);
        clipped = true;
    }
    // Nothing would change here, so undo and the modified mark are left alone and no change is
    // announced. When a selection is removed the work goes on, even if none of the new text found
    // room.
    if (removed == 0 && insert.empty()) {
        if (clipped) notify_parent(window, EN_MAXTEXT);
        return false;
    }
    // A change that cannot be undone also forgets the one before, which no longer fits the text.
    if (keep_undo) {
        // This must be taken before the text is altered. Each typed character comes through here
        // and replaces the previous copy, so undo takes back one character of typing at a time.
        state.undo = std::make_pair(state.text, state.caret);
    } else {
        state.undo.reset();
    }
    state.text.replace(start, removed, insert);
    state.anchor = state.caret = start + insert.size();
    state.modified = true;
    changed(window, state, true);
    // Part of the text went in, so the parent hears of the change first and of the reached limit
    // afterwards.
    if (clipped) notify_parent(window, EN_MAXTEXT);
    return true;
}

void copy_selection(WindowId window, const EditState& state) {
    if (window_style(window) & ES_PASSWORD) return;  // a password is never copied out
    const size_t start = state.selection_start();
    const size_t end = state.selection_end();
    // With nothing selected the clipboard keeps what it holds; the check has to come before the
    // clipboard is emptied.
    if (start == end) return;
    OpenClipboard board(window);
    if (!board) return;
    board.empty();
    const std::string text = state.text.substr(start, end - start);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // CF_TEXT is text that ends with a NUL, so the terminator is part of the data.
    bytes.push_back(0);
    board.set(CF_TEXT, bytes);
}

void paste(WindowId window, EditState& state) {
    if (window_style(window) & ES_READONLY) return;
    std::optional<std::vector<uint8_t>> data;
    {
        // The clipboard object lives only in this block and is gone before replace_selection sends
        // its notifications to the parent.
        const OpenClipboard board(window);
        if (!board) return;
        data = board.get(CF_TEXT);
    }
    if (!data) return;
    std::string text(data->begin(), data->end());
    // A block of CF_TEXT can be longer than the text in it, so whatever follows the first NUL is
    // dropped.
    if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    replace_selection(window, state, text, true);
}

// Only blanks, tabs and line ends separate words; punctuation counts as part of the word it
// touches.
bool is_word(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

// Skips separators to the left, then the word before them: from the end of "one two ", position 8,
// it passes the space to 7 and stops at 4, the start of "two".
size_t word_left(const std::string& text, size_t p) {
    while (p > 0 && !is_word(text[p - 1])) --p;
    while (p > 0 && is_word(text[p - 1])) --p;
    return p;
}
// Leaves the current word first and then the separators, so it stops at the start of the next
// word, on the next line if need be: 0 in "one two" becomes 4.
size_t word_right(const std::string& text, size_t p) {
    while (p < text.size() && is_word(text[p])) ++p;
    while (p < text.size() && !is_word(text[p])) ++p;
    return p;
}

void paint(WindowId window) {
    PaintDc dc(window);
    if (!dc) return;
    EditState& state = edits()[window];
    const Rect whole = client_rect(window);
    const bool enabled = is_enabled(window);
    const bool read_only = (window_style(window) & ES_READONLY) != 0;
    Rect inside = whole;
    if (framed(window)) inside = draw_edge(*dc, whole, Edge::sunken);
    fill_system(*dc, inside, enabled && !read_only ? COLOR_WINDOW : COLOR_BTNFACE);
    dc->select_font(control_font(window));
    // Text that is scrolled sideways or only half in view would otherwise be drawn over the sunken
    // edge.
    dc->intersect_clip_rect(inside);
    dc->set_background_mode(gfx::BackgroundMode::transparent);
    const Rect area = text_area(window);
    const int32_t height = dc->text_metrics().height;
    const std::string shown = shown_text(window, state);
    const std::vector<Line> lines = lines_of(window, state);
    // Without the focus the selection still exists but is not drawn, unless ES_NOHIDESEL asks for
    // it.
    const bool show_selection = state.focused || (window_style(window) & ES_NOHIDESEL);
    const size_t selection_start = state.selection_start();
    const size_t selection_end = state.selection_end();
    const int32_t first_top = multiline(window) ? area.top : area.top + (area.height() - height) / 2;
    const ColorRef ink = system_color(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    for (size_t i = state.top_line; i < lines.size(); ++i) {
        const int32_t top = first_top + static_cast<int32_t>(i - state.top_line) * height;
        if (top >= area.bottom) break;
        const Line& line = lines[i];
        const int32_t left = area.left - state.scroll_x;
        // Three runs: before, inside and after the selection.
        const size_t cuts[] = {line.start, std::clamp(selection_start, line.start, line.end),
                               std::clamp(selection_end, line.start, line.end), line.end};
        int32_t x = left;
        // For a line {4, 10} and a selection from 6 to 20 the cuts are 4, 6, 10, 10: plain, lit,
        // and an empty run. A selection wholly before the line clamps to its start and leaves all
        // text in the last run; one after it leaves all in the first.
        for (int run = 0; run < 3; ++run) {
            const std::string_view part = std::string_view(shown).substr(cuts[run], cuts[run + 1] - cuts[run]);
            const int32_t width = dc->text_extent(part).width;
            const bool lit = run == 1 && show_selection && !part.empty();
            if (lit) fill_system(*dc, {x, top, x + width, top + height}, COLOR_HIGHLIGHT);
            dc->set_text_color(lit ? system_color(COLOR_HIGHLIGHTTEXT) : ink);
            dc->text_out({x, top}, part);
            x += width;
        }
    }
}

// Extending keeps the anchor where it is; otherwise both ends go to the new place and the
// selection disappears.
void move_caret(WindowId window, EditState& state, size_t to, bool extend) {
    set_selection(window, state, extend ? state.anchor : to, to);
}

void key_down(WindowId window, EditState& state, WParam key) {
    const bool shift = key_state(VK_SHIFT) & 0x8000;
    const bool control = key_state(VK_CONTROL) & 0x8000;
    // These lines describe the text before the key takes effect, so a case that alters the text
    // must not use them afterwards.
    const std::vector<Line> lines = lines_of(window, state);
    const size_t index = line_of(lines, state.caret);
    const std::string& text = state.text;
    switch (key) {
        case VK_LEFT: {
            size_t to = state.caret;
            // Without Shift, an existing selection collapses to its left end and the caret goes no
            // further, even with Control held. Otherwise a CR LF is crossed in one step, so 4 in
            // "ab\r\ncd" becomes 2.
            if (!shift && state.anchor != state.caret)
                to = state.selection_start();
            else if (control)
                to = word_left(text, to);
            else if (to > 0)
                to -= (to >= 2 && text[to - 1] == '\n' && text[to - 2] == '\r') ? 2 : 1;
            move_caret(window, state, to, shift);
            return;
        }
        case VK_RIGHT: {
            size_t to = state.caret;
            if (!shift && state.anchor != state.caret)
                to = state.selection_end();
            else if (control)
                to = word_right(text, to);
            else if (to < text.size())
                to += (text[to] == '\r' && to + 1 < text.size() && text[to + 1] == '\n') ? 2 : 1;
            move_caret(window, state, to, shift);
            return;
        }
        case VK_HOME: move_caret(window, state, control ? 0 : lines[index].start, shift); return;
        case VK_END: move_caret(window, state, control ? text.size() : lines[index].end, shift); return;
        case VK_UP:
        case VK_DOWN: {
            if (!multiline(window)) {
                move_caret(window, state, key == VK_UP ? lines[index].start : lines[index].end, shift);
                return;
            }
            if ((key == VK_UP && index == 0) || (key == VK_DOWN && index + 1 >= lines.size())) return;
            const size_t target = key == VK_UP ? index - 1 : index + 1;
            // The column is kept in pixels, not in characters, so the caret lands under the same
            // spot in a proportional font. The scroll is taken off because position_at expects a
            // point of the client area and adds it again.
            const int32_t x = x_of(window, state, lines[index], state.caret) - state.scroll_x + text_area(window).left;
            // The row may be -1 or lie below the visible ones. position_at resolves both to the
            // right line, and the caret placement that follows scrolls it into view.
            const int32_t row = static_cast<int32_t>(target) - static_cast<int32_t>(state.top_line);
            const Point at{x, text_area(window).top + row * line_height(window)};
            move_caret(window, state, position_at(window, state, at), shift);
            return;
        }
        case VK_DELETE:
            if (window_style(window) & ES_READONLY) return;
            // Shift with Delete is the old key for cutting: the selection is copied before the
            // common removal below.
            if (shift) {
                copy_selection(window, state);
            } else if (state.anchor == state.caret) {
                if (state.caret >= text.size()) return;
                const bool crlf =
                    text[state.caret] == '\r' && state.caret + 1 < text.size() && text[state.caret + 1] == '\n';
                // Selecting the character to the right lets the removal share replace_selection.
                // Only the anchor moves, so the undo copy keeps the caret where it was.
                state.anchor = state.caret + (crlf ? 2 : 1);
            }
            replace_selection(window, state, {}, true);
            return;
        case VK_INSERT:
            if (control) copy_selection(window, state);
            if (shift) paste(window, state);
            return;
        default: return;
    }
}

// The clipboard and undo keys arrive as control characters and are handled before the read-only
// test, since copying and selecting all must work in a read-only field; cutting and pasting test
// the style themselves.
void character(WindowId window, EditState& state, uint8_t c) {
    const WindowStyle style = window_style(window);
    switch (c) {
        case os::control_character('C'): copy_selection(window, state); return;
        case os::control_character('V'): paste(window, state); return;
        case os::control_character('X'):
            if (style & ES_READONLY) return;
            copy_selection(window, state);
            replace_selection(window, state, {}, true);
            return;
        case os::control_character('Z'): send_message(window, EM_UNDO); return;
        case os::control_character('A'): set_selection(window, state, 0, state.text.size()); return;
        default: break;
    }
    if (style & ES_READONLY) return;
    if (c == '\b') {
        if (state.anchor == state.caret) {
            if (state.caret == 0) return;
            const bool crlf =
                state.caret >= 2 && state.text[state.caret - 1] == '\n' && state.text[state.caret - 2] == '\r';
            // Backspace selects what lies to the left, both characters of a CR LF, and removes it
            // as a selection. This keeps half a line end from being left in the text.
            state.anchor = state.caret - (crlf ? 2 : 1);
        }
        replace_selection(window, state, {}, true);
        return;
    }
    // Either character is stored as the pair CR LF, which lines_of looks for. A single-line field
    // swallows it without a beep.
    if (c == '\r' || c == '\n') {
        if (multiline(window)) replace_selection(window, state, "\r\n", true);
        return;
    }
    if (c == '\t' && !multiline(window)) return;
    if (c < 0x20 && c != '\t') return;
    if ((style & ES_NUMBER) && (c < '0' || c > '9')) {
        message_beep();
        return;
    }
    const char typed = static_cast<char>(c);
    // A refusal means the limit left no room for the character; replace_selection has then already
    // sent EN_MAXTEXT.
    if (!replace_selection(window, state, std::string_view(&typed, 1), true)) message_beep();
}

// The ends are given in full through the two pointers, either of which may be null. The packed
// answer has only 16 bits for each, so an end at 70000 is answered as 65535 there.
LResult get_selection(const EditState& state, WParam wparam, LParam lparam) {
    const auto start = static_cast<uint32_t>(state.selection_start());
    const auto end = static_cast<uint32_t>(state.selection_end());
    if (auto* out = reinterpret_cast<uint32_t*>(wparam)) *out = start;
    if (auto* out = reinterpret_cast<uint32_t*>(lparam)) *out = end;
    return static_cast<LResult>(make_dword(static_cast<uint16_t>(std::min<uint32_t>(start, 0xFFFF)),
                                           static_cast<uint16_t>(std::min<uint32_t>(end, 0xFFFF))));
}

LResult procedure(WindowId window, MessageId message, WParam wparam, LParam lparam) {
    LResult answer = 0;
    if (font_message(window, message, wparam, lparam, answer)) {
        // A new font changes widths and wrapping. The count is checked first so that a font
        // message does not create an entry for a window that has none.
        if (message == WM_SETFONT && edits().count(window)) place_caret(window, edits()[window]);
        return answer;
    }
    // The entry comes into being with the first message that gets this far, and the reference
    // holds until WM_NCDESTROY erases it.
    EditState& state = edits()[window];
    switch (message) {
        case WM_CREATE: {
            const auto* spec = reinterpret_cast<const CreateWindowSpec*>(lparam);
            state.text = spec ? std::string(spec->text) : std::string();
            if (window_style(window) & ES_PASSWORD) state.password = '*';
            return 0;
        }
        case WM_PAINT: paint(window); return 0;
        // Claims the background as erased, because paint fills it itself; erasing here as well
        // would make the field flicker.
        case WM_ERASEBKGND: return 1;
        case WM_NCCALCSIZE:
        case WM_NCPAINT:
            // A border is the field's own sunken edge, drawn inside it: all of the window is client area.
            return 0;
        case WM_GETDLGCODE: {
            LResult code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            if (multiline(window)) {
                // A field of many lines takes Enter only when it asks for it; Tab and Escape stay the dialog's.
                const auto* asked = reinterpret_cast<const Message*>(lparam);
                const bool enter = asked && asked->message == WM_KEYDOWN && asked->wparam == VK_RETURN;
                const bool other =
                    asked && asked->message == WM_KEYDOWN && (asked->wparam == VK_TAB || asked->wparam == VK_ESCAPE);
                // With no message in question, all keys are asked for. For Enter without
                // ES_WANTRETURN the flag is left out, and the dialog can use the key for its
                // default button.
                if (!other && (!enter || (window_style(window) & ES_WANTRETURN))) code |= DLGC_WANTALLKEYS;
            }
            return code;
        }
        case WM_SETFOCUS:
            // The flag has to be set first, as place_caret does not move the caret of an unfocused
            // control. The caret is then created, placed, and only then shown, so it does not
            // appear in a wrong spot.
            state.focused = true;
            create_caret(window, {1, line_height(window)});
            place_caret(window, state);
            show_caret(window);
            invalidate_rect(window, nullptr, false);
            notify_parent(window, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            state.focused = false;
            // The caret is shared between windows, and the one now in place may already belong to
            // the window that took the focus.
            if (caret_window() == window) destroy_caret();
            invalidate_rect(window, nullptr, false);
            notify_parent(window, EN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN: {
            // Taking the focus can scroll the text through place_caret, so the position under the
            // mouse is worked out afterwards. The capture further down keeps the drag going when
            // the mouse leaves the window.
            if (focus_window() != window) set_focus(window);
            const size_t at = position_at(window, state, lparam_point(lparam));
            set_selection(window, state, (wparam & MK_SHIFT) ? state.anchor : at, at);
            state.selecting = true;
            set_capture(window);
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            // Grows the position both ways to the edges of the word: a double click at 5 in "one
            // two" selects 4 to 7, with the caret at the end.
            const size_t at = position_at(window, state, lparam_point(lparam));
            size_t start = at;
            size_t end = at;
            while (start > 0 && is_word(state.text[start - 1])) --start;
            while (end < state.text.size() && is_word(state.text[end])) ++end;
            set_selection(window, state, start, end);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (state.selecting)
                set_selection(window, state, state.anchor, position_at(window, state, lparam_point(lparam)));
            return 0;
        case WM_LBUTTONUP:
            if (state.selecting) {
                state.selecting = false;
                if (capture_window() == window) release_capture();
            }
            return 0;
        case WM_CAPTURECHANGED: state.selecting = false; return 0;
        case WM_KEYDOWN: key_down(window, state, wparam); return 0;
        case WM_CHAR: character(window, state, static_cast<uint8_t>(wparam)); return 0;
        // A new width can wrap the lines differently, and a new height changes how many rows fit.
        case WM_SIZE: place_caret(window, state); return def_window_proc(window, message, wparam, lparam);
        case WM_ENABLE: invalidate_rect(window, nullptr, false); return 0;
        // New text from the program starts afresh: caret and scroll go to the beginning, and the
        // modified mark and undo are cleared. The parent is still told of the change.
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lparam);
            state.text = text ? text : "";
            if (state.text.size() > state.limit) state.text.resize(state.limit);
            state.anchor = state.caret = 0;
            state.scroll_x = 0;
            state.top_line = 0;
            state.modified = false;
            state.undo.reset();
            changed(window, state, true);
            return 1;
        }
        case EM_GETSEL: return get_selection(state, wparam, lparam);
        case EM_SETSEL: {
            // A start of -1 takes the selection away; an end of -1 is the end of the text.
            const auto start = static_cast<int32_t>(wparam);
            const auto end = static_cast<int32_t>(lparam);
            if (start < 0) {
                set_selection(window, state, state.caret, state.caret);
                return 1;
            }
            // The start becomes the anchor and the end the caret, so 0 and -1 select everything
            // with the caret after the last character.
            const size_t last = end < 0 ? state.text.size() : static_cast<size_t>(end);
            set_selection(window, state, static_cast<size_t>(start), last);
            return 1;
        }
        case EM_REPLACESEL: {
            const char* text = reinterpret_cast<const char*>(lparam);
            replace_selection(window, state, text ? text : "", wparam != 0);
            return 0;
        }
        case EM_SCROLLCARET:
            place_caret(window, state);
            invalidate_rect(window, nullptr, false);
            return 1;
        // Zero stands for practically no limit. Text that is already longer stays as it is; the
        // limit is applied when something is put in.
        case EM_LIMITTEXT: state.limit = wparam == 0 ? 0x7FFFFFFE : static_cast<size_t>(wparam); return 0;
        case EM_GETLIMITTEXT: return static_cast<LResult>(state.limit);
        case EM_GETMODIFY: return state.modified ? 1 : 0;
        case EM_SETMODIFY: state.modified = wparam != 0; return 0;
        case EM_GETLINECOUNT: return static_cast<LResult>(lines_of(window, state).size());
        case EM_LINEINDEX: {
            const std::vector<Line> lines = lines_of(window, state);
            const auto index = static_cast<int32_t>(wparam);
            // A negative index asks for the line with the caret. Lines are counted as shown,
            // wrapped ones included, and an index past the last answers -1.
            const size_t line = index < 0 ? line_of(lines, state.caret) : static_cast<size_t>(index);
            return line < lines.size() ? static_cast<LResult>(lines[line].start) : -1;
        }
        case EM_LINEFROMCHAR: {
            const std::vector<Line> lines = lines_of(window, state);
            const auto at = static_cast<int32_t>(wparam);
            return static_cast<LResult>(line_of(lines, at < 0 ? state.selection_start() : static_cast<size_t>(at)));
        }
        case EM_LINELENGTH: {
            const std::vector<Line> lines = lines_of(window, state);
            const auto at = static_cast<int32_t>(wparam);
            // The parameter is a character position, not a line number; a negative one means the
            // caret's line.
            const Line& line = lines[line_of(lines, at < 0 ? state.caret : static_cast<size_t>(at))];
            return static_cast<LResult>(line.end - line.start);
        }
        case EM_GETLINE: {
            // The first word of the buffer holds its size; the line is not NUL-ended.
            const std::vector<Line> lines = lines_of(window, state);
            auto* buffer = reinterpret_cast<char*>(lparam);
            if (!buffer || wparam >= lines.size()) return 0;
            uint16_t room = 0;
            // The size has to be read before the text overwrites it, and it is copied out because
            // the buffer need not be aligned for a 16-bit value.
            std::memcpy(&room, buffer, sizeof room);
            const Line& line = lines[wparam];
            const size_t count = std::min<size_t>(room, line.end - line.start);
            std::memcpy(buffer, state.text.data() + line.start, count);
            return static_cast<LResult>(count);
        }
        case EM_CANUNDO: return state.undo ? 1 : 0;
        case WM_UNDO:
        case EM_UNDO: {
            if (!state.undo) return 0;
            // Undoing swaps, so a second undo redoes.
            auto previous = std::make_pair(state.text, state.caret);
            state.text = std::move(state.undo->first);
            state.anchor = state.caret = std::min(state.undo->second, state.text.size());
            state.undo = std::move(previous);
            state.modified = true;
            changed(window, state, true);
            return 1;
        }
        case EM_EMPTYUNDOBUFFER: state.undo.reset(); return 0;
        case EM_SETPASSWORDCHAR:
            // A zero character takes the password style away again; what is shown follows the
            // style, not the stored character.
            state.password = static_cast<char>(wparam);
            set_window_style(window, wparam ? window_style(window) | ES_PASSWORD : window_style(window) & ~ES_PASSWORD);
            invalidate_rect(window, nullptr, false);
            return 0;
        case EM_GETPASSWORDCHAR: return (window_style(window) & ES_PASSWORD) ? static_cast<uint8_t>(state.password) : 0;
        case EM_SETREADONLY:
            set_window_style(window, wparam ? window_style(window) | ES_READONLY : window_style(window) & ~ES_READONLY);
            invalidate_rect(window, nullptr, false);
            return 1;
        case WM_CUT:
            if (window_style(window) & ES_READONLY) return 0;
            copy_selection(window, state);
            replace_selection(window, state, {}, true);
            return 0;
        case WM_COPY: copy_selection(window, state); return 0;
        case WM_PASTE: paste(window, state); return 0;
        case WM_CLEAR:
            if (!(window_style(window) & ES_READONLY)) replace_selection(window, state, {}, true);
            return 0;
        case WM_NCDESTROY:
            // After this the reference `state` is no longer valid. Only the default procedure
            // follows, and it is given none of it.
            edits().erase(window);
            forget_control_font(window);
            break;
        default: break;
    }
    return def_window_proc(window, message, wparam, lparam);
}

}  // namespace

// CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, on which selecting a word depends.
void register_edit_class() {
    (void)register_class({.name = edit_class,
                          .style = CS_GLOBALCLASS | CS_DBLCLKS,
                          .procedure = procedure,
                          .cursor = load_cursor(IDC_IBEAM)});
}

}  // namespace qs::ui::detail
