// The learner's hand on a text: typing, the editing and cursor keys, selecting by mouse by characters or words,
// and the selection hilite and the caret that show where the hand is.
#include "presentation/text/text_input.h"

#include <algorithm>

#include "platform/ui/caret.h"
#include "platform/ui/cursors.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/screen_update.h"
#include "presentation/text/text_accessors.h"
#include "presentation/text/text_editing.h"
#include "presentation/text/text_layout.h"
#include "presentation/text/text_metrics.h"
#include "presentation/text/text_painting.h"
#include "presentation/text/text_scrolling.h"

namespace qs {

namespace {

constexpr char backspace = 8;
constexpr char delete_char = 127;

int16_t pos16(int32_t p) { return static_cast<int16_t>(p); }

// The context of one public operation: the one given, the one of an operation around it, or one of the owner
// window in stage coordinates.
class [[nodiscard]] OperationDc {
public:
    // current_ is set up first, so the test of text.dc sees a context that an enclosing operation
    // has installed, and nested calls passing null do not fetch another. With no owner window, or
    // when no context is obtained, text.dc stays null and the drawing steps are skipped.
    OperationDc(TextEdit& text, gfx::DeviceContext* given) : current_(text, given) {
        if (given != nullptr || text.dc != nullptr) return;
        if (const WindowId owner = ed_check_owner(text); owner != WindowId::none) {
            window_ = scr_get_dc(owner);
            if (window_) text.dc = window_.get();
        }
    }

private:
    CurrentDc current_;
    ui::WindowDc window_;
};

void hide_pointer() { (void)ui::set_cursor(ui::CursorId{}); }

// The end of the selection that a shifted arrow key moves: the one away from the anchor.
int32_t free_end(const TextEdit& text) {
    if (text.selection_start == text.selection_end) return text.selection_start;
    // With the anchor at 5, a selection 5..9 answers 9 and a selection 2..5 answers 2.
    return text.selection_start == text.anchor_start ? text.selection_end : text.selection_start;
}

// The last line ends at the text's end. An earlier one ends before its own last character: with
// the next line starting at 20 the answer is 19, since 20 already belongs to that next line.
int32_t line_end_position(const TextEdit& text, int32_t line) {
    if (line + 1 >= text.line_count()) return text.length();
    return text.lines[static_cast<size_t>(line) + 1].first - 1;
}

}  // namespace

bool ed_key_char(TextEdit& text, gfx::DeviceContext* dc, char c) {
    const OperationDc current{text, dc};
    const auto code = static_cast<unsigned char>(c);
    if ((code < ' ' && c != text_tab && c != text_paragraph_end) || c == delete_char) return false;
    hide_pointer();
    text.at_line_end = false;
    ed_delete_selection(text);
    ed_insert_text(text, std::string_view(&c, 1));
    text.anchor_start = text.anchor_end = text.selection_start;
    if (text.scroll) text.scroll->caret_request = true;  // also when a full text took nothing
    return true;
}

namespace {

// Answers where a cursor key leads and leaves the selection to the caller. The page keys scroll
// the field on the way, and the vertical keys bring the layout up to date first.
int32_t moved_position(TextEdit& text, KeyCode key, int32_t from) {
    const bool ctrl = (key & key_bit::ctrl) != 0;
    const int32_t length = text.length();
    const std::string& c = text.chars;
    switch (key & key_bit::code_mask) {
        case os::VK_LEFT: {
            if (!ctrl) return std::max(from - 1, 0);
            // Ctrl+Left skips back over the gap, then over the word before it: in "one two" from 4
            // it passes the space to 3 and then stops at 0.
            int32_t p = from;
            while (p > 0 && !is_word_char(c[static_cast<size_t>(p - 1)])) --p;
            while (p > 0 && is_word_char(c[static_cast<size_t>(p - 1)])) --p;
            return p;
        }
        case os::VK_RIGHT: {
            if (!ctrl) return std::min(from + 1, length);
            int32_t p = ed_word_end(text, std::min(from + 1, length));
            p = std::min(p + 1, length);
            p = ed_word_start(text, p);
            // When no later word start is found the key goes to the end of the text, so it never
            // stays put or moves back before that end.
            return p > from ? p : length;
        }
        case os::VK_HOME: return ctrl ? 0 : text.lines[static_cast<size_t>(ed_line_of_position(text, from))].first;
        case os::VK_END: return ctrl ? length : line_end_position(text, ed_line_of_position(text, from));
        case os::VK_UP:
        case os::VK_DOWN: {
            (void)ed_reflow(text, nullptr, nullptr, false, false);
            const int32_t line = ed_line_of_position(text, from) + ((key & key_bit::code_mask) == os::VK_UP ? -1 : 1);
            if (line < 0 || line >= text.line_count()) return from;
            // The present caret's x is looked up at the top of the neighbouring line. No column is
            // remembered between presses, so a short line on the way can pull the caret left for
            // the lines after it.
            const Rect caret = ed_char_rect(text, from, true);
            return ed_char_at_point(text, nullptr, caret.left, text.lines[static_cast<size_t>(line)].top,
                                    HitMode::nearest);
        }
        case os::VK_PRIOR:
        case os::VK_NEXT:
            if (!text.scrolling_field || !text.scroll) return from;
            ed_scroll_pages(text, (key & key_bit::code_mask) == os::VK_PRIOR ? -1 : 1);
            return text.lines[static_cast<size_t>(ed_first_visible_line(text))].first;
        default: return from;
    }
}

// The range test relies on the codes from Page Up to Down being consecutive. The flag matters
// because the same numbers are characters too: 0x25 is the left arrow as a virtual key and '%' as
// a character.
bool is_cursor_key(KeyCode key) {
    const uint32_t k = key & key_bit::code_mask;
    return (key & key_bit::virtual_key) != 0 && k >= os::VK_PRIOR && k <= os::VK_DOWN;
}

}  // namespace

bool ed_key_down(TextEdit& text, gfx::DeviceContext* dc, KeyCode key) {
    const OperationDc current{text, dc};
    const bool virtual_key = (key & key_bit::virtual_key) != 0;
    const uint32_t k = key & key_bit::code_mask;
    if (!virtual_key && k >= ' ') return false;
    const bool shift = (key & key_bit::shift) != 0;
    // Shift starts a new extension from the caret, so an anchor left by an earlier selection must
    // not be used.
    if (shift && text.selection_start == text.selection_end) {
        text.anchor_start = text.anchor_end = text.selection_start;
    }
    bool changed = false;
    const bool backspace_key = !virtual_key && k == static_cast<uint32_t>(backspace);
    const bool delete_key = virtual_key && k == os::VK_DELETE;
    if (backspace_key || delete_key) {
        int32_t s = text.selection_start;
        int32_t e = text.selection_end;
        // An empty selection grows by one character: at 5, Backspace takes 4..5 and Delete 5..6.
        // At the text's start or end respectively it stays empty and nothing is removed.
        if (s == e) {
            if (backspace_key && s > 0) --s;
            if (delete_key && e < text.length()) ++e;
        }
        if (s < e) {
            if (text.scroll) ed_scroll_to_line(text, ed_line_of_position(text, s));
            ed_set_selection(text, nullptr, s, e);
            ed_delete_selection(text);
            text.anchor_start = text.anchor_end = text.selection_start;
            ed_show_caret(text, nullptr);
            changed = true;
        }
        hide_pointer();
    } else if (is_cursor_key(key)) {
        const bool right = k == os::VK_RIGHT;
        // An unshifted arrow leaves from the edge on its own side: with 3..7 selected, Left goes
        // to 2 and Right to 8.
        int32_t from = shift ? free_end(text) : text.selection_start;
        if (right && !shift) from = text.selection_end;
        const int32_t to = moved_position(text, key, from);
        text.at_line_end = false;
        if (!shift) {
            ed_set_selection(text, nullptr, to, to);
            text.anchor_start = text.anchor_end = pos16(to);
        } else {
            // The moved end may cross the anchor, hence the sorting: anchor 5 and target 3 give
            // 3..5.
            const int32_t fixed = text.anchor_start;
            ed_set_selection(text, nullptr, std::min(fixed, to), std::max(fixed, to));
            if (text.scroll) ed_scroll_to_line(text, ed_line_of_position(text, to));
        }
        hide_pointer();
    }
    if (text.scroll) (void)ed_scroll_to_caret(text);
    return changed;
}

void ed_mouse_down(TextEdit& text, gfx::DeviceContext* dc, int32_t x, int32_t y, bool extend, bool word_mode) {
    const OperationDc current{text, dc};
    text.word_mode = word_mode;
    const int32_t p = ed_char_at_point(text, nullptr, x, y, HitMode::nearest);
    if (!extend) {
        const int32_t start = word_mode ? ed_word_start(text, p) : p;
        const int32_t end = word_mode ? ed_word_end(text, p) : p;
        // In word mode the anchor spans the whole clicked word, which ed_mouse_drag then keeps
        // selected.
        text.anchor_start = pos16(start);
        text.anchor_end = pos16(end);
        ed_set_selection(text, nullptr, start, end);
        return;
    }
    const int32_t s = text.selection_start;
    const int32_t e = text.selection_end;
    // The end nearer the click moves and the other becomes the anchor. Doubling p avoids halving
    // the sum: for 4..10, p = 8 gives 16 > 14 and moves the end, while p = 7 ties and moves the
    // start.
    if (2 * p > s + e) {
        const int32_t end = word_mode ? ed_word_end(text, p) : p;
        text.anchor_start = text.anchor_end = pos16(s);
        ed_set_selection(text, nullptr, s, end);
    } else {
        const int32_t start = word_mode ? ed_word_start(text, p) : p;
        text.anchor_start = text.anchor_end = pos16(e);
        ed_set_selection(text, nullptr, start, e);
    }
}

void ed_mouse_drag(TextEdit& text, gfx::DeviceContext* dc, int32_t x, int32_t y) {
    const OperationDc current{text, dc};
    int32_t p = ed_char_at_point(text, nullptr, x, y, HitMode::nearest);
    if (text.scroll) {
        // Scrolling moves the text under the pointer, so the position is looked up again
        // afterwards.
        ed_scroll_to_line(text, ed_line_of_position(text, p));
        p = ed_char_at_point(text, nullptr, x, y, HitMode::nearest);
    }
    if (text.word_mode) p = p < text.anchor_start ? ed_word_start(text, p) : ed_word_end(text, p);
    // The selection joins the anchor and the pointer: with the word 10..15 anchored, dragging into
    // a word at 18..22 gives 10..22, and into one at 3..7 gives 3..15.
    ed_set_selection(text, nullptr, std::min<int32_t>(text.anchor_start, p), std::max<int32_t>(text.anchor_end, p));
}

void ed_set_selection(TextEdit& text, gfx::DeviceContext* dc, int32_t start, int32_t end) {
    const OperationDc current{text, dc};
    start = std::clamp<int32_t>(start, 0, text.length());
    // The end is held to the start as well, so a reversed pair such as 8, 3 becomes the empty
    // selection 8..8.
    end = std::clamp<int32_t>(end, start, text.length());
    const int32_t old_start = text.selection_start;
    const int32_t old_end = text.selection_end;
    text.selection_start = pos16(start);
    text.selection_end = pos16(end);
    if (text.active && text.dc) {
        // Only what differs is inverted.
        gfx::DeviceContext& out = *text.dc;
        if (old_start == old_end) {
            ed_invert_range_rects(text, out, start, end);
        } else if (start < old_end && old_start < end) {
            // Where old and new overlap, just the strips at both ends change: from 3..8 to 5..12,
            // 3..5 loses its hilite and 8..12 gains it.
            ed_invert_range_rects(text, out, std::min(start, old_start), std::max(start, old_start));
            ed_invert_range_rects(text, out, std::min(end, old_end), std::max(end, old_end));
        } else {
            ed_invert_range_rects(text, out, old_start, old_end);
            ed_invert_range_rects(text, out, start, end);
        }
    }
    ed_show_caret(text, nullptr);
}

void ed_activate(TextEdit& text, gfx::DeviceContext* dc, bool active) {
    const OperationDc current{text, dc};
    // The hilite is an inversion, so it must run once for each change of state; a repeated call
    // with the same value would otherwise wipe it out.
    if (text.active != active) {
        text.active = active;
        if (text.dc) ed_invert_range_rects(text, *text.dc, text.selection_start, text.selection_end);
    }
    ed_show_caret(text, nullptr);
}

void ed_invert_range(TextEdit& text, gfx::DeviceContext* dc, int32_t from, int32_t to) {
    const OperationDc current{text, dc};
    if (text.dc) ed_invert_range_rects(text, *text.dc, from, to);
}

void ed_show_caret(TextEdit& text, gfx::DeviceContext* dc) {
    const OperationDc current{text, dc};
    const bool owner = ed_check_owner(text) != WindowId::none;
    if (owner && text.active && text.selection_start == text.selection_end) {
        const Rect caret = ed_char_rect(text, text.selection_start, true);
        if (caret.intersects(ed_visible_area(text))) {
            const Point origin = text.dc ? text.dc->window_origin() : Point{};
            // Made afresh each time: the caret is as tall as the line it stands on.
            (void)ui::create_caret(text.owner, {1, caret.height()});
            (void)ui::set_caret_position(caret.top_left() - origin);
            (void)ui::show_caret(text.owner);
            text.caret_shown = true;
            return;
        }
    }
    ed_destroy_caret(text);
}

void ed_destroy_caret(TextEdit& text) {
    // Windows keeps one caret per message queue, so the flag stops a text that shows none from
    // destroying another's.
    if (!text.caret_shown) return;
    (void)ui::destroy_caret();
    text.caret_shown = false;
}

}  // namespace qs
