// The names of keys as authors type them in responses, menus and the Key variable: modifier words, then a key
// name ("Esc", "F6", "PageUp") or one character, with no separators between the words ("CtrlF5").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/keys/key_codes.h"

namespace qs {

namespace key_name_flag {
inline constexpr unsigned separate = 1;    // a "+" after each modifier word, and characters in upper case
inline constexpr unsigned high_chars = 2;  // characters from 128 up are named by themselves
}  // namespace key_name_flag

enum class KeyNameKind : int { none = 0, named = 1, character = 3, high_character = 7 };

struct KeyBaseName {
    KeyNameKind kind = KeyNameKind::none;
    std::string name;
};

inline constexpr size_t key_name_count = 28;

// Name n of the table of key names; empty beyond it.
std::string_view key_load_name(size_t n);

// The name of the key without its modifier words. "character" also answers for a named key that includes Shift
// (Pause is Shift+Break), so that the Shift word is not written again.
KeyBaseName key_base_name(unsigned flags, KeyCode code);
// The modifier words and the name; empty when the key has none.
std::string key_to_text(unsigned flags, KeyCode code);

// The code of a key's text, or 0 when the text names none.
KeyCode key_from_text(std::string_view typed);
// The code of an upper-case key name ("F" and a number 1 to 16, or a name of the table), or 0.
KeyCode key_find_name(std::string_view upper_name);
bool key_has_prefix(std::string_view prefix, std::string_view text);

}  // namespace qs
