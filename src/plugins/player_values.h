// What the player class's utilities face shares with the rest of the class: its table of operations, and how a
// text is handed back into a plug-in's buffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "plugins/interface_objects.h"

namespace qs {

extern const IBoaUtilsVtbl plg_utils_operations;

// Copies as much of `text` as fits into `size` bytes of `buffer` (size 1 or more), with a terminator.
void plg_copy_cut(std::string_view text, char* buffer, int32_t size);

}  // namespace qs
