/*
 * Finds a key's character by range for letters and digits, whose key codes equal the ASCII codes
 * of 'A' to 'Z' and '0' to '9', and by a search of a small table for punctuation.
 */
#include "platform/os/keyboard_layout.h"

#include <string_view>

namespace qs::os {
namespace {

struct PunctuationKey {
    VirtualKey key;
    char plain;
    char shifted;
};

constexpr PunctuationKey punctuation_keys[] = {
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},    {VK_OEM_102, '\\', '|'},
};

// Indexed by the digit itself, so 0 comes first: Shift with 2 takes index 2, '@'.
constexpr std::string_view shifted_digits = ")!@#$%^&*(";

}  // namespace

std::optional<char> char_of_key(VirtualKey key, bool shift) {
    if (key >= VK_A && key <= VK_Z) return static_cast<char>(shift ? key : key - VK_A + 'a');
    if (key >= VK_0 && key <= VK_9) return shift ? shifted_digits[key - VK_0] : static_cast<char>(key);
    if (key == VK_SPACE) return ' ';
    for (const PunctuationKey& p : punctuation_keys) {
        if (p.key == key) return shift ? p.shifted : p.plain;
    }
    return std::nullopt;
}

}  // namespace qs::os
