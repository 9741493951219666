// A string area reads the names of a block (a world's name tables) by their byte offsets. The block begins with an
// 8-byte header whose second u32 is the used length, header included; names are NUL-terminated texts after it.
// The area does not own the block: whoever attached it releases it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/os/handles.h"

namespace qs {

inline constexpr uint32_t sa_header_size = 8;

struct StringArea {
    MemHandle block = MemHandle::none;
};

void sa_attach(StringArea& area, MemHandle block);
bool sa_is_valid(const StringArea& area);
// The used length as the header gives it, held to the block's size.
uint32_t sa_used_length(const StringArea& area);

// The name at an offset, cut to capacity - 1 characters; empty for offsets in the header or at or beyond the used
// length. A name is never read past the used length, NUL or not. The view lasts while the block is unchanged.
std::string_view sa_get_string(const StringArea& area, uint32_t offset, size_t capacity);

}  // namespace qs
