// Called icons: a perpetual response or a call-and-return navigation pushes the kernel's position as a frame and
// runs the icon; returning pops it, and the caller goes on in exactly the state it had.
#include <string>

#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/icons/sequence_numbers.h"
#include "engine/kernel/kernel_context.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/icon_titles.h"
#include "foundation/flowline/nodes.h"
#include "foundation/messages/string_table.h"

namespace qs {

namespace {

constexpr StringId called_from_text{7037};
// An icon's title in the call stack's text.
constexpr size_t title_size = 256;

// From `from` outwards, every icon that does not hold `to` is told it is left on the path; then from `to` outwards
// every icon that does not hold `from` is told it is entered, the innermost first.
void notify_path(IconId from, IconId to) {
    ex_trig_fire_now(TriggerEvent::call_stack_changed, 0);
    kernel().context = to;
    const auto tell = [](IconId icon, IconMessageCode code) {
        if (ex_data_is_watched(icon)) ex_trig_notify(TriggerEvent::watched_icon, icon);
        (void)ex_kernel_send(code, icon);
    };
    for (IconId icon = from; icon != 0 && !nd_is_within(to, icon); icon = nd_get_parent(icon)) {
        tell(icon, IconMessageCode::left_on_path);
    }
    for (IconId icon = to; icon != 0 && !nd_is_within(from, icon); icon = nd_get_parent(icon)) {
        tell(icon, IconMessageCode::entered_on_path);
    }
    ex_trig_update();
}

std::string kind_name(IconId icon) { return std::string(nd_kind_name(nd_get_kind(icon))); }

}  // namespace

void ex_kernel_push_call(IconId called) {
    KernelContext& k = kernel();
    CallFrame frame{.caller = k.position, .called = called};
    frame.caller.depth = static_cast<int16_t>(k.frames.size());
    const IconId parent = nd_get_parent(called);
    if (nd_get_kind(parent) == IconKind::interaction) {
        frame.interaction = parent;
        frame.selected_path = ex_brdata_get_selected_path(parent);
    }
    k.frames.push_back(frame);
    k.position.depth = static_cast<int16_t>(k.frames.size());
    notify_path(k.position.icon, called);
    ex_brdata_set_call_flag(parent, true);
    if (k.position.state == KernelState::waiting || k.position.state == KernelState::response_matched) {
        (void)ex_kernel_send(IconMessageCode::call_pushed, k.position.icon);
    }
    // The called icon's displays come after everything shown so far.
    (void)ex_seq_next();
}

void ex_kernel_call(IconId icon, bool call_flag) {
    const IconId parent = nd_get_parent(icon);
    ex_kernel_push_call(icon);
    ex_kernel_goto(parent, icon, call_flag ? goto_flag::count_try : 0);
}

bool ex_kernel_pop_call(IconId icon) {
    KernelContext& k = kernel();
    if (k.frames.empty()) return false;
    const CallFrame frame = k.frames.back();
    if (!nd_is_valid(frame.caller.icon) || frame.called != icon) return false;
    k.frames.pop_back();
    k.position = frame.caller;
    k.position.depth = static_cast<int16_t>(k.frames.size());
    k.context = k.position.icon;
    if (nd_is_valid(frame.interaction)) {
        ex_brdata_set_selected_path(frame.interaction, frame.selected_path);
        ex_trig_notify(TriggerEvent::interaction_changed, 0);
    }
    notify_path(icon, k.position.icon);
    if (k.position.state == KernelState::waiting || k.position.state == KernelState::response_matched) {
        (void)ex_kernel_send(IconMessageCode::call_returned, k.position.icon);
    }
    return true;
}

IconId ex_kernel_called_from(IconId icon) {
    const KernelContext& k = kernel();
    if (k.frames.empty() || k.frames.back().called != icon) return 0;
    return k.frames.back().caller.icon;
}

int16_t ex_kernel_call_depth() { return static_cast<int16_t>(kernel().frames.size()); }

const CallFrame* ex_kernel_frame(int16_t depth) { return ex_kernel_frame_mut(depth); }

CallFrame* ex_kernel_frame_mut(int16_t depth) {
    KernelContext& k = kernel();
    if (depth < 1 || static_cast<size_t>(depth) > k.frames.size()) return nullptr;
    return &k.frames[static_cast<size_t>(depth - 1)];
}

std::string ex_kernel_call_stack_text() {
    std::string text;
    const KernelContext& k = kernel();
    for (auto frame = k.frames.rbegin(); frame != k.frames.rend(); ++frame) {
        text += kind_name(frame->called) + " \"" + nd_get_title(frame->called, title_size);
        text += res_string(called_from_text);
        text += kind_name(frame->caller.icon) + " \"" + nd_get_title(frame->caller.icon, title_size) + "\"\r";
    }
    return text;
}

}  // namespace qs
