// Drawing a laid-out text in its display mode, and the hit tests between points and character positions. Both walk
// the lines run segment by run segment and spread justified lines, which the layout leaves to them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/device_context.h"
#include "presentation/text/text_edit.h"
#include "presentation/text/text_metrics.h"

namespace qs {

enum class HitMode : int16_t {
    exact = 0,         // only on a character
    nearest = 1,       // the nearest boundary, also beside and beyond the lines
    exact_spread = 2,  // as exact, measuring justified lines spread
};

// What no character answers.
inline constexpr int32_t no_position = -1;

// Paints the text clipped to its view and to `clip`, then inverts the selection when the text is active.
void ed_draw(TextEdit& text, gfx::DeviceContext& dc, const Rect* clip);

// The character under a point, or the nearest boundary in nearest mode (which may set the at-line-end flag).
int32_t ed_char_at_point(TextEdit& text, gfx::DeviceContext* dc, int32_t x, int32_t y, HitMode mode,
                         bool* justified = nullptr);

// The caret rectangle of a position: 1 pixel wide, as tall as its line.
Rect ed_char_rect(TextEdit& text, int32_t position, bool spread);

// Whether a justified line is spread: not the text's last line and not ending a paragraph.
bool ed_line_spread(const TextEdit& text, int32_t line);
// The pixels that the first k of n gaps of a justified line get together, when it has `remaining` to spread.
int32_t ed_spread_share(int32_t remaining, int32_t gaps, int32_t k);

// The x of every boundary of a line's characters: entry i is where character first + i starts, the last entry where
// the line's characters end.
std::vector<int32_t> ed_line_positions(const TextEdit& text, RunFonts& fonts, int32_t line, bool spread);

// The rectangles that show a range: one on one line, else the first line's part, the lines between and the last
// line's part.
std::vector<Rect> ed_range_rects(TextEdit& text, RunFonts& fonts, int32_t from, int32_t to);
// Inverts a range, clipped to the visible part of the view.
void ed_invert_range_rects(TextEdit& text, gfx::DeviceContext& dc, int32_t from, int32_t to);

// The view with its bottom moved by the scroll height adjustment: what of the text can be seen.
Rect ed_visible_area(const TextEdit& text);

}  // namespace qs
