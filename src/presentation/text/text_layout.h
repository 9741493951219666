// Breaking a text into lines inside its layout rectangle: word wrap, alignment, indents, tab stops (decimal ones
// too), line spacing, superscript and subscript. Layout is incremental from the first changed line, and a text
// that only moved has its lines shifted.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/gfx/device_context.h"
#include "platform/os/error.h"
#include "presentation/text/text_edit.h"
#include "presentation/text/text_metrics.h"

namespace qs {

namespace layout_error {
inline constexpr Error line_table_full{8002};  // the old lines are kept
}

// A line table of 14-byte lines holds at most this many entries (the sentinel included).
inline constexpr int32_t max_line_entries = 0xFFFF / 14;
// Laying out this many characters afresh shows the wait cursor.
inline constexpr int32_t layout_wait_length = 5000;

// Lays the text out (all of it with `reset`) and answers the text's bottom y. `adjust` asks a scrolling field to
// move its scroll range with the change of the text's height. `changed` receives what must be redrawn.
int32_t ed_reflow(TextEdit& text, gfx::DeviceContext* dc, Rect* changed, bool adjust, bool reset);
// The error of the last layout: none, 8 (out of memory) or 8002.
Error ed_layout_error();

// Where a TAB at x (absolute) takes the line: none when no stop is left before the right edge. For a decimal stop
// `decimal_width` is the width of what follows up to its point.
std::optional<int32_t> ed_tab_stop(const ParagraphInfo& paragraph, int32_t x);
int32_t ed_tab_target(const ParagraphInfo& paragraph, int32_t x, int32_t stop, int32_t decimal_width);
// Whether a character ends what a decimal tab aligns: its point, or any blank or control character.
constexpr bool ends_decimal_field(char c) { return c == '.' || static_cast<unsigned char>(c) < '!'; }

// Whether a position starts a paragraph.
inline bool ed_paragraph_start(const TextEdit& text, int32_t position) {
    return position <= 0 || text.chars[static_cast<size_t>(position - 1)] == text_paragraph_end;
}
// The paragraph of the position: the style of its first character decides.
ParagraphInfo ed_paragraph_at(const TextEdit& text, int32_t position);

// The width of characters [from, to), each measured with its run's font.
int32_t ed_measure(const TextEdit& text, RunFonts& fonts, int32_t from, int32_t to);

}  // namespace qs
