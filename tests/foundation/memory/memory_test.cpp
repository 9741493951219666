/*
 * Checks memory blocks that are reached through handles: their sizes, growth, copying, comparison
 * and discarding. Tests make blocks from text, read them back through the address and size of the
 * handle, and free each handle themselves. A failed resize or put must leave the old block whole,
 * because the caller still owns it.
 */
#include "foundation/memory/memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/os/integers.h"
#include "platform/os/scope.h"

namespace qs {
namespace {

MemHandle block_of(std::string_view text) { return mem_alloc_copy(bytes_of(text)); }

// The view points into the block itself, so it must be taken again after a call that may move or
// resize the block. Its length comes from the block size, which lets zero bytes count as content.
std::string_view text_in(MemHandle block) {
    return {reinterpret_cast<const char*>(os::global_address(block)), mem_size(block)};
}

TEST(Memory, SizesAreExactExceptThatNothingIsSmallerThanTheMinimum) {
    struct Case {
        uint32_t asked, given;
    };
    // Requests for 0 and 1 byte become 8, while 2 stays 2. The same rule must hold for allocating,
    // resizing and reallocating.
    for (const Case c : {Case{0, 8}, Case{1, 8}, Case{2, 2}, Case{5, 5}, Case{100, 100}}) {
        const MemHandle block = mem_alloc(c.asked, mem_flag::movable | mem_flag::zero_init);
        EXPECT_EQ(mem_size(block), c.given) << c.asked;
        ASSERT_TRUE(mem_resize(block, c.asked, 0));
        EXPECT_EQ(mem_size(block), c.given) << c.asked;
        EXPECT_EQ(mem_realloc(block, static_cast<int32_t>(c.asked), 0), block);
        EXPECT_EQ(mem_size(block), c.given) << c.asked;
        mem_free(block);
    }
    // An empty source still gives a real block, of 1 byte and not 8.
    const MemHandle empty = mem_alloc_copy({});
    EXPECT_EQ(mem_size(empty), 1u);
    mem_free(empty);
}

TEST(Memory, ResizeStopsAtTheLimitAndLeavesTheBlockAsItWas) {
    const MemHandle block = block_of("abc");
    ASSERT_FALSE(mem_resize(block, mem_resize_limit + 1, mem_flag::zero_init));
    EXPECT_EQ(text_in(block), "abc");
    ASSERT_TRUE(mem_resize(block, mem_resize_limit, mem_flag::zero_init));
    EXPECT_EQ(mem_size(block), 65504u);
    EXPECT_EQ(os::global_address(block)[65503], 0);
    EXPECT_FALSE(mem_resize(MemHandle::none, 8, 0));

    // mem_realloc goes past the limit that stops mem_resize. A negative size gives no handle but
    // leaves the old block at 100000 bytes, so it still has to be freed.
    EXPECT_EQ(mem_realloc(block, 100000, 0), block);
    EXPECT_EQ(os::global_address(block)[99999], 0);
    EXPECT_EQ(mem_realloc(block, -1, 0), MemHandle::none);
    EXPECT_EQ(mem_size(block), 100000u);
    mem_free(block);
}

TEST(Memory, PutAtAppendsAndReplacesWithinItsLimit) {
    const MemHandle block = block_of("abc");
    ASSERT_TRUE(mem_put_at(block, bytes_of("de"), 3));
    EXPECT_EQ(text_in(block), "abcde");
    // The block ends where the new bytes end, so two bytes put at 0 cut five down to two.
    ASSERT_TRUE(mem_put_at(block, bytes_of("xy"), 0));
    EXPECT_EQ(text_in(block), "xy");
    // Putting one byte at 4 in a two-byte block fills positions 2 and 3 with zeros and makes the
    // size 5.
    ASSERT_TRUE(mem_put_at(block, bytes_of("z"), 4));
    EXPECT_EQ(text_in(block), std::string_view("xy\0\0z", 5));

    // The total may reach 65535 at most: 65525 bytes at offset 11 would end at 65536 and fail,
    // while offset 10 ends exactly on the limit.
    const Bytes big(65535 - 10, 'q');
    EXPECT_FALSE(mem_put_at(block, big, 11));
    EXPECT_EQ(text_in(block), std::string_view("xy\0\0z", 5));
    EXPECT_TRUE(mem_put_at(block, big, 10));
    EXPECT_EQ(mem_size(block), 65535u);
    EXPECT_EQ(mem_put_at_large(block, big, 65535), block);
    EXPECT_EQ(mem_size(block), 65535u + big.size());
    EXPECT_FALSE(mem_put_at(MemHandle::none, big, 0));
    mem_free(block);
}

TEST(Memory, PutAtCopesWithASourceInsideTheBlock) {
    const MemHandle block = block_of("abcdef");
    const uint8_t* bytes = os::global_address(block);
    // Growing from 6 to 12 bytes may move the block, which would leave the source pointer dangling
    // if it were read afterwards without care.
    ASSERT_TRUE(mem_put_at(block, {bytes, 6}, 6));
    EXPECT_EQ(text_in(block), "abcdefabcdef");
    mem_free(block);
}

TEST(Memory, CompareWeighsBytesThenLengths) {
    const MemHandle abc = block_of("abc");
    const MemHandle abcd = block_of("abcd");
    const MemHandle abd = block_of("abd");
    const MemHandle high = block_of("\xFF");
    const MemHandle gone = block_of("zzzzz");
    ASSERT_TRUE(os::global_discard(gone));
    struct Case {
        MemHandle a, b;
        int order;
    };
    // The first differing byte decides before length does, so abd comes after the longer abcd.
    // Bytes compare as unsigned, which puts 0xFF above letters. A discarded block ranks as empty,
    // below abc despite its former text but above no handle at all.
    const Case cases[] = {
        {abc, abcd, -1},
        {abcd, abc, 1},
        {abc, abc, 0},
        {abd, abcd, 1},
        {high, abc, 1},
        {MemHandle::none, MemHandle::none, 0},
        {MemHandle::none, abc, -1},
        {abc, MemHandle::none, 1},
        {gone, abc, -1},
        {gone, gone, 0},
        {MemHandle::none, gone, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mem_compare(c.a, c.b), c.order) << raw(c.a) << " " << raw(c.b);
    }
    for (MemHandle block : {abc, abcd, abd, high, gone}) mem_free(block);
}

TEST(Memory, ADiscardedBlockKeepsItsHandleButHasNoSize) {
    const MemHandle block = block_of("record");
    // The call returns the previous setting, hence false first and true the second time.
    EXPECT_FALSE(mem_set_discardable(block, true));
    EXPECT_TRUE(mem_set_discardable(block, true));
    EXPECT_EQ(os::discard_discardable_blocks(), 1u);
    EXPECT_TRUE(mem_is_discarded(block));
    EXPECT_EQ(mem_size(block), 0u);
    EXPECT_EQ(mem_dup(block), MemHandle::none);
    EXPECT_FALSE(mem_is_discarded(MemHandle::none));
    mem_free(block);
}

TEST(Memory, DupAndTheLockingVariantsCopyWholeBlocks) {
    const MemHandle block = block_of("hello");
    const MemHandle copy = mem_dup(block);
    EXPECT_NE(copy, block);
    EXPECT_EQ(text_in(copy), "hello");

    // The count is taken while block and copy are alive, so it comes back to this value only if
    // both locked blocks are freed through their pointers.
    const uint32_t blocks = os::live_block_count();
    uint8_t* locked = mem_alloc_copy_lock(bytes_of("xyz"));
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(std::memcmp(locked, "xyz", 3), 0);
    mem_free_ptr(locked);
    mem_free_ptr(mem_alloc_lock(0, mem_flag::movable));
    EXPECT_EQ(os::live_block_count(), blocks);
    for (MemHandle b : {block, copy}) mem_free(b);
}

TEST(Memory, AllocBetweenHalvesTheWishUntilSomethingFits) {
    const uint32_t before = os::set_allocation_limit(5000);
    const ScopeExit restore{[&] { os::set_allocation_limit(before); }};
    // The wish goes from 16000 to 8000 to 4000, the first size under the limit of 5000. With a
    // least size of 6000 the halving would pass below it, so nothing is returned.
    const MemHandle block = mem_alloc_between(1000, 16000);
    EXPECT_EQ(mem_size(block), 4000u);
    EXPECT_EQ(os::global_address(block)[3999], 0);
    mem_free(block);
    EXPECT_EQ(mem_alloc_between(6000, 16000), MemHandle::none);
    const MemHandle least = mem_alloc_between(0, 0);
    EXPECT_EQ(mem_size(least), mem_min_block);
    mem_free(least);
}

TEST(Memory, TheBudgetAndTheFreeMemoryFitASigned32BitNumber) {
    mem_init_budget();
    // A size too large for a signed 32-bit number would wrap and could show up as negative here.
    EXPECT_GT(mem_budget(), 0);
    EXPECT_GT(mem_avail(), 0);
    EXPECT_EQ(mem_compact(0), mem_avail());
}

}  // namespace
}  // namespace qs
