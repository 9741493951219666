#include "foundation/strings/string_blocks.h"

#include <algorithm>

#include "foundation/memory/memory.h"

namespace qs {

MemHandle str_to_handle(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    return str_bytes_to_handle(bytes_of(text), static_cast<uint16_t>(std::min<size_t>(text.size(), 0xFFFF)));
}

MemHandle str_bytes_to_handle(ByteSpan bytes, uint16_t length) {
    const MemHandle block = mem_alloc(uint32_t{length} + 1, mem_flag::movable | mem_flag::zero_init);
    if (block == MemHandle::none) return block;
    const MemLock lock{block};
    if (!lock) {
        mem_free(block);
        return MemHandle::none;
    }
    // Bytes past the end of the source stay zero, as the block was made.
    const ByteSpan source = bytes.first(std::min<size_t>(length, bytes.size()));
    std::copy(source.begin(), source.end(), lock.data());
    return block;
}

}  // namespace qs
