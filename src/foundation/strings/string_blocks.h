// Copies of text into movable memory blocks of their own, NUL-terminated, for the records and clipboard data that
// hold text by handle.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/os/bytes.h"
#include "platform/os/handles.h"

namespace qs {

// A block holding the text up to its first NUL, and a NUL; none when memory cannot be had.
MemHandle str_to_handle(std::string_view text);
// A block of length + 1 bytes: the first `length` bytes (NULs and all) and a NUL.
MemHandle str_bytes_to_handle(ByteSpan bytes, uint16_t length);

}  // namespace qs
