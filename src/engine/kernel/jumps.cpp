/*
 * Moves the kernel between icons by writing the whole move down as a list of small actions and
 * then replaying it. The planning walks go up from the current context to an ancestor of the
 * target and down again, and only add to the queue; stage, call stack and position change when
 * carry_out takes each action. A run breaks off where flowline icons must run in between, and the
 * rest waits in the one file-wide queue until ex_kernel_run_actions is called again. Each plan
 * opens with ex_queue_begin, which settles how its actions stand to those still waiting.
 */
#include "engine/kernel/jumps.h"

#include <algorithm>

#include "engine/display/engine_objects.h"
#include "engine/display/erasing.h"
#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/icons/sequence_numbers.h"
#include "engine/icons/sound_icons.h"
#include "engine/icons/video_icons.h"
#include "engine/interaction/judging.h"
#include "engine/interaction/perpetual_responses.h"
#include "engine/kernel/kernel_context.h"
#include "engine/navigation/navigation.h"
#include "engine/session/user_records.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"

namespace qs {

namespace {

// The queue grows by this many actions at a time; the saved block says how much room it had.
constexpr int32_t queue_growth = 50;
constexpr int16_t framework_list_flags = 1;

// Actions below `mark` belong to earlier plans and run after those inserted at it. A run can pop
// the list shorter than `mark`, so ex_queue_push pulls the mark back before it inserts.
struct JumpQueue {
    std::vector<JumpAction> actions;  // the next to run last
    size_t mark = 0;                  // where the next action goes
    int32_t allocated = 0;            // bytes, as the saved block tells them
    ChunkNumber chunk = ChunkNumber::none;
};
JumpQueue queue;

// Strict: an icon is not its own ancestor, so a jump to the icon the walk stands on, or to one
// around it, still exits that icon and enters it anew.
bool is_ancestor(IconId a, IconId of) { return a != of && nd_is_within(of, a); }

// The per-icon branching option of a response that returns to where it was called from.
constexpr uint16_t branch_return = 3;
bool returns_to_caller(IconId icon) {
    return ((ex_data_flags(icon) & icon_flag::branch_mask) >> icon_flag::branch_shift) == branch_return;
}

IconId branching_ancestor(IconId icon) {
    for (IconId at = icon != 0 ? nd_get_parent(icon) : 0; at != 0; at = nd_get_parent(at)) {
        if (nd_is_branching(at)) return at;
    }
    return 0;
}

uint16_t choice_flags(int16_t flags) {
    // An entry's flags are a plan's, which ask what a goto's flags ask.
    uint16_t translated = 0;
    if ((flags & goto_flag::continued) != 0) translated |= choice_flag::continued;
    if ((flags & goto_flag::count_try) != 0) translated |= choice_flag::counts_try;
    if ((flags & goto_flag::erase_level_1) != 0) translated |= choice_flag::display_erased;
    return translated;
}

void queue_action(JumpActionKind kind, IconId icon, int32_t state = 0, IconId other = 0, int16_t flags = 0) {
    ex_kernel_queue_action(kind, icon, state, other, flags);
}

// The list runs as flowline between the navigation values it is run with and those restored after it.
void queue_framework_list(ChildList list, IconId framework, IconId other, IconId from, int16_t flags) {
    const IconId first = nd_first_child_in(framework, list);
    if (first == 0) return;
    const KernelContext& k = kernel();
    // Read while planning, not when the list ends, so the restoring action puts back what held
    // before the plan ran.
    const IconId saved_from = k.nav_from;
    const IconId saved_to = k.nav_to;
    const auto saved_navigating = static_cast<int16_t>(k.navigating);
    // The icon left is passed as `other` and becomes NavFrom; the one headed for is passed as
    // `from` and becomes NavTo. An entry list toward page P thus runs with NavFrom 0 and NavTo P.
    queue_action(JumpActionKind::set_navigation, other, 0, from, flags);
    queue_action(JumpActionKind::run_list, framework, 0, first);
    queue_action(JumpActionKind::set_navigation, saved_from, 0, saved_to, saved_navigating);
}

const CallFrame* frame_from_top(size_t index) {
    const auto& frames = kernel().frames;
    return index < frames.size() ? &frames[frames.size() - 1 - index] : nullptr;
}

// `stopped_at` is the common ancestor for a jump, the child just under `stop` when one was given
// and reached, and 0 when the walk ran out above the root.
struct ExitPlan {
    IconId stopped_at = 0;
    bool was_called = false;
};

// Walks outwards from `from` and queues what leaving each icon takes, following calls back to
// their callers. With A holding B and C, X in B and T in C, a jump from X to T queues exit X and
// exit B and stops at A. Frames are only counted off with frame_index here; they are popped when
// the queue runs.
ExitPlan plan_exit(IconId from, IconId target, IconId stop, int16_t flags) {
    ExitPlan plan;
    const IconId target_parent = target != 0 ? nd_get_parent(target) : 0;
    size_t frame_index = 0;
    const CallFrame* frame = frame_from_top(frame_index);
    IconId caller = frame ? frame->caller.icon : 0;
    IconId called = frame ? frame->called : 0;
    IconId a = from;
    IconId parent = nd_get_parent(a);
    IconId previous = 0;
    while (a != 0) {
        if (target != 0 && is_ancestor(a, target)) break;
        // `previous` is the child the walk came up through. Coming out of the exit list must not
        // queue that list again; 0 means the walk began at this icon or reached it from a call.
        if (nd_get_kind(a) == IconKind::framework &&
            (previous == 0 || nd_child_list_of(a, previous) != ChildList::exit)) {
            queue_framework_list(ChildList::exit, a, previous, 0, framework_list_flags);
        }
        queue_action(JumpActionKind::exit_icon, a, 0, target, flags);
        if (stop != 0 && parent == stop) {
            plan.was_called = a == called;
            plan.stopped_at = a;
            return plan;
        }
        if (a != 0 && a == called) {
            // The frame can be kept when the target is a sibling that may take over the call: only
            // its called icon changes, and a return from the target still reaches the original
            // caller.
            if (target != 0 && target_parent == parent && ex_kernel_can_retarget(target, called, parent)) {
                queue_action(JumpActionKind::retarget_call, called, 0, target);
                plan.stopped_at = parent;
                return plan;
            }
            // The walk is about to hop to the caller and skip the called icon's own ancestors, so
            // the Framework's exit list and erasing have to be queued here.
            if (nd_get_kind(parent) == IconKind::framework) {
                queue_framework_list(ChildList::exit, parent, a, 0, framework_list_flags);
                queue_action(JumpActionKind::erase_perpetual, parent);
            }
            if ((flags & jump_kind::erase_bit) != 0 || nd_get_kind(parent) == IconKind::framework) {
                queue_action(JumpActionKind::erase_level, parent, 0, 0, 2);
            }
            queue_action(JumpActionKind::drop_call, a);
            // The walk goes on from where the call was made.
            a = caller;
            parent = nd_get_parent(caller);
            previous = 0;
            frame = frame_from_top(++frame_index);
            caller = frame ? frame->caller.icon : 0;
            called = frame ? frame->called : 0;
            continue;
        }
        previous = a;
        a = parent;
        parent = nd_get_parent(parent);
    }
    plan.stopped_at = a;
    return plan;
}

// Used for a Framework entered below the common ancestor. Heading for a page runs the entry list
// first; heading into another of its lists only numbers that list's first icon, since the jump
// itself goes there.
void queue_page_entry(IconId framework, IconId toward) {
    queue_action(JumpActionKind::new_sequence, framework);
    const std::optional<ChildList> list = nd_child_list_of(framework, toward);
    if (list == ChildList::ordinary) {
        queue_framework_list(ChildList::entry, framework, 0, toward, framework_list_flags);
    } else if (list) {
        queue_action(JumpActionKind::new_sequence, nd_first_child_in(framework, *list));
    }
}

// The recursion goes up before it queues, so the outermost container comes first. With A holding
// B, B holding C and C holding T, ancestor A gives enter A for B, enter B for C, enter C for T.
// The ancestor is entered toward its new child without its entry list, as it was not left.
void plan_entry(IconId ancestor, IconId target, int16_t flags) {
    const IconId parent = nd_get_parent(target);
    if (parent == 0) return;
    if (parent != ancestor) {
        plan_entry(ancestor, parent, flags);
        if (nd_get_kind(parent) == IconKind::framework) queue_page_entry(parent, target);
    }
    queue_action(JumpActionKind::enter_container, parent, ancestor, target, flags);
}

void notify_if_watched(IconId icon) {
    if (ex_data_is_watched(icon)) ex_trig_notify(TriggerEvent::watched_icon, icon);
}

// A Map entered part-way: what the icons after the one entered showed goes, and their sound or video stops.
void erase_after(IconId entered) {
    for (IconId after = nd_next_sibling(entered); after != 0; after = nd_next_sibling(after)) {
        if (const int16_t number = ex_seq_icon_number(after); number != 0) {
            ex_obj_erase_seq_range(number, number);
            ex_seq_add_erased(number, number);
        }
        if (snd_is_playing() && nd_is_within(snd_current_icon(), after)) (void)snd_stop(false);
        if (const IconId video = vdo_current_icon(); video != 0 && nd_is_within(video, after)) vdo_stop_current();
    }
}

void enter_container(const JumpAction& action) {
    const IconId container = action.icon;
    const IconId child = action.other;
    // plan_entry puts the common ancestor in `state`: equal to the container, it marks one the
    // jump moves within, otherwise one entered from outside.
    const auto ancestor = static_cast<IconId>(action.state);
    if (nd_is_branching(container)) {
        ex_kernel_set_current_container(container);
        // The child left behind goes from the stage with its level 1: a Framework's old page, a Decision's path.
        if ((action.flags & jump_kind::erase_bit) != 0 &&
            (ex_seq_icon_number(container) != 0 || ex_brdata_get_call_flag(container))) {
            ex_erase_container_level(container, erase_level_pages);
        }
        // A container entered from outside needs a fresh number. A Framework is excepted because
        // queue_page_entry has numbered it before its entry list drew anything; a new number would
        // put it after those displays.
        if (ex_seq_icon_number(container) == 0 ||
            (container != ancestor && nd_get_kind(container) != IconKind::framework)) {
            ex_seq_set_icon_number(container, ex_seq_next());
        }
        ex_seq_set_icon_number(child, ex_seq_next());
        if (container != ancestor) {
            (void)ex_kernel_send(IconMessageCode::reentered, container);
        } else if (nd_get_kind(container) == IconKind::interaction) {
            // A jump within the Interaction is no judging: a continue after it has nothing to go on.
            ex_judge_remember_event(container, nullptr);
        }
        IconMessage chosen{.code = IconMessageCode::child_chosen,
                           .icon = container,
                           .other = child,
                           .flags = choice_flags(action.flags)};
        (void)ex_kernel_send(chosen);
    } else if (nd_get_kind(container) == IconKind::map && (action.flags & jump_kind::erase_bit) != 0) {
        erase_after(child);
    }
    notify_if_watched(container);
}

void exit_icon(const JumpAction& action) {
    const IconId icon = action.icon;
    (void)ex_kernel_send(IconMessageCode::jumped_out, icon);
    const IconId parent = nd_get_parent(icon);
    if ((action.flags & jump_kind::erase_bit) != 0 && nd_is_branching(icon)) {
        ex_erase_container_level(icon, erase_level_leaving);
    } else if (nd_is_branching(parent)) {
        // Without this step, what is drawn next would share the number of the icon being left and
        // go when that icon's displays are erased.
        if (ex_seq_icon_number(icon) == ex_seq_counter()) (void)ex_seq_next();
        // What the child showed stays recorded against a container, to go when that container erases its level: a
        // returning response left for a jump into another container leaves its feedback to the one jumped into.
        const IconId holder = branching_ancestor(action.other);
        // `action.other` is the jump's target, so the holder is the nearest branching container
        // around the place jumped to. Pages, and jumps that stay under the same parent, are
        // recorded with the parent.
        if (holder != 0 && holder != parent && !nd_is_page(icon) && returns_to_caller(icon)) {
            ex_erase_note_descendant(holder, icon);
        } else {
            ex_erase_note_child(parent, icon);
        }
    }
    notify_if_watched(icon);
}

void drop_call(IconId icon) {
    auto& frames = kernel().frames;
    // Lists run between planning and this action may have changed the stack, so the frame is
    // matched again before it goes.
    if (frames.empty() || frames.back().called != icon) return;
    frames.pop_back();
    kernel().position.depth = static_cast<int16_t>(frames.size());
    ex_trig_fire_now(TriggerEvent::call_stack_changed, 0);
}

void retarget_call(IconId called, IconId target) {
    auto& frames = kernel().frames;
    if (frames.empty() || frames.back().called != called) return;
    const IconId parent = nd_get_parent(called);
    if (nd_get_parent(target) != parent || !ex_kernel_can_retarget(target, called, parent)) return;
    frames.back().called = target;
    ex_trig_fire_now(TriggerEvent::call_stack_changed, 0);
}

// Carries out one action; whether the run goes on.
bool carry_out(const JumpAction& action) {
    // False ends the run with the rest still queued: either flowline has to run first (run_list),
    // or the position is settled for the next step (return_from_call, leave_next).
    switch (action.kind) {
        case JumpActionKind::enter_container: enter_container(action); return true;
        case JumpActionKind::exit_icon: exit_icon(action); return true;
        case JumpActionKind::run_list: ex_kernel_set_current(action.other, KernelState::enter); return false;
        case JumpActionKind::new_sequence:
            if (action.icon == 0) {
                (void)ex_seq_next();
            } else {
                ex_seq_set_icon_number(action.icon, ex_seq_next());
            }
            return true;
        case JumpActionKind::set_navigation:
            ex_kernel_set_navigation(action.icon, action.other, action.flags);
            ex_trig_notify(TriggerEvent::navigation_changed, 0);
            return true;
        case JumpActionKind::drop_call: drop_call(action.icon); return true;
        case JumpActionKind::retarget_call: retarget_call(action.icon, action.other); return true;
        case JumpActionKind::place:
            ex_kernel_set_current(action.icon, static_cast<KernelState>(action.state));
            if (nd_is_page(action.icon)) ex_hylk_page_entered(action.icon, action.flags);
            return true;
        case JumpActionKind::place_and_call:
            // The entry list has moved the kernel elsewhere, so the caller's icon and state are
            // put back first; the call then stores them in its frame.
            ex_kernel_set_current(action.icon, static_cast<KernelState>(action.state));
            ex_kernel_call(action.other, true);
            return true;
        case JumpActionKind::return_from_call:
            if (!ex_kernel_pop_call(action.icon)) {
                ex_kernel_set_current(nd_get_parent(action.icon), KernelState::leave);
            }
            return false;
        case JumpActionKind::leave_next: ex_kernel_set_current(action.icon, KernelState::leave); return false;
        case JumpActionKind::erase_perpetual: ex_answer_erase_path_responses(action.icon); return true;
        case JumpActionKind::erase_level: ex_erase_container_level(action.icon, action.flags); return true;
    }
    return true;
}

bool ex_queue_pop(JumpAction& action) {
    if (queue.actions.empty()) return false;
    action = queue.actions.back();
    queue.actions.pop_back();
    return true;
}

Bytes encode_actions() {
    ByteWriter out;
    for (const JumpAction& action : queue.actions) action.encode(out);
    return out.take();
}

// Makes 22 bytes, as jump_queue_block_size says: 4 of zero, 4 each for allocated, count and mark,
// 2 for the chunk number and 4 for the action size.
void write_block(std::span<uint8_t> block) {
    ByteWriter out;
    out.u32(0).i32(queue.allocated).i32(static_cast<int32_t>(queue.actions.size()));
    out.i32(static_cast<int32_t>(queue.mark)).u16(static_cast<uint16_t>(queue.chunk)).i32(JumpAction::size);
    std::copy_n(out.view().begin(), std::min(out.size(), block.size()), block.begin());
}

// Builds the queue aside and moves it in at the end, so every error return leaves the current
// queue as it was.
Error restore(ByteSpan block) {
    ByteReader in{block};
    in.skip(4);
    JumpQueue restored;
    restored.allocated = in.i32();
    const int32_t count = in.i32();
    const int32_t mark = in.i32();
    restored.chunk = ChunkNumber{in.u16()};
    const int32_t element_size = in.i32();
    const Result<Bytes> stored = ex_rec_read_saved_chunk(restored.chunk);
    if (!stored) return stored.error();
    // The sign tests come first, since a negative count would turn huge in the size_t product.
    // Three actions need exactly 54 bytes in the chunk.
    if (count < 0 || mark < 0 || element_size != static_cast<int32_t>(JumpAction::size) ||
        stored->size() != static_cast<size_t>(count) * JumpAction::size) {
        return session_error::size_mismatch;
    }
    ByteReader actions{*stored};
    for (int32_t i = 0; i < count; ++i) restored.actions.push_back(JumpAction::decode(actions));
    restored.mark = std::min(static_cast<size_t>(mark), restored.actions.size());
    queue = std::move(restored);
    return Error::none;
}

}  // namespace

JumpAction JumpAction::decode(ByteReader& in) {
    JumpAction action;
    action.kind = static_cast<JumpActionKind>(in.i32());
    action.icon = in.i32();
    action.state = in.i32();
    action.other = in.i32();
    action.flags = in.i16();
    return action;
}

void JumpAction::encode(ByteWriter& out) const {
    out.i32(static_cast<int32_t>(kind)).i32(icon).i32(state).i32(other).i16(flags);
}

Error ex_queue_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::new_session: {
            queue = JumpQueue{};
            queue.chunk = ex_rec_new_chunk();
            const Error error = queue.chunk == ChunkNumber::none ? Error::out_of_memory
                                                                 : ex_rec_write_chunk(queue.chunk, encode_actions());
            message.size = jump_queue_block_size;
            write_block(message.block);
            return error;
        }
        case ModuleCode::restore:
            if (message.size != jump_queue_block_size || message.block.size() < size_t{jump_queue_block_size}) {
                return session_error::size_mismatch;
            }
            return restore(message.block);
        case ModuleCode::save: {
            write_block(message.block);
            return ex_rec_write_chunk(queue.chunk, encode_actions());
        }
        // Ending keeps the chunk for a later restore; discard is what deletes it.
        case ModuleCode::end_session: queue = JumpQueue{}; return Error::none;
        case ModuleCode::discard:
            ex_rec_delete_chunk(queue.chunk);
            queue = JumpQueue{};
            return Error::none;
        default: return Error::none;
    }
}

void ex_queue_begin(bool keep) {
    if (!keep) queue.actions.clear();
    queue.mark = queue.actions.size();
}

void ex_queue_push(const JumpAction& action) {
    if (queue.actions.size() < queue.mark) queue.mark = queue.actions.size();
    // The mark does not move on an insert: queueing A, B, C over a waiting W stores W, C, B, A,
    // and popping from the end gives A, B, C, W.
    queue.actions.insert(queue.actions.begin() + static_cast<ptrdiff_t>(queue.mark), action);
    const auto needed = static_cast<int32_t>(queue.actions.size() * JumpAction::size);
    while (queue.allocated < needed) queue.allocated += queue_growth * static_cast<int32_t>(JumpAction::size);
}

void ex_kernel_queue_action(JumpActionKind kind, IconId icon, int32_t state, IconId other, int16_t flags) {
    ex_queue_push(JumpAction{.kind = kind, .icon = icon, .state = state, .other = other, .flags = flags});
}

const std::vector<JumpAction>& ex_queue_actions() { return queue.actions; }

void ex_kernel_run_actions() {
    JumpAction action;
    while (ex_queue_pop(action)) {
        if (!carry_out(action)) break;
    }
    ex_trig_update();
}

void ex_kernel_plan_jump(IconId target, int16_t kind) {
    const IconId from = kernel().context;
    (void)ex_kernel_response_done(true);
    // A jump replaces any plan still waiting. Clearing the navigation values before planning also
    // means that the lists queued by this plan restore zeros after themselves.
    ex_queue_begin(false);
    ex_kernel_set_navigation(0, 0, 0);
    const ExitPlan exit = plan_exit(from, target, 0, kind);
    if (exit.stopped_at != target) plan_entry(exit.stopped_at, target, kind);
    queue_action(JumpActionKind::place, target, static_cast<int32_t>(KernelState::enter), 0, kind);
    ex_kernel_run_actions();
}

void ex_kernel_call_page(IconId page) {
    ex_queue_begin(true);
    queue_action(JumpActionKind::new_sequence, 0);
    queue_framework_list(ChildList::entry, nd_get_parent(page), 0, page, framework_list_flags);
    // Context and state are read now, while the caller is still current; the entry list that runs
    // before this action changes both.
    queue_action(JumpActionKind::place_and_call, kernel().context, static_cast<int32_t>(ex_kernel_state()), page);
    ex_kernel_run_actions();
}

void ex_kernel_leave_framework(IconId framework) {
    const IconId from = kernel().context;
    (void)ex_kernel_response_done(true);
    ex_queue_begin(true);
    ExitPlan exit = plan_exit(from, 0, framework, jump_kind::ordinary);
    const std::optional<ChildList> list = nd_child_list_of(framework, exit.stopped_at);
    // Leaving from the entry list means no page was reached: the exit list runs with NavFrom 0 and
    // no call is returned from, so the Framework itself is left.
    if (list == ChildList::entry) exit = ExitPlan{};
    if (list == ChildList::exit) return;
    queue_framework_list(ChildList::exit, framework, exit.stopped_at, 0, 0);
    if (exit.was_called) {
        queue_action(JumpActionKind::erase_level, framework, 0, 0, 2);
        queue_action(JumpActionKind::erase_perpetual, framework);
        queue_action(JumpActionKind::return_from_call, exit.stopped_at);
    } else {
        queue_action(JumpActionKind::exit_icon, framework, 0, 0, jump_kind::ordinary);
        queue_action(JumpActionKind::leave_next, framework);
    }
    ex_kernel_run_actions();
}

// Popping first restores the caller as context, so the jump starts there and does not meet the
// finished call again. Its kind is 0 and lacks the erase bit, so the exits and entries do not
// erase on its account.
void ex_kernel_return(IconId icon) {
    const IconId parent = nd_get_parent(icon);
    (void)ex_kernel_pop_call(icon);
    ex_brdata_set_call_flag(parent, false);
    ex_kernel_plan_jump(parent, jump_kind::return_after_call);
    ex_seq_set_icon_number(parent, ex_seq_next());
}

// For an Interaction only the two branch options are looked at; that `target` is a child of
// `parent` is for the caller to check, as plan_exit and retarget_call do.
bool ex_kernel_can_retarget(IconId target, IconId called, IconId parent) {
    switch (nd_get_kind(parent)) {
        case IconKind::framework:
            return nd_child_list_of(parent, target) == ChildList::ordinary &&
                   nd_child_list_of(parent, called) == ChildList::ordinary;
        case IconKind::interaction: return returns_to_caller(target) && returns_to_caller(called);
        default: return false;
    }
}

}  // namespace qs
