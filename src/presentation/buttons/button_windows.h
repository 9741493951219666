// Buttons in ordinary child windows: "custbutt", which shows a system button record (the video control window's
// buttons, dialog controls), and "BmpButt", a bitmap push button that dialogs of external code create.
#pragma once

#include <cstdint>

#include "platform/ui/messages.h"
#include "platform/ui/windows.h"

namespace qs {

inline constexpr const char* custbutt_class_name = "custbutt";
inline constexpr const char* bmpbutt_class_name = "BmpButt";

// Window style bit 0x0001: the button reports the press itself, and keeps its pressed look until its owner sets
// the state.
inline constexpr ui::WindowStyle custbutt_immediate = 0x0001;

namespace custbutt_message {
inline constexpr ui::MessageId set_button = 1025;   // wParam the system button number
inline constexpr ui::MessageId set_checked = 1026;  // wParam 0 or 1
inline constexpr ui::MessageId get_button = 1027;
inline constexpr ui::MessageId get_checked = 1028;
inline constexpr ui::MessageId reset_state = 1029;  // back to state 0
inline constexpr ui::MessageId set_state = 1030;    // wParam the drawing state
}  // namespace custbutt_message

// The command a "custbutt" posts to its owner: notification 1 of control 0, lParam the button's window.
inline constexpr ui::WParam custbutt_command = 0x10000;

namespace bmpbutt_style {
inline constexpr ui::WindowStyle bitmap_mask = 0x00FF;  // the bitmap number given at creation
inline constexpr ui::WindowStyle thin_bevel = 0x0800;
inline constexpr ui::WindowStyle sticky = 0x1000;
inline constexpr ui::WindowStyle picture = 0x2000;
inline constexpr ui::WindowStyle bitmap_only = 0x4000;
inline constexpr ui::WindowStyle group_push = 0x8000;
}  // namespace bmpbutt_style

namespace bmpbutt_message {
inline constexpr ui::MessageId release = 1224;  // wParam 0 clears the pressed bit, else sets it
inline constexpr ui::MessageId get_pressed = 1226;
inline constexpr ui::MessageId set_bitmap = 1228;  // wParam the number; lParam's high word: both, low word: pressed
}  // namespace bmpbutt_message

// Bitmap number n of a "BmpButt" is the program's bitmap n + 800.
inline constexpr int32_t bmpbutt_bitmap_base = 800;

[[nodiscard]] bool btn_register_custbutt_class();
[[nodiscard]] bool btn_register_bmpbutt_class();

ui::LResult btn_custbutt_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam);
ui::LResult btn_bmpbutt_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam);

}  // namespace qs
