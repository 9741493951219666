#include "plugins/pool_allocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace qs {
namespace {

// A chunk starts with a signed header: positive a free chunk of that many bytes (header included), negative a used
// one, 0 the end of its block. A large block handed out alone has header 0 too, which is how Free knows it.
// Plug-ins keep pointers in what they are given, so memory is aligned for them: chunks are multiples of eight bytes
// and begin four bytes short of an eight-byte boundary, where their headers end.
using ChunkHeader = int32_t;
constexpr uint32_t header_size = sizeof(ChunkHeader);
constexpr uint32_t alignment = 8;
constexpr uint32_t smallest_split = 8;

struct PoolBlock {
    PoolBlock* next;
    uint32_t size;
    // The chunks follow, from first_chunk.
};
constexpr uint32_t first_chunk = ((sizeof(PoolBlock) + alignment - 1) & ~(alignment - 1)) + alignment - header_size;

struct Pool : IBoaAllocator {
    uint32_t references = 1;
    PoolBlock* blocks = nullptr;
    uint8_t* hint = nullptr;
    PoolSizes sizes{};
};

ChunkHeader& header_at(uint8_t* chunk) { return *reinterpret_cast<ChunkHeader*>(chunk); }

constexpr uint64_t aligned(uint64_t size) { return (size + alignment - 1) & ~uint64_t{alignment - 1}; }

// A block of its own: the header sits just before the aligned memory.
void* separate_block(uint64_t size) {
    if (size > UINT32_MAX) return nullptr;
    auto* block = static_cast<uint8_t*>(std::calloc(1, alignment + size));
    if (block == nullptr) return nullptr;
    header_at(block + alignment - header_size) = 0;
    return block + alignment;
}

uint8_t* chunks_of(PoolBlock* block) { return reinterpret_cast<uint8_t*>(block) + first_chunk; }

// The first chunk of the block that fits, joining free neighbours on the way.
uint8_t* take_from_block(Pool& pool, PoolBlock* block, uint32_t need) {
    uint8_t* const end = reinterpret_cast<uint8_t*>(block) + block->size;
    for (uint8_t* chunk = chunks_of(block); chunk + header_size <= end && header_at(chunk) != 0;) {
        ChunkHeader size = header_at(chunk);
        if (size < 0) {
            chunk += -size;
            continue;
        }
        for (uint8_t* next = chunk + size; next + header_size <= end && header_at(next) > 0; next = chunk + size) {
            size += header_at(next);
            pool.hint = nullptr;
        }
        header_at(chunk) = size;
        if (static_cast<uint32_t>(size) >= need) {
            if (static_cast<uint32_t>(size) - need >= smallest_split) {
                header_at(chunk) = size - static_cast<ChunkHeader>(need);
                pool.hint = chunk;
                chunk += size - static_cast<ChunkHeader>(need);
            } else {
                need = static_cast<uint32_t>(size);
            }
            header_at(chunk) = -static_cast<ChunkHeader>(need);
            return chunk;
        }
        chunk += size;
    }
    return nullptr;
}

uint8_t* take_from_hint(Pool& pool, uint32_t need) {
    uint8_t* chunk = pool.hint;
    if (chunk == nullptr || header_at(chunk) <= 0 || static_cast<uint32_t>(header_at(chunk)) < need) return nullptr;
    const auto size = static_cast<uint32_t>(header_at(chunk));
    if (size - need >= smallest_split) {
        header_at(chunk) = static_cast<ChunkHeader>(size - need);
        chunk += size - need;
    } else {
        pool.hint = nullptr;
        need = size;
    }
    header_at(chunk) = -static_cast<ChunkHeader>(need);
    return chunk;
}

PoolBlock* new_pool_block(Pool& pool) {
    auto* block = static_cast<PoolBlock*>(std::calloc(1, pool.sizes.block_size));
    if (block == nullptr) return nullptr;
    block->next = pool.blocks;
    block->size = pool.sizes.block_size;
    header_at(chunks_of(block)) = static_cast<ChunkHeader>((pool.sizes.block_size - first_chunk) & ~(alignment - 1));
    pool.blocks = block;
    return block;
}

void* pool_alloc(IBoaAllocator* self, uint32_t size) {
    auto& pool = *static_cast<Pool*>(self);
    const uint64_t need_wide = aligned(uint64_t{size} + header_size);
    if (need_wide >= pool.sizes.large_threshold || need_wide + first_chunk > pool.sizes.block_size) {
        if (void* memory = separate_block(size)) return memory;
        if (need_wide + first_chunk > pool.sizes.block_size) return nullptr;
    }
    const auto need = static_cast<uint32_t>(need_wide);
    uint8_t* chunk = take_from_hint(pool, need);
    for (PoolBlock* block = pool.blocks; chunk == nullptr && block != nullptr; block = block->next) {
        chunk = take_from_block(pool, block, need);
    }
    if (chunk == nullptr) {
        if (PoolBlock* block = new_pool_block(pool)) chunk = take_from_block(pool, block, need);
    }
    if (chunk == nullptr) return separate_block(size);
    std::memset(chunk + header_size, 0, size);
    return chunk + header_size;
}

void pool_free(IBoaAllocator*, void* memory) {
    if (memory == nullptr) return;
    uint8_t* chunk = static_cast<uint8_t*>(memory) - header_size;
    if (header_at(chunk) == 0) {
        std::free(static_cast<uint8_t*>(memory) - alignment);
    } else if (header_at(chunk) < 0) {
        header_at(chunk) = -header_at(chunk);
    }
}

BoaResult pool_query(IBoaAllocator*, const BoaGuid*, void** out) {
    if (out != nullptr) *out = nullptr;
    return PLG_E_NO_INTERFACE;
}

uint32_t pool_add_ref(IBoaAllocator* self) { return ++static_cast<Pool*>(self)->references; }

uint32_t pool_release(IBoaAllocator* self) {
    auto* pool = static_cast<Pool*>(self);
    if (--pool->references != 0) return pool->references;
    for (PoolBlock* block = pool->blocks; block != nullptr;) std::free(std::exchange(block, block->next));
    delete pool;
    return 0;
}

constexpr IBoaAllocatorVtbl pool_operations{pool_query, pool_add_ref, pool_release, pool_alloc, pool_free};

}  // namespace

IBoaAllocator* plg_create_pool_allocator(PoolSizes sizes) {
    auto* pool = new (std::nothrow) Pool;
    if (pool == nullptr) return nullptr;
    pool->vtbl = &pool_operations;
    pool->sizes = sizes;
    return pool;
}

}  // namespace qs
