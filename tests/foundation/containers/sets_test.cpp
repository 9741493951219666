/*
 * Checks the lists of 16-bit and 32-bit values that serve as sets, both in memory and in their
 * stored form. Positions count from 1, and 0 is refused on writing and reads as 0. Uniqueness is
 * kept by adding, not by the container, so inserting or putting at a position can create
 * duplicates. In stored form the count is as wide as an item: two bytes for 16-bit sets and four
 * for 32-bit ones.
 */
#include "foundation/containers/sets.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace qs {
namespace {

using test::hex;

TEST(Sets, AddKeepsValuesUniqueWhileInsertDoesNot) {
    Set16 set;
    EXPECT_TRUE(set_add(set, uint16_t{7}));
    EXPECT_TRUE(set_add(set, uint16_t{9}));
    // Adding a value that is already there succeeds and changes nothing.
    EXPECT_TRUE(set_add(set, uint16_t{7}));
    EXPECT_EQ(set.items, (std::vector<uint16_t>{7, 9}));
    EXPECT_TRUE(set_insert_at(set, 1, uint16_t{9}));
    // A position past the end appends, so 50 puts the 3 at position 4.
    EXPECT_TRUE(set_insert_at(set, 50, uint16_t{3}));
    EXPECT_FALSE(set_insert_at(set, 0, uint16_t{1}));
    EXPECT_EQ(set.items, (std::vector<uint16_t>{9, 7, 9, 3}));
    // Only the first 9 goes; the one at position 3 moves up to 2.
    EXPECT_TRUE(set_remove(set, uint16_t{9}));
    EXPECT_FALSE(set_remove(set, uint16_t{1}));
    EXPECT_EQ(set.items, (std::vector<uint16_t>{7, 9, 3}));
    // A two-byte count and three two-byte items.
    EXPECT_EQ(set_byte_size(set), 8u);
    EXPECT_EQ(set_get_at(set, 0), 0);
    EXPECT_EQ(set_get_at(set, 3), 3);
    EXPECT_EQ(set_get_at(set, 4), 0);

    Set16 gone;
    set_add(gone, uint16_t{9});
    set_add(gone, uint16_t{3});
    set_subtract(set, gone);
    EXPECT_EQ(set.items, (std::vector<uint16_t>{7}));
}

TEST(Sets, ASixteenBitSetStaysInABlockBelow64K) {
    Set16 set;
    ASSERT_TRUE(set_reserve(set, set_max_count<uint16_t>));
    EXPECT_FALSE(set_reserve(set, set_max_count<uint16_t> + 1));
    // Filled by appending: adding looks for the value first, which would make the filling quadratic.
    for (size_t i = 0; i < set_max_count<uint16_t>; ++i) {
        ASSERT_TRUE(set_insert_at(set, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i)));
    }
    // 65000 is not among the values 0 to 32702, so the refusal comes from the full set and not
    // from a duplicate.
    EXPECT_FALSE(set_add(set, uint16_t{65000}));
    EXPECT_FALSE(set_insert_at(set, 1, uint16_t{65000}));
    EXPECT_EQ(set_count(set), 32703);
}

TEST(Sets, PutGrowsAThirtyTwoBitListAndWalksGoEitherWay) {
    Set32 set;
    // Putting at position 3 of an empty list fills positions 1 and 2 with zeros.
    EXPECT_TRUE(set_put32(set, 3, -5));
    EXPECT_FALSE(set_put32(set, 0, 1));
    EXPECT_EQ(set.items, (std::vector<int32_t>{0, 0, -5}));
    EXPECT_EQ(set_get32(set, 3), -5);
    EXPECT_EQ(set_byte_size32(set), 16u);
    EXPECT_TRUE(set_contains32(set, -5));

    std::vector<int32_t> seen;
    const auto until_zero = [&](int32_t value) { return seen.push_back(value), value != 0; };
    // The walk returns the position at which the callback said stop: backward it sees -5 at 3,
    // then 0 at 2.
    EXPECT_EQ(set_for_each32(set, SetDirection::backward, until_zero), 2);
    EXPECT_EQ(seen, (std::vector<int32_t>{-5, 0}));
    EXPECT_EQ(set_for_each32(set, SetDirection::forward, until_zero), 1);

    set_sort(set, [](int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; });
    EXPECT_EQ(set.items, (std::vector<int32_t>{-5, 0, 0}));
}

TEST(Sets, StoredSetsHoldTheCountAndThenTheItems) {
    // Items are little-endian, so 01000200 reads as 0x20001. The count of three ends the decoding
    // before the trailing bytes.
    const Bytes chunk_list = hex("0300 0000  01000200 05000000 FFFFFFFF 'junk'");
    ByteReader in{chunk_list};
    const Result<Set32> set = set_decode<int32_t>(in);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->items, (std::vector<int32_t>{0x20001, 5, -1}));
    ByteWriter out;
    set_encode(out, *set);
    EXPECT_EQ(out.take(), hex("0300 0000  01000200 05000000 FFFFFFFF"));

    Set16 small;
    set_add(small, uint16_t{0x1234});
    ByteWriter small_out;
    set_encode(small_out, small);
    EXPECT_EQ(small_out.take(), hex("0100 3412"));

    // A count that promises more items than follow, a cut-off count and no bytes at all give the
    // same error.
    for (const Bytes& damaged : {hex("0300 0000 01000000"), hex("01"), hex("")}) {
        ByteReader damaged_in{damaged};
        EXPECT_EQ(set_decode<int32_t>(damaged_in).error(), Error::invalid_data);
    }
}

}  // namespace
}  // namespace qs
