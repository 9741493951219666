// The optional keys of a response: a keypress response's title, or the keys text of any other, as items separated
// by "|" (key names, single characters, "\x" for a character that would be read otherwise, "?" for any key).
#pragma once

#include <string>

#include "foundation/containers/sets.h"
#include "foundation/flowline/node_record.h"
#include "foundation/keys/key_codes.h"

namespace qs {

// The entry of a key set that stands for every key.
inline constexpr KeyCode any_key = 0x400000;

// The response's keys text, at most 410 bytes.
std::string ex_hotkey_key_text(IconId response);
// Adds the codes of the response's keys to the set.
void ex_hotkey_parse_keys(IconId response, Set32& keys);
// Whether the response takes the key.
bool ex_hotkey_key_matches(KeyCode code, IconId response);

}  // namespace qs
