// Scrolling text fields: a text taller than the area it may show, scrolled in pixels and snapped to whole lines,
// with room for a bar 16 pixels wide at the view's right edge.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gfx/device_context.h"
#include "presentation/text/text_edit.h"

namespace qs {

inline constexpr int32_t scroll_bar_width = 16;
inline constexpr int32_t scroll_line_step = 5;
inline constexpr int32_t scroll_page_step = 30;
inline constexpr int32_t scroll_least_visible = 1;

// The scroll words of a packed text: height adjustment, stored flag, position.
struct StoredScroll {
    int16_t height_adjust = 0;
    int16_t flag = 0;
    int16_t position = 0;
};

// Makes the field's scroll record and sets its range for the visible height; with stored words the visible height
// is the stored adjustment plus the view's height.
void ed_create_scroll(TextEdit& text, int32_t visible_height, const StoredScroll* stored);
// Drops the scroll record; the layout takes the view's top and bottom again.
void ed_free_scroll(TextEdit& text);

bool ed_is_scrolling(const TextEdit& text);
bool ed_has_scroll_bar(const TextEdit& text);
bool ed_can_scroll(const TextEdit& text);
int32_t ed_scroll_bar_width(const TextEdit& text);
int32_t ed_scroll_bar_space(const TextEdit& text);
Rect ed_get_scroll_bar_rect(const TextEdit& text);
int32_t ed_scroll_position(const TextEdit& text);
// Moves the bar to the position, held to the range; with `notify` the lines move and the area is redrawn, without
// it the lines are taken to stand there already.
void ed_set_scroll_position(TextEdit& text, int32_t position, bool notify);
// Places the bar at the view's right edge.
void ed_place_scroll_bar(TextEdit& text);
// Enables the thumb exactly when the field can scroll, and draws the bar.
void ed_draw_scroll_bar(TextEdit& text, gfx::DeviceContext& dc);
// Tracks a press on the bar of a field that can scroll, then snaps to whole lines; whether the press hit the bar.
bool ed_scroll_mouse_down(TextEdit& text, gfx::DeviceContext* dc, int32_t x, int32_t y);
int32_t ed_get_scroll_adjust(const TextEdit& text);
void ed_set_scroll_adjust(TextEdit& text, int32_t adjust);
// Whether all of the text can be seen at position 0.
bool ed_text_fits_view(const TextEdit& text);

// After a layout that changed the text's height.
void ed_adjust_scroll_range(TextEdit& text, int32_t old_height, int32_t new_height);
// Brings the caret's line into view; whether it scrolled.
bool ed_scroll_to_caret(TextEdit& text);
// Scrolls so that the line is fully visible.
void ed_scroll_to_line(TextEdit& text, int32_t line);
// After a press on the bar moved the position: the line cut at the top (moving up) or at the bottom (moving down)
// comes fully into view.
void ed_snap_to_lines(TextEdit& text, int32_t old_position);
// Scrolls by `pages` visible heights (negative: up) and puts the caret at the start of the first visible line.
void ed_scroll_pages(TextEdit& text, int32_t pages);

int32_t ed_first_visible_line(const TextEdit& text);
int32_t ed_last_visible_line(const TextEdit& text);
// The line at a y: 0 above the first, the last below the last.
int32_t ed_line_at_y(const TextEdit& text, int32_t y);

}  // namespace qs
