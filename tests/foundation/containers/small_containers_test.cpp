/*
 * Exercises four small containers: names packed in one memory block, a growing byte buffer, an
 * array of owned pointers and a linked list of owned members. The tests concentrate on bounds and
 * ownership. Live objects, blocks and bytes are counted before and after, so a leak or a missed
 * destruction shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include "foundation/containers/flex_buffer.h"
#include "foundation/containers/linked_list.h"
#include "foundation/containers/pointer_array.h"
#include "foundation/containers/string_area.h"
#include "foundation/memory/memory.h"
#include "platform/os/scope.h"
#include "support/hex.h"

namespace qs {
namespace {

using test::hex;

TEST(StringArea, NamesLieAfterTheHeaderAndWithinTheUsedLength) {
    // Used length 17: the header and "Intro\0" and "End" without its NUL; the last two bytes are unused.
    const MemHandle block = mem_alloc_copy(hex("00000000 11000000 'Intro' 00 'End' 'xy'"));
    StringArea area;
    EXPECT_FALSE(sa_is_valid(area));
    sa_attach(area, block);
    EXPECT_TRUE(sa_is_valid(area));
    // Offsets count from the start of the block, and the first eight bytes are the header, so 4
    // and 7 give nothing. Offset 10 starts inside "Intro". "End" has no NUL and is cut at the used
    // length, 17.
    const std::pair<uint32_t, std::string_view> cases[] = {
        {4, ""}, {7, ""}, {8, "Intro"}, {10, "tro"}, {14, "End"}, {17, ""}, {18, ""}, {0xFFFFFFFF, ""},
    };
    for (const auto& [offset, name] : cases) EXPECT_EQ(sa_get_string(area, offset, 40), name) << offset;
    // The last argument includes room for the terminator, so 3 leaves two characters and 0 leaves
    // none.
    EXPECT_EQ(sa_get_string(area, 8, 3), "In");
    EXPECT_EQ(sa_get_string(area, 8, 0), "");

    // A used length beyond the block is held to it.
    ASSERT_TRUE(mem_put_at(block, hex("FF000000"), 4));
    EXPECT_EQ(sa_used_length(area), 8u);
    mem_free(block);
}

TEST(FlexBuffer, GrowsByItsStepAndHandsOverAnExactBlock) {
    FlexBuffer buffer;
    fm_init(buffer, 4, 16);
    ASSERT_TRUE(fm_append(buffer, bytes_of("abc")));
    ASSERT_TRUE(fm_append(buffer, bytes_of("defgh")));
    // Three of the first four bytes are used, leaving 1 free. The next append adds its own five
    // bytes plus the step of 16, so the block grows to 25 and 17 stay free.
    EXPECT_EQ(buffer.free_bytes(), 1u + 16u);
    // Detaching trims the block to the used length and hands it to the caller, who must free it.
    const DetachedBuffer detached = fm_detach(buffer);
    EXPECT_EQ(detached.length, 8u);
    EXPECT_EQ(mem_size(detached.block), 8u);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(os::global_address(detached.block)), 8), "abcdefgh");
    mem_free(detached.block);
}

TEST(FlexBuffer, RunningOutOfMemoryIsSticky) {
    const uint32_t blocks = os::live_block_count();
    const uint32_t before = os::set_allocation_limit(64);
    // Restores the limit even when an ASSERT leaves the test early; otherwise later tests would
    // run short of memory.
    const ScopeExit restore{[&] { os::set_allocation_limit(before); }};
    FlexBuffer buffer;
    fm_init(buffer, 8, 8);
    ASSERT_TRUE(fm_append(buffer, Bytes(40, 'x')));
    EXPECT_FALSE(fm_append(buffer, Bytes(40, 'y')));
    EXPECT_TRUE(buffer.failed());
    os::set_allocation_limit(before);
    // Memory is available again, but the buffer still refuses. Accepting "z" now would hide the
    // gap left by the lost bytes.
    EXPECT_FALSE(fm_append(buffer, bytes_of("z")));
    const DetachedBuffer detached = fm_detach(buffer);
    EXPECT_EQ(detached.block, MemHandle::none);
    EXPECT_EQ(detached.length, 0u);
    // The 40 bytes that did fit were released too, not left with the failed buffer.
    EXPECT_EQ(os::live_block_count(), blocks);
}

// Counts its live instances in an integer that the test owns, which must outlive every instance.
struct Counted {
    explicit Counted(int& alive) : alive(alive) { ++alive; }
    ~Counted() { --alive; }
    int& alive;
};

TEST(PtrArray, SlotsCountFromTheChosenBaseAndGrowByTheStep) {
    int alive = 0;
    PtrArray<Counted> one_based{10, 10, false};
    EXPECT_EQ(one_based.set(0, std::make_unique<Counted>(alive)), Error::invalid_parameter);
    // Slot 25 needs two steps of ten beyond the first ten, hence 30 slots.
    EXPECT_EQ(one_based.set(25, std::make_unique<Counted>(alive)), Error::none);
    EXPECT_EQ(one_based.allocated(), 30);
    EXPECT_EQ(one_based.used(), 25);
    EXPECT_NE(one_based.get(25), nullptr);
    EXPECT_EQ(one_based.get(26), nullptr);
    EXPECT_EQ(one_based.get(1), nullptr);
    // Slot 1 is allocated but was never filled, which is reported differently from a slot outside
    // the array.
    EXPECT_EQ(one_based.remove(1), ptr_array_empty_slot);
    EXPECT_EQ(one_based.remove(25), Error::none);
    // The used count drops by one only, although slots 1 to 24 are all empty.
    EXPECT_EQ(one_based.used(), 24);
    // The object offered for slot 0 was destroyed as well: a refused set does not give it back.
    EXPECT_EQ(alive, 0);

    PtrArray<Counted> zero_based;
    ASSERT_EQ(zero_based.set(0, std::make_unique<Counted>(alive)), Error::none);
    // Setting a filled slot destroys the object it held, so one stays alive.
    ASSERT_EQ(zero_based.set(0, std::make_unique<Counted>(alive)), Error::none);
    EXPECT_EQ(alive, 1);
    EXPECT_NE(zero_based.get(0), nullptr);
    EXPECT_EQ(zero_based.allocated(), 10);
}

struct Item : ListMember {
    Item(int value, int& alive) : value(value), alive(alive) { ++alive; }
    ~Item() override { --alive; }
    int value;
    int& alive;
    // Makes the item clearly larger than its base, so the byte count is right only if it uses the
    // full size of the derived type.
    char padding[20] = {};
};

TEST(LinkedList, MembersCanLeaveWhileTheListIsWalked) {
    int alive = 0;
    const size_t bytes = lst_allocated_bytes();
    {
        LinkedList<Item> list;
        for (int value : {1, 2, 3, 4}) list.append(std::make_unique<Item>(value, alive));
        EXPECT_EQ(lst_allocated_bytes(), bytes + 4 * sizeof(Item));
        ListIterator<Item> walk{list};
        std::vector<int> seen;
        while (Item* item = walk.next()) {
            seen.push_back(item->value);
            // The returned owner is dropped, which destroys the item at once. The walk must
            // therefore go on without reading it.
            if (item->value % 2 == 0) list.remove(*item);
        }
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(list.count(), 2u);
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(list.head()->value, 1);
        EXPECT_EQ(LinkedList<Item>::next(*list.head()), list.tail());
        EXPECT_EQ(LinkedList<Item>::prev(*list.tail())->value, 1);
        EXPECT_EQ(list.tail()->value, 3);
        LinkedList<Item> other;
        // A list refuses a member that belongs to another list and leaves that list intact.
        EXPECT_EQ(other.remove(*list.head()), nullptr);
        EXPECT_EQ(list.count(), 2u);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(lst_allocated_bytes(), bytes);
}

}  // namespace
}  // namespace qs
