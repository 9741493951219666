/*
 * Runs the flowline one state at a time: the position is an icon and a state, and each
 * ex_kernel_step carries out a waiting request or does what the state calls for. An icon is
 * entered, has its handler run, is left, and hands on to a sibling or its container, until the
 * root ends the piece. Handlers are reached through ex_kernel_send and steer by changing the state
 * or leaving a request, so the state set before a send holds if the handler does nothing. All of
 * it lives in the one context_record, which the jump and call code also writes through kernel().
 */
#include "engine/kernel/kernel.h"

#include <utility>

#include "engine/display/erasing.h"
#include "engine/icons/icon_flags.h"
#include "engine/icons/sequence_numbers.h"
#include "engine/icons/sound_icons.h"
#include "engine/interaction/response_buttons.h"
#include "engine/kernel/jumps.h"
#include "engine/kernel/kernel_context.h"
#include "engine/session/idle.h"
#include "engine/session/quitting.h"
#include "engine/session/session.h"
#include "engine/session/session_timing.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"

namespace qs {

namespace {

KernelContext context_record;

// The branching option of a response that is entered by a call and returns to its caller.
constexpr int32_t response_branch_return = 3;

KernelState state() { return context_record.position.state; }
void set_state(KernelState state) { context_record.position.state = state; }

// A handler that parks its container for media has it left instead: containers never wait for media.
void proceed_in(IconId container) {
    // Set before the send, so that the next step asks the container to choose unless its handler
    // picks another state or makes another icon current.
    set_state(KernelState::run_handler);
    (void)ex_kernel_send(IconMessageCode::proceed, container);
    if (state() == KernelState::waiting_media) set_state(KernelState::leave);
}

uint16_t choice_flags(uint16_t goto_flags) {
    uint16_t flags = 0;
    if ((goto_flags & goto_flag::continued) != 0) flags |= choice_flag::continued;
    if ((goto_flags & goto_flag::count_try) != 0) flags |= choice_flag::counts_try;
    if ((goto_flags & goto_flag::erase_level_1) != 0) flags |= choice_flag::display_erased;
    return flags;
}

// An Interaction with nothing to answer, or only perpetual responses, or a Decision path, may be left as if a
// response had matched.
bool leaves_as_response(IconId icon) {
    // The root has to reach pass_on, which turns its end into at_end.
    if (number_of(icon) == icon_number::root) return false;
    if (nd_get_property(icon, selector::computed::leaves_as_response) == 0) return false;
    if (nd_is_decision_path(icon)) return true;
    if (nd_get_kind(icon) != IconKind::interaction) return false;
    for (IconId response = nd_first_child(icon); response != 0; response = nd_next_sibling(response)) {
        if (nd_get_property(response, selector::response::perpetual) == 0) return false;
    }
    return true;
}

void fire_if_watched(IconId icon) {
    if (ex_data_is_watched(icon)) ex_trig_fire_now(TriggerEvent::watched_icon, icon);
}

void enter_current() {
    const IconId icon = context_record.position.icon;
    const IconKind kind = context_record.position.kind;
    if (context_record.log_length > 0) ex_kernel_log_icon(icon);
    fire_if_watched(icon);
    set_state(KernelState::run_handler);
    if (nd_is_branching_kind(kind)) {
        ex_seq_set_icon_number(icon, ex_seq_next());
        ex_kernel_set_current_container(icon);
        (void)ex_kernel_send(IconMessageCode::enter, icon);
        proceed_in(icon);
    } else {
        // What it draws belongs with the displays drawn since the last container was entered.
        ex_seq_set_icon_number(icon, ex_seq_counter());
        if (kind == IconKind::sound && snd_is_playing() && nd_get_property(icon, selector::sound::waits_for_previous)) {
            // Parked until the playing sound ends, which then runs its calculation and lets it play.
            set_state(KernelState::waiting_media);
            snd_defer_icon(icon);
        } else {
            // Only the calculation runs in this step; the state is still run_handler, so the next
            // step sends the icon its enter message.
            ex_eval_run_calc(icon);
        }
    }
}

void run_handler() {
    const IconId icon = context_record.position.icon;
    // The default outcome: a handler that leaves the state alone is done, while one that waits,
    // parks for media or halts sets its own state during the send. Setting this after the send
    // would wipe that out.
    set_state(KernelState::leave);
    (void)ex_kernel_send(
        nd_is_branching_kind(context_record.position.kind) ? IconMessageCode::choose : IconMessageCode::enter, icon);
}

// The icon is done: pass on to what follows it. Whether the kernel has nothing more to do now.
bool pass_on() {
    const IconId icon = context_record.position.icon;
    const IconKind kind = context_record.position.kind;
    if (nd_is_branching_kind(kind)) {
        ex_erase_container_level(icon, erase_level_leaving);
        (void)ex_kernel_send(IconMessageCode::leaving, icon);
    }
    if (number_of(icon) == icon_number::root) {
        set_state(KernelState::at_end);
        return true;
    }
    const IconId parent = nd_get_parent(icon);
    const IconKind parent_kind = nd_get_kind(parent);
    // Only icons in the ordinary list are pages and end one at a time; those in an entry or exit
    // list run on from sibling to sibling.
    const bool page = parent_kind == IconKind::framework && nd_child_list_of(parent, icon) == ChildList::ordinary;
    if (parent_kind == IconKind::interaction || parent_kind == IconKind::decision || page) {
        ex_erase_note_child(parent, icon);
        if (ex_kernel_send(IconMessageCode::page_ended, parent, icon) == list_answer::halt) {
            set_state(KernelState::halted);
            return true;
        }
        // The container becomes current again to choose once more: proceed_in may settle its state
        // at once, otherwise the next step asks it.
        ex_kernel_set_current(parent, KernelState::run_handler);
        ex_kernel_set_current_container(parent);
        proceed_in(parent);
    } else if (const IconId next = nd_next_sibling(icon); next != 0) {
        ex_kernel_set_current(next, KernelState::enter);
    } else if (parent_kind == IconKind::framework) {
        // With `stay` the position the handler chose stands. With `run_jump` a plan that broke off
        // at run_list is taken up again, as its later actions are still queued. An answer other
        // than these and `halt` falls through to the notices below.
        const int32_t answer = ex_kernel_send(IconMessageCode::list_ended, parent, icon);
        if (answer == list_answer::stay) return false;
        if (answer == list_answer::run_jump) {
            ex_kernel_run_actions();
            return false;
        }
        if (answer == list_answer::halt) {
            set_state(KernelState::halted);
            return true;
        }
    } else {
        // Reached at the end of a Map, for instance: it becomes current in the state its last icon
        // had, leave or response_done, so the next step passes on from it. Three nested Maps that
        // end together take three such steps.
        ex_kernel_set_current(parent, state());
    }
    fire_if_watched(icon);
    if (kind == IconKind::map || kind == IconKind::wait || kind == IconKind::calc) {
        (void)ex_perm_sync_reached(sync_mode::finished, kind, icon);
    }
    return false;
}

bool leave_current() {
    const IconId icon = context_record.position.icon;
    // Done once per leaving: an icon that then waits as a matched response comes back through
    // response_done, which goes straight to pass_on and skips both this part and the test that
    // would match it again.
    ex_data_set_flags(icon, icon_flag::left, true);
    ex_trig_fire_now(TriggerEvent::icon_left, icon);
    if (leaves_as_response(icon)) {
        ex_kernel_response_matched(icon);
        return true;
    }
    return pass_on();
}

// Runs the state's part of a step; whether the kernel has nothing more to do now.
bool dispatch() {
    switch (state()) {
        case KernelState::enter: enter_current(); return false;
        case KernelState::run_handler: run_handler(); return false;
        case KernelState::leave: return leave_current();
        case KernelState::response_done: return pass_on();
        case KernelState::waiting:
            if (context_record.position.kind != IconKind::decision) return true;
            (void)ex_kernel_send(IconMessageCode::choose, context_record.position.icon);
            return false;
        case KernelState::waiting_media:
        case KernelState::response_matched:
        case KernelState::at_end:
        case KernelState::halted: return true;
    }
    return true;
}

void run_request() {
    // Cleared before it is carried out, since ex_kernel_request drops what comes while one is
    // pending; a callback can thus ask for the next change.
    const KernelRequest request = std::exchange(context_record.request, KernelRequest{});
    switch (request.kind) {
        case KernelRequestKind::jump:
            // A response that returns is entered as a call, so that a frame remembers where to go
            // back; other targets are planned as a jump, which pushes no frame.
            if (nd_is_response(request.icon) &&
                nd_get_property(request.icon, selector::response::branch) == response_branch_return) {
                ex_kernel_call(request.icon, true);
            } else {
                ex_kernel_plan_jump(request.icon, jump_kind::ordinary);
            }
            return;
        case KernelRequestKind::quit: ex_quit(QuitKind::to_caller, false); return;
        case KernelRequestKind::restart: ex_restart(); return;
        case KernelRequestKind::callback:
            if (request.callback) request.callback(request.argument);
            return;
        case KernelRequestKind::none: return;
    }
}

}  // namespace

KernelContext& kernel() { return context_record; }

int32_t ex_kernel_send(IconMessage& message) {
    const IconTypeHandler handler = ex_icon_type_handler(nd_get_kind(message.icon));
    return handler ? handler(message) : 0;
}

int32_t ex_kernel_send(IconMessageCode code, IconId icon, IconId other) {
    IconMessage message{.code = code, .icon = icon, .other = other};
    return ex_kernel_send(message);
}

// Returns true when the kernel has nothing more to do for now. Trigger updates come first, as they
// may leave a request, and a request uses up the step. One raised during dispatch is carried out
// at once unless dispatch returned true; then it waits, and ex_kernel_has_work reports it.
bool ex_kernel_step() {
    ex_trig_update();
    if (ex_kernel_request_pending()) {
        run_request();
        return false;
    }
    if (dispatch()) return true;
    if (ex_kernel_request_pending()) run_request();
    return false;
}

// Waiting, parked, matched, halted and ended states have no work of their own; a pending request
// still counts. While paused or without a presentation window, not even a request does.
bool ex_kernel_has_work() {
    if (context_record.paused || ex_presentation_window() == WindowId::none) return false;
    if (ex_kernel_request_pending()) return true;
    const KernelState current = state();
    return current == KernelState::enter || current == KernelState::leave || current == KernelState::run_handler ||
           current == KernelState::response_done;
}

// False just in waiting_media and run_handler; waiting, halted and at_end give true.
bool ex_kernel_is_running() { return state() != KernelState::waiting_media && state() != KernelState::run_handler; }

bool ex_kernel_at_end() { return state() == KernelState::at_end; }

bool ex_kernel_paused() { return context_record.paused; }

KernelState ex_kernel_state() { return state(); }

void ex_kernel_set_state(KernelState new_state) { set_state(new_state); }

IconId ex_kernel_current_icon() { return context_record.position.icon; }

IconId ex_kernel_context_icon() { return context_record.context; }

// The cached kind must match the icon, as enter_current and pass_on branch on it without asking
// the flowline. No message or trigger goes out from here, so callers send their own.
void ex_kernel_set_current(IconId icon, KernelState new_state) {
    context_record.position.icon = icon;
    context_record.position.kind = nd_get_kind(icon);
    context_record.position.state = new_state;
    context_record.context = icon;
}

void ex_kernel_request(const KernelRequest& request) {
    // A flow change already asked for in this step wins; a second one is dropped.
    if (ex_kernel_request_pending()) return;
    context_record.request = request;
}

bool ex_kernel_request_pending() { return context_record.request.kind != KernelRequestKind::none; }

void ex_kernel_goto(IconId container, IconId child, uint16_t flags) {
    IconMessage message{
        .code = IconMessageCode::child_chosen, .icon = container, .other = child, .flags = choice_flags(flags)};
    // Kept because ex_kernel_set_current overwrites it. The old icon is reported only when the
    // child lies outside it, so going from a container to its own child reports nothing.
    const IconId old_context = context_record.context;
    if ((flags & goto_flag::erase_level_1) != 0) ex_erase_container_level(container, erase_level_pages);
    (void)ex_kernel_send(message);
    ex_kernel_set_current(child, KernelState::enter);
    if (!nd_is_within(child, old_context)) fire_if_watched(old_context);
}

// The icon may be waiting underneath a call: its frame is then changed, for ex_kernel_pop_call to
// restore later. False means it was found waiting neither at the current position nor in a frame.
bool ex_kernel_end_wait(IconId icon) {
    if (context_record.position.icon == icon && state() == KernelState::waiting) {
        set_state(KernelState::leave);
        return true;
    }
    for (auto frame = context_record.frames.rbegin(); frame != context_record.frames.rend(); ++frame) {
        if (frame->caller.icon == icon && frame->caller.state == KernelState::waiting) {
            // It leaves when the call returns to it.
            frame->caller.state = KernelState::leave;
            return true;
        }
    }
    return false;
}

void ex_kernel_wait_media() { set_state(KernelState::waiting_media); }

// Goes back to run_handler, so the parked icon gets its handler message on the next step. In other
// states a late end of media changes nothing.
bool ex_kernel_media_done() {
    if (state() != KernelState::waiting_media) return false;
    set_state(KernelState::run_handler);
    return true;
}

void ex_kernel_halt() { set_state(KernelState::halted); }

// Without a mouse point the message is a key; the key code goes along in both cases. Outside
// `waiting` the input is dropped with 0, also while a matched response waits for its button.
int32_t ex_kernel_post_input(const Point* mouse, KeyCode key) {
    if (state() != KernelState::waiting) return 0;
    IconMessage message{.code = mouse ? IconMessageCode::mouse : IconMessageCode::key,
                        .icon = context_record.position.icon,
                        .key = key};
    if (mouse) message.mouse = *mouse;
    return ex_kernel_send(message);
}

bool ex_kernel_resume_halted(KeyCode key) {
    if (state() != KernelState::halted) return false;
    IconMessage message{.code = IconMessageCode::key, .icon = context_record.position.icon, .key = key};
    (void)ex_kernel_send(message);
    return true;
}

void ex_kernel_response_matched(IconId icon) {
    ex_kernel_set_current(icon, KernelState::response_matched);
    // The matched icon waits for its continue button, unless it is an Interaction that does not ask for one.
    if (nd_get_kind(icon) != IconKind::interaction ||
        nd_get_property(icon, selector::interaction::continue_button) != 0) {
        ex_button_create(icon, object_kind::continue_button, true);
    }
}

// Unforced, it refuses while the continue button still exists. Jumps force it, which removes the
// button before the kernel moves away.
bool ex_kernel_response_done(bool force) {
    if (state() != KernelState::response_matched) return false;
    const IconId icon = context_record.position.icon;
    if (!force && ex_obj_exists(icon, object_kind::continue_button)) return false;
    ex_obj_erase(icon, object_kind::continue_button);
    set_state(KernelState::response_done);
    return true;
}

void ex_kernel_set_current_container(IconId icon) {
    KernelPosition& position = context_record.position;
    const auto record = [icon](IconId& current, TriggerEvent changed) {
        if (std::exchange(current, icon) != icon) ex_trig_fire_now(changed, 0);
    };
    switch (nd_get_kind(icon)) {
        case IconKind::interaction: record(position.interaction, TriggerEvent::interaction_changed); return;
        case IconKind::decision: record(position.decision, TriggerEvent::decision_changed); return;
        case IconKind::framework: record(position.framework, TriggerEvent::framework_changed); return;
        default: return;
    }
}

void ex_kernel_run_resume_icon() {
    const IconId icon = ex_kernel_resume_icon();
    if (icon != 0 && nd_is_valid(icon) && nd_get_kind(icon) == IconKind::calc) ex_eval_run_calc(icon);
}

IconId ex_kernel_current_interaction() { return context_record.position.interaction; }
IconId ex_kernel_current_decision() { return context_record.position.decision; }
IconId ex_kernel_current_framework() { return context_record.position.framework; }
int32_t ex_kernel_navigating() { return context_record.navigating; }
IconId ex_kernel_nav_to() { return context_record.nav_to; }
IconId ex_kernel_nav_from() { return context_record.nav_from; }

void ex_kernel_set_navigation(IconId from, IconId to, int32_t flags) {
    context_record.nav_from = from;
    context_record.nav_to = to;
    context_record.navigating = flags;
}

bool ex_kernel_resume_enabled() { return context_record.resume && nd_piece_setting(selector::piece::resumes); }

void ex_kernel_set_resume(bool resume) {
    if (!nd_piece_setting(selector::piece::resumes)) return;
    if (resume == context_record.resume) return;
    context_record.resume = resume;
    // What the next session resumes is the state at this point.
    if (!resume) {
        // Made a request so that the save runs from the step loop and not in the middle of the
        // code that switched resuming off.
        ex_kernel_request(
            {.kind = KernelRequestKind::callback, .callback = [](uint32_t) { (void)ex_session_save(true); }});
    }
}

// The number alone is stored, and world 1 is supplied on reading; 0 stands for none.
IconId ex_kernel_resume_icon() { return context_record.resume_icon == 0 ? 0 : icon_id(1, context_record.resume_icon); }

void ex_kernel_set_resume_icon(IconId icon) {
    if (!nd_is_valid(icon) || nd_get_kind(icon) != IconKind::calc) return;
    if (nd_is_within(icon, icon_id(world_of(icon), icon_number::library_root))) return;
    context_record.resume_icon = number_of(icon);
}

// Each call also clears the fired mark: after arming, the first ex_kernel_take_one_shot gives true
// and later ones false until it is armed again.
void ex_kernel_set_one_shot(bool armed) {
    context_record.one_shot_armed = armed;
    context_record.one_shot_fired = false;
}

bool ex_kernel_take_one_shot() {
    if (!context_record.one_shot_armed || context_record.one_shot_fired) return false;
    context_record.one_shot_fired = true;
    return true;
}

bool ex_kernel_one_shot_fired() { return context_record.one_shot_fired; }

}  // namespace qs
