/*
 * Hands out heap blocks behind 32-bit handles and keeps one process-wide table that leads from a
 * handle to its block and from an address back to the handle. Functions given a handle go through
 * find, which turns down malformed and outdated ones. A block can lose its bytes while its handle
 * stays valid, and global_resize then gives it new ones. The table has no locking, so calls must
 * not overlap between threads. memory_status stands apart from the table and asks the system.
 */
#include "platform/os/memory.h"

#include <sys/sysinfo.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/os/integers.h"

namespace qs::os {
namespace {

// A handle is the slot's index + 1 in its low 24 bits and the slot's generation above them, so that a handle kept
// after its block was freed names nothing rather than the slot's next block.
constexpr uint32_t index_bits = 24;
constexpr uint32_t index_mask = (1u << index_bits) - 1;

struct Block {
    uint8_t* data = nullptr;  // null while discarded or free
    uint32_t size = 0;
    uint32_t lock_count = 0;
    uint16_t flags = 0;
    uint8_t generation = 0;
    bool live = false;
};

// Growing `blocks` may move its elements, so a Block pointer or reference holds only until the
// next global_alloc. Freed slots stay in the vector and wait in `free_slots`; slot_of_address
// holds exactly the blocks that have bytes.
struct Memory {
    std::vector<Block> blocks;
    std::vector<uint32_t> free_slots;
    std::unordered_map<const void*, uint32_t> slot_of_address;
    uint32_t largest = no_allocation_limit;
    uint32_t live = 0;
};

Memory& memory() {
    static Memory state;
    return state;
}

// Handle 0x02000005 has low bits 5 and generation 2, so it names slot 4, and only while that slot
// is live with generation 2.
Block* find(MemHandle handle) {
    const uint32_t id = raw(handle);
    // Low bits of 0 wrap around here to a huge index; the test below catches that before the
    // vector is touched.
    const uint32_t index = (id & index_mask) - 1;
    Memory& m = memory();
    if ((id & index_mask) == 0 || index >= m.blocks.size()) return nullptr;
    Block& block = m.blocks[index];
    return block.live && block.generation == id >> index_bits ? &block : nullptr;
}

// Works by pointer distance, so the block must be an element of the table and not a copy.
uint32_t slot_of(const Block& block) { return static_cast<uint32_t>(&block - memory().blocks.data()); }

// Every byte array has at least one byte, so that each block has an address of its own.
uint8_t* new_bytes(uint32_t size, bool zeroed) {
    const size_t bytes = size ? size : 1;
    return static_cast<uint8_t*>(zeroed ? std::calloc(bytes, 1) : std::malloc(bytes));
}

// Changes the block's address and the map entry together. The old bytes are not freed here; that
// is left to the caller.
void place(Block& block, uint8_t* data) {
    Memory& m = memory();
    if (block.data) m.slot_of_address.erase(block.data);
    block.data = data;
    if (data) m.slot_of_address[data] = slot_of(block);
}

// Frees the bytes and keeps the handle.
void drop_bytes(Block& block) {
    uint8_t* data = block.data;
    // The pointer was saved above because this sets block.data to null.
    place(block, nullptr);
    std::free(data);
    block.size = 0;
}

// Finds the number behind a key; strtoull skips the blanks and stops at the unit, so "SwapFree:
// 2048 kB" gives 2048. A missing key gives 0.
uint64_t meminfo_kilobytes(const std::string& text, const char* key) {
    const size_t at = text.find(key);
    return at == std::string::npos ? 0 : std::strtoull(text.c_str() + at + std::strlen(key), nullptr, 10);
}

}  // namespace

// The bytes are obtained before a slot is chosen, so a failed allocation leaves the table
// untouched. Freed slots are used first, the latest one freed before the others.
MemHandle global_alloc(uint32_t size, uint16_t flags) {
    Memory& m = memory();
    if (size > m.largest) return MemHandle::none;
    uint8_t* data = new_bytes(size, flags & memory_flag::zero_init);
    if (!data) return MemHandle::none;
    uint32_t slot;
    if (!m.free_slots.empty()) {
        slot = m.free_slots.back();
        m.free_slots.pop_back();
    } else if (m.blocks.size() < index_mask) {
        slot = static_cast<uint32_t>(m.blocks.size());
        m.blocks.emplace_back();
    } else {
        std::free(data);
        return MemHandle::none;
    }
    Block& block = m.blocks[slot];
    block.live = true;
    block.size = size;
    block.flags = flags;
    block.lock_count = 0;
    place(block, data);
    ++m.live;
    return MemHandle{uint32_t{block.generation} << index_bits | (slot + 1)};
}

bool global_resize(MemHandle handle, uint32_t size, uint16_t flags) {
    Block* block = find(handle);
    if (!block || size > memory().largest) return false;
    // Only the zeroing bit of `flags` matters here; the flags stored with the block stay as they
    // are.
    const bool zeroed = flags & memory_flag::zero_init;
    if (!block->data) {
        uint8_t* data = new_bytes(size, zeroed);
        if (!data) return false;
        place(*block, data);
        block->size = size;
        return true;
    }
    Memory& m = memory();
    // The entry goes first because realloc may release the old address, which must not be left as
    // a key.
    m.slot_of_address.erase(block->data);
    void* moved = std::realloc(block->data, size ? size : 1);
    if (moved) {
        block->data = static_cast<uint8_t*>(moved);
        // Must run while block->size is still the old size: growing from 10 to 16 bytes clears
        // bytes 10 to 15.
        if (zeroed && size > block->size) std::memset(block->data + block->size, 0, size - block->size);
        block->size = size;
    }
    // Runs after failure too: realloc then left the old bytes in place, and their address has to
    // be found again.
    m.slot_of_address[block->data] = slot_of(*block);
    return moved != nullptr;
}

void global_free(MemHandle handle) {
    Block* block = find(handle);
    if (!block) return;
    Memory& m = memory();
    drop_bytes(*block);
    block->live = false;
    block->lock_count = 0;
    // The slot's next block gets a different generation, so the handle just freed does not match
    // it.
    block->generation = static_cast<uint8_t>(block->generation + 1);
    m.free_slots.push_back(slot_of(*block));
    --m.live;
}

uint8_t* global_lock(MemHandle handle) {
    Block* block = find(handle);
    if (!block || !block->data) return nullptr;
    ++block->lock_count;
    return block->data;
}

uint32_t global_unlock(MemHandle handle) {
    Block* block = find(handle);
    if (!block || block->lock_count == 0) return 0;
    return --block->lock_count;
}

uint32_t global_lock_count(MemHandle handle) {
    const Block* block = find(handle);
    return block ? block->lock_count : 0;
}

uint8_t* global_address(MemHandle handle) {
    const Block* block = find(handle);
    return block ? block->data : nullptr;
}

bool global_is_valid(MemHandle handle) { return find(handle) != nullptr; }

uint32_t global_size(MemHandle handle) {
    const Block* block = find(handle);
    return block && block->data ? block->size : 0;
}

bool global_is_discarded(MemHandle handle) {
    const Block* block = find(handle);
    return block && !block->data;
}

bool global_set_discardable(MemHandle handle, bool discardable) {
    Block* block = find(handle);
    if (!block) return false;
    const bool was = block->flags & memory_flag::discardable;
    set_bits(block->flags, memory_flag::discardable, discardable);
    return was;
}

// Only the exact start of a block is found; an address further inside it gives none.
MemHandle global_handle(const void* address) {
    Memory& m = memory();
    const auto found = m.slot_of_address.find(address);
    if (found == m.slot_of_address.end()) return MemHandle::none;
    const Block& block = m.blocks[found->second];
    return MemHandle{uint32_t{block.generation} << index_bits | (found->second + 1)};
}

bool global_discard(MemHandle handle) {
    Block* block = find(handle);
    // A lock refuses the discard. A block already discarded passes and counts as success, since
    // dropping null bytes does nothing.
    if (!block || block->lock_count > 0) return false;
    drop_bytes(*block);
    return true;
}

uint32_t discard_discardable_blocks() {
    uint32_t count = 0;
    // Dropping bytes neither adds nor removes slots, so the loop can run over the table while it
    // discards.
    for (Block& block : memory().blocks) {
        if (block.live && block.data && block.lock_count == 0 && (block.flags & memory_flag::discardable)) {
            drop_bytes(block);
            ++count;
        }
    }
    return count;
}

uint32_t set_allocation_limit(uint32_t largest) { return std::exchange(memory().largest, largest); }

uint32_t live_block_count() { return memory().live; }

MemoryStatus memory_status() {
    std::ifstream file("/proc/meminfo");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const uint64_t available = meminfo_kilobytes(text, "MemAvailable:") * 1024;
    const uint64_t swap = meminfo_kilobytes(text, "SwapFree:") * 1024;
    // An unreadable file gives empty text and so 0 for both numbers; the figures from sysinfo are
    // used instead.
    if (available > 0) return {available, available + swap};
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return {};
    // sysinfo counts in units of mem_unit bytes; the 64-bit operands below keep the products from
    // overflowing 32 bits.
    const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    const uint64_t free = (uint64_t{info.freeram} + info.bufferram) * unit;
    return {free, free + uint64_t{info.freeswap} * unit};
}

}  // namespace qs::os
