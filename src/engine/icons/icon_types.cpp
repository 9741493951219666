/*
 * Runs the Map and Wait icons in answer to kernel messages. A Map hands control to its first
 * child, while a Wait puts the kernel into its waiting state and sets up whatever can end it: a
 * button, a clock, a key or a click. Ending the wait goes through ex_wait_end, which asks the
 * kernel first and then clears the stage.
 */
#include "engine/icons/icon_types.h"

#include "engine/display/engine_objects.h"
#include "engine/interaction/response_buttons.h"
#include "engine/interaction/time_limit_clocks.h"

#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/property_tags.h"

namespace qs {

namespace {

bool option(IconId icon, PropertySelector selector) { return nd_get_property(icon, selector) != 0; }

bool has_property(IconId icon, PropertyTag tag) { return static_cast<bool>(nd_lock_prop(icon, tag)); }

void enter_wait(IconId icon) {
    // The waiting state is set before anything else, so that the immediate end at the bottom finds
    // a wait to end.
    ex_kernel_set_state(KernelState::waiting);
    if (option(icon, selector::wait::continue_button)) ex_button_create(icon, object_kind::continue_button, true);
    if (has_property(icon, tag::expression::wait_time_limit)) {
        ex_clock_create(icon, ex_clock_limit_ms(icon, tag::expression::wait_time_limit),
                        option(icon, selector::wait::shows_time_left), false);
    }
    // A Wait that nothing can end does not wait.
    const bool can_end = has_property(icon, tag::expression::wait_time_limit) ||
                         option(icon, selector::wait::ends_on_key) || option(icon, selector::wait::ends_on_click) ||
                         option(icon, selector::wait::continue_button);
    if (!can_end) (void)ex_wait_end(icon);
}

}  // namespace

// When the kernel refuses, the button and clock are not touched, so a late or repeated call
// changes nothing on the stage.
bool ex_wait_end(IconId icon) {
    if (!ex_kernel_end_wait(icon)) return false;
    ex_obj_erase(icon, object_kind::continue_button);
    ex_obj_erase(icon, object_kind::clock);
    return true;
}

int32_t ex_map_handler(IconMessage& message) {
    if (message.code != IconMessageCode::enter) return 0;
    // A Map without children stays current, and is left in the next step.
    if (const IconId first = nd_first_child(message.icon); first != 0) ex_kernel_set_current(first, KernelState::enter);
    return 0;
}

int32_t ex_wait_handler(IconMessage& message) {
    switch (message.code) {
        case IconMessageCode::enter: enter_wait(message.icon); return 0;
        case IconMessageCode::leaving:
        case IconMessageCode::jumped_out:
            // Erased directly and not through ex_wait_end, because the objects must go on leaving
            // or jumping whether or not a wait is still there to end.
            ex_obj_erase(message.icon, object_kind::continue_button);
            ex_obj_erase(message.icon, object_kind::clock);
            return 0;
        // A perpetual response called from the Wait greys its continue button until the call returns.
        case IconMessageCode::call_pushed: ex_button_set_continue(message.icon, false); return 0;
        case IconMessageCode::call_returned: ex_button_set_continue(message.icon, true); return 0;
        case IconMessageCode::mouse:
            if (!option(message.icon, selector::wait::ends_on_click)) return 0;
            (void)ex_wait_end(message.icon);
            return 1;
        // A key is answered with 1 even when it does not end the wait; a click gets 1 only if the
        // icon ends on clicks.
        case IconMessageCode::key:
            if (option(message.icon, selector::wait::ends_on_key)) (void)ex_wait_end(message.icon);
            return 1;
        default: return 0;
    }
}

}  // namespace qs
