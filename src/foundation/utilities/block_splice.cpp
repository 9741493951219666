/*
 * Edits a run of bytes in place, in a fixed buffer or in a block that changes size with it. The
 * handle version clamps the arguments, resizes the block around the edit and leaves the moving of
 * bytes to the buffer version, which refuses a result that does not fit.
 */
#include "foundation/utilities/block_splice.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"

namespace qs {

int32_t ut_splice_bytes(MutableByteSpan buffer, uint32_t used, uint32_t offset, uint32_t old_length,
                        std::optional<ByteSpan> new_bytes, uint32_t new_length) {
    used = static_cast<uint32_t>(std::min<size_t>(used, buffer.size()));
    offset = std::min(offset, used);
    old_length = std::min(old_length, used - offset);
    const uint64_t result_size = uint64_t{used} - old_length + new_length;
    // Checked before a byte moves, so -1 leaves the buffer as it was.
    if (result_size > buffer.size() || offset + uint64_t{new_length} > 0x7FFFFFFF) return -1;

    uint8_t* const run = buffer.data() + offset;
    // The tail moves first, or a longer new run would overwrite it. With used 10, offset 4, old
    // length 2 and new length 5, four bytes go from 6 to 9, and 9 is returned.
    std::memmove(run + new_length, run + old_length, used - offset - old_length);
    const size_t copied = new_bytes ? std::min<size_t>(new_bytes->size(), new_length) : 0;
    if (copied > 0) std::memcpy(run, new_bytes->data(), copied);
    std::memset(run + copied, 0, new_length - copied);
    return static_cast<int32_t>(offset + new_length);
}

int32_t ut_splice_handle(MemHandle block, std::optional<uint32_t> used, uint32_t offset, uint32_t old_length,
                         std::optional<ByteSpan> new_bytes, uint32_t new_length) {
    const uint32_t block_size = mem_size(block);
    const uint32_t data_size = std::min(used.value_or(block_size), block_size);
    offset = std::min(offset, data_size);
    old_length = std::min(old_length, data_size - offset);
    const int64_t change = int64_t{new_length} - old_length;
    const int64_t resized = std::max(int64_t{block_size} + change, int64_t{data_size} + change);
    if (resized > 0x7FFFFFFF) return -1;

    if (change > 0 && mem_realloc(block, static_cast<int32_t>(resized), 0) == MemHandle::none) return -1;
    int32_t end = -1;
    {
        const MemLock lock{block};
        if (!lock) return -1;
        end = ut_splice_bytes(lock.bytes(), data_size, offset, old_length, new_bytes, new_length);
    }
    // Cutting waits until the tail has moved down and the lock is released; at least one byte is
    // kept.
    if (change < 0 && mem_realloc(block, static_cast<int32_t>(std::max<int64_t>(resized, 1)), 0) == MemHandle::none) {
        return -1;
    }
    return end;
}

}  // namespace qs
