/*
 * Carries each message about a response to the handler of its type, through a table indexed by
 * type. ex_answer_pass sends one code to the children of an Interaction, then sees to what they
 * share: the hot keys, the entry field and the pull-down menu. Changed properties come in through
 * ex_answer_trigger_changed, which turns them into messages for the same handlers. Judging is one
 * of these messages, and a handler answers it in message.result, not in the dispatcher's return
 * value. Perpetual responses take part in the activation pass only and are left alone when their
 * Interaction is suspended or left.
 */
#include "engine/interaction/responses.h"

#include <algorithm>
#include <array>

#include "engine/display/engine_objects.h"
#include "engine/display/presentation_state.h"
#include "engine/display/presentation_window.h"
#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/icons/sequence_numbers.h"
#include "engine/interaction/entry_field.h"
#include "engine/interaction/hot_keys.h"
#include "engine/interaction/interaction_icon.h"
#include "engine/interaction/judging.h"
#include "engine/interaction/perpetual_responses.h"
#include "engine/interaction/response_areas.h"
#include "engine/interaction/response_buttons.h"
#include "engine/interaction/response_cursors.h"
#include "engine/interaction/run_time_menus.h"
#include "engine/interaction/text_matching.h"
#include "engine/interaction/time_limit_clocks.h"
#include "engine/kernel/jumps.h"
#include "engine/kernel/kernel.h"
#include "engine/motion/motion.h"
#include "engine/motion/motion_icon.h"
#include "engine/session/drawing_state.h"
#include "engine/session/engine_tasks.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/geometry/rectangles.h"
#include "foundation/time/stopwatch.h"
#include "foundation/time/tasks.h"
#include "language/variable_store.h"
#include "presentation/buttons/button_drawing.h"
#include "presentation/stage/stage_waiting.h"

namespace qs {

namespace {

constexpr int32_t handler_answer = 1;  // what a type without a handler, and every handled message, answers
// A time limit's jump to its response neither erases nor counts a try.
constexpr int16_t expired_jump = 0;

using Handler = void (*)(IconId response, ResponseMessage& message);

IconId interaction_of(IconId response) { return nd_get_parent(response); }

bool option(IconId icon, PropertySelector selector) { return nd_get_property(icon, selector) != 0; }

bool active_if(IconId response) { return ex_eval_bool_property(response, tag::expression::active_if, true); }

// Without the trigger a change to the property would go unnoticed: ex_answer_trigger_changed turns
// an active-if change into enable or disable and an area change into area_changed.
void watch(IconId response, PropertyTag property) { (void)ex_trig_add(TriggerKind::response, response, property, 0); }

// For a calculated area the rectangle is also worked out at once, so that the response has one
// before any property changes. A response without the flag needs neither.
void watch_area(IconId response) {
    if (!nd_get_resp_area_flag(response)) return;
    for (const PropertyTag property : area_properties) watch(response, property);
    (void)ex_answer_area_rect(response);
}

void recompute_area(IconId response) {
    if (nd_get_resp_area_flag(response)) (void)ex_answer_area_rect(response);
}

bool double_click_rule(IconId response, const InputEvent& event) {
    return !option(response, selector::response::double_click) || event.double_click;
}

// Double click wins when both options are set, since entering an area cannot be a double click.
// The handlers for hot spots and hot objects refuse to match a click on a response for which this
// is true.
bool pointer_over(IconId response) {
    return option(response, selector::response::matched_on_pointer_over) &&
           !option(response, selector::response::double_click);
}

// Leaves message.result untouched when an empty entry may not match, and asks that before
// matches_any, so an empty entry does not slip through a response that takes anything.
void judge_text(IconId response, ResponseMessage& message) {
    const IconId interaction = interaction_of(response);
    const std::string_view text = message.event.text;
    if (text.empty() && option(interaction, selector::interaction::empty_entry_never_matches)) return;
    if (option(response, selector::text_response::matches_any)) {
        message.result = 1;
        return;
    }
    const int32_t attempt = ex_brdata_get_tries(interaction);
    if (!option(response, selector::text_response::incremental)) {
        message.result = mt_judge_text(response, text, attempt, nullptr) ? 1 : 0;
        return;
    }
    // The words matched on earlier tries are loaded, handed to the matching and saved even when
    // the text does not match yet, so a later try can supply the rest. ex_answer_pass forgets them
    // when the Interaction is deactivated.
    Set16 matches = ex_judge_load_word_matches(response);
    message.result = mt_judge_text(response, text, attempt, &matches) ? 1 : 0;
    ex_judge_save_word_matches(response, matches);
}

// The field belongs to the Interaction, not to one response, so ex_answer_pass sees to its
// creation and removal and judging is all that is left here.
void text_entry(IconId response, ResponseMessage& message) {
    if (message.code == ResponseMessageCode::judge) judge_text(response, message);
}

// 0 means the response needs no place in the cursor list. A cursor and pointer-over matching
// together give 0x03; ex_curs_add_area adds the active and enabled bits.
uint16_t cursor_area_flags(IconId response) {
    uint16_t flags = 0;
    if (nd_get_property(response, selector::response::cursor) != 0) flags |= cursor_area_flag::has_cursor;
    if (pointer_over(response)) flags |= cursor_area_flag::pointer_over;
    return flags;
}

void hot_spot(IconId response, ResponseMessage& message) {
    switch (message.code) {
        case ResponseMessageCode::activate: {
            watch_area(response);
            const uint16_t flags = cursor_area_flags(response);
            // A perpetual response entered again keeps its existing entry and with it its place in
            // the list. The active-if is watched just for listed responses, as its effect here is
            // the entry's enabled bit.
            if (flags == 0 || (ex_answer_is_perpetual(response) && ex_curs_has_area(response))) return;
            ex_curs_add_area(response, flags);
            watch(response, tag::expression::active_if);
            return;
        }
        case ResponseMessageCode::deactivate:
            ex_curs_remove_area(response);
            ex_answer_forget_area(response);
            ex_trig_remove_icon(response, TriggerKind::response);
            return;
        case ResponseMessageCode::suspend:
            // A perpetual area stays active while other Interactions run, which is what lets
            // ex_curs_find_area offer it there.
            if (!ex_answer_is_perpetual(response)) ex_curs_set_active(response, false);
            return;
        case ResponseMessageCode::reenable:
        case ResponseMessageCode::reenable_after_call:
            ex_curs_set_active(response, true);
            recompute_area(response);
            return;
        case ResponseMessageCode::area_changed: recompute_area(response); return;
        case ResponseMessageCode::enable:
        case ResponseMessageCode::disable:
            ex_curs_set_enabled(response, message.code == ResponseMessageCode::enable);
            // The pointer may be resting on the area; go is false, so a changed active-if can
            // alter the cursor but does not start the response.
            ex_curs_update(nullptr, false, false);
            return;
        case ResponseMessageCode::judge: {
            Rect area;
            message.result = !pointer_over(response) && ex_answer_response_rect(response, area) &&
                                     area.contains(message.event.click) && double_click_rule(response, message.event)
                                 ? 1
                                 : 0;
            return;
        }
        default: return;
    }
}

void hot_object(IconId response, ResponseMessage& message) {
    if (message.code == ResponseMessageCode::judge) {
        message.result = !pointer_over(response) &&
                                 ex_answer_lists_object(response, tag::icon::hot_objects, message.event.object) &&
                                 double_click_rule(response, message.event)
                             ? 1
                             : 0;
        return;
    }
    if (message.code == ResponseMessageCode::deactivate) ex_data_set_flags(response, icon_flag::target_active, false);
    hot_spot(response, message);
}

// The object a target area takes: the one dropped when it accepts any, else the first of its list.
IconId target_object(IconId response, const InputEvent& event) {
    if (option(response, selector::response::target_accepts_any)) return event.object;
    // Returning false from the callback stops the walk at the first listed object. With an empty
    // list the answer stays 0, which target_area's judging treats as no match.
    IconId first = 0;
    ex_answer_for_each_listed_object(response, tag::icon::target_objects, [&](IconId icon, int16_t) {
        first = icon;
        return false;
    });
    return first;
}

// A dropped object sent back slides home over this long; the learner's input meanwhile is dropped.
constexpr uint32_t put_back_ms = 1500;
constexpr uint16_t every_task_event = 0xFFFF;
// Tasks due at every tick move the object at the pace of a screen, not as fast as the processor allows.
constexpr uint32_t slide_tick_ms = 10;

// The object the target area took, where its placement puts it: back where the drag began, or at the area's
// centre; either way it then stands at its own layer again.
void place_dropped(IconId response, IconId interaction) {
    const auto placement =
        static_cast<DropPlacement>(nd_get_property(response, selector::response::target_drop_placement));
    if (placement != DropPlacement::back && placement != DropPlacement::centre) return;
    IconId icon = 0;
    ObjectKind kind = object_kind::display;
    if (option(response, selector::response::target_accepts_any)) {
        // With any object accepted the list does not tell which one came, so the icon stored by
        // target_area's judging is read back.
        icon = static_cast<IconId>(ex_brdata_get_object_matched(interaction));
    } else {
        ex_answer_for_each_listed_object(response, tag::icon::target_objects, [&](IconId listed, int16_t listed_kind) {
            icon = listed;
            kind = static_cast<ObjectKind>(listed_kind);
            return false;
        });
    }
    EngineObject* object = ex_obj_find(icon, kind);
    if (object == nullptr) return;
    if (placement == DropPlacement::centre) {
        Rect area;
        if (!ex_answer_response_rect(response, area)) return;
        ex_anim_move_to(icon, kind, rc_center(area), 0, true);
        ex_obj_reset_layer(icon, kind);
        return;
    }
    ex_anim_move_to(icon, kind, rc_center(ex_motion_saved_bounds(*object)), put_back_ms, true);
    // The flowline goes on only once the object is home.
    for (;;) {
        task_tick(every_task_event);
        ex_wind_update_screen();
        // Looked up again each round, because a task may have erased the object; the old pointer
        // must not be used after task_tick.
        object = ex_obj_find(icon, kind);
        if (object == nullptr || object->tail.motion != MotionKind::to_point) break;
        const std::optional<uint32_t> due_in = task_next_due(every_task_event);
        // Waits until the next task is due but at least 10 ms: due in 25 gives 25, due in 4 or at
        // once gives 10. With nothing scheduled it is 10 too, so the loop goes round and notices
        // the end of the motion.
        stage_wait_until(clk_now_ms() + std::max(due_in.value_or(0), slide_tick_ms));
    }
    ex_obj_reset_layer(icon, kind);
    // Clicks and keys made during the slide could otherwise be taken as answers once the flowline
    // goes on.
    ex_w_flush_input(flush_input::mouse | flush_input::keys);
}

void target_area(IconId response, ResponseMessage& message) {
    switch (message.code) {
        case ResponseMessageCode::activate:
            ex_answer_set_active(response, true);
            watch_area(response);
            watch(response, tag::expression::active_if);
            return;
        case ResponseMessageCode::deactivate:
            ex_answer_forget_area(response);
            ex_data_set_flags(response, icon_flag::target_active, false);
            ex_trig_remove_icon(response, TriggerKind::response);
            return;
        case ResponseMessageCode::reenable:
        case ResponseMessageCode::reenable_after_call:
        case ResponseMessageCode::area_changed: recompute_area(response); return;
        case ResponseMessageCode::judge: {
            Rect area;
            const IconId object = target_object(response, message.event);
            // Where any object is accepted, target_object returns the dropped one and the second
            // test holds by itself, so the area decides. An icon of 0, from an empty list or an
            // event without an object, does not match.
            message.result = object != 0 && object == message.event.object && ex_answer_response_rect(response, area) &&
                                     area.contains(message.event.drop)
                                 ? 1
                                 : 0;
            if (message.result == 1) ex_brdata_set_object_matched(interaction_of(response), object);
            return;
        }
        case ResponseMessageCode::chosen: place_dropped(response, interaction_of(response)); return;
        default: return;
    }
}

// A greyed item is one its Interaction does not take now; a perpetual one stays live while it is active.
bool menu_item_live(IconId response) {
    const IconId interaction = interaction_of(response);
    return (ex_answer_is_perpetual(response) && ex_answer_perpetual_contains(response) &&
            ex_answer_is_active(response)) ||
           (interaction == ex_kernel_current_icon() && ex_kernel_state() == KernelState::waiting);
}

// Handles the state of one item; the menu itself is built and removed by show_menu and leave_menu
// after the pass over the responses.
void pull_down(IconId response, ResponseMessage& message) {
    switch (message.code) {
        case ResponseMessageCode::activate:
            ex_answer_set_active(response, true);
            watch(response, tag::expression::active_if);
            return;
        case ResponseMessageCode::deactivate: ex_trig_remove_icon(response, TriggerKind::response); return;
        case ResponseMessageCode::suspend: ex_menu_enable_item(response, false); return;
        case ResponseMessageCode::reenable:
        case ResponseMessageCode::reenable_after_call:
            // Read afresh, because a change of the active-if during the suspension may not have
            // reached the item: menu_item_live can be false then.
            if (active_if(response)) ex_menu_enable_item(response, true);
            return;
        case ResponseMessageCode::enable:
        case ResponseMessageCode::disable:
            // Skipped for an item that is not live, which must stay greyed even if its active-if
            // turns true.
            if (menu_item_live(response)) ex_menu_enable_item(response, message.code == ResponseMessageCode::enable);
            return;
        case ResponseMessageCode::judge: message.result = message.event.chosen == response ? 1 : 0; return;
        default: return;
    }
}

void keypress(IconId response, ResponseMessage& message) {
    switch (message.code) {
        // Set so that a perpetual keypress takes part in the pass over perpetual responses.
        case ResponseMessageCode::activate: ex_answer_set_active(response, true); return;
        case ResponseMessageCode::deactivate: ex_answer_set_active(response, false); return;
        case ResponseMessageCode::judge:
            message.result = ex_hotkey_key_matches(message.event.key, response) ? 1 : 0;
            return;
        default: return;
    }
}

// A button that set the pointer's cursor no longer does once it is gone or inactive.
void refresh_button_cursor(IconId response) {
    if (nd_get_property(response, selector::response::cursor) != 0) ex_curs_update(nullptr, false, false);
}

// A calculated area that moved takes its button along.
void move_button(IconId response) {
    recompute_area(response);
    Rect area;
    ButtonObject* button = ex_button_find(response, object_kind::response);
    if (!button || !nd_get_resp_area_flag(response) || !ex_answer_response_rect(response, area)) return;
    const Rect fitted = btn_get_rect(button->button, button->label, area, true);
    DisplayMessage message;
    message.rect = fitted.empty() ? area : fitted;
    // Without a change the button is left alone, sparing an erase and a redraw. Otherwise it is
    // erased before it gets the new rectangle, while it still knows where it stands on the stage.
    if (message.rect == button->bounds) return;
    (void)button->send(OBJ_ERASE);
    (void)button->send(OBJ_SET_RECT, &message);
    (void)button->send(OBJ_INVALIDATE);
}

void activate_button(IconId response) {
    const bool enabled = active_if(response);
    watch_area(response);
    ex_button_create(response, object_kind::response, enabled);
    ex_answer_set_active(response, enabled);
    watch(response, tag::expression::active_if);
}

void button(IconId response, ResponseMessage& message) {
    switch (message.code) {
        case ResponseMessageCode::activate: activate_button(response); return;
        case ResponseMessageCode::deactivate:
        case ResponseMessageCode::display_erased:
            // The object goes before the cursor update at the end, which would otherwise still
            // find the button under the pointer and keep its cursor.
            ex_obj_erase(response, object_kind::response);
            ex_answer_forget_area(response);
            ex_answer_set_active(response, false);
            refresh_button_cursor(response);
            return;
        case ResponseMessageCode::suspend:
            if (!ex_answer_is_perpetual(response)) {
                ex_answer_set_active(response, false);
                (void)ex_button_set_active(response, false);
            }
            refresh_button_cursor(response);
            return;
        case ResponseMessageCode::reenable:
        case ResponseMessageCode::reenable_after_call:
            // Hiding the button dropped its triggers, so a button made again is activated afresh.
            if (!ex_obj_exists(response, object_kind::response)) {
                activate_button(response);
                return;
            }
            ex_answer_set_active(response, true);
            (void)ex_button_set_active(response, true);
            move_button(response);
            return;
        case ResponseMessageCode::area_changed: move_button(response); return;
        case ResponseMessageCode::enable:
        case ResponseMessageCode::disable: {
            const bool on = message.code == ResponseMessageCode::enable;
            ex_answer_set_active(response, on);
            (void)ex_button_set_enabled(response, on);
            return;
        }
        case ResponseMessageCode::judge: message.result = message.event.chosen == response ? 1 : 0; return;
        default: return;
    }
}

ConditionalMatching matching_of(IconId response) {
    // A perpetual conditional always waits for its condition to turn true.
    if (ex_answer_is_perpetual(response)) return ConditionalMatching::on_change;
    // Mode 1 polls, mode 2 waits for a change, and any other value does neither. Even then the
    // condition is still tested when the response is judged.
    const int32_t mode = nd_get_property(response, selector::response::conditional_matching);
    return mode == 1   ? ConditionalMatching::while_true
           : mode == 2 ? ConditionalMatching::on_change
                       : ConditionalMatching::off;
}

Value logical(bool on) {
    Value value;
    ev_value_set_int(on ? 1 : 0, value);
    return value;
}

void arm_conditional(IconId response, bool first) {
    switch (matching_of(response)) {
        case ConditionalMatching::while_true:
            // Polled by ex_answer_condition_task, which stops after it has started the response;
            // this call on reenabling sets it going again.
            ex_task_ensure(EngineTaskKind::conditional_poll, response, 0, conditional_poll_period);
            return;
        case ConditionalMatching::on_change: {
            const PropertyTag condition = tag::expression::condition;
            const bool now = ex_eval_bool_property(response, condition, false);
            if (first) {
                (void)ex_trig_add(TriggerKind::response, response, condition, trigger_flag::logical);
                // Caching the present value means that a condition already true on entry does not
                // fire; it must turn false and then true.
                ex_trig_set_cached(response, condition, logical(now));
                return;
            }
            ex_trig_set_flags(response, condition, trigger_flag::never_evaluate, false);
            // A change to true while the Interaction was suspended still fires: the old value stays false.
            std::optional<Value> old = ex_trig_get_cached(response, condition);
            const bool was = old && ev_value_to_bool(*old) != 0;
            // Was false and now true caches false, so the marked trigger sees a change to true and
            // fires. Was true and still true caches true, which is no change. Now false caches
            // false either way. Without a cached value the old one counts as false.
            ex_trig_set_cached(response, condition, logical(now && !was ? false : now));
            ex_trig_mark_dirty(response, condition);
            return;
        }
        case ConditionalMatching::off: return;
    }
}

void conditional(IconId response, ResponseMessage& message) {
    switch (message.code) {
        case ResponseMessageCode::activate:
            ex_answer_set_active(response, true);
            arm_conditional(response, true);
            return;
        case ResponseMessageCode::reenable:
        case ResponseMessageCode::reenable_after_call: arm_conditional(response, false); return;
        case ResponseMessageCode::deactivate:
        case ResponseMessageCode::suspend:
        case ResponseMessageCode::display_erased:
            if (matching_of(response) == ConditionalMatching::while_true) {
                ex_task_remove(EngineTaskKind::conditional_poll, response, 0);
            } else if (matching_of(response) == ConditionalMatching::on_change) {
                if (message.code == ResponseMessageCode::suspend) {
                    // Put to sleep, not removed: the cached value must survive for arm_conditional
                    // to compare with on return. Deactivation and erasing remove the trigger, and
                    // the next activation adds it anew.
                    ex_trig_set_flags(response, tag::expression::condition, trigger_flag::never_evaluate, true);
                } else {
                    ex_trig_remove(response, tag::expression::condition);
                }
            }
            return;
        case ResponseMessageCode::judge:
            message.result = ex_eval_bool_property(response, tag::expression::condition, false) ? 1 : 0;
            return;
        case ResponseMessageCode::condition_changed:
            if (message.condition) ex_ques_go_to_response(response, false);
            return;
        default: return;
    }
}

// What a time-limit response does when its Interaction is interrupted by a call or a jump through it.
enum class Interruption : int32_t { runs_on = 0, pauses = 1, restarts = 2, restarts_unless_run_out = 3 };

void start_clock(IconId response) {
    ex_answer_set_active(response, true);
    if (!nd_lock_prop(response, tag::expression::time_limit)) return;
    ex_clock_create(response, ex_clock_limit_ms(response, tag::expression::time_limit),
                    option(response, selector::response::time_limit_shown), true);
}

// There is no case for judge: the response is reached when its time runs out, through
// ex_answer_time_expired.
void time_limit(IconId response, ResponseMessage& message) {
    const auto interruption =
        static_cast<Interruption>(nd_get_property(response, selector::response::time_limit_interruption));
    const bool restarts = option(response, selector::response::time_limit_restarts);
    switch (message.code) {
        case ResponseMessageCode::activate: start_clock(response); return;
        case ResponseMessageCode::deactivate: ex_obj_erase(response, object_kind::clock); return;
        case ResponseMessageCode::reenable:
            // A clock that is gone is made anew. One that still exists is left as it is unless the
            // response asks for a restart on each return.
            if (!ex_clock_exists(response)) {
                start_clock(response);
            } else if (restarts) {
                ex_clock_restart(response, ex_clock_limit_ms(response, tag::expression::time_limit), false);
            }
            return;
        // An active-if that does not hold gives 0, and ex_answer_dispatch hands this result on to
        // its caller for chosen.
        case ResponseMessageCode::chosen: message.result = active_if(response) ? 1 : 0; return;
        case ResponseMessageCode::pause:
            if (interruption != Interruption::runs_on) ex_clock_pause(response);
            return;
        case ResponseMessageCode::resume:
            switch (interruption) {
                case Interruption::pauses: ex_clock_resume(response); return;
                case Interruption::restarts:
                    ex_clock_restart(response, ex_clock_limit_ms(response, tag::expression::time_limit), false);
                    return;
                case Interruption::restarts_unless_run_out:
                    // The last argument is true unless time_limit_restarts is set, whereas plain
                    // restarts passes false; that argument is the sole difference between the two.
                    ex_clock_restart(response, ex_clock_limit_ms(response, tag::expression::time_limit), !restarts);
                    return;
                case Interruption::runs_on: return;
            }
            return;
        default: return;
    }
}

void tries_limit(IconId response, ResponseMessage& message) {
    if (message.code != ResponseMessageCode::judge) return;
    const IconRunEntry* entry = ex_data_entry(response);
    const int32_t limit = ex_eval_int_property(response, tag::expression::tries_limit, 0);
    // Matches until it has been chosen once. With a limit of 3, a count of 2 tries gives 0 and a
    // count of 3 gives 1; once times_chosen is above 0, a count of 4 gives 0. A response without a
    // run entry counts as not yet chosen, and a limit of 0 is met at once.
    message.result =
        (entry == nullptr || entry->times_chosen == 0) && ex_brdata_get_tries(interaction_of(response)) >= limit ? 1
                                                                                                                 : 0;
}

// PresetEntry, when a calculation gave one, becomes the field's text; an empty one empties it only where allowed.
void prepare_entry_text(IconId interaction, bool emptying_allowed) {
    Value preset;
    var_get_runtime_value(interaction_variable::preset_entry, preset);
    const std::string text = ev_value_is_empty(preset) ? std::string{} : ev_value_text(preset);
    // An empty preset with emptying not allowed leaves what the learner has typed.
    if (!text.empty() || emptying_allowed) ex_textq_set_text(interaction, text);
}

// A field kept after its Interaction was left stays as feedback, erased as any display of a later sequence.
void keep_entry_as_feedback(IconId interaction) {
    (void)ex_textq_deactivate(interaction);
    ex_textq_set_marker(interaction, false);
    if (EngineObject* field = ex_obj_find(interaction, object_kind::text_entry)) {
        // A new sequence number and the erasable mark put the field among the ordinary displays;
        // while in use it has sequence 0.
        field->tail.sequence = ex_seq_next();
        field->tail.erasable = 1;
        (void)field->send(OBJ_INVALIDATE);
    }
}

void entry_field_follow_up(IconId interaction, ResponseMessageCode code) {
    const bool marker = option(interaction, selector::interaction::entry_marker_shown);
    switch (code) {
        case ResponseMessageCode::activate:
            ex_textq_create(interaction);
            if (EngineObject* field = ex_obj_find(interaction, object_kind::text_entry)) field->tail.sequence = 0;
            prepare_entry_text(interaction, true);
            return;
        case ResponseMessageCode::deactivate:
            // ex_textq_store_entry runs first whatever the option says, so the learner's text is
            // taken before the field goes. If it returns false the field is erased even when the
            // option would keep it.
            if (!ex_textq_store_entry(interaction) ||
                option(interaction, selector::interaction::entry_erased_on_leaving)) {
                ex_obj_erase(interaction, object_kind::text_entry);
            } else {
                keep_entry_as_feedback(interaction);
            }
            return;
        case ResponseMessageCode::suspend:
            ex_textq_suspend(interaction);
            ex_textq_set_marker(interaction, false);
            return;
        case ResponseMessageCode::reenable:
        case ResponseMessageCode::reenable_after_call:
            (void)ex_textq_field_rect(interaction);
            if (!ex_textq_activate(interaction, true)) ex_textq_create(interaction);
            if (marker) ex_textq_set_marker(interaction, true);
            // After a call the learner's text stays unless a preset replaces it. On an ordinary
            // return an empty preset empties the field, provided ex_misc_clear_entry is false.
            prepare_entry_text(interaction, code == ResponseMessageCode::reenable && !ex_misc_clear_entry());
            return;
        default: return;
    }
}

// Indexed by ResponseType; types 0 and 1 have none.
constexpr std::array<Handler, 12> handlers = {
    nullptr,  nullptr, text_entry,  hot_spot,   target_area, pull_down,
    keypress, button,  conditional, time_limit, tries_limit, hot_object,
};

// The Interaction's pull-down shows all its items, made anew or refilled.
void show_menu(IconId interaction) {
    if (!ex_menu_build_items(interaction, true)) ex_menu_add_item(interaction);
}

// Left, the Interaction's pull-down keeps its perpetual items, or goes when it has none.
void leave_menu(IconId interaction, bool perpetual_items) {
    if (!perpetual_items || !ex_menu_build_items(interaction, false)) ex_menu_remove_items(interaction);
}

}  // namespace

ResponseBranch ex_answer_branch(IconId response) {
    return static_cast<ResponseBranch>(nd_get_property(response, selector::response::branch));
}

bool ex_answer_is_perpetual(IconId response) { return option(response, selector::response::perpetual); }

bool ex_answer_is_active(IconId response) {
    const IconRunEntry* entry = ex_data_entry(response);
    return entry != nullptr && (entry->watch & icon_watch::response_active) != 0;
}

void ex_answer_set_active(IconId response, bool active) {
    // Without a run entry the request is dropped, so a later ex_answer_is_active still says no.
    // The other bits of watch are kept.
    if (IconRunEntry* entry = ex_data_entry(response)) {
        entry->watch = static_cast<uint8_t>(active ? entry->watch | icon_watch::response_active
                                                   : entry->watch & ~icon_watch::response_active);
    }
}

int32_t ex_answer_dispatch(IconId response, ResponseMessage& message) {
    // Judging picks the handler by the kind of the event, other codes by the type of the response,
    // so event kinds share the table's numbering: kind 6 goes to keypress. Callers must send an
    // event to responses of its own kind, or another type's handler judges them.
    const auto type = static_cast<size_t>(message.code == ResponseMessageCode::judge
                                              ? static_cast<uint32_t>(message.event.kind)
                                              : static_cast<uint32_t>(nd_get_response_type(response)));
    // Types 0 and 1 have a null entry, and 12 or more is out of range; both are answered without a
    // handler.
    const Handler handler = type < handlers.size() ? handlers[type] : nullptr;
    if (handler == nullptr) return handler_answer;
    handler(response, message);
    // For judge the return value is 1 even when nothing matched; the verdict is in message.result.
    // For chosen the result itself is returned, which a handler that ignores the code leaves as
    // the caller set it.
    return message.code == ResponseMessageCode::chosen ? message.result : handler_answer;
}

void ex_answer_pass(IconId interaction, ResponseMessageCode code) {
    uint16_t perpetual_met = 0;
    bool text_entry = false;
    bool menu_items = false;
    bool perpetual_menu_items = false;
    for (IconId response = nd_first_child(interaction); response != 0; response = nd_next_sibling(response)) {
        const bool perpetual = ex_answer_is_perpetual(response);
        // Noted before perpetual responses are skipped, so the field and the menu are looked after
        // even if all their responses are perpetual.
        if (nd_get_response_type(response) == ResponseType::text_entry) text_entry = true;
        if (nd_get_response_type(response) == ResponseType::pull_down) {
            menu_items = true;
            perpetual_menu_items = perpetual_menu_items || perpetual;
        }
        if (perpetual) {
            // Perpetual responses hear no suspend or deactivate from here, which keeps them live
            // after the Interaction is left.
            if (code != ResponseMessageCode::activate) continue;
            // On re-entry it moves up, with the others of the most recent Interaction.
            ex_answer_perpetual_remove(response);
            // Positions count from 1 in child order: three perpetual responses are inserted at 1,
            // 2 and 3. Removing first prevents a second listing.
            ex_answer_perpetual_insert(response, ++perpetual_met);
        }
        ResponseMessage message{.code = code, .context = interaction};
        (void)ex_answer_dispatch(response, message);
    }
    const bool rebuilt = code == ResponseMessageCode::activate || code == ResponseMessageCode::reenable ||
                         code == ResponseMessageCode::reenable_after_call;
    if (rebuilt) ex_hotkey_collect(interaction);
    if (code == ResponseMessageCode::deactivate || code == ResponseMessageCode::suspend) ex_hotkey_clear_sets();
    if (code == ResponseMessageCode::deactivate) {
        // Suspension keeps the remembered event and the words matched so far; leaving the
        // Interaction drops them, so that re-entry starts with none.
        ex_judge_remember_event(interaction, nullptr);
        ex_judge_forget_word_matches(interaction);
    }
    if (text_entry) entry_field_follow_up(interaction, code);
    if (menu_items && rebuilt) show_menu(interaction);
    if (menu_items && code == ResponseMessageCode::deactivate) leave_menu(interaction, perpetual_menu_items);
}

// The entry is stored before the jump, so what was typed when the time ran out is not lost.
void ex_answer_time_expired(IconId response) {
    (void)ex_textq_store_entry(interaction_of(response));
    ex_kernel_plan_jump(response, expired_jump);
}

void ex_answer_trigger_changed(IconId response, PropertyTag property, const Value& value) {
    ResponseMessage message{.context = interaction_of(response)};
    Value copy;
    // Works on a copy, as value is const; a copy that fails counts as false, which for an
    // active-if means disable.
    const bool on = ev_value_copy(copy, value) && ev_value_to_bool(copy) != 0;
    if (property == tag::expression::active_if) {
        message.code = on ? ResponseMessageCode::enable : ResponseMessageCode::disable;
    } else if (property == tag::expression::condition) {
        message.code = ResponseMessageCode::condition_changed;
        message.condition = on;
    } else if (std::find(area_properties.begin(), area_properties.end(), property) != area_properties.end()) {
        message.code = ResponseMessageCode::area_changed;
    } else {
        return;
    }
    (void)ex_answer_dispatch(response, message);
}

// The poll started by arm_conditional. True is returned as long as the condition is false; once it
// holds, the response is started and false ends the polling until arm_conditional starts it again.
bool ex_answer_condition_task(int32_t response, int32_t) {
    if (!ex_eval_bool_property(response, tag::expression::condition, false)) return true;
    ex_ques_go_to_response(response, false);
    return false;
}

}  // namespace qs
