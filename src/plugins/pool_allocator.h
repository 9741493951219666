// The allocator plug-ins are given: small blocks carved first-fit from pooled blocks, with a hint at the last free
// remainder and free neighbours joined lazily; large requests get blocks of their own. Everything a pool holds is
// returned at once when its last reference goes.
#pragma once

#include <cstdint>

#include "quillscape/plugins.h"

namespace qs {

struct PoolSizes {
    uint32_t block_size;
    uint32_t large_threshold;
};

inline constexpr PoolSizes session_pool{65536, 4096};
inline constexpr PoolSizes symbol_pool{4096, 256};

// A new allocator with one reference; null when even that cannot be had.
IBoaAllocator* plg_create_pool_allocator(PoolSizes sizes);

}  // namespace qs
