#include "foundation/memory/memory.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/os/integers.h"

namespace qs {
namespace {

int32_t budget = 0;

uint32_t raised_to_minimum(uint32_t size) { return size <= 1 ? mem_min_block : size; }

// A source that lies inside the block would move with it; such bytes are copied out first.
bool overlaps(MemHandle block, ByteSpan source) {
    const uint8_t* start = os::global_address(block);
    if (!start || source.empty()) return false;
    const uint8_t* end = start + os::global_size(block);
    return source.data() < end && source.data() + source.size() > start;
}

MemHandle put_at(MemHandle block, ByteSpan source, uint32_t offset, uint64_t limit) {
    const uint64_t total = uint64_t{offset} + source.size();
    if (block == MemHandle::none || !os::global_is_valid(block) || total > limit) return MemHandle::none;
    const Bytes copy = overlaps(block, source) ? copy_of(source) : Bytes{};
    if (!copy.empty()) source = copy;
    const uint32_t old_size = os::global_size(block);
    if (!os::global_resize(block, std::max<uint32_t>(static_cast<uint32_t>(total), 1), 0)) return MemHandle::none;
    uint8_t* bytes = os::global_address(block);
    if (offset > old_size) std::memset(bytes + old_size, 0, offset - old_size);
    if (!source.empty()) std::memcpy(bytes + offset, source.data(), source.size());
    return block;
}

}  // namespace

void mem_init_budget() {
    budget = saturate<int32_t>(static_cast<int64_t>(std::min<uint64_t>(os::memory_status().free_physical,
                                                                       std::numeric_limits<int64_t>::max() / 2)) -
                               mem_budget_reserve);
}

int32_t mem_budget() { return budget; }

int32_t mem_add_to_budget(int32_t bytes) {
    budget = saturate<int32_t>(static_cast<int64_t>(budget) + bytes);
    return budget;
}

MemHandle mem_alloc(uint32_t size, uint16_t flags) { return os::global_alloc(raised_to_minimum(size), flags); }

MemHandle mem_alloc_copy(ByteSpan source) {
    if (source.size() > os::no_allocation_limit) return MemHandle::none;
    const auto size = static_cast<uint32_t>(source.size());
    const MemHandle block = os::global_alloc(std::max<uint32_t>(size, 1), mem_flag::movable | mem_flag::zero_init);
    if (block != MemHandle::none && size > 0) std::memcpy(os::global_address(block), source.data(), size);
    return block;
}

MemHandle mem_dup(MemHandle block) {
    const uint8_t* bytes = os::global_address(block);
    if (!bytes) return MemHandle::none;
    const uint32_t size = os::global_size(block);
    // A copy is the caller's own: it is not discardable even when the original is.
    const MemHandle copy = os::global_alloc(size, mem_flag::movable);
    if (copy != MemHandle::none && size > 0) std::memcpy(os::global_address(copy), bytes, size);
    return copy;
}

uint8_t* mem_alloc_lock(uint32_t size, uint16_t flags) { return os::global_lock(mem_alloc(size, flags)); }

uint8_t* mem_alloc_copy_lock(ByteSpan source) { return os::global_lock(mem_alloc_copy(source)); }

void mem_free(MemHandle block) { os::global_free(block); }

void mem_free_ptr(const void* locked) { os::global_free(os::global_handle(locked)); }

bool mem_resize(MemHandle block, uint32_t size, uint16_t flags) {
    if (block == MemHandle::none || size > mem_resize_limit) return false;
    return os::global_resize(block, raised_to_minimum(size), flags & mem_flag::zero_init);
}

MemHandle mem_realloc(MemHandle block, int32_t size, uint16_t flags) {
    if (block == MemHandle::none || size < 0) return MemHandle::none;
    const uint16_t zeroing = flags == 0 ? mem_flag::zero_init : flags & mem_flag::zero_init;
    return os::global_resize(block, raised_to_minimum(static_cast<uint32_t>(size)), zeroing) ? block : MemHandle::none;
}

bool mem_put_at(MemHandle block, ByteSpan source, uint32_t offset) {
    return put_at(block, source, offset, mem_put_limit) != MemHandle::none;
}

MemHandle mem_put_at_large(MemHandle block, ByteSpan source, uint32_t offset) {
    return put_at(block, source, offset, os::no_allocation_limit);
}

uint32_t mem_size(MemHandle block) { return os::global_size(block); }

bool mem_is_discarded(MemHandle block) { return os::global_is_discarded(block); }

bool mem_set_discardable(MemHandle block, bool discardable) { return os::global_set_discardable(block, discardable); }

int32_t mem_avail() {
    return saturate<int32_t>(static_cast<int64_t>(
        std::min<uint64_t>(os::memory_status().free_page_file, std::numeric_limits<int32_t>::max())));
}

int32_t mem_compact(uint32_t /*minimum*/) { return mem_avail(); }

MemHandle mem_alloc_between(uint32_t minimum, uint32_t wish) {
    // A minimum of 0 would halve a failing size for ever.
    minimum = std::max<uint32_t>(minimum, 1);
    uint32_t size = std::max(std::min(wish, static_cast<uint32_t>(mem_compact(minimum))), minimum);
    for (; size >= minimum; size /= 2) {
        const MemHandle block = mem_alloc(size, mem_flag::movable | mem_flag::zero_init);
        if (block != MemHandle::none) return block;
    }
    return MemHandle::none;
}

int mem_compare(MemHandle a, MemHandle b) {
    const auto order = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
    if (a == MemHandle::none || b == MemHandle::none) return order(a != MemHandle::none, b != MemHandle::none);
    const uint32_t size_a = mem_size(a);
    const uint32_t size_b = mem_size(b);
    if (mem_is_discarded(a) || mem_is_discarded(b)) return order(size_a, size_b);
    const uint32_t common = std::min(size_a, size_b);
    const int bytes = common ? std::memcmp(os::global_address(a), os::global_address(b), common) : 0;
    return bytes != 0 ? order(bytes, 0) : order(size_a, size_b);
}

}  // namespace qs
