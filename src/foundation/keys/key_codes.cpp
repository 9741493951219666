#include "foundation/keys/key_codes.h"

#include <optional>

#include "platform/os/codepage.h"
#include "platform/os/keyboard_layout.h"
#include "platform/ui/messages.h"
#include "platform/ui/windows.h"

namespace qs {
namespace {

using namespace os;

constexpr intptr_t previous_state_bit = intptr_t{1} << 30;

bool held(VirtualKey key) { return (ui::key_state(key) & key_state_bit::down) != 0; }
bool toggled(VirtualKey key) { return (ui::key_state(key) & key_state_bit::toggled) != 0; }

bool is_letter(KeyCode code) {
    return !(code & key_bit::virtual_key) && (code & key_bit::code_mask) < 0x100 &&
           is_alpha(static_cast<uint8_t>(code));
}

}  // namespace

KeyCode key_from_vk(VirtualKey key, KeyCode modifiers) {
    KeyCode code = 0;
    if ((key >= VK_BACK && key <= VK_RETURN) || key == VK_SPACE) {
        code = key;
    } else if (key < VK_0 || (key >= VK_F1 && key <= VK_F16) || key == VK_NUMLOCK) {
        code = key_bit::virtual_key | key;
    } else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        code = '0' + (key - VK_NUMPAD0);
    } else if (key == VK_MULTIPLY || key == VK_ADD || key == VK_SUBTRACT || key == VK_DECIMAL || key == VK_DIVIDE) {
        constexpr char pad[] = "*+?-./";  // VK_SEPARATOR, between them, types nothing here
        code = static_cast<uint8_t>(pad[key - VK_MULTIPLY]);
    } else {
        const std::optional<char> c = char_of_key(key, (modifiers & key_bit::shift) != 0);
        if (!c) return 0;
        auto byte = static_cast<uint8_t>(*c);
        if (modifiers & (key_bit::ctrl | key_bit::alt)) {
            byte = upper_of(byte);
        } else if ((modifiers & key_bit::caps_lock) && is_alpha(byte)) {
            byte = is_upper(byte) ? lower_of(byte) : upper_of(byte);
        }
        code = byte;
    }
    return code | modifiers;
}

KeyCode key_get_modifiers() {
    KeyCode bits = 0;
    if (held(VK_SHIFT)) bits |= key_bit::shift;
    if (held(VK_CONTROL)) bits |= key_bit::ctrl;
    if (held(VK_MENU)) bits |= key_bit::alt;
    if (toggled(VK_CAPITAL)) bits |= key_bit::caps_lock;
    return bits;
}

bool key_event_from_msg(uint32_t message, uintptr_t wparam, intptr_t lparam, KeyEvent& out) {
    const auto key = static_cast<VirtualKey>(wparam);
    switch (message) {
        case ui::WM_KEYDOWN:
        case ui::WM_SYSKEYDOWN:
            out = {KeyEventKind::down, key_from_vk(key, key_get_modifiers()), (lparam & previous_state_bit) != 0, 0};
            return true;
        case ui::WM_KEYUP:
        case ui::WM_SYSKEYUP: out = {KeyEventKind::up, key_from_vk(key, 0), false, 0}; return true;
        case ui::WM_CHAR: out = {KeyEventKind::character, 0, false, static_cast<int32_t>(wparam)}; return true;
        default: return false;
    }
}

bool key_is_modifier(KeyCode code) {
    switch (code) {
        case key_bit::virtual_key | VK_SHIFT:
        case key_bit::virtual_key | VK_CONTROL:
        case key_bit::virtual_key | VK_MENU:
        case key_bit::virtual_key | VK_CAPITAL:
        case key_bit::virtual_key | VK_NUMLOCK: return true;
        default: return false;
    }
}

bool key_is_command_vk(KeyCode code) {
    const KeyCode key = code & key_bit::code_mask;
    // Everything up to Help, the number pad but its decimal point, and the function keys.
    return key <= VK_HELP || (key >= VK_NUMPAD0 && key <= VK_ADD) || (key >= VK_SUBTRACT && key <= VK_F16) ||
           key == VK_NUMLOCK;
}

bool key_is_visible_char(KeyCode code) {
    const KeyCode key = code & key_bit::key_mask;
    return key > ' ' && key < 0x7F;
}

KeyCode key_char_of(KeyCode code) { return (code & key_bit::virtual_key) ? code & ~KeyCode{0xFF} : code; }

bool key_equal(KeyCode a, KeyCode b) {
    constexpr KeyCode key_kind_and_modifiers = key_bit::virtual_key | key_bit::modifier_mask;
    if (a == b) return true;
    if (!is_letter(a) || !is_letter(b)) return false;
    return (a & key_kind_and_modifiers) == (b & key_kind_and_modifiers) &&
           upper_of(static_cast<uint8_t>(a)) == upper_of(static_cast<uint8_t>(b));
}

}  // namespace qs
