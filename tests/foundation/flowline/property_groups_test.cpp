// The stored properties of icons, their data records and the field records of a piece.
#include <gtest/gtest.h>

#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/chunk_list.h"
#include "foundation/flowline/icon_titles.h"
#include "foundation/flowline/property_groups.h"
#include "support/flowline_session.h"
#include "support/hex.h"

namespace qs {
namespace {

using test::hex;
using test::PieceBuilder;

// The first icon a test adds to the root gets number 7, and the next one 8.
constexpr IconId intro = icon_id(1, 7);

// Tests fill the piece first and then call open(), which hands it to the session as world 1. Tests
// that need damaged records skip open() and pass an edited record map instead.
struct Properties : ::testing::Test {
    void open() { ASSERT_EQ(session.open(1, piece), Error::none); }
    PieceBuilder piece;
    test::FlowlineSession session;
};

TEST_F(Properties, ItemsReadInPlaceAndAsCopies) {
    piece.root().add(test::display("Intro").with_property(tag::icon::offset, hex("0500 F6FF")));
    open();
    EXPECT_EQ(mg_item_length(nd_get_prop_group(intro), tag::icon::offset), 4);
    auto copy = nd_get_prop_handle(intro, tag::icon::offset);
    ASSERT_TRUE(copy);
    // The copy is a memory handle of its own, four bytes for the two stored words, and the caller
    // has to free it.
    EXPECT_EQ(mem_size(*copy), 4u);
    mem_free(*copy);
    // A missing property is not an error for the copying call: the result still holds a value, and
    // that value is MemHandle::none. The locking call answers with an access that tests false.
    EXPECT_EQ(*nd_get_prop_handle(intro, tag::icon::path), MemHandle::none);
    EXPECT_FALSE(nd_lock_prop(intro, tag::icon::path));
}

TEST_F(Properties, AGroupWithoutABlockHasNoItems) {
    piece.root().add(test::display("Intro").with_property(20, {'x', 0}));
    auto records = piece.records();
    // Header words take two bytes, low byte first, so word n starts at byte 2 * n. Clearing only
    // the low byte is enough while the block's record number is below 256.
    records.at(world_header_record)[2 * header_word::property_block(0)] = 0;
    ASSERT_EQ(session.open(1, std::move(records)), Error::none);
    // The missing block reads as a valid group with no items, not as an empty span, so callers can
    // search it without a special case. Icon 0 gets the same answer.
    EXPECT_EQ(nd_get_prop_group(intro).size(), mg_empty_size());
    EXPECT_EQ(mg_item_length(nd_get_prop_group(intro), 20), 0);
    EXPECT_EQ(nd_get_prop_group(icon_id(1, 0)).size(), mg_empty_size());
}

TEST_F(Properties, AChangeIsWrittenBackWithTheBlocksLength) {
    piece.root().add(test::display("Intro").with_property(tag::icon::offset, hex("0500 F6FF")));
    open();
    {
        // The block ends the access before the writes are counted. One marked change must lead to
        // exactly one write.
        PropertyAccess access = nd_lock_prop(intro, tag::icon::offset);
        ASSERT_TRUE(access);
        access.data()[0] = 9;
        access.mark_changed();
    }
    EXPECT_EQ(session.records.writes(), 1u);
    // Reopened from what was written, the change is there.
    auto written = session.records.file(1);
    // The records were copied out above because closing a world also drops its file from the
    // session.
    nd_world_close(1);
    ASSERT_EQ(session.open(1, std::move(written)), Error::none);
    EXPECT_EQ(nd_lock_prop(intro, tag::icon::offset).data()[0], 9);
}

TEST_F(Properties, AReadOnlyPieceKeepsTheChangeInMemory) {
    piece.root().add(test::display("Intro").with_property(tag::icon::offset, hex("0500 F6FF")));
    open();
    // The piece turns read-only after it was opened, so the change below meets a store that
    // refuses writes. The new value must still be there when the property is locked again.
    session.records.set_read_only(true);
    {
        PropertyAccess access = nd_lock_prop(intro, tag::icon::offset);
        access.data()[0] = 9;
        access.mark_changed();
    }
    EXPECT_EQ(nd_lock_prop(intro, tag::icon::offset).data()[0], 9);
}

TEST_F(Properties, ChunksAreTheRecordsAfterTheOwner) {
    // Count 3: the owner's place (stored as 0x55, which means nothing), then records 40 and 41.
    piece.root().add(
        test::display("Intro").with_property(tag::icon::chunk_list, hex("0300 0000 55000000 28000000 29000000")));
    // A count of 1 covers just the owner's place, so icon 8 has a chunk list with no chunks in it.
    piece.root().add(test::display("Alone").with_property(tag::icon::chunk_list, hex("0100 0000 00000000")));
    open();
    // Only record 40 is put into the file. Record 41 stays absent, which gives one chunk that
    // loads and one that is named but can't be loaded.
    session.records.file(1)[40] = hex("AABBCC");
    auto list = nd_open_chunks(intro);
    ASSERT_TRUE(list);
    EXPECT_EQ(chk_get_owner(*list), intro);
    // The stored count of 3 includes the owner's place, which leaves 2 chunks. The byte size
    // covers the whole list: a 4-byte count and three 4-byte entries make 16.
    EXPECT_EQ(chk_count(*list), 2);
    EXPECT_EQ(chk_byte_size(*list), 16u);
    // Chunks count from 1, and entry 0x28 names record 40 in the owner's own world.
    EXPECT_EQ(chk_record(*list, 1), (RecordRef{1, 40}));
    EXPECT_EQ(chk_get_size(*list, 1), 3u);
    // Index 0 is the owner's place and 3 is past the last chunk. Both give size 0.
    EXPECT_EQ(chk_get_size(*list, 0), 0u);
    EXPECT_EQ(chk_get_size(*list, 3), 0u);
    {
        const HeldRecord chunk = chk_load(*list, 1);
        ASSERT_TRUE(chunk);
        EXPECT_EQ(copy_of(chunk.bytes()), hex("AABBCC"));
    }
    EXPECT_FALSE(chk_load(*list, 2));  // named, but not in the file
    EXPECT_EQ(chk_count(*nd_open_chunks(icon_id(1, 8))), 0);
    // An icon without the chunk list property gives no list at all, unlike icon 8, whose list is
    // merely empty.
    EXPECT_FALSE(nd_open_chunks(icon_id(1, 1)));
}

TEST_F(Properties, FieldRecordsAreMadeAndRemovedByTheirItems) {
    open();
    const RecordRef id = RecordRef{1, 70};
    EXPECT_EQ(fg_get_length(id, 5), 0);
    EXPECT_EQ(fg_set(id, 5, bytes_of("hello")), Error::none);
    // The item is tag 5, length 5 and the text, then a zero byte that pads the odd length to an
    // even one. The last zero word ends the group.
    EXPECT_EQ(session.records.file(1).at(70), hex("0500 0500 'hello' 00 0000"));
    // The size of 4 includes room for the closing NUL, so three characters come back.
    EXPECT_EQ(fg_get_str(id, 5, 4), "hel");
    EXPECT_EQ(fg_set(id, 6, hex("0102")), Error::none);
    // Filled with nines so that the zeroing of the unused bytes shows, both after a short item and
    // after a missing record.
    uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(fg_get_block(id, 6, buffer), 2u);
    EXPECT_EQ(Bytes(buffer, buffer + 4), hex("0102 0000"));
    EXPECT_EQ(fg_delete(id, 5), Error::none);
    EXPECT_EQ(fg_delete(id, 6), Error::none);
    // The first delete leaves field 6 in the record. The second takes the last item, and the
    // record goes with it.
    EXPECT_EQ(session.records.file(1).count(70), 0u);
    EXPECT_EQ(fg_get_block(RecordRef{1, 71}, 1, buffer), 0u);
    EXPECT_EQ(Bytes(buffer, buffer + 4), hex("0000 0000"));
}

TEST_F(Properties, FieldWalksWriteBackWhatTheyChange) {
    open();
    const RecordRef id = RecordRef{1, 70};
    ASSERT_EQ(fg_set(id, 3, hex("0000 41")), Error::none);
    ASSERT_EQ(fg_set(id, 4, hex("0000 42")), Error::none);
    {
        // The lock shows the whole item, all 3 bytes, so data()[1] is the second stored byte and
        // 00 00 41 becomes 00 07 41.
        FieldAccess item = fg_lock_item(id, 3);
        ASSERT_TRUE(item);
        EXPECT_EQ(item.length(), 3);
        item.data()[1] = 7;
        item.mark_changed();
    }
    EXPECT_EQ(session.records.file(1).at(70), hex("0300 0300 0007 41 00 0400 0300 0000 42 00 0000"));
    EXPECT_FALSE(fg_lock_item(id, 9));
    std::vector<uint8_t> seen;
    EXPECT_EQ(fg_walk_group(id,
                            [&](uint16_t, MutableByteSpan data, bool& changed) {
                                // The walk hands over the data without the item's first two bytes:
                                // data[0] is the 'A' of 00 07 41. That is why the 'Z' written here
                                // turns up at item[2] below.
                                seen.push_back(data[0]);
                                data[0] = 'Z';
                                changed = true;
                                return true;
                            }),
              0);
    EXPECT_EQ(seen, (std::vector<uint8_t>{'A', 'B'}));
    uint8_t item[3] = {};
    EXPECT_EQ(fg_get_block(id, 4, item), 3u);
    EXPECT_EQ(item[2], 'Z');
}

TEST_F(Properties, TitlesAsCalculationsSeeThem) {
    auto question = piece.root().add(test::interaction("Q"));
    question.add(test::response(ResponseType::conditional, "ignored"));
    open();
    // The first hook replaces the stored title "ignored" of the conditional response. The second
    // supplies the title of icon 1, which is cut from 50 characters to 40 although the caller
    // allows 100. Icon 7 keeps its stored title.
    nd_set_title_hooks({[](IconId, size_t) { return std::string{"Score > 3"}; }, [] { return std::string(50, 'f'); }});
    EXPECT_EQ(nd_icon_title(icon_id(1, 8), 100), "Score > 3");
    EXPECT_EQ(nd_icon_title(icon_id(1, 1), 100), std::string(40, 'f'));
    EXPECT_EQ(nd_icon_title(icon_id(1, 7), 100), "Q");
    // The hooks are set through a free function and not through the session, so the test clears
    // them itself.
    nd_set_title_hooks({});
    // Case doesn't matter in this comparison, but the whole title has to match: "Untitled 2" is
    // not reserved.
    for (const char* reserved : {"Untitled", "untitled", "DELETEDICON", "Calcs from Map"}) {
        EXPECT_TRUE(nd_is_reserved_title(reserved)) << reserved;
    }
    EXPECT_FALSE(nd_is_reserved_title("Untitled 2"));
    EXPECT_EQ(nd_kind_name(IconKind::framework), "Framework");
}

}  // namespace
}  // namespace qs
