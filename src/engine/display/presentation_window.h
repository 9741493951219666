// The engine's part of the presentation window's messages: the first showing and moves reach the modules, keys go
// to the key queue, mouse messages become trigger events, and mouse messages forwarded by the player's other
// windows reach the stage.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/os/bytes.h"
#include "platform/os/handles.h"
#include "platform/ui/messages.h"

namespace qs {

// WM_COPYDATA's kind for a mouse message forwarded from another window of the player, and the answer it gets.
inline constexpr uintptr_t forwarded_mouse_kind = 1224;
inline constexpr ui::MessageId forwarded_mouse_taken = 1225;
// The shell's activation notice: wParam non-zero when the player becomes active.
inline constexpr ui::MessageId shell_activation_notice = 1124;

// The forwarded record: the mouse message, its wParam, the screen point and the sending window.
struct ForwardedMouse {
    static constexpr size_t size = 10;

    ui::MessageId message = 0;
    uint16_t wparam = 0;
    Point screen;
    WindowId sender = WindowId::none;

    // None unless the bytes are one whole record of a mouse message.
    static std::optional<ForwardedMouse> decode(ByteSpan bytes);
};

// Whether the message was the engine's to answer, with the answer in `result`. Messages the engine only looks at
// are left to the window's own procedure.
bool ex_w_window_message(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam,
                         ui::LResult& result);
// Whether a window message waits, without taking it; with `skip_repeated_timer` a timer message that follows the
// timer message the previous look saw does not count.
bool ex_w_peek_message(bool skip_repeated_timer);
bool ex_w_is_active();
namespace flush_input {
inline constexpr uint32_t mouse = 1;
inline constexpr uint32_t keys = 2;
}  // namespace flush_input
// Drops the presentation window's waiting mouse and key messages.
void ex_w_flush_input(uint32_t flags);

// Whether a dead key waits for the key that completes it: the shell's keyboard filter answers, and key-downs are
// then not the engine's.
using DeadKeyQuery = bool (*)();
void ex_w_set_dead_key_query(DeadKeyQuery query);

// A mouse message of the presentation window, at a point of its client area: to the click tracker in stage
// coordinates, and the trigger events it raises.
void ex_w_mouse_message(ui::MessageId message, Point client);

// The cover window's class: a pop-up that paints nothing, so that what was on the screen beneath stays there while
// the window under it changes.
inline constexpr std::string_view cover_window_class = "QPW_COVER";
// Shows a cover, without activating it, over the window and one pixel beyond its right and bottom edges; the caller
// destroys it once the change is made. None when it cannot be had.
WindowId ex_w_show_cover(WindowId window);

}  // namespace qs
