// Virtual-key codes with their Windows values: pieces, key names and modules all carry these numbers.
#pragma once

#include <cstdint>

namespace qs::os {

using VirtualKey = uint8_t;

// Mouse buttons share one number space with the keys, so a VirtualKey can name either.
inline constexpr VirtualKey VK_LBUTTON = 0x01;
inline constexpr VirtualKey VK_RBUTTON = 0x02;
inline constexpr VirtualKey VK_CANCEL = 0x03;  // Ctrl+Break
inline constexpr VirtualKey VK_MBUTTON = 0x04;
// The control keys from here to VK_ESCAPE that type a character have its ASCII code: Backspace 8,
// Tab 9, Enter 13, Esc 27.
inline constexpr VirtualKey VK_BACK = 0x08;
inline constexpr VirtualKey VK_TAB = 0x09;
inline constexpr VirtualKey VK_CLEAR = 0x0C;
inline constexpr VirtualKey VK_RETURN = 0x0D;
// The codes for Shift, Ctrl and Alt without a side; VK_LSHIFT to VK_RMENU tell left from right and
// are different numbers, so a test for one form does not match the other.
inline constexpr VirtualKey VK_SHIFT = 0x10;
inline constexpr VirtualKey VK_CONTROL = 0x11;
inline constexpr VirtualKey VK_MENU = 0x12;  // Alt
inline constexpr VirtualKey VK_PAUSE = 0x13;
inline constexpr VirtualKey VK_CAPITAL = 0x14;  // Caps Lock
inline constexpr VirtualKey VK_ESCAPE = 0x1B;
inline constexpr VirtualKey VK_SPACE = 0x20;
inline constexpr VirtualKey VK_PRIOR = 0x21;  // Page Up
inline constexpr VirtualKey VK_NEXT = 0x22;   // Page Down
inline constexpr VirtualKey VK_END = 0x23;
inline constexpr VirtualKey VK_HOME = 0x24;
// The arrows run clockwise from the left: left, up, right, down.
inline constexpr VirtualKey VK_LEFT = 0x25;
inline constexpr VirtualKey VK_UP = 0x26;
inline constexpr VirtualKey VK_RIGHT = 0x27;
inline constexpr VirtualKey VK_DOWN = 0x28;
inline constexpr VirtualKey VK_SELECT = 0x29;
inline constexpr VirtualKey VK_PRINT = 0x2A;
inline constexpr VirtualKey VK_EXECUTE = 0x2B;
inline constexpr VirtualKey VK_SNAPSHOT = 0x2C;  // Print Screen
inline constexpr VirtualKey VK_INSERT = 0x2D;
// From here on a key code is easily mistaken for a character: 0x2E is Delete as a key but '.' as a
// character.
inline constexpr VirtualKey VK_DELETE = 0x2E;
inline constexpr VirtualKey VK_HELP = 0x2F;
inline constexpr VirtualKey VK_0 = 0x30;  // '0' to '9' follow, then 'A' (0x41) to 'Z'
inline constexpr VirtualKey VK_9 = 0x39;
// Letter keys have the codes of the capital letters whatever the Shift state. A small letter must
// be made upper-case first: 'a' is 0x61, which as a key is VK_NUMPAD1.
inline constexpr VirtualKey VK_A = 0x41;
inline constexpr VirtualKey VK_Z = 0x5A;
inline constexpr VirtualKey VK_LWIN = 0x5B;
inline constexpr VirtualKey VK_RWIN = 0x5C;
inline constexpr VirtualKey VK_APPS = 0x5D;
// The keypad digit n is VK_NUMPAD0 + n, apart from the digit n of the main row at VK_0 + n: 7 is
// 0x67 here and 0x37 there.
inline constexpr VirtualKey VK_NUMPAD0 = 0x60;
inline constexpr VirtualKey VK_NUMPAD1 = 0x61;
inline constexpr VirtualKey VK_NUMPAD2 = 0x62;
inline constexpr VirtualKey VK_NUMPAD3 = 0x63;
inline constexpr VirtualKey VK_NUMPAD4 = 0x64;
inline constexpr VirtualKey VK_NUMPAD5 = 0x65;
inline constexpr VirtualKey VK_NUMPAD6 = 0x66;
inline constexpr VirtualKey VK_NUMPAD7 = 0x67;
inline constexpr VirtualKey VK_NUMPAD8 = 0x68;
inline constexpr VirtualKey VK_NUMPAD9 = 0x69;
inline constexpr VirtualKey VK_MULTIPLY = 0x6A;
inline constexpr VirtualKey VK_ADD = 0x6B;
inline constexpr VirtualKey VK_SEPARATOR = 0x6C;
inline constexpr VirtualKey VK_SUBTRACT = 0x6D;
inline constexpr VirtualKey VK_DECIMAL = 0x6E;
inline constexpr VirtualKey VK_DIVIDE = 0x6F;
inline constexpr VirtualKey VK_F1 = 0x70;  // F2 to F24 follow in order
inline constexpr VirtualKey VK_F2 = 0x71;
inline constexpr VirtualKey VK_F3 = 0x72;
inline constexpr VirtualKey VK_F4 = 0x73;
inline constexpr VirtualKey VK_F5 = 0x74;
inline constexpr VirtualKey VK_F6 = 0x75;
inline constexpr VirtualKey VK_F7 = 0x76;
inline constexpr VirtualKey VK_F8 = 0x77;
inline constexpr VirtualKey VK_F9 = 0x78;
inline constexpr VirtualKey VK_F10 = 0x79;
inline constexpr VirtualKey VK_F11 = 0x7A;
inline constexpr VirtualKey VK_F12 = 0x7B;
inline constexpr VirtualKey VK_F13 = 0x7C;
inline constexpr VirtualKey VK_F14 = 0x7D;
inline constexpr VirtualKey VK_F15 = 0x7E;
inline constexpr VirtualKey VK_F16 = 0x7F;
// The codes between VK_F16 and this one have no constants here but can be had from VK_F: VK_F(17)
// is 0x70 + 17 - 1 = 0x80, and VK_F(24) gives this 0x87.
inline constexpr VirtualKey VK_F24 = 0x87;
inline constexpr VirtualKey VK_NUMLOCK = 0x90;
inline constexpr VirtualKey VK_SCROLL = 0x91;
// Left and right alternate from here to VK_RMENU, so the right-hand key is the left-hand one plus
// 1.
inline constexpr VirtualKey VK_LSHIFT = 0xA0;
inline constexpr VirtualKey VK_RSHIFT = 0xA1;
inline constexpr VirtualKey VK_LCONTROL = 0xA2;
inline constexpr VirtualKey VK_RCONTROL = 0xA3;
inline constexpr VirtualKey VK_LMENU = 0xA4;
inline constexpr VirtualKey VK_RMENU = 0xA5;
// What the numbered OEM keys type depends on the keyboard layout; the characters given beside them
// hold for a US keyboard.
inline constexpr VirtualKey VK_OEM_1 = 0xBA;  // ';:' on a US keyboard
// This key and the next three are named by their character, in the order + , - . and without the
// Shift state.
inline constexpr VirtualKey VK_OEM_PLUS = 0xBB;
inline constexpr VirtualKey VK_OEM_COMMA = 0xBC;
inline constexpr VirtualKey VK_OEM_MINUS = 0xBD;
inline constexpr VirtualKey VK_OEM_PERIOD = 0xBE;
inline constexpr VirtualKey VK_OEM_2 = 0xBF;    // '/?'
inline constexpr VirtualKey VK_OEM_3 = 0xC0;    // '`~'
inline constexpr VirtualKey VK_OEM_4 = 0xDB;    // '[{'
inline constexpr VirtualKey VK_OEM_5 = 0xDC;    // '\|'
inline constexpr VirtualKey VK_OEM_6 = 0xDD;    // ']}'
inline constexpr VirtualKey VK_OEM_7 = 0xDE;    // quote
inline constexpr VirtualKey VK_OEM_102 = 0xE2;  // '<>' beside the left Shift

// Function key F`number`, 1 to 24.
constexpr VirtualKey VK_F(int number) { return static_cast<VirtualKey>(VK_F1 + number - 1); }

// The characters that WM_CHAR carries for Esc and for Ctrl with a letter (Ctrl+A is 1).
inline constexpr uint8_t escape_character = 0x1B;
// Takes a capital letter: 'C' gives 67 - 65 + 1 = 3 and 'Z' gives 26. A small letter falls outside
// that range, as 'a' gives 33. Some results equal those of other keys: 'M' gives 13, the character
// of Enter.
constexpr uint8_t control_character(char letter) { return static_cast<uint8_t>(letter - 'A' + 1); }

}  // namespace qs::os
