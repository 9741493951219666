// The player's memory manager: movable blocks behind MemHandles, with the sizes, limits and comparisons that the
// containers and the record store build on, and the memory budget taken at start-up.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/os/bytes.h"
#include "platform/os/handles.h"
#include "platform/os/memory.h"

namespace qs {

namespace mem_flag {
inline constexpr uint16_t movable = os::memory_flag::movable;
inline constexpr uint16_t zero_init = os::memory_flag::zero_init;
inline constexpr uint16_t discardable = os::memory_flag::discardable;
}  // namespace mem_flag

// What an allocation of 0 or 1 bytes gets.
inline constexpr uint32_t mem_min_block = 8;
// The largest size that mem_resize gives, and the largest that mem_put_at builds.
inline constexpr uint32_t mem_resize_limit = 0xFFE0;
inline constexpr uint32_t mem_put_limit = 0xFFFF;
// What the budget leaves to everyone else.
inline constexpr int64_t mem_budget_reserve = 2 * 1024 * 1024;

// Takes the free physical memory less the reserve as the budget that record holdings are weighed against.
void mem_init_budget();
int32_t mem_budget();
// Moves the budget by a signed number of bytes, held to the 32-bit range; the new budget.
int32_t mem_add_to_budget(int32_t bytes);

MemHandle mem_alloc(uint32_t size, uint16_t flags);
MemHandle mem_alloc_copy(ByteSpan source);
MemHandle mem_dup(MemHandle block);
uint8_t* mem_alloc_lock(uint32_t size, uint16_t flags);
uint8_t* mem_alloc_copy_lock(ByteSpan source);

void mem_free(MemHandle block);
// Frees the block that a pointer from mem_alloc_lock or mem_alloc_copy_lock locks.
void mem_free_ptr(const void* locked);

// Resizes within the 64 KB limit; of the flags only zero-fill counts.
[[nodiscard]] bool mem_resize(MemHandle block, uint32_t size, uint16_t flags);
// Resizes without the limit; flags 0 zero-fill the new bytes too. The same handle, or none.
MemHandle mem_realloc(MemHandle block, int32_t size, uint16_t flags);

// Makes the block exactly offset + source.size() bytes (at least 1) and copies the source to the offset: appending
// a record at the block's size, or replacing the contents at 0. Bytes between the old end and the offset are zeroed.
[[nodiscard]] bool mem_put_at(MemHandle block, ByteSpan source, uint32_t offset);
// The same without the 64 KB limit: the handle, or none with the block left as it was.
MemHandle mem_put_at_large(MemHandle block, ByteSpan source, uint32_t offset);

// 0 for none and for a discarded block.
uint32_t mem_size(MemHandle block);
bool mem_is_discarded(MemHandle block);
// Whether the block was discardable before.
bool mem_set_discardable(MemHandle block, bool discardable);

// Bytes that could still be committed, held to what a signed 32-bit number can say.
int32_t mem_avail();
int32_t mem_compact(uint32_t minimum);

// A zero-filled block of the wish (capped at what is free and raised to the minimum), halved while it cannot be
// had and is still not below the minimum.
MemHandle mem_alloc_between(uint32_t minimum, uint32_t wish);

// -1, 0 or 1: the common bytes, then the lengths. None sorts first; a discarded block weighs by its size alone.
int mem_compare(MemHandle a, MemHandle b);

// Holds a block locked for a scope. Its view always shows the block as it stands, also after a resize.
class [[nodiscard]] MemLock {
public:
    MemLock() = default;
    explicit MemLock(MemHandle block) : block_(block), locked_(os::global_lock(block) != nullptr) {}
    MemLock(MemLock&& other) noexcept : block_(other.block_), locked_(std::exchange(other.locked_, false)) {}
    MemLock& operator=(MemLock&& other) noexcept {
        if (this != &other) {
            release();
            block_ = other.block_;
            locked_ = std::exchange(other.locked_, false);
        }
        return *this;
    }
    ~MemLock() { release(); }

    explicit operator bool() const { return locked_; }
    MemHandle handle() const { return block_; }
    uint8_t* data() const { return locked_ ? os::global_address(block_) : nullptr; }
    uint32_t size() const { return locked_ ? os::global_size(block_) : 0; }
    MutableByteSpan bytes() const { return {data(), size()}; }

    void release() {
        if (std::exchange(locked_, false)) os::global_unlock(block_);
    }

private:
    MemHandle block_ = MemHandle::none;
    bool locked_ = false;
};

}  // namespace qs
