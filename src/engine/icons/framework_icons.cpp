// The Framework icon: its entry list runs when it is entered, then its first page; a page that ends halts the
// kernel until the learner navigates; its exit list runs before a jump out of it.
#include <optional>

#include "engine/display/erasing.h"
#include "engine/display/presentation_state.h"
#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/icons/icon_types.h"
#include "engine/icons/sequence_numbers.h"
#include "engine/interaction/perpetual_responses.h"
#include "engine/navigation/navigation.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/selectors.h"

namespace qs {

namespace {

IconId first_page(IconId framework) { return nd_first_child_in(framework, ChildList::ordinary); }

void enter(IconId framework, bool fresh) {
    ex_brdata_set_tries(framework, 0);
    ex_brdata_set_selected_path(framework, 0);
    for (IconId page = first_page(framework); page != 0; page = nd_next_sibling(page)) {
        if (IconRunEntry* entry = ex_data_entry(page)) entry->times_chosen = 0;
    }
    ex_brdata_set_timer(framework, StopwatchCommand::reset);
    if (fresh) ex_eval_run_calc(framework);
}

void leave(IconId framework) {
    ex_brdata_set_timer(framework, StopwatchCommand::stop);
    ex_trig_fire_now(TriggerEvent::framework_changed, framework);
}

void chosen(IconId framework, IconId child) {
    if (nd_child_list_of(framework, child) == ChildList::ordinary) {
        if (const IconId previous = ex_brdata_get_selected_path(framework); previous != 0) {
            ex_answer_erase_path_responses(previous);
        }
        ex_brdata_set_selected_path(framework, child);
        if (IconRunEntry* entry = ex_data_entry(child)) ++entry->times_chosen;
        (void)ex_brdata_add_tries(framework, 1);
        // The page comes in with the Framework's transition, whatever its own displays ask for, until the stage
        // is next brought up to date.
        (void)ex_wind_set_effect(static_cast<int32_t>(nd_get_property(framework, selector::framework::page_transition)),
                                 framework, tag::icon::transition_name);
        ex_wind_set_effect_lock(true);
    }
    ex_trig_notify(TriggerEvent::framework_changed, framework);
}

void go_to_first_page(IconId framework, IconId page) {
    ex_kernel_goto(framework, page, goto_flag::count_try);
    ex_hylk_page_entered(page, 0);
}

void choose(IconId framework) {
    if (const IconId entry = nd_first_child_in(framework, ChildList::entry); entry != 0) {
        ex_kernel_set_current(entry, KernelState::enter);
        return;
    }
    if (const IconId page = first_page(framework); page != 0) go_to_first_page(framework, page);
}

int32_t list_ended(IconId framework, IconId last) {
    const std::optional<ChildList> list = nd_child_list_of(framework, last);
    if (!list || *list == ChildList::ordinary) return list_answer::stay;
    // What the list showed stays until the Framework is left, whatever its pages erase.
    const int16_t shown = ex_seq_icon_number(nd_first_child_in(framework, *list));
    if (shown != 0 && shown < ex_seq_counter()) ex_erase_add_entry(framework, shown, erase_level_leaving);
    if (*list == ChildList::exit) return list_answer::run_jump;
    const IconId target = ex_kernel_nav_to();
    if (target != 0 && nd_get_parent(target) == framework) return list_answer::run_jump;
    const IconId page = first_page(framework);
    if (page == 0) return list_answer::halt;
    go_to_first_page(framework, page);
    return list_answer::stay;
}

}  // namespace

int32_t ex_framework_handler(IconMessage& message) {
    switch (message.code) {
        case IconMessageCode::enter: enter(message.icon, true); return 0;
        case IconMessageCode::reentered: enter(message.icon, false); return 0;
        case IconMessageCode::leaving:
        case IconMessageCode::jumped_out: leave(message.icon); return 0;
        case IconMessageCode::child_chosen: chosen(message.icon, message.other); return 0;
        case IconMessageCode::choose: choose(message.icon); return 0;
        // The kernel halts on the finished page until the learner navigates.
        case IconMessageCode::page_ended: ex_wind_set_effect_lock(false); return list_answer::halt;
        case IconMessageCode::list_ended: return list_ended(message.icon, message.other);
        default: return 0;
    }
}

}  // namespace qs
