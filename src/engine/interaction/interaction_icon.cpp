/*
 * Carries an Interaction through its life as messages arrive at ex_ques_handler: entering sets up
 * timers, display and responses, choose begins the wait, child_chosen does the work of a choice,
 * proceed follows the response's branch, and leaving stops the timer and deactivates the
 * responses. User choices and preset texts come in through ex_ques_choose_response and
 * ex_ques_judge_preset, which hand a match to ex_ques_go_to_response. State between messages lies
 * in the icon's branch data: the selected path tells a first wait from a later one, and the
 * continue flag tells start_waiting whether to wait.
 */
#include "engine/interaction/interaction_icon.h"

#include <string>

#include "engine/display/display_icons.h"
#include "engine/display/engine_objects.h"
#include "engine/display/erasing.h"
#include "engine/display/presentation_state.h"
#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/interaction/check_marks.h"
#include "engine/interaction/entry_field.h"
#include "engine/interaction/judging.h"
#include "engine/interaction/response_buttons.h"
#include "engine/interaction/response_cursors.h"
#include "engine/interaction/responses.h"
#include "engine/interaction/time_limit_clocks.h"
#include "engine/kernel/jumps.h"
#include "engine/session/drawing_state.h"
#include "engine/session/response_statistics.h"
#include "engine/session/session_timing.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "language/variable_store.h"

namespace qs {

namespace {

// How a response is gone to: as a goto of its waiting Interaction, or as a jump of that kind.
constexpr uint16_t judged_goto = goto_flag::erase_level_1 | goto_flag::count_try;
constexpr uint16_t chosen_goto = goto_flag::erase_level_1;

uint16_t goto_flags(bool judged) { return judged ? judged_goto : chosen_goto; }

bool all_perpetual(IconId interaction) {
    for (IconId response = nd_first_child(interaction); response != 0; response = nd_next_sibling(response)) {
        if (!ex_answer_is_perpetual(response)) return false;
    }
    return true;
}

std::string stored_text(VariableId variable) {
    Value value;
    var_get_runtime_value(variable, value);
    return ev_value_is_empty(value) ? std::string{} : ev_value_text(value);
}

void empty_stored_text(VariableId variable) {
    Value empty;
    (void)ev_value_set_text(empty, "");
    (void)var_set_runtime_value(variable, empty);
}

// A re-entry (fresh is false) clears the choice counts, timers and word matches again but keeps
// Tries, and it neither runs the calculation nor shows the display nor activates the responses.
void enter(IconId interaction, bool fresh) {
    if (fresh) ex_brdata_set_tries(interaction, 0);
    ex_score_count_interaction(interaction);
    ex_brdata_set_selected_path(interaction, 0);
    for (IconId response = nd_first_child(interaction); response != 0; response = nd_next_sibling(response)) {
        if (IconRunEntry* entry = ex_data_entry(response)) entry->times_chosen = 0;
    }
    ex_brdata_set_timer(interaction, StopwatchCommand::reset);
    ex_brdata_restart_response_timer(interaction);
    ex_judge_forget_word_matches(interaction);
    ex_trig_notify(TriggerEvent::interaction_changed, interaction);
    ex_trig_notify(TriggerEvent::entry_text_changed, interaction);
    if (fresh) {
        // The calculation comes first, so that what it sets is in place when the display is shown
        // and the responses are activated.
        ex_eval_run_calc(interaction);
        if (ex_disp_has_graphics(interaction))
            (void)ex_disp_show(interaction, display_show::keep_sequence | display_show::renew);
        ex_mark_show(interaction);
        ex_answer_pass(interaction, ResponseMessageCode::activate);
        ex_curs_update(nullptr, false, false);
    }
    ex_trig_notify(TriggerEvent::interaction_judged, interaction);
}

// The Interaction's display and function picture leave the stage with its erase transition.
void erase_display(IconId interaction) {
    (void)ex_wind_set_effect(nd_get_property(interaction, selector::interaction::erase_transition), interaction,
                             tag::icon::erase_transition_name);
    ex_obj_erase(interaction, object_kind::display);
    ex_obj_erase(interaction, object_kind::function_picture);
    ex_mark_erase(interaction);
}

void leave(IconId interaction) {
    ex_brdata_set_timer(interaction, StopwatchCommand::stop);
    ex_answer_pass(interaction, ResponseMessageCode::deactivate);
    // Erase options below 2 already let a choice erase the display, 2 keeps it until here, and 3
    // or more leave it standing.
    if (nd_get_property(interaction, selector::computed::erase_option) <= 2) erase_display(interaction);
    (void)ex_perm_sync_reached(sync_mode::matched, IconKind::interaction, interaction);
    (void)ex_perm_sync_reached(sync_mode::finished, IconKind::interaction, interaction);
}

// The continue flag is set first and withdrawn when ex_ques_child_done has chosen what comes next;
// start_waiting then does nothing. With no selected path there is no branch to follow. If the
// Interaction is to wait again, its calculation runs once more before that.
void proceed(IconId interaction) {
    (void)ex_brdata_set_continue(interaction, true);
    const IconId selected = ex_brdata_get_selected_path(interaction);
    if (selected == 0) return;
    if (ex_ques_child_done(interaction, selected)) {
        (void)ex_brdata_set_continue(interaction, false);
    } else {
        ex_eval_run_calc(interaction);
    }
}

// A continued choice is a further match of an action already taken, so it skips the work done once
// per action: stopping the response timer, emptying the stored texts, suspending the responses and
// counting the choice.
void chosen(IconId interaction, IconId response, uint16_t flags) {
    const bool continued = (flags & choice_flag::continued) != 0;
    if ((flags & choice_flag::counts_try) != 0) (void)ex_brdata_add_tries(interaction, 1);
    if (!continued) {
        ex_brdata_stop_response_timer(interaction);
        // JudgeString has to be empty before the next wait, or start_waiting would have the same
        // text judged again.
        empty_stored_text(interaction_variable::judge_string);
        empty_stored_text(interaction_variable::preset_entry);
        ex_misc_set_clear_entry(true);
        ex_answer_pass(interaction, ResponseMessageCode::suspend);
    }
    if ((flags & choice_flag::display_erased) != 0 &&
        nd_get_property(interaction, selector::computed::erase_option) < 2) {
        erase_display(interaction);
        ex_answer_pass(interaction, ResponseMessageCode::display_erased);
    }
    ResponseMessage after{.code = ResponseMessageCode::chosen, .context = interaction};
    (void)ex_answer_dispatch(response, after);
    ex_brdata_set_selected_path(interaction, response);
    if (IconRunEntry* entry = ex_data_entry(response)) ++entry->times_chosen;
    ex_data_set_flags(response, icon_flag::available, false);
    if (ex_answer_branch(response) == ResponseBranch::exit) {
        ex_clock_stop_children(interaction);
        ex_brdata_set_timer(interaction, StopwatchCommand::stop);
    }
    if (!continued) ex_score_count_response(interaction, response);
    // A status other than 0 stands: the first response that brings one sets it, and later ones do
    // not replace it.
    if (ex_brdata_get_status(interaction) == 0) {
        ex_brdata_set_status(interaction, nd_get_property(response, selector::response::judged_status));
    }
    ex_mark_update(response, nullptr);
    (void)ex_perm_sync_reached(sync_mode::matched, IconKind::interaction, interaction);
    ex_trig_notify(TriggerEvent::interaction_changed, interaction);
}

void start_waiting(IconId interaction) {
    if (!ex_brdata_get_continue(interaction) || nd_first_child(interaction) == 0 || all_perpetual(interaction)) {
        return;
    }
    // A preset text is judged before the kernel is set to wait; when it matches, its response is
    // already being gone to and no wait begins.
    if (ex_ques_judge_preset(interaction)) return;
    ex_kernel_set_state(KernelState::waiting);
    // A selected path means that a response has run and the Interaction waits again: its display
    // is shown once more, the entry text goes back into the field and the suspended responses are
    // enabled. At the first wait the path is still 0 and what enter set up serves.
    if (ex_brdata_get_selected_path(interaction) != 0) {
        if (ex_disp_has_graphics(interaction)) (void)ex_disp_show(interaction, display_show::keep_sequence);
        ex_mark_show(interaction);
        if (const std::optional<std::string_view> entry = var_entry_text(interaction)) {
            ex_textq_set_text(interaction, *entry);
        }
        ex_answer_pass(interaction, ResponseMessageCode::reenable);
        ex_curs_arm_feedback_erase();
        ex_curs_update(nullptr, false, false);
    }
    ex_trig_notify(TriggerEvent::interaction_judged, interaction);
    (void)ex_textq_activate(interaction, true);
}

// Suspending comes with a call alone; when the path is left the responses are just paused. The
// continue button changes whether or not the Interaction was waiting. call_returned undoes these
// steps in the opposite order.
void call_pushed(IconId interaction, bool pushed) {
    if (ex_kernel_state() == KernelState::waiting) {
        ex_answer_pass(interaction, ResponseMessageCode::pause);
        if (pushed) ex_answer_pass(interaction, ResponseMessageCode::suspend);
    }
    ex_button_set_continue(interaction, false);
}

void call_returned(IconId interaction, bool returned) {
    if (ex_kernel_state() == KernelState::waiting) {
        if (returned) ex_answer_pass(interaction, ResponseMessageCode::reenable_after_call);
        ex_answer_pass(interaction, ResponseMessageCode::resume);
    }
    ex_button_set_continue(interaction, true);
}

}  // namespace

int32_t ex_ques_handler(IconMessage& message) {
    const IconId icon = message.icon;
    switch (message.code) {
        case IconMessageCode::enter: enter(icon, true); return 0;
        case IconMessageCode::reentered: enter(icon, false); return 0;
        case IconMessageCode::leaving:
        case IconMessageCode::jumped_out: leave(icon); return 0;
        case IconMessageCode::proceed: proceed(icon); return 0;
        case IconMessageCode::child_chosen: chosen(icon, message.other, message.flags); return 0;
        case IconMessageCode::key: return 1;
        case IconMessageCode::call_pushed: call_pushed(icon, true); return 0;
        case IconMessageCode::left_on_path: call_pushed(icon, false); return 0;
        case IconMessageCode::call_returned: call_returned(icon, true); return 0;
        case IconMessageCode::entered_on_path: call_returned(icon, false); return 0;
        case IconMessageCode::choose: start_waiting(icon); return 0;
        default: return 0;
    }
}

void ex_ques_go_to_response(IconId response, bool judged) {
    // Three ways lead to a response: a goto when its Interaction is current, a call when its
    // branch returns to the caller and the current icon lies outside its Interaction, and a jump
    // otherwise.
    const IconId interaction = nd_get_parent(response);
    if (interaction == ex_kernel_current_icon()) {
        ex_kernel_goto(interaction, response, goto_flags(judged));
        return;
    }
    if (ex_answer_branch(response) == ResponseBranch::return_to_caller) {
        const int16_t depth = ex_kernel_call_depth();
        const CallFrame* top = depth > 0 ? ex_kernel_frame(static_cast<int16_t>(depth - 1)) : nullptr;
        // The response is already running as the latest call; calling it again would stack a
        // second return.
        if (top != nullptr && top->called == response) return;
        if (!nd_is_within(ex_kernel_current_icon(), interaction)) {
            ex_erase_return_feedback(response);
            ex_kernel_call(response, true);
            return;
        }
    }
    ex_kernel_plan_jump(response, static_cast<int16_t>(goto_flags(judged)));
}

void ex_ques_choose_response(IconId response) {
    const IconId interaction = nd_get_parent(response);
    // A perpetual response of another Interaction is gone to without judging. For the rest the
    // judging decides, and result.response may be another one: a matching conditional response
    // that stands before the button takes the choice.
    if (ex_answer_is_perpetual(response) && interaction != ex_kernel_current_icon()) {
        ex_ques_go_to_response(response, true);
        return;
    }
    const bool menu = nd_get_response_type(response) == ResponseType::pull_down;
    const InputEvent event{.kind = menu ? input_kind::menu : input_kind::button, .chosen = response};
    JudgeResult result;
    if (ex_judge_event(event, result)) ex_ques_go_to_response(result.response, true);
}

bool ex_ques_child_done(IconId interaction, IconId response) {
    const ResponseBranch branch = ex_answer_branch(response);
    // A called response whose branch is not to return may still have its frame on top of the call
    // stack; that is settled before the branch is followed.
    if (branch != ResponseBranch::return_to_caller) {
        const int16_t depth = ex_kernel_call_depth();
        const CallFrame* top = depth > 0 ? ex_kernel_frame(static_cast<int16_t>(depth - 1)) : nullptr;
        if (top != nullptr && top->called == response) ex_kernel_return(response);
    }
    switch (branch) {
        case ResponseBranch::exit: ex_judge_remember_event(interaction, nullptr); return true;
        case ResponseBranch::continue_on:
            // The remembered event is kept while a next match is found, so that the one after it
            // can be judged from the same event. Without a match this branch ends as try_again
            // does.
            if (const IconId next = ex_judge_continue(interaction, response); next != 0) {
                // The handling of a continued choice leaves it uncounted, so the count is made
                // here.
                ex_score_count_response(interaction, next);
                ex_kernel_goto(interaction, next, goto_flag::continued);
                return true;
            }
            break;
        case ResponseBranch::return_to_caller:
            ex_judge_remember_event(interaction, nullptr);
            return ex_kernel_pop_call(response);
        case ResponseBranch::try_again: break;
    }
    ex_judge_remember_event(interaction, nullptr);
    // A tries limit after the selected response gets its turn before the Interaction waits again.
    if (const IconId limit = ex_judge_tries_limit(interaction); limit != 0) {
        ex_kernel_goto(interaction, limit, goto_flag::continued);
        return true;
    }
    return false;
}

bool ex_ques_enter_key() {
    ButtonObject* button = ex_button_default();
    if (!button || button->tail.kind != object_kind::response || !ex_button_can_press(*button)) return false;
    // The flash presses the button, which chooses the response: going to it here as well would tell the
    // Interaction twice.
    ex_button_click_flash(button->tail.icon, button->tail.kind);
    return true;
}

bool ex_ques_judge_preset(IconId interaction) {
    const std::string text = stored_text(interaction_variable::judge_string);
    if (text.empty()) return false;
    var_set_entry_text(interaction, text);
    JudgeResult result;
    // Judged directly, since ex_judge_text_entry needs the waiting state, which start_waiting has
    // not set yet. A text that fails adds no try here.
    if (!ex_judge_interaction(interaction, InputEvent{.kind = input_kind::text}, result)) return false;
    ex_ques_go_to_response(result.response, true);
    return true;
}

}  // namespace qs
