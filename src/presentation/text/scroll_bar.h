// The vertical scroll bar of scrolling text fields. The stage is drawn off-screen in planes, so the bar is no
// control: it draws itself into the stage's context and tracks the mouse itself. It has two looks, an arrow at
// each end, or the old look with both arrows together at the bottom, whose speed grows with the pointer's
// distance from their middle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"
#include "platform/os/handles.h"

namespace qs {

class ScrollBar;

// Called after every change of position: with `by_user` for a change that the mouse made, or that the caller
// asked to be shown.
using ScrollNotify = std::function<void(ScrollBar& bar, int32_t position, bool by_user)>;

enum class ScrollPart : int16_t { none = 0, arrows = 1, page_area = 2, thumb = 3 };

class ScrollBar {
public:
    Rect bar;  // in stage coordinates; at least 1 long
    int32_t line_step = 1;
    int32_t page_step = 1;
    int32_t unit = 1;  // positions are held multiplied by it
    int32_t last_index = 0;
    int32_t visible_amount = 0;  // what a press on the page area moves, in positions
    int32_t position = 0;        // multiplied by the unit, 0..range
    int32_t range = 0;
    ScrollPart tracking = ScrollPart::none;
    uint32_t repeat_due = 0;  // when the held part steps next
    int16_t pressed = 0;      // arrows: 1 down, 2 up; page area: 1 below the thumb, 2 above
    WindowId owner{};
    int32_t grab_offset = 0;
    int32_t speed = 0;  // old look: the pointer's distance from the arrows' middle, 0..9
    ScrollNotify notify;
    bool thumb_enabled = true;
    // The context of the text the bar belongs to, while it has one; else the bar draws through its window.
    std::function<gfx::DeviceContext*()> text_context;
    bool old_look = false;
};

namespace scroll_press {
inline constexpr int16_t none = 0;
inline constexpr int16_t down = 1;  // the down arrow, or the page area below the thumb
inline constexpr int16_t up = 2;
}  // namespace scroll_press

std::unique_ptr<ScrollBar> sb_create(WindowId owner, const Rect& rect, ScrollNotify notify,
                                     std::function<gfx::DeviceContext*()> text_context, bool old_look);
void sb_set_range(ScrollBar& bar, int32_t count, int32_t unit, int32_t visible_amount, int32_t line_step,
                  int32_t page_step);
// Answers the previous position, in positions.
int32_t sb_set_position(ScrollBar& bar, int32_t position, bool redraw);
int32_t sb_get_position(const ScrollBar& bar);
void sb_set_rect(ScrollBar& bar, const Rect& rect);
Rect sb_get_rect(const ScrollBar& bar);
void sb_set_owner(ScrollBar& bar, WindowId owner);
void sb_enable_thumb(ScrollBar& bar, bool enabled);
inline int32_t sb_min_value(const ScrollBar&) { return 1; }

void sb_draw(const ScrollBar& bar, gfx::DeviceContext& dc);
// A press in the bar is tracked until the button is released: true. False for a point outside it.
bool sb_mouse_down(ScrollBar& bar, Point at);
// While the left button is down and no new press of it waits.
bool sb_button_still_down();

// The look that bars made from now on take, which the OldStyleScrollBars function sets.
void sb_set_old_style(bool old_style);
bool sb_get_old_style();

// Geometry, for drawing, tracking and the text that scrolls.
int32_t sb_arrow_size(const ScrollBar& bar);
int32_t sb_thumb_height(const ScrollBar& bar);
int32_t sb_thumb_travel(const ScrollBar& bar);
int32_t sb_thumb_offset(const ScrollBar& bar);
Rect sb_track(const ScrollBar& bar);
Rect sb_thumb(const ScrollBar& bar);
Rect sb_up_arrow(const ScrollBar& bar);    // the old look: the upper half of the arrows box
Rect sb_down_arrow(const ScrollBar& bar);  // the old look: the lower half

}  // namespace qs
