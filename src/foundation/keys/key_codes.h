// Keys in the one 32-bit form that keypress responses, hot keys, menu accelerators, PressKey and the Key variable
// share: a character, or a virtual key with the virtual-key bit, and the modifier bits. Keyboard messages become
// codes and events here.
#pragma once

#include <cstdint>

#include "platform/os/virtual_keys.h"

namespace qs {

using KeyCode = uint32_t;

namespace key_bit {
inline constexpr KeyCode virtual_key = 1u << 16;
inline constexpr KeyCode shift = 1u << 17;
inline constexpr KeyCode ctrl = 1u << 18;
inline constexpr KeyCode alt = 1u << 19;
inline constexpr KeyCode caps_lock = 1u << 20;
inline constexpr KeyCode key_mask = 0x1FFFF;        // the key without modifiers
inline constexpr KeyCode code_mask = 0xFFFF;        // the character or virtual-key number alone
inline constexpr KeyCode modifier_mask = 0xFE0000;  // bits 17 to 23
}  // namespace key_bit

// The bits of the window layer's state of a key.
namespace key_state_bit {
inline constexpr int16_t down = static_cast<int16_t>(0x8000);
inline constexpr int16_t toggled = 0x0001;  // Caps Lock or Num Lock is on
}  // namespace key_state_bit

inline constexpr KeyCode key_f1 = key_bit::virtual_key | os::VK_F1;
inline constexpr KeyCode key_f16 = key_bit::virtual_key | os::VK_F16;

enum class KeyEventKind : int32_t { up = 0, down = 1, character = 2 };

struct KeyEvent {
    KeyEventKind kind = KeyEventKind::up;
    KeyCode code = 0;
    bool repeat = false;    // the key was already down
    int32_t character = 0;  // of a character event
};

KeyCode key_from_vk(os::VirtualKey key, KeyCode modifiers);
// The modifier bits now, from the window layer's key state: Shift, Ctrl and Alt held, Caps Lock on.
KeyCode key_get_modifiers();

// Key-down (also the system key-down of Alt combinations), key-up and character messages; false for any other.
[[nodiscard]] bool key_event_from_msg(uint32_t message, uintptr_t wparam, intptr_t lparam, KeyEvent& out);

// Shift, Ctrl, Alt, Caps Lock or Num Lock pressed alone.
bool key_is_modifier(KeyCode code);
// Keys whose release the key queue keeps.
bool key_is_command_vk(KeyCode code);
// A character below 128 that is neither a control character nor the space.
bool key_is_visible_char(KeyCode code);
KeyCode key_char_of(KeyCode code);
// Equal codes; two letters are also equal when they differ only in case.
bool key_equal(KeyCode a, KeyCode b);

}  // namespace qs
