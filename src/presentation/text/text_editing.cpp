#include "presentation/text/text_editing.h"

#include <algorithm>

#include "platform/ui/caret.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/cursors.h"
#include "platform/ui/windows.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/screen_update.h"
#include "presentation/text/packed_text.h"
#include "presentation/text/style_lists.h"
#include "presentation/text/style_matching.h"
#include "presentation/text/text_accessors.h"
#include "presentation/text/text_layout.h"
#include "presentation/text/text_metrics.h"
#include "presentation/text/text_painting.h"
#include "presentation/text/text_scrolling.h"

namespace qs {

namespace {

// Pasted plain text longer than this is cut to the text's limit.
constexpr size_t paste_limit = 32767;
constexpr char backspace = 8;
constexpr char delete_char = 127;

int16_t pos16(int32_t p) { return static_cast<int16_t>(p); }

// The context of one public operation: the one given, the one of an operation around it, or one of the owner
// window in stage coordinates.
class [[nodiscard]] OperationDc {
public:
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

void request_caret(TextEdit& text) {
    if (text.scroll) text.scroll->caret_request = true;
}

void hide_pointer() { (void)ui::set_cursor(ui::CursorId{}); }

bool paragraph_start_for_insert(const TextEdit& text, int32_t p) {
    return ed_paragraph_start(text, p) && !(p == text.length() && text.length() > 0);
}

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
        if (!joined.empty() && joined.back().style == run.style && joined.back().flags == run.flags) continue;
        joined.push_back(run);
    }
    if (!joined.empty()) joined.front().first = 0;
    text.runs = std::move(joined);
}

// The position an arrow key moves, and whether it is the selection's end.
int32_t free_end(const TextEdit& text) {
    if (text.selection_start == text.selection_end) return text.selection_start;
    return text.selection_start == text.anchor_start ? text.selection_end : text.selection_start;
}

int32_t line_end_position(const TextEdit& text, int32_t line) {
    if (line + 1 >= text.line_count()) return text.length();
    return text.lines[static_cast<size_t>(line) + 1].first - 1;
}

}  // namespace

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
        if (at > s) at = pos16(std::max(at - d, s));
    };
    for (TextItem& item : text.items) {
        back(item.start);
        back(item.end);
    }
    for (TextRun& run : text.runs) back(run.first);
    text.selection_start = text.selection_end = pos16(s);
    if (!text.keep_runs) merge_runs(text);
    request_caret(text);
}

void ed_replace_selection(TextEdit& text, std::string_view characters) {
    ed_delete_selection(text);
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

    if (text.selection_start > from) text.selection_start = pos16(std::max(text.selection_start + change, from));
    if (text.selection_end > from)
        text.selection_end = pos16(std::max<int32_t>(text.selection_end + change, text.selection_start));
    for (TextItem& item : text.items) {
        if (item.start >= to) item.start = pos16(item.start + change);
        if (item.end >= to) item.end = pos16(item.end + change);
    }
    for (TextRun& run : text.runs) {
        if (run.first >= to && run.first > from) run.first = pos16(run.first + change);
    }
    if (text.state == layout_state::moved) (void)ed_reflow(text, nullptr, nullptr, false, false);
    text.chars.replace(static_cast<size_t>(from), static_cast<size_t>(to - from),
                       value.substr(0, static_cast<size_t>(count)));
    TextRun& run = text.runs[static_cast<size_t>(ed_run_index_at(text, from))];
    run.flags = empty ? static_cast<int16_t>(run.flags | run_flag::placeholder)
                      : static_cast<int16_t>(run.flags & ~run_flag::placeholder);
    ed_lower_layout_state(text, std::max(from - 1, 0));
}

bool ed_key_char(TextEdit& text, gfx::DeviceContext* dc, char c) {
    const OperationDc current{text, dc};
    const auto code = static_cast<unsigned char>(c);
    if ((code < ' ' && c != text_tab && c != text_paragraph_end) || c == delete_char) return false;
    hide_pointer();
    text.at_line_end = false;
    ed_delete_selection(text);
    ed_insert_text(text, std::string_view(&c, 1));
    text.anchor_start = text.anchor_end = text.selection_start;
    request_caret(text);
    return true;
}

namespace {

int32_t moved_position(TextEdit& text, KeyCode key, int32_t from) {
    const bool ctrl = (key & key_bit::ctrl) != 0;
    const int32_t length = text.length();
    const std::string& c = text.chars;
    switch (key & 0xFFFF) {
        case os::VK_LEFT: {
            if (!ctrl) return std::max(from - 1, 0);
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
            return p > from ? p : length;
        }
        case os::VK_HOME: return ctrl ? 0 : text.lines[static_cast<size_t>(ed_line_of_position(text, from))].first;
        case os::VK_END: return ctrl ? length : line_end_position(text, ed_line_of_position(text, from));
        case os::VK_UP:
        case os::VK_DOWN: {
            (void)ed_reflow(text, nullptr, nullptr, false, false);
            const int32_t line = ed_line_of_position(text, from) + ((key & 0xFFFF) == os::VK_UP ? -1 : 1);
            if (line < 0 || line >= text.line_count()) return from;
            const Rect caret = ed_char_rect(text, from, true);
            return ed_char_at_point(text, nullptr, caret.left, text.lines[static_cast<size_t>(line)].top,
                                    HitMode::nearest);
        }
        case os::VK_PRIOR:
        case os::VK_NEXT:
            if (!text.scrolling_field || !text.scroll) return from;
            ed_scroll_pages(text, (key & 0xFFFF) == os::VK_PRIOR ? -1 : 1);
            return text.lines[static_cast<size_t>(ed_first_visible_line(text))].first;
        default: return from;
    }
}

bool is_cursor_key(KeyCode key) {
    const uint32_t k = key & 0xFFFF;
    return (key & key_bit::virtual_key) != 0 && k >= os::VK_PRIOR && k <= os::VK_DOWN;
}

}  // namespace

bool ed_key_down(TextEdit& text, gfx::DeviceContext* dc, KeyCode key) {
    const OperationDc current{text, dc};
    const bool virtual_key = (key & key_bit::virtual_key) != 0;
    const uint32_t k = key & 0xFFFF;
    if (!virtual_key && k >= ' ') return false;
    const bool shift = (key & key_bit::shift) != 0;
    if (shift && text.selection_start == text.selection_end) {
        text.anchor_start = text.anchor_end = text.selection_start;
    }
    bool changed = false;
    const bool backspace_key = !virtual_key && k == static_cast<uint32_t>(backspace);
    const bool delete_key = virtual_key && k == os::VK_DELETE;
    if (backspace_key || delete_key) {
        int32_t s = text.selection_start;
        int32_t e = text.selection_end;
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
        int32_t from = shift ? free_end(text) : text.selection_start;
        if (right && !shift) from = text.selection_end;
        const int32_t to = moved_position(text, key, from);
        text.at_line_end = false;
        if (!shift) {
            ed_set_selection(text, nullptr, to, to);
            text.anchor_start = text.anchor_end = pos16(to);
        } else {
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
        text.anchor_start = pos16(start);
        text.anchor_end = pos16(end);
        ed_set_selection(text, nullptr, start, end);
        return;
    }
    const int32_t s = text.selection_start;
    const int32_t e = text.selection_end;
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
        ed_scroll_to_line(text, ed_line_of_position(text, p));
        p = ed_char_at_point(text, nullptr, x, y, HitMode::nearest);
    }
    if (text.word_mode) p = p < text.anchor_start ? ed_word_start(text, p) : ed_word_end(text, p);
    ed_set_selection(text, nullptr, std::min<int32_t>(text.anchor_start, p), std::max<int32_t>(text.anchor_end, p));
}

void ed_set_selection(TextEdit& text, gfx::DeviceContext* dc, int32_t start, int32_t end) {
    const OperationDc current{text, dc};
    start = std::clamp<int32_t>(start, 0, text.length());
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
    if (!text.caret_shown) return;
    (void)ui::destroy_caret();
    text.caret_shown = false;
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
        return item.kind == TextItemKind::marked && item.start >= from && item.end <= to;
    });
}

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
    const StyleNumber made = txt_style_new_temp(0, slot);
    if (s == e && text.pending_valid) {
        txt_style_apply(1, made, slot);
        txt_style_apply_set(text.pending_styles, made, slot);
    } else if (s == e) {
        const bool at_caret = s == 0 || text.chars[static_cast<size_t>(s - 1)] == text_paragraph_end;
        txt_style_apply(ed_style_at(text, at_caret ? s : s - 1), made, slot);
    } else {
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
            if (static_cast<size_t>(text.length()) + characters.size() > paste_limit)
                characters.resize(static_cast<size_t>(std::max(text_max_length - text.length(), 0)));
            ed_insert_text(text, characters);
        }
    }
}

void ed_set_draw_hook(TextEdit& text, TextDrawHook hook, void* object) {
    text.draw_hook = std::move(hook);
    text.hook_object = object;
}

}  // namespace qs
