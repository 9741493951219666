// What the player class's utilities face shares with the rest of the class: its table of operations, how a
// graphics context is made, and how a text is handed back into a plug-in's buffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "plugins/interface_objects.h"

namespace qs {

extern const IBoaUtilsVtbl plg_utils_operations;

// A graphics context object of the player's, not yet given anything to draw on.
[[nodiscard]] BoaResult plg_new_graphics_context(IBoaGraphicsContext** out);

// Copies as much of `text` as fits into `size` bytes of `buffer` (size 1 or more), with a terminator.
void plg_copy_cut(std::string_view text, char* buffer, int32_t size);

}  // namespace qs
