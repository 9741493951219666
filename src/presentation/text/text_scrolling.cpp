/*
 * Scrolls a text by shifting the stored tops and baselines of its lines, so that they hold
 * on-screen positions. The position stands twice, in the bar and in the scroll record. A requested
 * move goes to the bar first, which reports back through the callback from notify_of; scroll_lines
 * then updates the record, the layout and the lines and asks for a redraw. A silent move only
 * copies the bar's position into the record, so it suits lines that already stand there.
 */
#include "presentation/text/text_scrolling.h"

#include <algorithm>

#include "presentation/stage/display_objects.h"
#include "presentation/stage/screen_update.h"
#include "presentation/text/text_painting.h"

namespace qs {

namespace {

int32_t visible_height(const TextEdit& text) { return ed_visible_area(text).height(); }

// Reads the entry after the line, so text.lines must hold one entry beyond the last line, whose
// top is the bottom of the text.
int32_t line_bottom(const TextEdit& text, int32_t line) { return text.lines[static_cast<size_t>(line) + 1].top; }

// Moves the lines to a new position and has the visible area drawn again.
void scroll_lines(TextEdit& text, int32_t position, bool tracking) {
    TextScroll& scroll = *text.scroll;
    const int32_t by = scroll.position - position;
    if (by == 0) return;
    scroll.position = position;
    text.layout.top = text.view.top - position;
    // An open bottom is a marker and not a coordinate, so it stays as it is.
    if (text.layout.bottom != open_bottom) text.layout.bottom = text.view.bottom - position;
    for (TextLine& line : text.lines) {
        line.top += by;
        line.baseline += by;
    }
    Rect area = ed_visible_area(text);
    area.right += scroll_bar_width;
    if (text.draw_hook) {
        text.draw_hook(text, text.hook_object, area);
    } else {
        scr_invalidate_rect(area, object_flag::back);
    }
    // Only a text in a window shows it at once; one without moves all the same, so that its lines always stand
    // where its position says.
    if (tracking && ed_check_owner(text) != WindowId::none && sb_button_still_down()) scr_refresh();
}

// What the bar reports: the mouse's changes, and those a caller asked to be shown, move the lines.
ScrollNotify notify_of(TextEdit& text) {
    // The callback keeps a reference to the text, so the text must stay at its address while the
    // bar lives. The test of text.scroll covers a bar whose record has not been moved into the
    // text yet.
    return [&text](ScrollBar&, int32_t position, bool by_user) {
        if (by_user && text.scroll) scroll_lines(text, position, true);
    };
}

// The positions the bar offers for the visible height.
void set_bar_range(TextScroll& scroll, int32_t visible) {
    // A negative adjustment counts the hidden pixels: -40 gives 41 positions, the unscrolled one
    // and one for each pixel. Otherwise nothing is hidden and the count is 0.
    const int32_t count = scroll.height_adjust < 0 ? 1 - scroll.height_adjust : 0;
    sb_set_range(*scroll.bar, count, 1, visible, scroll_line_step, scroll_page_step);
}

// A bar that had to give up the position moves the lines with it.
void follow_bar(TextEdit& text) {
    const int32_t position = sb_get_position(*text.scroll->bar);
    if (position != text.scroll->position) scroll_lines(text, position, false);
    sb_enable_thumb(*text.scroll->bar, ed_can_scroll(text));
}

}  // namespace

void ed_create_scroll(TextEdit& text, int32_t visible, const StoredScroll* stored) {
    TextScroll scroll;
    if (stored) {
        scroll.height_adjust = stored->height_adjust;
        scroll.stored_flag = stored->flag;
        scroll.position = stored->position;
        visible = stored->height_adjust + text.view.height();
    }
    visible = std::max(visible, scroll_least_visible);
    // Visible height minus view height: a view 100 high showing 60 gives -40. With stored words
    // this yields the stored adjustment again, unless the minimum above raised the visible height.
    scroll.height_adjust = text.view.top + visible - text.view.bottom;
    TextEdit* const owner = &text;
    scroll.bar = sb_create(
        text.owner, {}, notify_of(text), [owner] { return owner->dc; }, sb_get_old_style());
    set_bar_range(scroll, visible);
    (void)sb_set_position(*scroll.bar, scroll.position, false);
    // follow_bar reaches the bar through text.scroll, so the record has to be in place before it
    // runs.
    text.scroll = std::move(scroll);
    follow_bar(text);
    ed_place_scroll_bar(text);
    // When the layout already begins above the view, its offset becomes the position, silently,
    // because the lines need no move.
    if (text.layout.top < text.view.top) ed_set_scroll_position(text, text.view.top - text.layout.top, false);
    sb_enable_thumb(*text.scroll->bar, ed_can_scroll(text));
}

void ed_free_scroll(TextEdit& text) {
    text.scroll.reset();
    text.layout.top = text.view.top;
    text.layout.bottom = text.view.bottom;
}

bool ed_is_scrolling(const TextEdit& text) { return text.scrolling_field; }
bool ed_has_scroll_bar(const TextEdit& text) { return text.scrolling_field && text.scroll; }
bool ed_can_scroll(const TextEdit& text) { return ed_has_scroll_bar(text) && !ed_text_fits_view(text); }
int32_t ed_scroll_bar_width(const TextEdit& text) { return ed_has_scroll_bar(text) ? scroll_bar_width : 0; }
int32_t ed_scroll_bar_space(const TextEdit& text) { return text.scroll ? scroll_bar_width : 0; }

Rect ed_get_scroll_bar_rect(const TextEdit& text) {
    const int32_t length = std::max(visible_height(text) + 2, scroll_least_visible);
    return {text.view.right, text.view.top - 1, text.view.right + scroll_bar_width, text.view.top - 1 + length};
}

void ed_place_scroll_bar(TextEdit& text) {
    if (text.scroll) sb_set_rect(*text.scroll->bar, ed_get_scroll_bar_rect(text));
}

void ed_draw_scroll_bar(TextEdit& text, gfx::DeviceContext& dc) {
    if (!text.scroll) return;
    sb_enable_thumb(*text.scroll->bar, ed_can_scroll(text));
    sb_draw(*text.scroll->bar, dc);
}

int32_t ed_scroll_position(const TextEdit& text) { return text.scroll ? text.scroll->position : 0; }

void ed_set_scroll_position(TextEdit& text, int32_t position, bool notify) {
    if (!text.scroll) return;
    (void)sb_set_position(*text.scroll->bar, position, notify);
    if (!notify) text.scroll->position = sb_get_position(*text.scroll->bar);
}

bool ed_scroll_mouse_down(TextEdit& text, gfx::DeviceContext* dc, int32_t x, int32_t y) {
    if (!ed_can_scroll(text)) return false;
    const CurrentDc current{text, dc};
    if (const WindowId owner = ed_check_owner(text); owner != WindowId::none) sb_set_owner(*text.scroll->bar, owner);
    // Taken before tracking, since the callback changes the position during the press; the snap
    // derives its direction from the difference.
    const int32_t before = text.scroll->position;
    if (!sb_mouse_down(*text.scroll->bar, {x, y})) return false;
    ed_snap_to_lines(text, before);
    return true;
}

int32_t ed_get_scroll_adjust(const TextEdit& text) { return text.scroll ? text.scroll->height_adjust : 0; }

void ed_set_scroll_adjust(TextEdit& text, int32_t adjust) {
    if (text.scroll) text.scroll->height_adjust = adjust;
}

bool ed_text_fits_view(const TextEdit& text) {
    if (!text.scroll || text.scroll->height_adjust >= 0) return true;
    // Adding the position undoes the scrolling: an end now at 170 at position 30 stands at 200
    // unscrolled and does not fit above a bottom of 160.
    return text.lines.back().top + text.scroll->position <= ed_visible_area(text).bottom;
}

void ed_adjust_scroll_range(TextEdit& text, int32_t old_height, int32_t new_height) {
    if (!text.scroll) return;
    // Keeps height plus adjustment, the visible height, constant: growing from 100 to 130 turns
    // -40 into -70, and 60 pixels stay visible.
    text.scroll->height_adjust += old_height - new_height;
    set_bar_range(*text.scroll, new_height + text.scroll->height_adjust);
    follow_bar(text);
}

int32_t ed_first_visible_line(const TextEdit& text) {
    const int32_t count = text.line_count();
    for (int32_t k = 0; k < count; ++k)
        if (text.lines[static_cast<size_t>(k)].top >= text.view.top) return k;
    return std::max(count - 1, 0);
}

int32_t ed_last_visible_line(const TextEdit& text) {
    const int32_t count = text.line_count();
    const int32_t bottom = ed_visible_area(text).bottom;
    for (int32_t k = 0; k < count; ++k) {
        // A line that ends exactly at the bottom is fully visible.
        if (k + 1 >= count || line_bottom(text, k + 1) > bottom) return k;
    }
    return 0;
}

int32_t ed_line_at_y(const TextEdit& text, int32_t y) {
    const int32_t count = text.line_count();
    if (count <= 0 || y <= text.lines.front().top) return 0;
    if (y >= text.lines.back().top) return count - 1;
    int32_t k = 0;
    while (k + 1 < count && text.lines[static_cast<size_t>(k) + 1].top <= y) ++k;
    return k;
}

void ed_scroll_to_line(TextEdit& text, int32_t line) {
    if (!text.scroll) return;
    line = std::clamp(line, 0, std::max(text.line_count() - 1, 0));
    const int32_t first = ed_first_visible_line(text);
    const int32_t last = ed_last_visible_line(text);
    // A difference of tops or of bottoms lines the target up with the visible line at that edge,
    // whatever the current scroll offset.
    int32_t by = 0;
    if (line < first) {
        by = text.lines[static_cast<size_t>(line)].top - text.lines[static_cast<size_t>(first)].top;
    } else if (line > last) {
        by = line_bottom(text, line) - line_bottom(text, last);
    }
    if (by != 0) ed_set_scroll_position(text, text.scroll->position + by, true);
}

bool ed_scroll_to_caret(TextEdit& text) {
    if (!text.scroll) return false;
    text.scroll->caret_request = false;
    // A range that still starts at the anchor's start was extended forwards, so the caret is at
    // selection_end.
    const bool at_end = text.selection_start < text.selection_end && text.selection_start == text.anchor_start;
    const Rect caret = ed_char_rect(text, at_end ? text.selection_end : text.selection_start, false);
    const Rect visible = ed_visible_area(text);
    // A caret cut at an edge is tested at its cut end. In an area from 0 to 100, one from 85 to
    // 105 has its middle at 95, which would pass as visible; 104 does not.
    int32_t y = (caret.top + caret.bottom) / 2;
    if (caret.bottom > visible.bottom) {
        y = caret.bottom - 1;
    } else if (caret.top < visible.top) {
        y = caret.top;
    }
    if (visible.contains(Point{caret.left, y})) return false;
    ed_scroll_to_line(text, ed_line_at_y(text, y));
    return true;
}

void ed_snap_to_lines(TextEdit& text, int32_t old_position) {
    if (!text.scroll || text.scroll->position == old_position) return;
    if (text.scroll->position < old_position) {
        const int32_t line = ed_line_at_y(text, text.view.top + 1);
        const int32_t by = text.lines[static_cast<size_t>(line)].top - text.view.top;
        if (by != 0) ed_set_scroll_position(text, text.scroll->position + by, true);
    } else {
        const int32_t bottom = ed_visible_area(text).bottom;
        const int32_t line = ed_line_at_y(text, bottom - 1);
        // A line ending at 112 over a bottom of 100 adds 12. The result is negative when the text
        // ends higher, and nothing moves then.
        const int32_t by = line_bottom(text, line) - bottom;
        if (by > 0) ed_set_scroll_position(text, text.scroll->position + by, true);
    }
}

void ed_scroll_pages(TextEdit& text, int32_t pages) {
    if (!text.scroll) return;
    ed_set_scroll_position(text, text.scroll->position + pages * visible_height(text), true);
    // Asked after the move, because that changed the line tops. Selection and anchor then collapse
    // together, so no range is left selected.
    const int32_t line = ed_first_visible_line(text);
    const auto at = text.lines[static_cast<size_t>(line)].first;
    text.selection_start = text.selection_end = at;
    text.anchor_start = text.anchor_end = at;
}

}  // namespace qs
