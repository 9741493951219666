/*
 * Finds names in a block by byte offset; each lookup reads the used length anew and lets no offset
 * or name pass it.
 */
#include "foundation/containers/string_area.h"

#include <algorithm>

#include "platform/os/bytes.h"
#include "platform/os/memory.h"

namespace qs {

void sa_attach(StringArea& area, MemHandle block) { area.block = block; }

bool sa_is_valid(const StringArea& area) { return area.block != MemHandle::none; }

uint32_t sa_used_length(const StringArea& area) {
    const uint8_t* bytes = os::global_address(area.block);
    const uint32_t size = os::global_size(area.block);
    ByteReader in{{bytes, size}, 4};
    const uint32_t used = in.u32();
    // A block too short for both header words counts as 0 used, so every lookup in it comes back
    // empty.
    return in.ok() ? std::min(used, size) : 0;
}

std::string_view sa_get_string(const StringArea& area, uint32_t offset, size_t capacity) {
    const uint32_t used = sa_used_length(area);
    if (offset < sa_header_size || offset >= used || capacity == 0) return {};
    const uint8_t* bytes = os::global_address(area.block);
    const std::string_view name = text_before_nul({bytes + offset, used - offset});
    // Capacity counts the NUL, so 5 gives 4 characters.
    return name.substr(0, capacity - 1);
}

}  // namespace qs
