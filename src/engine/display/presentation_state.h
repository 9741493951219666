// The engine's view of the presentation (module slot 12): the transition chosen for the next screen update, the
// screen update itself, the keyboard highlight, the zoom effect, and the stage kept with the run state: the display
// list with every engine object's own data, the palette and the id counter of display objects.
#pragma once

#include <cstdint>

#include "engine/display/engine_objects.h"
#include "engine/session/module_protocol.h"
#include "foundation/flowline/property_tags.h"
#include "platform/gfx/geometry.h"
#include "platform/os/error.h"

namespace qs {

// The pending transition's code: none chosen yet, a plain copy, the two zooms, the built-in effects (6 to 20) and
// 255 + n for plug-in n.
namespace effect_code {
inline constexpr int32_t none = -1;
inline constexpr int32_t plain = 0;
inline constexpr int32_t zoom_in = 1;
inline constexpr int32_t zoom_out = 2;
inline constexpr int32_t plugin = 255;
}  // namespace effect_code

inline constexpr int16_t window_block_size = 22;

struct PendingEffect {
    int32_t code = effect_code::none;
    IconId icon = 0;
    PropertyTag property = 0;  // the item naming a plug-in: 63 for a display, 67 for an Interaction's erasing
    bool locked = false;       // a Framework's page transition, which a plain update does not replace
};

// Chooses the transition of the next update. A transition already pending runs first, except a zoom; a plain
// update leaves a locked one pending. The answer is that of reporting a missing plug-in.
Error ex_wind_set_effect(int32_t code, IconId icon, PropertyTag property);
void ex_wind_reset_effect();
const PendingEffect& ex_wind_effect();
IconId ex_wind_effect_icon();
void ex_wind_set_effect_code(int32_t code);
void ex_wind_clear_effect_state();
void ex_wind_set_effect_lock(bool locked);
bool ex_wind_effect_locked();

// Redraws what changed, through the pending transition; `clear` forgets the transition afterwards. Nothing while an
// object walk is under way.
void ex_wind_update(bool clear);
void ex_wind_update_screen();
// The whole stage to be drawn by the next update, and what the window had waiting to repaint (a new size that
// a piece entered gave it, say) dropped: that repaint would draw the stage plainly, before the update could bring
// it in through a transition, such as the one a piece returned from carries.
void ex_wind_invalidate();
Rect ex_wind_get_rect();
// Every engine object hidden and removed, the highlight with them.
void ex_wind_erase_all();

struct KeyboardHighlight {
    ObjectId object = ObjectId::none;
    int16_t index = 0;
    bool drawn = false;
};
const KeyboardHighlight& ex_wind_get_highlight();
void ex_wind_set_highlight(ObjectId object, int16_t index);
void ex_wind_show_highlight(bool on);
// Whether the highlight rests on the icon's object of that kind; clearing it takes it off the screen.
bool ex_wind_highlight_is_on(IconId icon, ObjectKind kind);
void ex_wind_clear_highlight();

enum class ZoomDirection : int32_t { erasing = 0, showing = 1 };
// The zoom of a pending code 1 or 2 on the icon's shown display: its picture grows from the centre or shrinks
// into it. Escape ends it at once.
void ex_w_zoom_object(IconId icon, ObjectKind kind, ZoomDirection direction);
// The rectangles of the zoom's steps, first to last, for an object of these bounds.
struct ZoomPlan {
    int32_t step = 1;
    int32_t steps = 1;
};
ZoomPlan ex_w_zoom_plan(const Rect& bounds, int32_t code, int32_t smoothness);

Error ex_wind_state_handler(ModuleMessage& message);

}  // namespace qs
