// Movable global memory: blocks of exact sizes behind 32-bit handles, each with its flags and a lock count that
// pins it. A block moves only when it is resized, locked or not; it is discarded only when a test asks.
#pragma once

#include <cstdint>

#include "platform/os/handles.h"

namespace qs::os {

// Allocation flags, with the values that modules pass in.
namespace memory_flag {
inline constexpr uint16_t fixed = 0x0000;
inline constexpr uint16_t movable = 0x0002;
inline constexpr uint16_t zero_init = 0x0040;
inline constexpr uint16_t discardable = 0x0100;
}  // namespace memory_flag

// A new block of exactly `size` bytes (0 is allowed), zeroed with memory_flag::zero_init; none when it cannot be had.
MemHandle global_alloc(uint32_t size, uint16_t flags);

// Gives the block exactly `size` bytes, keeping its handle and the bytes that both sizes hold; the new bytes are
// zeroed when `flags` has memory_flag::zero_init. A discarded block comes back with fresh bytes. On failure the block
// is left as it was. Any pointer into the block must be taken again afterwards.
[[nodiscard]] bool global_resize(MemHandle handle, uint32_t size, uint16_t flags);

// Frees the block, whatever its lock count; an invalid handle is ignored.
void global_free(MemHandle handle);

// The block's address, pinned until the matching unlock; null for an invalid or discarded block.
uint8_t* global_lock(MemHandle handle);
// The lock count left; 0 also for a block that was not locked.
uint32_t global_unlock(MemHandle handle);
uint32_t global_lock_count(MemHandle handle);

// The block's current address without locking it, for a moment in which nothing can resize it.
uint8_t* global_address(MemHandle handle);

bool global_is_valid(MemHandle handle);
// The size in bytes; 0 for an invalid or discarded block.
uint32_t global_size(MemHandle handle);
bool global_is_discarded(MemHandle handle);
// Sets or clears memory_flag::discardable in place; the previous state.
bool global_set_discardable(MemHandle handle, bool discardable);

// The block whose bytes start at `address`; none when no block does.
MemHandle global_handle(const void* address);

// Throws the bytes of an unlocked block away, keeping its handle: what the system does under memory pressure.
bool global_discard(MemHandle handle);
// Discards every unlocked discardable block; how many were.
uint32_t discard_discardable_blocks();

// Blocks larger than `largest` bytes cannot be had until the limit is raised again; the previous limit.
// Tests use it to make allocation fail.
uint32_t set_allocation_limit(uint32_t largest);
inline constexpr uint32_t no_allocation_limit = 0x7FFFFFFF;

uint32_t live_block_count();

struct MemoryStatus {
    uint64_t free_physical = 0;
    uint64_t free_page_file = 0;  // what could still be committed: free memory and free swap
};
MemoryStatus memory_status();

}  // namespace qs::os
