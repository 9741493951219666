/*
 * Follows the pointer from press to release on the stage and turns it into judged responses,
 * drags, messages to display objects or input for the flowline. A press is offered first to the
 * object under it, then to judging, then to dragging, and what remains becomes a plain press or a
 * click-through; the choice is kept as a state in one shared tracker. Moves act on that state, and
 * the release sets it back to idle before finishing the work. A highlighted match turns the engine
 * tasks off until release, cancel or reset turns them on again.
 */
#include "engine/interaction/click_tracking.h"

#include <utility>

#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/interaction/interaction_icon.h"
#include "engine/interaction/judging.h"
#include "engine/interaction/response_areas.h"
#include "engine/interaction/response_buttons.h"
#include "engine/interaction/response_cursors.h"
#include "engine/kernel/kernel.h"
#include "engine/motion/motion.h"
#include "engine/motion/paths.h"
#include "engine/session/engine_tasks.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/selectors.h"
#include "foundation/time/stopwatch.h"
#include "language/language_ids.h"
#include "language/variable_store.h"
#include "ole/ole_container.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/stage_waiting.h"

namespace qs {

namespace {

constexpr size_t title_capacity = 256;

// A display whose movable option is 2 is dragged as its positioning says: along its path or inside its area.
constexpr int32_t movable_by_positioning = 2;
constexpr int32_t positioning_on_path = 2;
constexpr int32_t positioning_in_area = 4;

// Icon and kind instead of a pointer: the object is looked up at each use, so one removed during
// the press comes back as null.
struct PressedObject {
    IconId icon = 0;
    ObjectKind kind = 0;
};

// One press at a time. matched is the response to go to and flash the icon highlighted, which are
// kept apart; inside says whether the highlight is on. pressed and last outlive the release.
struct ClickTracker {
    ClickState state = ClickState::idle;
    LastClick last;
    PressedObject pressed;
    Point pointer{};
    // A highlighted match waits for the release.
    IconId matched = 0;
    IconId flash = 0;
    Rect flash_area;
    bool inside = false;
    // Where a dragged object lay when the drag began.
    Rect drag_start;
    DragMoveCallback drag_move;
    DragEndCallback drag_end;
};

ClickTracker& tracker() {
    static ClickTracker clicks;
    return clicks;
}

void capture() {
    // Capture brings moves and the release to the stage window even when the pointer has left it.
    if (dsp_window() != WindowId::none) (void)ui::set_capture(dsp_window());
}

void release() { (void)ui::release_capture(); }

EngineObject* pressed_object() { return ex_obj_find(tracker().pressed.icon, tracker().pressed.kind); }

// A matched hot object names the object clicked as what the Interaction matched.
void note_matched_object(IconId response, IconId object) {
    if (nd_get_response_type(response) != ResponseType::hot_object || object == 0) return;
    ex_brdata_set_object_matched(nd_get_parent(response), object);
    ex_trig_notify(TriggerEvent::variable_changed, click_variable::object_matched);
}

void put_buttons_back(IconId icon) {
    if (icon != 0 && nd_get_kind(icon) == IconKind::interaction) ex_button_set_planes(icon);
}

Point centre_of(const Rect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

void end_flash() {
    ClickTracker& clicks = tracker();
    // Releasing outside the highlighted area drops the match. The wait takes a signed difference,
    // so it survives the counter's wrap: due at 5 and now at 4294967290 still leaves 11 ms.
    if (clicks.inside) {
        // A highlighted choice shows for a moment at least, however quick the click.
        const uint32_t due = clicks.last.time + flash_ms;
        while (static_cast<int32_t>(due - clk_now_ms()) > 0) stage_wait_until(due);
        ex_button_invert_hot(clicks.flash);
        ex_task_enable_all(true);
        note_matched_object(clicks.matched, clicks.pressed.icon);
        ex_ques_go_to_response(clicks.matched, true);
    } else {
        ex_task_enable_all(true);
    }
    clicks.matched = 0;
    clicks.flash = 0;
}

void end_drag() {
    ClickTracker& clicks = tracker();
    ex_motion_stop_all();
    put_buttons_back(clicks.pressed.icon);
    // Looked up after the motions have stopped; a missing object or a paused kernel ends the drag
    // without judging a drop.
    EngineObject* object = pressed_object();
    if (!object || ex_kernel_paused()) return;
    // A drag that ends where it began sets no variable here, yet is still judged as a drop.
    if (object->bounds != clicks.drag_start) {
        ex_click_set_text(click_variable::object_moved, nd_get_title(object->tail.icon, title_capacity));
        object->tail.mover = 0;
    }
    // The drop point is the object's centre, not the pointer: bounds from (100, 100) to (140, 120)
    // drop at (120, 110).
    const InputEvent event{.kind = input_kind::drop,
                           .drop = centre_of(object->bounds),
                           .object = object->tail.icon,
                           .object_kind = object->tail.kind};
    JudgeResult result;
    if (!ex_judge_event(event, result)) return;
    ex_trig_notify(TriggerEvent::variable_changed, click_variable::object_matched);
    ex_ques_go_to_response(result.response, true);
}

void flowline_click(Point point) {
    // The three calls are tried in turn, and the first to take the click keeps it from the rest.
    if (ex_kernel_post_input(&point, 0) != 0) return;
    if (ex_kernel_response_done(false)) return;
    (void)ex_kernel_take_one_shot();
}

}  // namespace

void ex_click_set_text(VariableId variable, std::string_view text) {
    Value value;
    (void)ev_value_set_text(value, text);
    (void)var_set_runtime_value(variable, value);
}

void ex_click_set_integer(VariableId variable, int32_t number) {
    Value value;
    ev_value_set_int(number, value);
    (void)var_set_runtime_value(variable, value);
}

// A press that comes while another is still tracked first finishes that one, as if released at the
// new point.
void ex_click_down(Point point, bool double_click) {
    ClickTracker& clicks = tracker();
    // A click on the stage ends the in-place activation of an embedded object, which takes its own clicks.
    if (clicks.state != ClickState::idle)
        ex_click_up(point);
    else
        ole_deactivate_active();
    // Written after the earlier press is finished, because end_flash() still times its highlight
    // from the old value.
    clicks.last = {.point = point, .time = clk_now_ms(), .double_click = double_click};
    clicks.pointer = point;
    // Emptied first, so a click on the bare stage leaves no old name; last_object_clicked is
    // written only when an object is hit and so keeps its value.
    ex_click_set_text(click_variable::object_clicked, "");
    ex_click_set_text(click_variable::word_clicked, "");
    ex_click_set_text(click_variable::line_clicked, "");

    EngineObject* object = ex_obj_find_at_point(point);
    clicks.pressed = object ? PressedObject{object->tail.icon, object->tail.kind} : PressedObject{};
    if (object) {
        const std::string title = nd_get_title(object->tail.icon, title_capacity);
        ex_click_set_text(click_variable::object_clicked, title);
        ex_click_set_text(click_variable::last_object_clicked, title);
        DisplayMessage message;
        message.point = point;
        message.code = double_click ? 1 : 0;
        // A nonzero answer means the object takes the whole press: it gets the moves and the
        // release, and nothing is judged.
        if (object->send(OBJ_MOUSE_DOWN, &message) != 0) {
            clicks.state = ClickState::object_tracks;
            capture();
            return;
        }
    }
    // Judging precedes dragging, so a movable object whose click matches goes to the response and
    // is not dragged.
    if (ex_click_judge(point, double_click)) return;
    if (double_click) {
        // An unmatched double click is swallowed: it ends no Wait.
        ex_motion_stop_all();
        put_buttons_back(clicks.pressed.icon);
        release();
        return;
    }
    // An unmatched press on a response's own object stays idle, so its release does not reach the
    // flowline.
    if (clicks.pressed.kind == object_kind::response && object) return;
    if (object && ex_click_draggable(clicks.pressed.icon, clicks.pressed.kind)) {
        ex_click_begin_drag(clicks.pressed.icon, clicks.pressed.kind, point);
        clicks.state = ClickState::dragging;
    } else if (object && (ex_data_flags(clicks.pressed.icon) & icon_flag::started) != 0) {
        // Unlike a plain press, this one still counts on release however far the pointer has
        // moved.
        clicks.state = ClickState::click_through;
    } else {
        clicks.state = ClickState::plain_press;
    }
    capture();
}

bool ex_click_judge(Point point, bool double_click) {
    ClickTracker& clicks = tracker();
    const InputEvent event{.kind = input_kind::click,
                           .click = point,
                           .double_click = double_click,
                           .object = clicks.pressed.icon,
                           .object_kind = clicks.pressed.kind};
    JudgeResult result;
    if (!ex_judge_event(event, result)) return false;
    // With something to highlight, the match is held back until release; without it the response
    // is taken on the press.
    if (result.flash != 0) {
        clicks.matched = result.response;
        clicks.flash = result.flash;
        if (!ex_answer_response_rect(result.flash, clicks.flash_area)) clicks.flash_area = {};
        ex_button_invert_hot(result.flash);
        clicks.inside = true;
        clicks.state = ClickState::flashing;
        // Off while the choice is open; end_flash(), ex_click_cancel() and ex_click_reset() each
        // turn them on again.
        ex_task_enable_all(false);
        capture();
        return true;
    }
    note_matched_object(result.response, clicks.pressed.icon);
    ex_ques_go_to_response(result.response, true);
    return true;
}

void ex_click_move(Point point) {
    ClickTracker& clicks = tracker();
    clicks.pointer = point;
    switch (clicks.state) {
        case ClickState::idle: ex_curs_update(&point, true, true); break;
        case ClickState::object_tracks:
            if (EngineObject* object = pressed_object()) {
                DisplayMessage message;
                message.point = point;
                (void)object->send(OBJ_MOUSE_MOVE, &message);
            }
            break;
        case ClickState::flashing: {
            const bool inside = clicks.flash_area.contains(point);
            // Inverting works as a toggle, so it is called only when the pointer crosses the edge.
            if (inside != clicks.inside) {
                ex_button_invert_hot(clicks.flash);
                clicks.inside = inside;
            }
            break;
        }
        case ClickState::function_drag:
            if (clicks.drag_move) clicks.drag_move(point);
            break;
        case ClickState::plain_press: {
            const Point by = point - clicks.last.point;
            // Squared lengths avoid a root: 3 across and 4 down compares 25. Beyond the limit the
            // release no longer moves the flowline on.
            if (by.x * by.x + by.y * by.y > click_slop_squared) clicks.state = ClickState::idle;
            break;
        }
        case ClickState::dragging: ex_motion_drag_all(point); break;
        case ClickState::click_through: break;
    }
    // A pointer that an object under it hid stays hidden; the base cursor keeps to the hide counter by itself.
    if (!ex_kernel_paused() && !ex_curs_is_hidden() && cur_get_current() == cur_get_base()) cur_apply_base();
}

void ex_click_up(Point point) {
    ClickTracker& clicks = tracker();
    release();
    // Idle is set before the work, since what follows may start a new press or call back in here;
    // setting it later would wipe that state.
    const ClickState state = std::exchange(clicks.state, ClickState::idle);
    switch (state) {
        case ClickState::object_tracks:
            if (EngineObject* object = pressed_object()) {
                DisplayMessage message;
                message.point = point;
                (void)object->send(OBJ_MOUSE_UP, &message);
            }
            break;
        case ClickState::flashing: end_flash(); break;
        case ClickState::dragging: end_drag(); break;
        case ClickState::click_through:
        case ClickState::plain_press: flowline_click(point); break;
        case ClickState::function_drag: {
            // The callback is moved out and both slots cleared before the call, so it may begin
            // another captured drag without losing the new callbacks.
            DragEndCallback end = std::move(clicks.drag_end);
            clicks.drag_move = nullptr;
            clicks.drag_end = nullptr;
            if (end) end(point);
            break;
        }
        case ClickState::idle: break;
    }
}

void ex_click_other_button(ui::MessageId message, Point point) {
    DisplayMessageCode code = 0;
    switch (message) {
        case ui::WM_RBUTTONDOWN: code = OBJ_RBUTTON_DOWN; break;
        case ui::WM_RBUTTONUP: code = OBJ_RBUTTON_UP; break;
        case ui::WM_RBUTTONDBLCLK: code = OBJ_RBUTTON_DOUBLE; break;
        case ui::WM_MBUTTONDOWN: code = OBJ_MBUTTON_DOWN; break;
        case ui::WM_MBUTTONUP: code = OBJ_MBUTTON_UP; break;
        case ui::WM_MBUTTONDBLCLK: code = OBJ_MBUTTON_DOUBLE; break;
        default: return;
    }
    EngineObject* object = ex_obj_find_at_point(point);
    // These buttons replace the pressed object but leave the state and the last click alone, and
    // are not judged here.
    tracker().pressed = object ? PressedObject{object->tail.icon, object->tail.kind} : PressedObject{};
    if (!object) return;
    DisplayMessage block;
    block.point = point;
    (void)object->send(code, &block);
}

void ex_click_begin_drag(IconId icon, ObjectKind kind, Point point) {
    EngineObject* object = ex_obj_find(icon, kind);
    if (!object) return;
    MovableSpec spec = object->tail.movable;
    PathMotion block;
    const Point centre = centre_of(object->bounds);
    // The offset from pointer to centre keeps the object from jumping under the pointer: centre
    // (120, 110) grabbed at (110, 105) gives (10, 5).
    block.offset_x = centre.x - point.x;
    block.offset_y = centre.y - point.y;
    if (kind == object_kind::display && nd_get_property(icon, selector::display::movable) == movable_by_positioning) {
        const int32_t positioning = nd_get_property(icon, selector::display::positioning);
        if (positioning == positioning_on_path) {
            if (const PropertyAccess item = nd_lock_prop(icon, tag::icon::path))
                crv_set_points(block.path, item.data());
            // A path needs two points; with fewer the drag keeps the default mode of a new
            // PathMotion.
            if (block.path.points.size() >= 2) {
                crv_recompute(block.path);
                block.mode = DragMode::along_path;
                spec.begin_x = ex_eval_real_property(icon, tag::expression::begin_x, 0);
                spec.end_x = ex_eval_real_property(icon, tag::expression::end_x, 0);
                spec.icon = icon;
                // The drag starts, and its tracking searches, from the segment that lies nearest the object.
                Point nearest;
                block.segment = static_cast<int16_t>(crv_nearest(block.path, centre, nearest));
                spec.position = ex_track_path_position(block, centre);
            }
        } else if (positioning == positioning_in_area) {
            const PropertyAccess item = nd_lock_prop(icon, tag::icon::line_or_area);
            ByteReader in{item ? ByteSpan{item.data()} : ByteSpan{}};
            const int16_t left = in.i16();
            const int16_t top = in.i16();
            const int16_t right = in.i16();
            const int16_t bottom = in.i16();
            if (in.ok()) {
                block.mode = DragMode::inside_area;
                block.area = ex_click_normalize_rect({left, top, right, bottom});
                // When the spec already belongs to this icon its ranges are kept, while the path
                // case evaluates them at each drag.
                if (spec.icon != icon) {
                    spec.begin_x = ex_eval_real_property(icon, tag::expression::begin_x, 0);
                    spec.end_x = ex_eval_real_property(icon, tag::expression::end_x, 0);
                    spec.begin_y = ex_eval_real_property(icon, tag::expression::begin_y, 0);
                    spec.end_y = ex_eval_real_property(icon, tag::expression::end_y, 0);
                    spec.icon = icon;
                }
            }
        }
    }
    ex_motion_set_movable(*object, spec);
    ex_motion_set_path_motion(*object, block);
    tracker().drag_start = object->bounds;
    if (nd_get_kind(icon) == IconKind::interaction) ex_button_walk_planes(icon, object_flag::middle);
}

bool ex_click_draggable(IconId icon, ObjectKind kind) {
    return ex_obj_kind_draggable(kind) && (ex_data_flags(icon) & icon_flag::movable) != 0;
}

// Takes over whatever state was set; move runs at each pointer move and end once, at the release.
// Cancelling drops both without calling them.
void ex_click_capture_drag(DragMoveCallback move, DragEndCallback end) {
    ClickTracker& clicks = tracker();
    clicks.drag_move = std::move(move);
    clicks.drag_end = std::move(end);
    clicks.state = ClickState::function_drag;
    capture();
}

LastClick ex_click_get_last() { return tracker().last; }

ClickState ex_click_state() { return tracker().state; }

Rect ex_click_normalize_rect(const Rect& rect) { return rect.normalized(); }

// Abandons the press: no response is taken and no drop judged. The pressed object and the last
// click stay.
void ex_click_cancel() {
    ClickTracker& clicks = tracker();
    const ClickState state = std::exchange(clicks.state, ClickState::idle);
    if (state == ClickState::idle) return;
    if (state == ClickState::flashing) {
        if (clicks.inside) ex_button_invert_hot(clicks.flash);
        ex_task_enable_all(true);
        clicks.matched = 0;
        clicks.flash = 0;
    }
    if (state == ClickState::dragging) ex_motion_stop_all();
    clicks.drag_move = nullptr;
    clicks.drag_end = nullptr;
    release();
}

// Tasks and capture are handled first, while the state that tells of them still exists. The last
// click is cleared too, and a highlight is not inverted back.
void ex_click_reset() {
    if (tracker().state == ClickState::flashing) ex_task_enable_all(true);
    if (tracker().state != ClickState::idle) release();
    tracker() = {};
}

}  // namespace qs
