/*
 * Edits the characters of a text and keeps everything that refers to them by position in step:
 * items, runs, selection and layout state. Inserting, deleting and replacing each shift those
 * positions by their own rules and lower the layout state, so that a later layout redoes the lines
 * affected. Pasting is built on deleting the selection and then unpacking or inserting at the
 * caret that leaves. The style of the selection is gathered in a temporary style that is freed
 * before returning.
 */
#include "presentation/text/text_editing.h"

#include <algorithm>

#include "platform/ui/clipboard.h"
#include "presentation/stage/cursors.h"
#include "presentation/text/packed_text.h"
#include "presentation/text/style_lists.h"
#include "presentation/text/style_matching.h"
#include "presentation/text/text_accessors.h"
#include "presentation/text/text_layout.h"
#include "presentation/text/text_metrics.h"
#include "presentation/text/text_painting.h"

namespace qs {

namespace {

// Pasted plain text longer than this is cut to the text's limit.
constexpr size_t paste_limit = 32767;

// The narrowing loses nothing while positions stay within the text's limit, which is why inserting
// and replacing cut their characters first.
int16_t pos16(int32_t p) { return static_cast<int16_t>(p); }

void request_caret(TextEdit& text) {
    if (text.scroll) text.scroll->caret_request = true;
}

// The end of a text that has characters does not count, even after a paragraph end, so text added
// there continues the last run.
bool paragraph_start_for_insert(const TextEdit& text, int32_t p) {
    return ed_paragraph_start(text, p) && !(p == text.length() && text.length() > 0);
}

// Restores the run table after a deletion has pulled several runs to one start. With runs at 0, 4
// and 8 in 12 characters, deleting [2, 10) moves the last two to 2, and the later one wins because
// its characters are the ones that survive. Runs at or past the end go, except the first, so an
// emptied text keeps a style.
void merge_runs(TextEdit& text) {
    const int32_t length = text.length();
    std::vector<TextRun> kept;
    for (size_t r = 0; r < text.runs.size(); ++r) {
        const TextRun& run = text.runs[r];
        if (r > 0 && run.first >= length) continue;
        if (!kept.empty() && kept.back().first == run.first) {
            kept.back() = run;
        } else {
            kept.push_back(run);
        }
    }
    std::vector<TextRun> joined;
    for (const TextRun& run : kept) {
        // The earlier run simply reaches on over its equal neighbour, since a run ends where the
        // next begins.
        if (!joined.empty() && joined.back().style == run.style && joined.back().flags == run.flags) continue;
        joined.push_back(run);
    }
    if (!joined.empty()) joined.front().first = 0;
    text.runs = std::move(joined);
}

}  // namespace

// On a space the answer depends on what precedes it. In "ab  cd" position 2 gives 2, as a word
// ends there, while position 3 gives 2 as well, one step back. The end of the text counts as part
// of the word before it.
int32_t ed_word_start(const TextEdit& text, int32_t p) {
    p = std::clamp<int32_t>(p, 0, text.length());
    const std::string& c = text.chars;
    if (p < text.length() && !is_word_char(c[static_cast<size_t>(p)])) {
        if (p > 0 && is_word_char(c[static_cast<size_t>(p - 1)])) return p;
        return std::max(p - 1, 0);
    }
    while (p > 0 && is_word_char(c[static_cast<size_t>(p - 1)])) --p;
    return p;
}

int32_t ed_word_end(const TextEdit& text, int32_t p) {
    p = std::clamp<int32_t>(p, 0, text.length());
    const std::string& c = text.chars;
    if (p < text.length() && !is_word_char(c[static_cast<size_t>(p)])) return p + 1;
    while (p < text.length() && is_word_char(c[static_cast<size_t>(p)])) ++p;
    return p;
}

void ed_insert_text(TextEdit& text, std::string_view characters) {
    const int32_t p = text.selection_start;
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(characters.size()), text_max_length - text.length());
    if (n <= 0) return;
    ed_lower_layout_state(text, p);
    const bool paragraph_start = paragraph_start_for_insert(text, p);
    for (TextItem& item : text.items) {
        // At a paragraph start an item beginning at the insertion point grows over the new
        // characters and one ending there stays. Elsewhere it is the reverse: inserting 2
        // characters at 6 turns [3, 6) into [3, 8), and inserting them at 3 gives [5, 8).
        if (paragraph_start) {
            if (item.start > p) item.start = pos16(item.start + n);
            if (item.end > p) item.end = pos16(item.end + n);
        } else {
            if (item.start >= p && item.start != 0) item.start = pos16(item.start + n);
            if (item.end >= p) item.end = pos16(item.end + n);
        }
    }
    // Inside a paragraph the new characters take the style of the one before them.
    for (TextRun& run : text.runs) {
        if (run.first > p || (run.first == p && !paragraph_start && p > 0)) run.first = pos16(run.first + n);
    }
    text.chars.insert(static_cast<size_t>(p), characters.substr(0, static_cast<size_t>(n)));
    text.selection_start = text.selection_end = pos16(p + n);
    // Left valid, the pending styles would hide the style of the inserted characters from
    // ed_get_selection_style.
    text.pending_valid = false;
    request_caret(text);
}

void ed_delete_selection(TextEdit& text) {
    const int32_t s = text.selection_start;
    const int32_t e = text.selection_end;
    if (s >= e) return;
    const int32_t d = e - s;
    text.chars.erase(static_cast<size_t>(s), static_cast<size_t>(d));
    ed_lower_layout_state(text, s);
    auto back = [&](int16_t& at) {
        // Positions inside the deleted range collapse onto its start. An item wholly inside
        // becomes empty but stays in the list, so the numbers of the other items do not change.
        if (at > s) at = pos16(std::max(at - d, s));
    };
    for (TextItem& item : text.items) {
        back(item.start);
        back(item.end);
    }
    for (TextRun& run : text.runs) back(run.first);
    text.selection_start = text.selection_end = pos16(s);
    // With keep_runs set, runs may go on sharing a start; ed_run_index_at then finds the last of
    // them.
    if (!text.keep_runs) merge_runs(text);
    request_caret(text);
}

void ed_replace_selection(TextEdit& text, std::string_view characters) {
    ed_delete_selection(text);
    // The deletion leaves the caret at the old selection start, which is where the insertion goes.
    ed_insert_text(text, characters);
}

void ed_replace_range(TextEdit& text, std::string_view value, int32_t from, int32_t to) {
    from = std::clamp<int32_t>(from, 0, text.length());
    to = std::clamp<int32_t>(to, from, text.length());
    const bool empty = value.empty();
    if (empty) value = std::string_view(&empty_value_stand_in, 1);
    // The replaced characters make room: only what the text would hold beyond its limit is cut.
    const int32_t room = text_max_length - (text.length() - (to - from));
    const int32_t count = std::min<int32_t>(static_cast<int32_t>(value.size()), room);
    const int32_t change = count - (to - from);

    // The start never falls before the replaced range: when [4, 10) becomes 2 characters, change
    // is -4, so 12 moves to 8 but 7 stops at 4. The end is then held to the new start, so this
    // order matters.
    if (text.selection_start > from) text.selection_start = pos16(std::max(text.selection_start + change, from));
    if (text.selection_end > from)
        text.selection_end = pos16(std::max<int32_t>(text.selection_end + change, text.selection_start));
    for (TextItem& item : text.items) {
        // An item covering exactly the replaced range follows its value: [4, 6) replaced by 5
        // characters becomes [4, 9).
        if (item.start >= to) item.start = pos16(item.start + change);
        if (item.end >= to) item.end = pos16(item.end + change);
    }
    for (TextRun& run : text.runs) {
        // The second test matters for an empty range, where a run starting at from must stay put
        // to take in the value.
        if (run.first >= to && run.first > from) run.first = pos16(run.first + change);
    }
    // An owed move is dealt with before the characters change; a state still at moved would make
    // ed_lower_layout_state below ask for a whole layout.
    if (text.state == layout_state::moved) (void)ed_reflow(text, nullptr, nullptr, false, false);
    text.chars.replace(static_cast<size_t>(from), static_cast<size_t>(to - from),
                       value.substr(0, static_cast<size_t>(count)));
    TextRun& run = text.runs[static_cast<size_t>(ed_run_index_at(text, from))];
    run.flags = empty ? static_cast<int16_t>(run.flags | run_flag::placeholder)
                      : static_cast<int16_t>(run.flags & ~run_flag::placeholder);
    // Starting one character early takes in the previous line when from begins a line, as the
    // break before it may change.
    ed_lower_layout_state(text, std::max(from - 1, 0));
}

int32_t ed_add_item(TextEdit& text, const TextItem& item) {
    if (text.items.size() >= static_cast<size_t>(INT16_MAX)) return 0;
    text.items.push_back(item);
    return static_cast<int32_t>(text.items.size());
}

std::optional<TextItem> ed_get_item(const TextEdit& text, int32_t n) {
    if (n < 1 || n > static_cast<int32_t>(text.items.size())) return std::nullopt;
    return text.items[static_cast<size_t>(n - 1)];
}

// Later items move down by one, so a number kept for any of them must be lowered too.
void ed_remove_item(TextEdit& text, int32_t n) {
    if (n < 1 || n > static_cast<int32_t>(text.items.size())) return;
    text.items.erase(text.items.begin() + (n - 1));
}

void ed_mark_range(TextEdit& text, int32_t from, int32_t to, bool add, ColorRef colour) {
    if (add) {
        if (from >= to) return;
        (void)ed_add_item(text, {pos16(std::max(from, 0)), pos16(std::min<int32_t>(to, text.length())),
                                 static_cast<int32_t>(colour), TextItemKind::marked, 0});
        return;
    }
    std::erase_if(text.items, [&](const TextItem& item) {
        // Only marks lying wholly inside go: for 5 to 10, [5, 10) is removed and [4, 8) stays. The
        // colour plays no part.
        return item.kind == TextItemKind::marked && item.start >= from && item.end <= to;
    });
}

// The flag belongs to the run, so it affects all the characters of the run holding the position.
void ed_mark_run_placeholder(TextEdit& text, int32_t position, bool on) {
    TextRun& run = text.runs[static_cast<size_t>(ed_run_index_at(text, position))];
    run.flags = on ? static_cast<int16_t>(run.flags | run_flag::placeholder)
                   : static_cast<int16_t>(run.flags & ~run_flag::placeholder);
    ed_lower_layout_state(text, position);
}

SelectionStyle ed_get_selection_style(TextEdit& text) {
    const int slot = text.style_slot;
    const int32_t s = text.selection_start;
    const int32_t e = text.selection_end;
    // Each branch below fills this temporary style, and the results are read from it, so it must
    // be freed only after the last read.
    const StyleNumber made = txt_style_new_temp(0, slot);
    if (s == e && text.pending_valid) {
        txt_style_apply(1, made, slot);
        txt_style_apply_set(text.pending_styles, made, slot);
    } else if (s == e) {
        // A caret reports the character before it, except at the start of the text or after a
        // paragraph end, where there is none in its own paragraph.
        const bool at_caret = s == 0 || text.chars[static_cast<size_t>(s - 1)] == text_paragraph_end;
        txt_style_apply(ed_style_at(text, at_caret ? s : s - 1), made, slot);
    } else {
        // The character at the anchor's side decides: for [3, 9) with the anchor at 9 it is 8,
        // otherwise 3.
        txt_style_apply(ed_style_at(text, text.anchor_start == e ? e - 1 : s), made, slot);
    }
    SelectionStyle out;
    out.number_format = txt_style_number_format(made, slot);
    out.face_name = std::string(txt_style_face_name(made, slot));
    out.size = txt_style_size(made, slot);
    out.font_flags = txt_style_font_flags(made, slot);
    out.colour = txt_style_colour(made, slot);
    out.paragraph = ed_paragraph_info(text, made);
    out.background = text.background;
    out.display_mode = text.display_mode;
    out.line_spacing = text.line_spacing;
    out.same = selection_style_mask;
    if (s < e) {
        for (auto r = static_cast<size_t>(ed_run_index_at(text, s)); r + 1 < text.runs.size(); ++r) {
            if (text.runs[r + 1].first >= e) break;
            // Comparing neighbours is enough, since an attribute equal across each pair is equal
            // throughout; one difference clears its bit for good. A caret skips this and keeps the
            // full mask.
            out.same &= ~txt_style_compare(text.runs[r].style, slot, text.runs[r + 1].style, slot);
        }
    }
    txt_style_free(made, slot);
    return out;
}

int32_t ed_selection_indent(TextEdit& text) { return ed_get_selection_style(text).paragraph.first_indent; }

std::optional<WordAtPoint> ed_word_at_point(TextEdit& text, gfx::DeviceContext* dc, int32_t x, int32_t y,
                                            size_t capacity) {
    if (!text.view.contains(Point{x, y})) return std::nullopt;
    const int32_t p = ed_char_at_point(text, dc, x, y, HitMode::exact);
    if (p < 0 || p >= text.length()) return std::nullopt;
    const int32_t start = ed_word_start(text, p);
    const int32_t end = ed_word_end(text, p);
    WordAtPoint found;
    found.line = ed_line_of_position(text, p) + 1;
    found.word = text.chars.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    // Tested before capacity - 1 is formed, which would wrap around at 0. A capacity of 8 leaves 7
    // characters.
    if (capacity == 0) return std::nullopt;
    if (found.word.size() > capacity - 1) found.word.resize(capacity - 1);
    return found;
}

void ed_copy(TextEdit& text) {
    if (text.selection_start >= text.selection_end) return;
    ui::OpenClipboard clipboard{text.owner};
    if (!clipboard) return;
    Bytes plain;
    for (int32_t i = text.selection_start; i < text.selection_end; ++i) {
        const char c = text.chars[static_cast<size_t>(i)];
        plain.push_back(static_cast<uint8_t>(c));
        // Plain text on the clipboard ends its lines with CR LF, while the text holds CR alone;
        // ed_paste takes the LF out again.
        if (c == text_paragraph_end) plain.push_back('\n');
    }
    plain.push_back(0);
    (void)clipboard.empty();
    (void)clipboard.set(ui::CF_TEXT, plain);
    const Bytes packed = ed_pack(text, text.selection_start, text.selection_end, true);
    (void)clipboard.set(ui::register_clipboard_format(packed_text_format), packed);
}

void ed_paste(TextEdit& text) {
    ui::OpenClipboard clipboard{text.owner};
    if (!clipboard) return;
    const WaitCursorShown wait;
    // Comes after the clipboard has opened, so a failure to open it leaves the selection as it
    // was. From here on the selection is gone even if neither format is found.
    ed_delete_selection(text);
    const std::optional<Bytes> packed = clipboard.get(ui::register_clipboard_format(packed_text_format));
    if (!packed || !ed_unpack_into(*packed, text)) {
        if (const std::optional<Bytes> plain = clipboard.get(ui::CF_TEXT)) {
            std::string copy{text_before_nul(*plain)};
            if (copy.size() > paste_limit) copy.resize(static_cast<size_t>(text_max_length));
            std::string characters;
            for (size_t i = 0; i < copy.size(); ++i) {
                characters += copy[i];
                if (copy[i] == '\r' && i + 1 < copy.size() && copy[i + 1] == '\n') ++i;
            }
            // Counted after the LFs are gone, so they use up no room: with 30000 characters in the
            // text, 5000 more are cut to 2766.
            if (static_cast<size_t>(text.length()) + characters.size() > paste_limit)
                characters.resize(static_cast<size_t>(std::max(text_max_length - text.length(), 0)));
            ed_insert_text(text, characters);
        }
    }
}

// The object is held as a bare pointer, so the caller must keep it alive for as long as the hook
// may use it.
void ed_set_draw_hook(TextEdit& text, TextDrawHook hook, void* object) {
    text.draw_hook = std::move(hook);
    text.hook_object = object;
}

}  // namespace qs
