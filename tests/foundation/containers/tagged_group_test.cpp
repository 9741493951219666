/*
 * Checks a format that packs tagged items into one memory block. Each item is a 16-bit tag, a
 * 16-bit length and the data, padded to an even size, and a zero word ends the group. Setting,
 * resizing and deleting items rewrite the block in place behind its handle, so the tests compare
 * all its bytes after each step. Reading works on plain bytes or on a handle, and both check
 * lengths against the block before following them.
 */
#include "foundation/containers/tagged_group.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace qs {
namespace {

using test::hex;

// Copies the whole block, not just the part up to the end tag, so slack left by an edit would
// show. The copy also stays valid when the group changes later.
Bytes bytes_in(MemHandle block) {
    const uint8_t* start = os::global_address(block);
    return {start, start + mem_size(block)};
}

TEST(TaggedGroup, ItemsAreStoredPaddedBeforeTheEndTag) {
    const MemHandle group = mg_new();
    EXPECT_EQ(bytes_in(group), hex("0000"));
    EXPECT_TRUE(mg_is_empty(group));

    ASSERT_TRUE(mg_set(group, 20, bytes_of("abcde")));
    ASSERT_TRUE(mg_set(group, 7, bytes_of("xy")));
    // The length word holds the real length, 5, and the padding byte is not counted. Tags keep the
    // order in which they were added, not numeric order.
    EXPECT_EQ(bytes_in(group), hex("1400 0500 'abcde' 00  0700 0200 'xy'  0000"));
    EXPECT_FALSE(mg_is_empty(group));

    // Six bytes fit the padded room: only the length word changes.
    ASSERT_TRUE(mg_set(group, 20, bytes_of("ABCDEF")));
    EXPECT_EQ(bytes_in(group), hex("1400 0600 'ABCDEF'  0700 0200 'xy'  0000"));
    // Eight move what follows by two.
    ASSERT_TRUE(mg_set(group, 20, bytes_of("12345678")));
    EXPECT_EQ(bytes_in(group), hex("1400 0800 '12345678'  0700 0200 'xy'  0000"));
    // Going from eight bytes to one padded to two pulls the following item back by six.
    ASSERT_TRUE(mg_set(group, 20, bytes_of("q")));
    EXPECT_EQ(bytes_in(group), hex("1400 0100 'q' 00  0700 0200 'xy'  0000"));

    // Empty data removes the item instead of storing one of length zero.
    ASSERT_TRUE(mg_set(group, 20, {}));
    EXPECT_EQ(bytes_in(group), hex("0700 0200 'xy' 0000"));
    // Tag 20 is already gone; deleting it again has no effect.
    mg_delete(group, 20);
    mg_delete(group, 7);
    EXPECT_EQ(bytes_in(group), hex("0000"));
    // An item with the end tag would cut off everything stored after it.
    EXPECT_FALSE(mg_set(group, mg_end_tag, bytes_of("x")));
    mg_free(group);
}

TEST(TaggedGroup, SizingAnItemKeepsItsBytesAndClearsNewOnes) {
    const MemHandle group = mg_new();
    ASSERT_TRUE(mg_set(group, 1, bytes_of("abc")));
    ASSERT_TRUE(mg_set(group, 2, bytes_of("z")));
    // A null pointer with a length only resizes: "abc" stays, its old padding byte becomes data
    // and the new bytes are zero.
    ASSERT_TRUE(mg_set_ex(group, 1, nullptr, 6, GroupLimit::within_64k));
    EXPECT_EQ(bytes_in(group), hex("0100 0600 'abc' 000000  0200 0100 'z' 00  0000"));
    ASSERT_TRUE(mg_set_ex(group, 3, nullptr, 1, GroupLimit::within_64k));
    // Items of 4+6, 4+2 and 4+2 bytes and the end tag's 2 make 24.
    EXPECT_EQ(mg_size(bytes_in(group)), 24u);
    mg_free(group);
}

TEST(TaggedGroup, AGroupStaysBelow64KUnlessTheCallerLiftsTheLimit) {
    struct Case {
        size_t length;
        GroupLimit limit;
        bool taken;
    };
    // The limit looks at the padded size of the group. 65496 gives a block of 65502 bytes, while
    // 65497 is padded to 65498 and would give 65504. Lifting the limit allows that size, but 65499
    // is refused either way.
    const Case cases[] = {
        {65496, GroupLimit::within_64k, true}, {65497, GroupLimit::within_64k, false}, {65498, GroupLimit::none, true},
        {65499, GroupLimit::none, false},      {65499, GroupLimit::within_64k, false},
    };
    const Bytes data(65499, 'd');
    for (const Case& c : cases) {
        const MemHandle group = mg_new();
        EXPECT_EQ(mg_set_ex(group, 9, data.data(), c.length, c.limit), c.taken) << c.length;
        // Six bytes are the tag, the length and the end tag. A refused item leaves the two bytes
        // of an empty group.
        EXPECT_EQ(mem_size(group), c.taken ? 6 + mg_padded(c.length) : 2) << c.length;
        mg_free(group);
    }
    // An item cannot grow past the limit either; the group is left as it was.
    const MemHandle group = mg_new();
    ASSERT_TRUE(mg_set_ex(group, 9, data.data(), 65000, GroupLimit::within_64k));
    ASSERT_TRUE(mg_set(group, 8, bytes_of("abc")));
    const Bytes before = bytes_in(group);
    // 65496 was accepted in an empty group above, but here the other item takes eight more bytes.
    EXPECT_FALSE(mg_set_ex(group, 9, data.data(), 65496, GroupLimit::within_64k));
    EXPECT_EQ(bytes_in(group), before);
    mg_free(group);
}

TEST(TaggedGroup, GettersCopyWholeItemsAndZeroFillTheRest) {
    const Bytes group = hex("0500 0600 'hello' 00  0600 0300 'abc' 00  0000");
    uint8_t buffer[8];
    EXPECT_EQ(mg_get(group, 6, buffer), 3u);
    EXPECT_EQ(Bytes(buffer, buffer + 8), hex("'abc' 0000000000"));
    // An item is never cut: six bytes do not fit in four, so the result is 0 and the buffer is
    // cleared.
    EXPECT_EQ(mg_get(group, 5, std::span(buffer, 4)), 0u);
    EXPECT_EQ(Bytes(buffer, buffer + 4), hex("00000000"));
    EXPECT_EQ(mg_get(group, 9, buffer), 0u);

    // The filler shows whether the terminator is really written, since zeros in the buffer would
    // hide a missing one.
    char text[10] = "?????????";
    const auto out = [&](size_t n) { return MutableByteSpan(reinterpret_cast<uint8_t*>(text), n); };
    // Unlike plain reading, reading a string cuts it to fit and keeps one byte for the terminator.
    EXPECT_EQ(mg_get_string(group, 5, out(4)), 3u);
    EXPECT_STREQ(text, "hel");
    // The stored NUL is not counted, so the result is 5 although the item is six bytes long.
    EXPECT_EQ(mg_get_string(group, 5, out(10)), 5u);
    EXPECT_STREQ(text, "hello");
    EXPECT_EQ(mg_get_string(group, 9, out(10)), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(mg_get_string({}, 5, out(10)), 0u);

    EXPECT_EQ(mg_item_length(group, 5), 6u);
    EXPECT_EQ(mg_item_length({}, 5), 0u);
    // Items take 4+6 and 4+4 bytes, so the second starts at 10 and the end tag at 18.
    EXPECT_EQ(mg_end(group), 18u);
    EXPECT_EQ(mg_find(group, 6)->offset, 10u);
}

TEST(TaggedGroup, ADamagedGroupIsRefusedNotWalkedPast) {
    const Bytes damaged[] = {
        hex(""),
        hex("00"),
        hex("0100 0200 'ab'"),        // no end tag
        hex("0100 0900 'ab' 0000"),   // data longer than the block
        hex("0100 0300 'abc' 0000"),  // the padding takes the end tag's place
        hex("0100"),
    };
    for (const Bytes& stored : damaged) {
        const Result<MemHandle> group = mg_from_bytes(stored);
        EXPECT_EQ(group.error(), Error::invalid_data) << stored.size();
        EXPECT_EQ(mg_size(stored), 0u);
    }
    EXPECT_FALSE(mg_find(hex("0100 0900 'ab' 0000"), 1));
    const MemHandle held = mem_alloc_copy(hex("0100 0900 'ab' 0000"));
    // Even a new tag is refused, because the end of the items cannot be found in a damaged block.
    EXPECT_FALSE(mg_set(held, 2, bytes_of("x")));
    EXPECT_FALSE(mg_lock_item(held, 1));
    mem_free(held);

    // Bytes after the end tag are no damage; they are dropped from the new block.
    const Result<MemHandle> trimmed = mg_from_bytes(hex("0100 0100 'a' 00 0000 'junk'"));
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(bytes_in(*trimmed), hex("0100 0100 'a' 00 0000"));
    mg_free(*trimmed);
}

TEST(TaggedGroup, ItemsMoveToAndFromBlocks) {
    const MemHandle group = mg_new();
    const MemHandle source = mem_alloc_copy(bytes_of("payload"));
    ASSERT_TRUE(mg_set_from_handle(group, 3, source, 4));
    const Result<MemHandle> copy = mg_get_handle(group, 3);
    ASSERT_TRUE(copy);
    EXPECT_EQ(bytes_in(*copy), hex("'payl'"));
    // A missing item is a success with no block, not an error.
    EXPECT_EQ(*mg_get_handle(group, 4), MemHandle::none);
    // The source has seven bytes, so asking for eight fails.
    EXPECT_FALSE(mg_set_from_handle(group, 3, source, 8));

    ASSERT_TRUE(os::global_discard(source));
    EXPECT_FALSE(mg_set_from_handle(group, 3, source, 4));
    // No handle at all deletes the item, whereas the discarded block above is an error and leaves
    // the item alone.
    EXPECT_TRUE(mg_set_from_handle(group, 3, MemHandle::none, 4));
    EXPECT_TRUE(mg_is_empty(group));
    for (MemHandle block : {group, source, *copy}) mem_free(block);
}

TEST(TaggedGroup, AnItemCanBeCopiedFromTheSameGroup) {
    const MemHandle group = mg_new();
    ASSERT_TRUE(mg_set(group, 1, bytes_of("abcdef")));
    {
        const LockedGroupItem item = mg_lock_item(group, 1);
        ASSERT_TRUE(item);
        EXPECT_EQ(os::global_lock_count(group), 1u);
        // The data lies in the very block that has to grow, so the source must still be readable
        // while the group is enlarged.
        ASSERT_TRUE(mg_set(group, 2, item.data()));
    }
    EXPECT_EQ(os::global_lock_count(group), 0u);
    EXPECT_EQ(bytes_in(group), hex("0100 0600 'abcdef' 0200 0600 'abcdef' 0000"));
    // A failed lock must not leave a lock count behind on the group.
    EXPECT_FALSE(mg_lock_item(group, 3));
    EXPECT_EQ(os::global_lock_count(group), 0u);
    mg_free(group);
}

TEST(TaggedGroup, ForEachEditsInPlaceAndStopsWhenAsked) {
    const MemHandle group = mg_new();
    for (uint16_t tag : {4, 5, 6}) ASSERT_TRUE(mg_set(group, tag, bytes_of("ab")));
    std::vector<uint16_t> seen;
    // The callback edits bytes in place, reports that through its flag and returns false to stop.
    // Tag 6 is therefore never visited.
    const GroupWalk walk = mg_for_each(group, [&](uint16_t tag, MutableByteSpan data, bool& modified) {
        seen.push_back(tag);
        if (tag == 5) {
            data[0] = 'X';
            modified = true;
        }
        return tag != 5;
    });
    EXPECT_EQ(seen, (std::vector<uint16_t>{4, 5}));
    EXPECT_EQ(walk.stopped_at, 5);
    EXPECT_TRUE(walk.changed);
    EXPECT_EQ(bytes_in(group), hex("0400 0200 'ab' 0500 0200 'Xb' 0600 0200 'ab' 0000"));
    // A walk that reaches the end reports 0, which is the end tag and so cannot be an item's tag.
    EXPECT_EQ(mg_for_each(group, [](uint16_t, MutableByteSpan, bool&) { return true; }).stopped_at, 0);
    mg_free(group);
}

}  // namespace
}  // namespace qs
