// The Decision icon: on each choice it runs its calculation, then takes a path by its branching mode, for as long
// as its repeat mode says.
#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/display/presentation_state.h"
#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/icons/icon_types.h"
#include "engine/interaction/key_queue.h"
#include "engine/interaction/time_limit_clocks.h"
#include "engine/kernel/jumps.h"
#include "engine/session/session_timing.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/property_tags.h"
#include "language/random_numbers.h"
#include "platform/ui/windows.h"

namespace qs {

namespace {

// The Decision whose time limit has run out, from ex_decision_time_expired until the next proceed;
// 0 otherwise. While it is set, enter leaves that Decision's counts and flags as they are, so
// coming back to it doesn't start it afresh, and proceed ends it in place of another round.
IconId expired_decision = 0;

// Keeps the order of the siblings on the flowline. Both the sequential choice and the number of a
// calculated path rest on that order.
std::vector<IconId> paths_of(IconId decision) {
    std::vector<IconId> paths;
    for (IconId path = nd_first_child(decision); path != 0; path = nd_next_sibling(path)) paths.push_back(path);
    return paths;
}

DecisionRepeat repeat_of(IconId decision) {
    return static_cast<DecisionRepeat>(nd_get_property(decision, selector::decision::repeat));
}

bool available(IconId path) { return (ex_data_flags(path) & icon_flag::available) != 0; }

// A path without a run entry answers 0, so it counts as not yet taken.
uint8_t times_chosen(IconId path) {
    const IconRunEntry* entry = ex_data_entry(path);
    return entry ? entry->times_chosen : 0;
}

// Asked by proceed before each round, the first included. The tries it reads were counted by
// chosen, so they cover the paths already taken.
bool finished(IconId decision) {
    const int32_t tries = ex_brdata_get_tries(decision);
    switch (repeat_of(decision)) {
        case DecisionRepeat::once: return tries > 0;
        case DecisionRepeat::until_all_taken: {
            const std::vector<IconId> paths = paths_of(decision);
            return std::all_of(paths.begin(), paths.end(), [](IconId path) { return times_chosen(path) != 0; });
        }
        // With 3 repetitions the rounds start at tries 0, 1 and 2, and the Decision ends at 3. A
        // value of 0 or less ends it before the first path.
        case DecisionRepeat::times: return tries >= ex_eval_int_property(decision, tag::expression::repetitions, 1);
        // Works with the one-shot that enter sets and leave clears for this mode.
        case DecisionRepeat::until_input: return ex_kernel_one_shot_fired();
        case DecisionRepeat::until_true: return ex_eval_bool_property(decision, tag::expression::repeat_until, true);
    }
    // The modes without a meaning of their own end after the first path.
    return true;
}

// A place from 0 to count - 1, from the generator that the Random function uses too.
size_t random_place(size_t count) { return static_cast<size_t>(rnd_next()) % count; }

// The path to take next; 0 for none.
IconId choose_path(IconId decision) {
    const std::vector<IconId> paths = paths_of(decision);
    // When all paths are used up, they are opened again before choosing. Three sequential paths
    // that repeat are thus taken as 1, 2, 3 and then 1 again. Without paths the loop has nothing
    // to do.
    if (std::none_of(paths.begin(), paths.end(), available)) {
        for (const IconId path : paths) ex_data_set_flags(path, icon_flag::available, true);
    }
    switch (static_cast<DecisionBranching>(nd_get_property(decision, selector::decision::branching))) {
        case DecisionBranching::sequential: {
            const auto first = std::find_if(paths.begin(), paths.end(), available);
            return first == paths.end() ? 0 : *first;
        }
        case DecisionBranching::calculated: {
            const int32_t n = ex_eval_int_property(decision, tag::expression::calculated_path, 0);
            // The path number counts from 1 and is cut to 16 bits. With 4 paths, 2 gives paths[1],
            // while 0 and 5 give none; -1 becomes 65535, which is also beyond the last path.
            const auto place = static_cast<uint16_t>(n);
            return place == 0 || place > paths.size() ? 0 : paths[place - 1u];
        }
        case DecisionBranching::random_untaken: {
            // Draws from the paths still available, whereas random_any below draws from the whole
            // list and may repeat a path at once.
            std::vector<IconId> open;
            std::copy_if(paths.begin(), paths.end(), std::back_inserter(open), available);
            return open.empty() ? 0 : open[random_place(open.size())];
        }
        case DecisionBranching::random_any: return paths.empty() ? 0 : paths[random_place(paths.size())];
    }
    return 0;
}

void enter(IconId decision) {
    const std::vector<IconId> paths = paths_of(decision);
    if (paths.empty() || decision == expired_decision) return;
    // Without renewal the available flags outlive a visit: if path 1 of 3 was taken before, a
    // sequential Decision goes on with path 2 when it is entered again.
    const bool renew = nd_get_property(decision, selector::decision::paths_renewed) != 0;
    for (const IconId path : paths) {
        if (renew) ex_data_set_flags(path, icon_flag::available, true);
        // Cleared whether or not the paths are renewed, because until_all_taken judges a single
        // visit by these counts.
        if (IconRunEntry* entry = ex_data_entry(path)) entry->times_chosen = 0;
    }
    ex_brdata_set_tries(decision, 0);
    ex_brdata_set_selected_path(decision, 0);
    ex_brdata_set_time_expired(decision, false);
    ex_brdata_set_timer(decision, StopwatchCommand::reset);
    if (repeat_of(decision) == DecisionRepeat::until_input) ex_kernel_set_one_shot(true);
    if (nd_lock_prop(decision, tag::expression::decision_time_limit)) {
        ex_clock_create(decision, ex_clock_limit_ms(decision, tag::expression::decision_time_limit),
                        nd_get_property(decision, selector::decision::shows_time_left) != 0, false);
    }
}

// Undoes what enter set up: the clock, the running timer and, for until_input, the one-shot.
void leave(IconId decision) {
    ex_obj_erase(decision, object_kind::clock);
    ex_brdata_set_timer(decision, StopwatchCommand::stop);
    ex_trig_fire_now(TriggerEvent::decision_changed, decision);
    if (repeat_of(decision) == DecisionRepeat::until_input) ex_kernel_set_one_shot(false);
    (void)ex_perm_sync_reached(sync_mode::finished, IconKind::decision, decision);
}

// Decides whether there is another round; choose carries it out. The continue flag is cleared
// first, so that each early return below leaves choose with nothing to do.
void proceed(IconId decision) {
    (void)ex_brdata_set_continue(decision, false);
    if (expired_decision != 0) {
        // The jump that ended its time limit has brought the kernel back to it: now it is left.
        expired_decision = 0;
        return;
    }
    if (paths_of(decision).empty() || finished(decision)) return;
    (void)ex_brdata_set_continue(decision, true);
    // Runs after the test for the end and before choose_path, so a calculated path sees the values
    // that this calculation has set.
    ex_eval_run_calc(decision);
}

// Does the counting once a path has been chosen; choose itself counts nothing. The trigger fires
// last, when the selected path and the tries are already up to date.
void chosen(IconId decision, IconId path) {
    ex_brdata_set_selected_path(decision, path);
    ex_data_set_flags(path, icon_flag::available, false);
    if (IconRunEntry* entry = ex_data_entry(path)) ++entry->times_chosen;
    (void)ex_brdata_add_tries(decision, 1);
    ex_trig_fire_now(TriggerEvent::decision_changed, decision);
}

void choose(IconId decision) {
    if (repeat_of(decision) != DecisionRepeat::once) {
        // The Decision yields to input for one step at most: found waiting, it goes on to choose
        // even if input is still queued, so steady input can't hold it up for good.
        if (ex_kernel_state() == KernelState::waiting) {
            ex_kernel_set_state(KernelState::leave);
        } else if (ex_key_queued() != 0 || (ui::ui_started() && ui::message_waiting())) {
            // Input waits: the Decision yields to it and chooses again in a later step.
            ex_kernel_set_state(KernelState::waiting);
            // The continue flag is left set, so the later step still makes this round's choice
            // without another proceed.
            return;
        } else {
            // The flowline never rests while it repeats, so each round's drawing is shown now.
            ex_wind_update_screen();
        }
    }
    if (!ex_brdata_get_continue(decision)) return;
    if (const IconId path = choose_path(decision); path != 0) {
        ex_kernel_goto(decision, path, goto_flag::erase_level_1 | goto_flag::count_try);
    }
}

}  // namespace

// The mark must be in place before the jump returns to the Decision, since enter and proceed tell
// this return from an ordinary one by it.
void ex_decision_time_expired(IconId decision) {
    ex_brdata_set_time_expired(decision, true);
    expired_decision = decision;
    ex_kernel_plan_jump(decision, jump_kind::expired_decision);
}

IconId ex_decision_expired() { return expired_decision; }

// Entering anew and re-entering share one path; enter itself sorts out the return after a time
// limit.
int32_t ex_decision_handler(IconMessage& message) {
    switch (message.code) {
        case IconMessageCode::enter:
        case IconMessageCode::reentered: enter(message.icon); return 0;
        case IconMessageCode::leaving:
        case IconMessageCode::jumped_out: leave(message.icon); return 0;
        case IconMessageCode::proceed: proceed(message.icon); return 0;
        case IconMessageCode::child_chosen: chosen(message.icon, message.other); return 0;
        case IconMessageCode::choose: choose(message.icon); return 0;
        default: return 0;
    }
}

}  // namespace qs
