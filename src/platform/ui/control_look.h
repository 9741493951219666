// The grey bevelled look that menus, dialogs and controls share: the dialog font, 3-D edges, focus rectangles and
// text with an underlined mnemonic, all in the system colours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device_context.h"
#include "platform/ui/system_metrics.h"

namespace qs::ui {

// The dialog font, 8-point "MS Sans Serif" through the font substitution; menus and controls draw in it too.
gfx::FontId dialog_font();

// The kinds of 3-D edge: raised (buttons, dialog frames), sunken (edit fields, list boxes), etched (group boxes)
// and pressed (a push button held down).
enum class Edge : uint8_t { raised, sunken, etched, pressed, raised_thin, sunken_thin };

void fill_color(gfx::DeviceContext& dc, const Rect& rect, ColorRef color);
inline void fill_system(gfx::DeviceContext& dc, const Rect& rect, ColorIndex index) {
    fill_color(dc, rect, system_color(index));
}
// Draws an edge inside `rect` and answers what is left inside it.
Rect draw_edge(gfx::DeviceContext& dc, const Rect& rect, Edge edge);
// The dotted rectangle of the keyboard focus, drawn by inverting, so drawing it twice takes it away.
void draw_focus_rect(gfx::DeviceContext& dc, const Rect& rect);

// A label's text and its mnemonic: "&File" shows "File" with F underlined; "&&" is one ampersand.
struct Label {
    std::string text;
    int32_t underline = -1;  // the index in `text` of the underlined character
};
Label parse_label(std::string_view text);
// The character that Alt or a typed key chooses a label by, in upper case; 0 for none.
uint8_t mnemonic_of(std::string_view text);

namespace label_flag {
inline constexpr uint32_t left = 0;
inline constexpr uint32_t center = 1;
inline constexpr uint32_t right = 2;
inline constexpr uint32_t vcenter = 4;
inline constexpr uint32_t no_prefix = 8;  // '&' is shown as it stands
inline constexpr uint32_t grayed = 16;    // disabled: etched grey text
inline constexpr uint32_t wrap = 32;      // broken into lines at spaces to fit the width
}  // namespace label_flag

// Draws a label in the context's font and text colour, transparently, inside `rect`; answers the height used.
int32_t draw_label(gfx::DeviceContext& dc, const Rect& rect, std::string_view text, uint32_t flags);
// The width of a label's text as drawn, mnemonic markers left out.
int32_t label_width(const gfx::DeviceContext& dc, std::string_view text);
// The lines a text breaks into at spaces and line ends to fit `width`.
std::vector<std::string> wrap_lines(const gfx::DeviceContext& dc, std::string_view text, int32_t width);

// The small scroll-bar arrow button of list boxes and combo boxes, pointing up or down.
void draw_arrow_button(gfx::DeviceContext& dc, const Rect& rect, bool up, bool pressed, bool enabled = true);

}  // namespace qs::ui
