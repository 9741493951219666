/*
 * Checks a growable array whose indices start at 1, so that 0 can mean not found or refused, along
 * with its stored form and the sort beside it. Stored elements sit at a stride rounded up to a
 * power of two. Searches take a comparison function, and the binary ones need the array sorted by
 * that same order.
 */
#include "foundation/containers/dynamic_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/hex.h"

namespace qs {
namespace {

using test::hex;

// A 12-byte stored record: an id and two words, such as a link table keeps.
struct Link {
    uint32_t id = 0;
    uint16_t world = 0;
    uint16_t icon = 0;
    uint32_t extra = 0;
    bool operator==(const Link&) const = default;

    // Braces evaluate their items from left to right, so the four reads follow the stored order;
    // an ordinary call would not promise that.
    static std::optional<Link> decode(ByteReader& in) { return Link{in.u32(), in.u16(), in.u16(), in.u32()}; }
    static void encode(ByteWriter& out, const Link& link) {
        out.u32(link.id).u16(link.world).u16(link.icon).u32(link.extra);
    }
};

int by_id(const Link& a, const Link& b) { return three_way(a.id, b.id); }
int by_icon(const Link& a, const Link& b) { return three_way(a.icon, b.icon); }

TEST(DynArray, StridesArePowersOfTwo) {
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {12, 16}, {16, 16}, {17, 32}};
    for (const auto& [size, stride] : cases) EXPECT_EQ(da_stride(size), stride) << size;
}

TEST(DynArray, StoredElementsLieAtTheStride) {
    // Each 12-byte record sits at a 16-byte stride, but the last one has no padding: 16 + 16 + 12
    // is 44 bytes, which decoding accepts.
    const Bytes stored =
        hex("01000000 0100 0200 00000000 00000000"
            "02000000 0300 0400 00000000 00000000"
            "03000000 0500 0600 07000000");
    const Result<DynArray<Link>> array = da_from_bytes<Link>(stored, 12, 3, Link::decode);
    ASSERT_TRUE(array);
    ASSERT_EQ(da_count(*array), 3u);
    EXPECT_EQ(*da_element(*array, 3), (Link{3, 5, 6, 7}));
    Bytes padded = stored;
    // Encoding pads the last element too, so the result is 3 * 16 = 48 bytes.
    padded.resize(48);
    EXPECT_EQ(da_to_bytes(*array, 12, Link::encode), padded);

    // A fourth element would start at byte 48, beyond the 44 available.
    EXPECT_EQ(da_from_bytes<Link>(stored, 12, 4, Link::decode).error(), Error::invalid_data);
    EXPECT_EQ(da_from_bytes<Link>({}, 12, 1, Link::decode).error(), Error::invalid_data);
    EXPECT_EQ(da_count(*da_from_bytes<Link>({}, 12, 0, Link::decode)), 0u);

    const MemHandle block = mem_alloc_copy(stored);
    const uint32_t blocks = os::live_block_count();
    EXPECT_EQ(da_count(*da_init_from_handle<Link>(block, 12, 2, Link::decode)), 2u);
    // The array copies what it decodes and frees the block, so one live block fewer remains; the
    // handle must not be used again.
    EXPECT_EQ(os::live_block_count(), blocks - 1);
}

TEST(DynArray, IndicesCountFromOne) {
    DynArray<int> array;
    EXPECT_EQ(da_append(array, 10), 1u);
    EXPECT_EQ(da_append(array, 30), 2u);
    // The result is the new count, not the position: 20 goes in at index 2 and the call returns 3.
    EXPECT_EQ(da_insert(array, 2, 20), 3u);
    // An index past the end appends, while index 0 is refused and returns 0.
    EXPECT_EQ(da_insert(array, 99, 40), 4u);
    EXPECT_EQ(da_insert(array, 0, 0), 0u);
    EXPECT_EQ(array.items, (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(da_element(array, 0), nullptr);
    EXPECT_EQ(da_element(array, 5), nullptr);
    int out = 0;
    EXPECT_TRUE(da_get(array, 4, out));
    EXPECT_EQ(out, 40);
    EXPECT_FALSE(da_delete(array, 5));
    EXPECT_TRUE(da_delete(array, 1));
    // The walk stops when the function returns false and gives that index: with 20, 30, 40 left,
    // 30 is at 2. A complete walk gives 0.
    EXPECT_EQ(da_for_each(array, [](int& value) { return value != 30; }), 2u);
    EXPECT_EQ(da_for_each(array, [](int&) { return true; }), 0u);
    EXPECT_EQ(da_detach(array), (std::vector<int>{20, 30, 40}));
    EXPECT_EQ(da_count(array), 0u);
}

TEST(DynArray, SearchesFindByTheKeyTheyAreGiven) {
    DynArray<Link> array;
    for (uint32_t id : {50, 10, 40, 20}) da_append(array, Link{id, 0, static_cast<uint16_t>(id / 10), 0});
    EXPECT_EQ(da_find(array, Link{.icon = 4}, by_icon), 3u);
    Link removed;
    // The index returned is the one the element had before removal, and the element itself is
    // copied out.
    EXPECT_EQ(da_find_remove(array, Link{.id = 10}, by_id, &removed), 2u);
    EXPECT_EQ(removed.icon, 1);
    EXPECT_EQ(da_find(array, Link{.id = 10}, by_id), 0u);

    // The order is now 20, 40, 50, which the binary searches below rely on; 30 then goes in at
    // index 2.
    da_sort(array, by_id);
    EXPECT_EQ(da_bsearch(array, Link{.id = 40}, by_id), 2u);
    EXPECT_EQ(da_bsearch(array, Link{.id = 41}, by_id), 0u);

    Link fresh{30, 1, 3, 0};
    EXPECT_EQ(da_bsearch_insert(array, fresh, by_id), 2u);
    // An equal key swaps the given element with the stored one, or asks the update.
    Link again{30, 2, 3, 0};
    EXPECT_EQ(da_bsearch_insert(array, again, by_id), 2u);
    EXPECT_EQ(again.world, 1);
    EXPECT_EQ(da_element(array, 2)->world, 2);
    Link counted{30, 0, 0, 5};
    // With an update function nothing is swapped: the stored extra goes from 0 to 5 and the other
    // fields stay.
    da_bsearch_insert(array, counted, by_id, [](const Link& given, Link& stored) { stored.extra += given.extra; });
    EXPECT_EQ(da_element(array, 2)->extra, 5u);
    EXPECT_EQ(da_bsearch_remove(array, Link{.id = 30}, by_id), 2u);
    EXPECT_EQ(da_count(array), 3u);

    // An array's own order stands in for the one a search names.
    DynArray<Link> by_icons;
    da_init(by_icons, by_icon);
    da_append(by_icons, Link{1, 0, 7, 0});
    // The ids differ, 99 against 1, so the match can only come from comparing icons.
    EXPECT_EQ(da_find(by_icons, Link{.id = 99, .icon = 7}, by_id), 1u);
}

TEST(Sort, AnOrderedInputCostsOneLookAtEachPair) {
    // Six ordered values form five neighbouring pairs, and the equal 2s cost no extra comparison.
    std::vector<int> values{1, 2, 2, 3, 5, 8};
    int comparisons = 0;
    ut_sort(std::span<int>(values), [&](int a, int b) { return ++comparisons, three_way(a, b); });
    EXPECT_EQ(comparisons, 5);
}

TEST(Sort, SortsWhateverItIsGiven) {
    // The fixed seed repeats the same inputs on each run. Taking values below 20 forces duplicates
    // in the array of 257.
    std::mt19937 random{7};
    for (size_t size : {2, 3, 10, 257}) {
        std::vector<int> values(size);
        for (int& value : values) value = static_cast<int>(random() % 20);
        std::vector<int> expected = values;
        std::sort(expected.begin(), expected.end());
        ut_sort(std::span<int>(values), three_way<int>);
        EXPECT_EQ(values, expected) << size;
    }
    std::vector<int> descending{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    ut_sort(std::span<int>(descending), three_way<int>);
    EXPECT_TRUE(std::is_sorted(descending.begin(), descending.end()));
}

}  // namespace
}  // namespace qs
