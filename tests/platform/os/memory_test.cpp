/*
 * Exercises a block allocator in which a MemHandle names each block and its bytes are reached
 * through a lock or an address query. The tests cover exact sizes, stale handles, nested locks,
 * discarding and the allocation limit. Blocks and the limit are state shared by the whole process,
 * so a test frees its blocks at its end, and the one that lowers the limit puts the old value
 * back.
 */
#include "platform/os/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/os/scope.h"

namespace qs::os {
namespace {

TEST(GlobalMemory, BlocksHaveExactSizesAndKeepTheirHandleWhenResized) {
    const MemHandle block = global_alloc(5, memory_flag::movable | memory_flag::zero_init);
    ASSERT_NE(block, MemHandle::none);
    EXPECT_EQ(global_size(block), 5u);
    uint8_t* bytes = global_lock(block);
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0\0", 5), 0);
    std::copy_n("abcde", 5, bytes);
    global_unlock(block);

    ASSERT_TRUE(global_resize(block, 300, memory_flag::zero_init));
    EXPECT_EQ(global_size(block), 300u);
    // The address is asked for again because growing from 5 to 300 bytes may move the block; the
    // pointer from the lock must not be reused.
    bytes = global_address(block);
    EXPECT_EQ(std::memcmp(bytes, "abcde", 5), 0);
    // Byte 299 is the last one, so zero_init has to cover the added tail right to its end.
    EXPECT_EQ(bytes[299], 0);

    ASSERT_TRUE(global_resize(block, 2, 0));
    EXPECT_EQ(global_size(block), 2u);
    EXPECT_EQ(std::memcmp(global_address(block), "ab", 2), 0);
    global_free(block);
}

TEST(GlobalMemory, AFreedHandleNamesNothingEvenWhenItsSlotIsReused) {
    const MemHandle first = global_alloc(8, memory_flag::movable);
    global_free(first);
    const MemHandle second = global_alloc(8, memory_flag::movable);
    EXPECT_NE(first, second);
    EXPECT_FALSE(global_is_valid(first));
    EXPECT_EQ(global_lock(first), nullptr);
    EXPECT_FALSE(global_resize(first, 16, 0));
    // Freeing a stale handle must do nothing, above all not release the second block, which may
    // sit in the same slot.
    global_free(first);
    EXPECT_TRUE(global_is_valid(second));
    global_free(second);
}

TEST(GlobalMemory, LocksNestAndALockedAddressLeadsBackToItsBlock) {
    const MemHandle block = global_alloc(16, memory_flag::movable);
    uint8_t* bytes = global_lock(block);
    EXPECT_EQ(global_lock(block), bytes);
    EXPECT_EQ(global_handle(bytes), block);
    EXPECT_EQ(global_handle(bytes + 1), MemHandle::none);
    EXPECT_EQ(global_unlock(block), 1u);
    EXPECT_EQ(global_unlock(block), 0u);
    // An unlock too many stays at 0 and does not wrap around.
    EXPECT_EQ(global_unlock(block), 0u);

    ASSERT_TRUE(global_resize(block, 1 << 20, 0));
    EXPECT_EQ(global_handle(global_address(block)), block);
    global_free(block);
    // The old pointer is looked up here as a mere value and is not read through.
    EXPECT_EQ(global_handle(bytes), MemHandle::none);
}

TEST(GlobalMemory, DiscardingKeepsTheHandleButNotTheBytes) {
    const MemHandle kept = global_alloc(10, memory_flag::movable | memory_flag::discardable);
    const MemHandle pinned = global_alloc(10, memory_flag::movable | memory_flag::discardable);
    const MemHandle plain = global_alloc(10, memory_flag::movable);
    ASSERT_NE(global_lock(pinned), nullptr);

    // One block goes: the lock holds pinned, and plain was not marked discardable.
    EXPECT_EQ(discard_discardable_blocks(), 1u);
    EXPECT_TRUE(global_is_discarded(kept));
    EXPECT_TRUE(global_is_valid(kept));
    EXPECT_EQ(global_size(kept), 0u);
    EXPECT_EQ(global_lock(kept), nullptr);
    EXPECT_FALSE(global_is_discarded(pinned));
    EXPECT_FALSE(global_discard(pinned));
    // An explicit discard works without the discardable flag; the flag matters to the sweep above.
    EXPECT_TRUE(global_discard(plain));

    // The result matches the setting before the call, so clearing the flag twice gives true and
    // then false.
    EXPECT_TRUE(global_set_discardable(kept, false));
    EXPECT_FALSE(global_set_discardable(kept, false));
    // A discarded block has size 0 but a live handle, and a resize gives it bytes again.
    ASSERT_TRUE(global_resize(kept, 4, memory_flag::zero_init));
    EXPECT_FALSE(global_is_discarded(kept));
    EXPECT_EQ(global_size(kept), 4u);
    for (MemHandle block : {kept, pinned, plain}) global_free(block);
}

TEST(GlobalMemory, TheAllocationLimitFailsLargerBlocksAndLeavesThemAlone) {
    const MemHandle block = global_alloc(100, memory_flag::movable);
    const uint32_t before = set_allocation_limit(1000);
    const ScopeExit restore{[&] { set_allocation_limit(before); }};
    // The limit is inclusive: 1001 bytes fail, while 1000 bytes succeed below.
    EXPECT_EQ(global_alloc(1001, memory_flag::movable), MemHandle::none);
    EXPECT_FALSE(global_resize(block, 1001, 0));
    EXPECT_EQ(global_size(block), 100u);
    EXPECT_TRUE(global_resize(block, 1000, 0));
    global_free(block);
}

TEST(GlobalMemory, ReportsFreeMemory) {
    const MemoryStatus status = memory_status();
    EXPECT_GT(status.free_physical, 0u);
    EXPECT_GE(status.free_page_file, status.free_physical);
}

}  // namespace
}  // namespace qs::os
