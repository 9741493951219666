// The one drawing path of every button: from a record, a drawing state and a rectangle it lays out the frame and
// the label, draws the frame (a native look, a bitmap strip or a custom picture strip) and the label, answers
// whether a point hits the button, and how large a button with a label is.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"
#include "presentation/buttons/button_record.h"
#include "presentation/buttons/button_table.h"
#include "presentation/pictures/cached_pictures.h"

namespace qs {

namespace button_draw {
inline constexpr uint8_t resolve = 0x01;       // each part through btn_resolve_state, else the state's own
inline constexpr uint8_t auto_size = 0x02;     // the frame sized by the button and centred in the rectangle
inline constexpr uint8_t default_ring = 0x10;  // native looks draw their default ring
inline constexpr uint8_t cached = 0x20;        // custom pictures through the bitmap cache, with the caller's clip
}  // namespace button_draw

// Draws in the button's world, or the running piece's when the id has none; nothing without a world or record.
// `cache` carries the caller's clip and handlers for button_draw::cached.
void btn_draw(gfx::DeviceContext& dc, ButtonId id, std::string_view label, DrawingState state, const Rect& rect,
              uint8_t flags, const PigCacheRequest& cache = {});
// Checked and enabled choose the state's look (checked and disabled is always state 7, and so on); labels are
// set in the standard button font, outside any world.
void btn_draw_in_state(gfx::DeviceContext& dc, ButtonId id, std::string_view label, DrawingState state,
                       const Rect& rect, bool enabled, bool checked, uint8_t flags);
DrawingState btn_adjust_state(DrawingState state, bool enabled, bool checked);

// The band of the picture strip that the state shows, and the shift that puts all states of the button into one
// frame with its top-left corner at the origin.
struct ButtonBand {
    Rect band;
    Point shift;
};
ButtonBand btn_calc_layout(ButtonId id, DrawingState state, bool resolve);

struct ButtonHit {
    ButtonId id = 0;
    DrawingState state = DrawingState::normal;
    Rect rect;
    Point point;
};
bool btn_hit_test(const ButtonHit& hit);

// The rectangle around the button with that label over all its states, centred on `rect`; automatically sized
// unless `keep_size`. Empty for a missing record.
Rect btn_get_rect(ButtonId id, std::string_view label, const Rect& rect, bool keep_size);

}  // namespace qs
