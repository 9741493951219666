// Hot keys (module slot 11): the optional keys of responses, read from a keypress response's title or the keys
// text of any other as items separated by "|" (key names, single characters, "\x" for a character that would be
// read otherwise, "?" for any key), gathered into one set for the active Interaction's responses and one for the
// active perpetual ones; a key in either is judged, and a response it matches is gone to.
#pragma once

#include <string>

#include "engine/session/module_protocol.h"
#include "foundation/containers/sets.h"
#include "foundation/flowline/node_record.h"
#include "foundation/keys/key_codes.h"

namespace qs {

// The entry of a key set that stands for every key.
inline constexpr KeyCode any_key = 0x400000;

inline constexpr int16_t hot_key_block_size = 12;

Error ex_hotkey_state_handler(ModuleMessage& message);

// The response's keys text, at most 410 bytes.
std::string ex_hotkey_key_text(IconId response);
// Adds the codes of the response's keys to the set.
void ex_hotkey_parse_keys(IconId response, Set32& keys);
// Whether the response takes the key.
bool ex_hotkey_key_matches(KeyCode code, IconId response);

// The keys of the Interaction's responses that take keys: the perpetual ones join the perpetual set, the others
// make the normal set anew.
void ex_hotkey_collect(IconId interaction);
// Empties the normal set.
void ex_hotkey_clear_sets();
// Whether an active response may take the key.
bool ex_hotkey_is_hot_key(KeyCode code);
// Judges the key as a key event: true when a response matched and was gone to.
bool ex_hotkey_dispatch(KeyCode code);

}  // namespace qs
