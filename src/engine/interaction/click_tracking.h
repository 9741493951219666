// The click tracker: every mouse message of the presentation window in stage coordinates comes here, and one
// owner takes each press: an engine object that tracks the mouse itself (a button), a response that matched the
// click (a highlighted one only on release inside it), an object the learner drags, a drag of a graphics function,
// or the flowline waiting for a click. It also keeps the last click for the click system variables.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/display/engine_objects.h"
#include "foundation/flowline/node_record.h"
#include "language/language_ids.h"
#include "platform/gfx/geometry.h"
#include "platform/ui/windows.h"

namespace qs {

// The system variables that clicks set, by number.
namespace click_variable {
inline constexpr VariableId last_object_clicked = variable_id::first_system + 130;
inline constexpr VariableId object_moved = variable_id::first_system + 134;
inline constexpr VariableId object_matched = variable_id::first_system + 135;
inline constexpr VariableId word_clicked = variable_id::first_system + 151;
inline constexpr VariableId line_clicked = variable_id::first_system + 152;
inline constexpr VariableId object_clicked = variable_id::first_system + 157;
inline constexpr VariableId last_word_clicked = variable_id::first_system + 158;
inline constexpr VariableId last_line_clicked = variable_id::first_system + 159;
inline constexpr VariableId hot_text_clicked = variable_id::first_system + 173;
}  // namespace click_variable

void ex_click_set_text(VariableId variable, std::string_view text);
void ex_click_set_integer(VariableId variable, int32_t number);

enum class ClickState : int32_t {
    idle = 0,
    object_tracks = 1,  // an engine object took the press
    flashing = 2,       // a matched highlighted response, chosen on release inside its area
    dragging = 3,
    click_through = 4,  // a press on an object of an icon that lets clicks through to the flowline
    function_drag = 7,  // a graphics function's drag: moves go to its callback
    plain_press = 8,    // becomes idle when the pointer strays more than 5 pixels
};

// A press that strays further than this (squared, in pixels) from where it began is no click.
inline constexpr int32_t click_slop_squared = 25;

struct LastClick {
    Point point{};
    uint32_t time = 0;  // tick count of the press
    bool double_click = false;
};

using DragMoveCallback = std::function<void(Point point)>;
using DragEndCallback = std::function<void(Point point)>;

void ex_click_down(Point point, bool double_click);
void ex_click_move(Point point);
void ex_click_up(Point point);
// Right and middle presses, releases and double clicks go to the topmost object at the point.
void ex_click_other_button(ui::MessageId message, Point point);

// Whether a response matched the click.
bool ex_click_judge(Point point, bool double_click);
void ex_click_begin_drag(IconId icon, ObjectKind kind, Point point);
bool ex_click_draggable(IconId icon, ObjectKind kind);
void ex_click_capture_drag(DragMoveCallback move, DragEndCallback end);

LastClick ex_click_get_last();
ClickState ex_click_state();
Rect ex_click_normalize_rect(const Rect& rect);

// The mouse was taken away, or the engine paused, in the middle of a tracking: it ends without acting, and the
// tasks a flash held back run again.
void ex_click_cancel();
// Forgets every tracking, as a session ends.
void ex_click_reset();

}  // namespace qs
