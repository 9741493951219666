// Replacing a run of bytes inside a block by another run of any length: the edit behind inserting and deleting in
// packed records. The tail after the run moves; the new run is copied in, or zero-filled when no bytes are given.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/os/bytes.h"
#include "platform/os/handles.h"

namespace qs {

// The block as a whole, or its first `used` bytes, are edited; the block grows before and shrinks after by the
// difference of the lengths. The end of the new run (offset + new length), or -1 when the block cannot be resized.
// The offset and the old run are held to the used size.
int32_t ut_splice_handle(MemHandle block, std::optional<uint32_t> used, uint32_t offset, uint32_t old_length,
                         std::optional<ByteSpan> new_bytes, uint32_t new_length);

// The same inside a buffer whose first `used` bytes hold data; -1 when the result would not fit the buffer.
int32_t ut_splice_bytes(MutableByteSpan buffer, uint32_t used, uint32_t offset, uint32_t old_length,
                        std::optional<ByteSpan> new_bytes, uint32_t new_length);

}  // namespace qs
