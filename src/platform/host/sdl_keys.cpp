/*
 * Turns an SDL key event into what a Windows program expects: a virtual key with a scan code, or a
 * character. For windows_key, key_at first reads the physical position and Num Lock, then the
 * symbol that the layout gives the key may replace the virtual key, while the scan code stays tied
 * to the position. untyped_character works separately, from the symbol and the modifiers alone,
 * and gives 0 when it has no character for the key. The functions keep no state, so they can be
 * called in any order.
 */
#include "platform/host/sdl_keys.h"

#include "platform/os/virtual_keys.h"

namespace qs::host {

namespace {

using namespace qs::os;

// Scan codes of the letters A to Z on a PC keyboard, which numbers its keys row by row.
constexpr uint8_t letter_scan_codes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Keys that sit in the same place on every layout, and the punctuation keys by their place on a US keyboard.
WindowsKey key_at(SDL_Scancode code, bool num_lock) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE: return {VK_ESCAPE, 0x01};
        case SDL_SCANCODE_MINUS: return {VK_OEM_MINUS, 0x0C};
        case SDL_SCANCODE_EQUALS: return {VK_OEM_PLUS, 0x0D};
        case SDL_SCANCODE_BACKSPACE: return {VK_BACK, 0x0E};
        case SDL_SCANCODE_TAB: return {VK_TAB, 0x0F};
        case SDL_SCANCODE_LEFTBRACKET: return {VK_OEM_4, 0x1A};
        case SDL_SCANCODE_RIGHTBRACKET: return {VK_OEM_6, 0x1B};
        case SDL_SCANCODE_RETURN: return {VK_RETURN, 0x1C};
        case SDL_SCANCODE_LCTRL: return {VK_CONTROL, 0x1D};
        case SDL_SCANCODE_SEMICOLON: return {VK_OEM_1, 0x27};
        case SDL_SCANCODE_APOSTROPHE: return {VK_OEM_7, 0x28};
        case SDL_SCANCODE_GRAVE: return {VK_OEM_3, 0x29};
        case SDL_SCANCODE_LSHIFT: return {VK_SHIFT, 0x2A};
        case SDL_SCANCODE_BACKSLASH:
        // SDL has two names for this key, depending on the keyboard's shape, and both end up as
        // the same key and scan code.
        case SDL_SCANCODE_NONUSHASH: return {VK_OEM_5, 0x2B};
        case SDL_SCANCODE_COMMA: return {VK_OEM_COMMA, 0x33};
        case SDL_SCANCODE_PERIOD: return {VK_OEM_PERIOD, 0x34};
        case SDL_SCANCODE_SLASH: return {VK_OEM_2, 0x35};
        // Both Shift keys give VK_SHIFT without the third value, so only the scan code, 0x2A or
        // 0x36, tells left from right.
        case SDL_SCANCODE_RSHIFT: return {VK_SHIFT, 0x36};
        case SDL_SCANCODE_KP_MULTIPLY: return {VK_MULTIPLY, 0x37};
        case SDL_SCANCODE_LALT: return {VK_MENU, 0x38};
        case SDL_SCANCODE_SPACE: return {VK_SPACE, 0x39};
        case SDL_SCANCODE_CAPSLOCK: return {VK_CAPITAL, 0x3A};
        case SDL_SCANCODE_NUMLOCKCLEAR: return {VK_NUMLOCK, 0x45};
        case SDL_SCANCODE_SCROLLLOCK: return {VK_SCROLL, 0x46};
        case SDL_SCANCODE_KP_MINUS: return {VK_SUBTRACT, 0x4A};
        case SDL_SCANCODE_KP_PLUS: return {VK_ADD, 0x4E};
        case SDL_SCANCODE_NONUSBACKSLASH: return {VK_OEM_102, 0x56};
        case SDL_SCANCODE_F11: return {VK_F(11), 0x57};
        case SDL_SCANCODE_F12: return {VK_F(12), 0x58};
        // The third value marks a key that shares its scan code with another. Return and keypad
        // Enter are both VK_RETURN with 0x1C, so without it they would look the same.
        case SDL_SCANCODE_KP_ENTER: return {VK_RETURN, 0x1C, true};
        case SDL_SCANCODE_RCTRL: return {VK_CONTROL, 0x1D, true};
        case SDL_SCANCODE_KP_DIVIDE: return {VK_DIVIDE, 0x35, true};
        case SDL_SCANCODE_PRINTSCREEN: return {VK_SNAPSHOT, 0x37, true};
        case SDL_SCANCODE_RALT: return {VK_MENU, 0x38, true};
        case SDL_SCANCODE_PAUSE: return {VK_PAUSE, 0x45};
        case SDL_SCANCODE_HOME: return {VK_HOME, 0x47, true};
        case SDL_SCANCODE_UP: return {VK_UP, 0x48, true};
        case SDL_SCANCODE_PAGEUP: return {VK_PRIOR, 0x49, true};
        case SDL_SCANCODE_LEFT: return {VK_LEFT, 0x4B, true};
        case SDL_SCANCODE_RIGHT: return {VK_RIGHT, 0x4D, true};
        case SDL_SCANCODE_END: return {VK_END, 0x4F, true};
        case SDL_SCANCODE_DOWN: return {VK_DOWN, 0x50, true};
        case SDL_SCANCODE_PAGEDOWN: return {VK_NEXT, 0x51, true};
        case SDL_SCANCODE_INSERT: return {VK_INSERT, 0x52, true};
        case SDL_SCANCODE_DELETE: return {VK_DELETE, 0x53, true};
        case SDL_SCANCODE_LGUI: return {VK_LWIN, 0x5B, true};
        case SDL_SCANCODE_RGUI: return {VK_RWIN, 0x5C, true};
        case SDL_SCANCODE_APPLICATION: return {VK_APPS, 0x5D, true};
        // The keypad's digits are cursor keys while Num Lock is off, as on a PC.
        case SDL_SCANCODE_KP_7: return {num_lock ? VirtualKey(VK_NUMPAD0 + 7) : VK_HOME, 0x47};
        // With Num Lock off this gives VK_UP and 0x48, just as the arrow key does, but without the
        // third value, which keeps the two apart.
        case SDL_SCANCODE_KP_8: return {num_lock ? VirtualKey(VK_NUMPAD0 + 8) : VK_UP, 0x48};
        case SDL_SCANCODE_KP_9: return {num_lock ? VirtualKey(VK_NUMPAD0 + 9) : VK_PRIOR, 0x49};
        case SDL_SCANCODE_KP_4: return {num_lock ? VirtualKey(VK_NUMPAD0 + 4) : VK_LEFT, 0x4B};
        case SDL_SCANCODE_KP_5: return {num_lock ? VirtualKey(VK_NUMPAD0 + 5) : VK_CLEAR, 0x4C};
        case SDL_SCANCODE_KP_6: return {num_lock ? VirtualKey(VK_NUMPAD0 + 6) : VK_RIGHT, 0x4D};
        case SDL_SCANCODE_KP_1: return {num_lock ? VirtualKey(VK_NUMPAD0 + 1) : VK_END, 0x4F};
        case SDL_SCANCODE_KP_2: return {num_lock ? VirtualKey(VK_NUMPAD0 + 2) : VK_DOWN, 0x50};
        case SDL_SCANCODE_KP_3: return {num_lock ? VirtualKey(VK_NUMPAD0 + 3) : VK_NEXT, 0x51};
        case SDL_SCANCODE_KP_0: return {num_lock ? VK_NUMPAD0 : VK_INSERT, 0x52};
        case SDL_SCANCODE_KP_PERIOD: return {num_lock ? VK_DECIMAL : VK_DELETE, 0x53};
        default: break;
    }
    // F1 to F10 have consecutive scan codes, so F5 gives 0x3B + 4 = 0x3F. F11 and F12 don't follow
    // on from 0x44 and therefore have their own cases above.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10)
        return {VK_F(code - SDL_SCANCODE_F1 + 1), static_cast<uint8_t>(0x3B + code - SDL_SCANCODE_F1)};
    if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24)
        return {VK_F(code - SDL_SCANCODE_F13 + 13), static_cast<uint8_t>(0x64 + code - SDL_SCANCODE_F13)};
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) {
        const int index = code - SDL_SCANCODE_1;  // 1 to 9, then 0
        // The 3 key has index 2 and gives '3' with 0x04; the 0 key has index 9 and gives '0' with
        // 0x0B.
        return {static_cast<VirtualKey>(index == 9 ? '0' : '1' + index), static_cast<uint8_t>(0x02 + index)};
    }
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        const int index = code - SDL_SCANCODE_A;
        return {static_cast<VirtualKey>('A' + index), letter_scan_codes[index]};
    }
    // windows_key may still fill in a virtual key from the symbol of a key that isn't listed here.
    return {};
}

// The punctuation keys' codes follow the character they type, as the layouts of Windows have them.
VirtualKey punctuation_key(SDL_Keycode symbol) {
    switch (symbol) {
        case ';': return VK_OEM_1;
        case '=': return VK_OEM_PLUS;
        case ',': return VK_OEM_COMMA;
        case '-': return VK_OEM_MINUS;
        case '.': return VK_OEM_PERIOD;
        case '/': return VK_OEM_2;
        case '`': return VK_OEM_3;
        case '[': return VK_OEM_4;
        case '\\': return VK_OEM_5;
        case ']': return VK_OEM_6;
        case '\'': return VK_OEM_7;
        // Zero tells windows_key to keep the virtual key found by position.
        default: return 0;
    }
}

}  // namespace

WindowsKey windows_key(const SDL_Keysym& key) {
    WindowsKey windows = key_at(key.scancode, key.mod & KMOD_NUM);
    // Letters and digits go by what the layout prints on the key, so that Ctrl+Z is Z on every keyboard.
    if (key.sym >= 'a' && key.sym <= 'z') {
        // On a German keyboard the key in the US Y position has the symbol 'z': key_at gives 'Y'
        // with 0x15, and this makes it 'Z' with 0x15 still.
        windows.virtual_key = static_cast<VirtualKey>(key.sym - 'a' + 'A');
    } else if (key.sym >= '0' && key.sym <= '9' &&
               !(key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_0)) {
        // Keypad keys are kept out by scan code, or keypad 7 with a digit as its symbol would lose
        // VK_NUMPAD0 + 7 or VK_HOME and become a plain '7'.
        windows.virtual_key = static_cast<VirtualKey>(key.sym);
    } else if (const VirtualKey punctuation = punctuation_key(key.sym)) {
        windows.virtual_key = punctuation;
    }
    // A symbol that no rule matches leaves the positional key in place, such as 'ö' on the US
    // semicolon key, which stays VK_OEM_1.
    return windows;
}

uint8_t untyped_character(const SDL_Keysym& key) {
    // These keys are settled before the modifiers are looked at, so Ctrl+Backspace also gives
    // '\b'.
    switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return '\r';
        case SDLK_TAB: return '\t';
        case SDLK_BACKSPACE: return '\b';
        case SDLK_ESCAPE: return 0x1B;
        default: break;
    }
    const bool letter = key.sym >= 'a' && key.sym <= 'z';
    // With Ctrl and Alt both held, the Alt rule below applies instead, so Ctrl+Alt+C gives 'c' and
    // not 0x03.
    if ((key.mod & KMOD_CTRL) && !(key.mod & KMOD_ALT)) {
        // The low five bits turn a letter into its control character: 'c' is 0x63 and gives 0x03.
        if (letter) return static_cast<uint8_t>(key.sym & 0x1F);
        switch (key.sym) {
            case '[': return 0x1B;
            case '\\': return 0x1C;
            case ']': return 0x1D;
            default: return 0;
        }
    }
    // The bounds leave out space and everything from 0x7F up, so the result is a printable ASCII
    // character that fits in a byte.
    if ((key.mod & KMOD_ALT) && key.sym > ' ' && key.sym < 0x7F) {
        // Shift and Caps Lock cancel each other out, so Alt+Shift+A with Caps Lock on gives 'a'.
        // Other symbols ignore both: Alt+Shift+1 gives '1'.
        const bool upper = letter && ((key.mod & KMOD_SHIFT) != 0) != ((key.mod & KMOD_CAPS) != 0);
        return static_cast<uint8_t>(upper ? key.sym - 'a' + 'A' : key.sym);
    }
    // A plain letter without Ctrl or Alt ends here too.
    return 0;
}

}  // namespace qs::host
