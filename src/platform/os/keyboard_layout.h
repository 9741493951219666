// The keyboard layout that turns a virtual key into the character it types: the United States layout, the one
// the player assumes for every piece.
#pragma once

#include <optional>

#include "platform/os/virtual_keys.h"

namespace qs::os {

// The character of a key with or without Shift, as the layout has it (lower-case letters without Shift; Caps Lock
// is the caller's concern); none for a key that types nothing.
std::optional<char> char_of_key(VirtualKey key, bool shift);

}  // namespace qs::os
