// Jumps: a move of the kernel to any icon of the flowline, planned as a list of jump actions (leave every icon up to
// the common ancestor, enter every container down to the target, run Framework entry and exit lists on the way)
// and replayed from the jump queue one action after the other. The queue is saved with the session (slot 19), so a
// jump that waits on an entry or exit list survives a save.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/kernel/kernel.h"
#include "engine/session/module_protocol.h"
#include "platform/os/bytes.h"

namespace qs {

enum class JumpActionKind : int32_t {
    enter_container = 1,  // on the way down: icon the container, state the common ancestor, other its child
    exit_icon = 2,        // on the way up: other the jump's target
    run_list = 3,         // other becomes current in state 0: a Framework list runs as flowline, and the run stops
    new_sequence = 4,     // a new display sequence number for the icon; with icon 0 only the counter advances
    erase_perpetual = 5,  // the perpetual responses of active Interactions inside the icon
    set_navigation = 6,   // NavFrom icon, NavTo other, Navigating flags
    drop_call = 7,        // the top call frame, when it called the icon
    retarget_call = 8,    // the top call frame moves from the icon to the other
    erase_level = 9,      // the icon's level given in the flags
    place = 10,           // the icon becomes current in the state
    place_and_call = 11,  // the icon becomes current in the state, then the other is called
    return_from_call = 12,
    leave_next = 13,  // the icon becomes current in state 1
};

struct JumpAction {
    static constexpr size_t size = 18;

    JumpActionKind kind = JumpActionKind::place;
    IconId icon = 0;
    int32_t state = 0;
    IconId other = 0;
    int16_t flags = 0;

    static JumpAction decode(ByteReader& in);
    void encode(ByteWriter& out) const;
    friend bool operator==(const JumpAction&, const JumpAction&) = default;
};

// What a plan is for; passed on to the entries, exits and the final placement.
namespace jump_kind {
inline constexpr int16_t return_after_call = 0;
inline constexpr int16_t expired_decision = 1;
inline constexpr int16_t ordinary = 3;
// Also asks the exit of an Interaction to erase its displays and the exit of a container to erase its level 2.
inline constexpr int16_t erase_bit = 0x1;
}  // namespace jump_kind

inline constexpr int16_t jump_queue_block_size = 22;

Error ex_queue_state_handler(ModuleMessage& message);

// Without `keep` the waiting actions are dropped; the actions queued next run before any that wait.
void ex_queue_begin(bool keep);
// Inserts at the mark: actions come out from the end, so those of one plan come out in the order they were queued.
void ex_queue_push(const JumpAction& action);
void ex_kernel_queue_action(JumpActionKind kind, IconId icon, int32_t state, IconId other, int16_t flags);
// The actions waiting, the next to run last.
const std::vector<JumpAction>& ex_queue_actions();

// Carries out the waiting actions until one stops the run, then runs the trigger updates.
void ex_kernel_run_actions();
void ex_kernel_plan_jump(IconId target, int16_t kind);
// Call-and-return navigation to a Framework page.
void ex_kernel_call_page(IconId page);
// Leaves a Framework by navigation.
void ex_kernel_leave_framework(IconId framework);
// Returns from a called perpetual response to its caller.
void ex_kernel_return(IconId icon);
// Whether the call of C may move to T, both children of P: two pages of one Framework, or two responses of one
// Interaction that both return.
bool ex_kernel_can_retarget(IconId target, IconId called, IconId parent);

}  // namespace qs
