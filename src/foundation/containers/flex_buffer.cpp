#include "foundation/containers/flex_buffer.h"

#include <cstring>
#include <utility>

#include "platform/os/memory.h"

namespace qs {

FlexBuffer::~FlexBuffer() { os::global_free(block_); }

void FlexBuffer::fail() {
    os::global_free(std::exchange(block_, MemHandle::none));
    used_ = free_ = 0;
    failed_ = true;
}

void fm_init(FlexBuffer& buffer, uint32_t initial, uint32_t step) {
    os::global_free(buffer.block_);
    buffer.block_ = os::global_alloc(initial, os::memory_flag::movable);
    buffer.used_ = 0;
    buffer.free_ = initial;
    buffer.step_ = step;
    buffer.failed_ = false;
    if (buffer.block_ == MemHandle::none) buffer.fail();
}

bool fm_append(FlexBuffer& buffer, ByteSpan data) {
    if (buffer.failed_ || buffer.block_ == MemHandle::none) return false;
    if (data.size() > buffer.free_) {
        // Grown so that the step and the old free room are still free after this append.
        const uint64_t size = uint64_t{buffer.used_} + buffer.free_ + buffer.step_ + data.size();
        if (size > os::no_allocation_limit ||
            !os::global_resize(buffer.block_, static_cast<uint32_t>(size), os::memory_flag::movable)) {
            buffer.fail();
            return false;
        }
        buffer.free_ = static_cast<uint32_t>(size - buffer.used_);
    }
    if (!data.empty()) std::memcpy(os::global_address(buffer.block_) + buffer.used_, data.data(), data.size());
    buffer.used_ += static_cast<uint32_t>(data.size());
    buffer.free_ -= static_cast<uint32_t>(data.size());
    return true;
}

DetachedBuffer fm_detach(FlexBuffer& buffer) {
    if (buffer.failed_ || buffer.block_ == MemHandle::none) return {};
    const MemHandle block = std::exchange(buffer.block_, MemHandle::none);
    // Shrinking a block does not fail in practice; when it does, the block is only longer than the length says.
    (void)os::global_resize(block, buffer.used_, 0);
    const DetachedBuffer detached{block, buffer.used_};
    buffer.used_ = buffer.free_ = 0;
    return detached;
}

}  // namespace qs
