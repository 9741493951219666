// The stored forms of the flowline, read from bytes written out by hand, and the builder's own output checked
// against the same tables.
#include <gtest/gtest.h>

#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/chunk_list.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/node_record.h"
#include "foundation/flowline/property_block.h"
#include "support/hex.h"
#include "support/piece_builder.h"

namespace qs {
namespace {

using test::hex;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes zeros(size_t count) { return Bytes(count, 0); }

TEST(StoredNode, HeaderGivesKindCommonTypeAndTitle) {
    struct Case {
        const char* header;
        IconKind kind;
        uint8_t common_type;
        uint32_t title;
    };
    const Case cases[] = {
        {"08000011", IconKind::display, 1, 8},
        {"1000C0D4", IconKind::navigate, 4, 0x300010},  // bits 22 and 23 stand for bits 20 and 21
        {"FFFF3FC0", IconKind::framework, 0, 0xFFFFF},  // bits 20 and 21 are flags, not title
    };
    for (const Case& c : cases) {
        const Bytes block = hex(c.header) + hex("0100 0000 0000");
        const Node node = NodeBlock::decode_node(block, 0);
        EXPECT_EQ(node.kind(), c.kind) << c.header;
        EXPECT_EQ(node.common_type(), c.common_type) << c.header;
        EXPECT_EQ(node.title_ref(), c.title) << c.header;
        EXPECT_EQ(node.parent, 1);
    }
}

TEST(StoredNode, PartsEndWhereTheBlockEnds) {
    // A hot spot's 12-byte common part, cut after three bytes: no kind data, nothing read past the end.
    const Bytes block = hex("00000033 0700 0900 0B00 AABBCC");
    const Node node = NodeBlock::decode_node(block, 0);
    EXPECT_EQ(node.next, 9);
    EXPECT_EQ(node.first_child, 11);
    EXPECT_EQ(node.common.size(), 3u);
    EXPECT_TRUE(node.kind_data.empty());
    EXPECT_EQ(node.common_byte(11), 0);
    EXPECT_EQ(NodeBlock::decode_node(block, 40).kind(), IconKind::none);
}

TEST(StoredNode, BuilderWritesTheRecordAsStored) {
    test::PieceBuilder piece;
    auto intro = piece.root().add(test::map("Intro"));
    intro.add(test::response(ResponseType::keypress, "Go", IconKind::display).with_kind_byte(1, 0x5A));
    const auto records = piece.records();
    // Group 0's node block is named by header word 94.
    const Bytes& header = records.at(world_header_record);
    const uint16_t block_record = static_cast<uint16_t>(header[2 * 94] | header[2 * 94 + 1] << 8);
    const Bytes& block = records.at(block_record);
    const size_t at = static_cast<size_t>(block[2 * 8] | block[2 * 8 + 1] << 8);
    // Icon 8: Display, common type 6 (one byte), title at offset 14 after "Intro"; parent 7, no sibling, no child.
    const Bytes expected = hex("0E000016 0700 0000 0000 00") + hex("005A") + zeros(10);
    EXPECT_EQ(Bytes(block.begin() + static_cast<long>(at), block.begin() + static_cast<long>(at + expected.size())),
              expected);
}

TEST(StoredNameTables, BuilderWritesTitlesLinkNamesFlagsAndTheIndexAsStored) {
    test::PieceBuilder piece;
    piece.root().add(test::display("ab").with_link_name("L"));
    const auto records = piece.records();
    const Bytes& header = records.at(world_header_record);
    auto word = [&](HeaderWord n) { return records.at(static_cast<uint16_t>(header[2 * n] | header[2 * n + 1] << 8)); };
    // A string area: a first word of 0, the used length with the header, then the names.
    EXPECT_EQ(word(header_word::name_table), hex("00000000 0B000000 'ab'00"));
    EXPECT_EQ(word(header_word::link_names), hex("00000000 0A000000 'L'00"));
    // One u32 per icon from 0: the link name's offset above bit 8.
    EXPECT_EQ(word(header_word::flag_table), zeros(28) + hex("00080000"));
    // One u16 hash per icon from 0.
    EXPECT_EQ(word(header_word::name_index), zeros(14) + hex("E601"));
    EXPECT_EQ(Bytes(header.begin(), header.begin() + 2), hex("0800"));
}

TEST(StoredPropertyBlock, SlotsFindTheirGroupsAndTheLengthBeforeThem) {
    // Slot 0's group at 1028, slot 1's at 1038; every other offset 0.
    const Bytes block = hex("04040000 0E040000") + zeros(1016) + hex("16040000") + hex("1400 0300 'abc'00 0000") +
                        hex("2300 0200 0500 0000");
    const ByteSpan slot0 = pb_slot_group(ByteSpan{block}, 0);
    ASSERT_EQ(mg_item_length(slot0, 20), 3);
    EXPECT_EQ(text_before_nul(slot0.subspan(4, 3)), "abc");
    EXPECT_EQ(mg_item_length(pb_slot_group(ByteSpan{block}, 1), 35), 2);
    EXPECT_TRUE(pb_slot_group(ByteSpan{block}, 2).empty());
    EXPECT_EQ(pb_stored_length(block), 0x416u);
}

TEST(StoredPropertyBlock, EncodesWhatItReads) {
    std::vector<Bytes> groups(3);
    groups[2] = hex("1400 0100 'x'00 0000");
    const Bytes block = pb_encode(groups);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 12), hex("04040000 06040000 08040000"));
    EXPECT_EQ(Bytes(block.begin() + 1024, block.begin() + 1028), hex("0A060000"));
    EXPECT_EQ(mg_item_length(pb_slot_group(ByteSpan{block}, 2), 20), 1);
    EXPECT_EQ(pb_stored_length(block), block.size());
}

TEST(StoredLinkTable, HeaderElementThenSixteenByteItems) {
    const Bytes stored = hex("0080 00000000 02000000 0000 00000000") + hex("0100 0000 0200 2A00 0100 0000 08000000") +
                         hex("FFFF") + zeros(14);
    const auto items = lib_decode_link_table(stored);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_TRUE((*items)[0].is_link());
    EXPECT_EQ((*items)[0].library, 2);
    EXPECT_EQ((*items)[0].icon, 42);
    EXPECT_EQ((*items)[0].kind, 1);
    EXPECT_EQ((*items)[0].name_offset, 8);
    EXPECT_FALSE((*items)[1].is_link());  // negative flags
    EXPECT_EQ(lib_encode_link_table(*items), stored);
}

TEST(StoredLinkTable, BrokenHeadersLeaveTheWorldWithoutLinks) {
    const Bytes item = hex("0100 0000 0200 2A00 0100 0000 08000000");
    EXPECT_FALSE(lib_decode_link_table(hex("0000 00000000 01000000 0000 00000000") + item));  // not a header
    EXPECT_FALSE(lib_decode_link_table(hex("0080 01000000 01000000 0000 00000000") + item));  // word 2 not 0
    EXPECT_FALSE(lib_decode_link_table(hex("0080 00000000 02000000 0000 00000000") + item));  // too few bytes
    EXPECT_FALSE(lib_decode_link_table(hex("0080 00000000 FFFFFFFF 0000 00000000") + item));
}

TEST(StoredLibraryList, FlagsAndNumberOfEach512ByteElement) {
    const Bytes stored = hex("0080 00000000 01000000 0000") + zeros(500) + hex("0100 0200") + zeros(508);
    const auto elements = lib_decode_library_list(stored);
    ASSERT_TRUE(elements);
    ASSERT_EQ(elements->size(), 1u);
    EXPECT_EQ((*elements)[0].flags, library_flag::in_use);
    EXPECT_EQ((*elements)[0].number, 2);
    EXPECT_EQ(lib_encode_library_list(*elements), stored);
}

}  // namespace
}  // namespace qs
