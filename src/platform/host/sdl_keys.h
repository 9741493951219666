// The desktop's keys as Windows knows them: virtual-key codes and the scan codes of a PC keyboard.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace qs::host {

struct WindowsKey {
    uint8_t virtual_key = 0;  // 0 for keys that Windows has no code for
    uint8_t scan_code = 0;
    bool extended = false;
};

WindowsKey windows_key(const SDL_Keysym& key);

// The character that Windows types for a key that the desktop types none for: Enter, Tab, Backspace, Escape,
// the control characters of Ctrl with a letter, and the letter of Alt with a letter. 0 for none.
uint8_t untyped_character(const SDL_Keysym& key);

}  // namespace qs::host
