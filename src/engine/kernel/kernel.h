// The kernel walks the running piece's flowline one small step at a time: it enters the current icon, runs its
// type handler, leaves it and passes on to the next sibling or back to the container, and parks while the icon
// waits. It also keeps the call stack of called icons, the one pending request that runs after a step (jumps,
// quits, restarts, callbacks), the icon log, and the values that system variables read. Its saved state is the
// block of module slot 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/session/module_protocol.h"
#include "foundation/flowline/node_record.h"
#include "foundation/keys/key_codes.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

enum class KernelState : int32_t {
    enter = 0,
    leave = 1,
    waiting = 2,
    waiting_media = 3,
    run_handler = 4,
    response_matched = 5,
    response_done = 6,
    at_end = 7,
    halted = 8,  // waiting for navigation or an event
};

enum class IconMessageCode : uint32_t {
    enter = 0,
    leaving = 1,
    proceed = 2,  // the container was just entered, or a child finished: choose what to do next
    child_chosen = 3,
    reentered = 5,  // active again on a jump path, without a fresh entry
    jumped_out = 6,
    mouse = 7,  // answer 1: consumed
    key = 8,    // answer 1: consumed
    call_pushed = 9,
    call_returned = 10,
    choose = 11,        // sent in run_handler: the container is to choose a child
    page_ended = 12,    // answer 3 halts the kernel
    list_ended = 13,    // a Framework's entry or exit list: see list_answer
    left_on_path = 14,  // left on a jump or call path
    entered_on_path = 15,
};

// What the flags of a goto tell a container of the child chosen.
namespace choice_flag {
inline constexpr uint16_t continued = 0x1;       // from goto flag 4
inline constexpr uint16_t counts_try = 0x2;      // from goto flag 2
inline constexpr uint16_t display_erased = 0x4;  // from goto flag 1: its level 1 was erased first
}  // namespace choice_flag

namespace goto_flag {
inline constexpr uint16_t erase_level_1 = 0x1;
inline constexpr uint16_t count_try = 0x2;
inline constexpr uint16_t continued = 0x4;
}  // namespace goto_flag

// A Framework's answer to list_ended.
namespace list_answer {
inline constexpr int32_t stay = 1;
inline constexpr int32_t run_jump = 2;
inline constexpr int32_t halt = 3;
}  // namespace list_answer

struct IconMessage {
    IconMessageCode code = IconMessageCode::enter;
    IconId icon = 0;     // the handler's own icon
    IconId other = 0;    // the chosen child (child_chosen), the child that ended (page_ended, list_ended)
    Point mouse{};       // mouse
    KeyCode key = 0;     // key
    uint16_t flags = 0;  // child_chosen: choice_flag
};

// A kind's handler: the answer to a message, 0 for one it ignores.
using IconTypeHandler = int32_t (*)(IconMessage& message);

// The pending request of the kernel, run after the current step; at most one waits.
enum class KernelRequestKind : uint32_t { none = 0, jump = 1, quit = 2, restart = 3, callback = 5 };
using KernelCallback = void (*)(uint32_t argument);
struct KernelRequest {
    KernelRequestKind kind = KernelRequestKind::none;
    IconId icon = 0;  // jump
    KernelCallback callback = nullptr;
    uint32_t argument = 0;
};

// Where the kernel stands; also what a call frame keeps of its caller.
struct KernelPosition {
    static constexpr size_t size = 24;

    IconId icon = 0;
    IconKind kind = IconKind::none;
    KernelState state = KernelState::enter;
    int16_t depth = 0;
    IconId decision = 0;
    IconId interaction = 0;
    IconId framework = 0;

    static KernelPosition decode(ByteReader& in);
    void encode(ByteWriter& out) const;
    friend bool operator==(const KernelPosition&, const KernelPosition&) = default;
};

struct CallFrame {
    static constexpr size_t size = 36;

    KernelPosition caller;
    IconId interaction = 0;  // the called icon's parent when that is an Interaction
    IconId selected_path = 0;
    IconId called = 0;

    static CallFrame decode(ByteReader& in);
    void encode(ByteWriter& out) const;
    friend bool operator==(const CallFrame&, const CallFrame&) = default;
};

inline constexpr int16_t kernel_block_size = 86;
inline constexpr int16_t icon_log_capacity = 100;  // entries a log may be asked to keep; it holds one more
inline constexpr size_t icon_log_record_size = 404;

// The handler of each kind, from the fixed table of the icon types; null for a kind that has none.
IconTypeHandler ex_icon_type_handler(IconKind kind);
// The answer of the handler of the message's icon; 0 when its kind has none.
int32_t ex_kernel_send(IconMessage& message);
int32_t ex_kernel_send(IconMessageCode code, IconId icon, IconId other = 0);

// One step: true when nothing more can be done now.
bool ex_kernel_step();
bool ex_kernel_has_work();
bool ex_kernel_is_running();
bool ex_kernel_at_end();
bool ex_kernel_paused();
KernelState ex_kernel_state();
void ex_kernel_set_state(KernelState state);
IconId ex_kernel_current_icon();
IconId ex_kernel_context_icon();
// The icon becomes current in the state (kind and context with it).
void ex_kernel_set_current(IconId icon, KernelState state);

// Ignored while another one waits.
void ex_kernel_request(const KernelRequest& request);
bool ex_kernel_request_pending();

void ex_kernel_goto(IconId container, IconId child, uint16_t flags);
void ex_kernel_call(IconId icon, bool call_flag);
bool ex_kernel_pop_call(IconId icon);
bool ex_kernel_end_wait(IconId icon);
void ex_kernel_wait_media();
bool ex_kernel_media_done();
void ex_kernel_halt();
int32_t ex_kernel_post_input(const Point* mouse, KeyCode key);
bool ex_kernel_resume_halted(KeyCode key);
void ex_kernel_response_matched(IconId icon);
bool ex_kernel_response_done(bool force);
// Records an Interaction, Decision or Framework as the current one of its kind.
void ex_kernel_set_current_container(IconId icon);

IconId ex_kernel_current_interaction();
IconId ex_kernel_current_decision();
IconId ex_kernel_current_framework();
int32_t ex_kernel_navigating();
IconId ex_kernel_nav_to();
IconId ex_kernel_nav_from();
void ex_kernel_set_navigation(IconId from, IconId to, int32_t flags);
IconId ex_kernel_called_from(IconId icon);
int16_t ex_kernel_call_depth();
// The frames from the bottom up.
const CallFrame* ex_kernel_frame(int16_t depth);
CallFrame* ex_kernel_frame_mut(int16_t depth);
std::string ex_kernel_call_stack_text();

int16_t ex_kernel_icon_log_size();
void ex_kernel_set_icon_log_size(int32_t size);
IconId ex_kernel_icon_log_get(int32_t back);

bool ex_kernel_resume_enabled();
void ex_kernel_set_resume(bool resume);
IconId ex_kernel_resume_icon();
// Accepts only a Calc icon of the piece (no library icon).
void ex_kernel_set_resume_icon(IconId icon);
// Runs the resume icon's calculation, after a session was begun or resumed.
void ex_kernel_run_resume_icon();

void ex_kernel_set_one_shot(bool armed);
bool ex_kernel_take_one_shot();
bool ex_kernel_one_shot_fired();

Error ex_kernel_state_handler(ModuleMessage& message);

}  // namespace qs
