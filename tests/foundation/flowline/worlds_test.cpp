// Opening and closing worlds.
#include <gtest/gtest.h>

#include "foundation/flowline/nodes.h"
#include "foundation/flowline/worlds.h"
#include "support/flowline_session.h"

namespace qs {
namespace {

using test::PieceBuilder;

// A header of 600 bytes holds words 0 to 299. The last of them sits in bytes 598 and 599, low byte
// first, so 0x34 and 0x12 read as 0x1234. Words 300 and 605 lie past the end and read as 0, and
// the world still opens.
TEST(Worlds, AShortHeaderReadsAsZeroWordsBeyondItsEnd) {
    PieceBuilder piece;
    piece.root().add(test::display("Title"));
    auto records = piece.records();
    Bytes& header = records.at(world_header_record);
    header.resize(600);
    header[2 * 299] = 0x34;
    header[2 * 299 + 1] = 0x12;
    test::FlowlineSession session;
    // Group 0's node block (word 94) is still within the 600 bytes.
    ASSERT_EQ(session.open(1, std::move(records)), Error::none);
    const WorldSlot* world = nd_world(1);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->header.record(299), 0x1234);
    EXPECT_EQ(world->header.record(300), 0);
    EXPECT_EQ(world->header.record(605), 0);
    EXPECT_EQ(nd_get_kind(icon_id(1, 7)), IconKind::display);
}

TEST(Worlds, NumbersOutsideTheTableAreNeverOpen) {
    test::FlowlineSession session;
    // A number outside the table is answered with an ordinary error code, so callers need no range
    // check of their own.
    for (WorldNumber world : {0, 26, 1000}) {
        EXPECT_FALSE(nd_is_world_open(world));
        EXPECT_EQ(nd_world_open(world), flowline_error::missing_record);
    }
    EXPECT_FALSE(nd_is_world_open(2));
}

TEST(Worlds, OpeningNeedsAHeaderAndARootWithAKind) {
    test::FlowlineSession session;
    EXPECT_EQ(session.open(1, std::map<RecordNumber, Bytes>{}), flowline_error::missing_record);
    PieceBuilder piece;
    auto records = piece.records();
    // Without group 0's node block the root reads as the zero node.
    records.at(world_header_record)[2 * header_word::node_block(0)] = 0;
    // A root whose kind is none is reported as out_of_memory, not as a missing record. The failed
    // open must also give back every record it had taken by then, which the held count checks.
    EXPECT_EQ(session.open(2, std::move(records)), flowline_error::out_of_memory);
    EXPECT_FALSE(nd_is_world_open(2));
    EXPECT_EQ(session.records.held(), 0u);
}

TEST(Worlds, ClosingReleasesWhatTheWorldLoaded) {
    PieceBuilder piece;
    piece.root().add(test::display("Title").with_property(20, {'x', 0}));
    // A group covers 256 icons, so icon 600 is slot 88 of group 2. It forces a second group to be
    // loaded beside the root's group 0.
    piece.root().add(test::display("Far").with_number(600));
    test::FlowlineSession session;
    ASSERT_EQ(session.open(1, piece), Error::none);
    // Group 2 is loaded, groups 1 and 3 to 127 never are; the name index only when asked.
    EXPECT_EQ(nd_get_kind(icon_id(1, 600)), IconKind::display);
    // The search by name brings in the name index, one more thing that closing has to release.
    EXPECT_EQ(nd_find_by_name(1, "Far", 0, nullptr), icon_id(1, 600));
    EXPECT_GT(session.records.held(), 0u);
    nd_world_close(1);
    EXPECT_EQ(session.records.held(), 0u);
    EXPECT_FALSE(nd_is_world_open(1));
    // Closing the world closes its record file too, so the session must be given the piece again
    // before the next open.
    EXPECT_FALSE(session.records.has_file(1));
    // An untouched world closes as cleanly.
    ASSERT_EQ(session.open(1, piece), Error::none);
    nd_world_close(1);
    EXPECT_EQ(session.records.held(), 0u);
}

TEST(Worlds, FlagsSayWhatKindOfWorldItIs) {
    test::FlowlineSession session;
    ASSERT_EQ(session.open(3, PieceBuilder{}), Error::none);
    EXPECT_FALSE(nd_world_is_library(3));
    nd_world_set_library(3, true);
    EXPECT_TRUE(nd_world_is_library(3));
    EXPECT_TRUE(nd_world(3)->flags & world_flag::links_valid);
    // Marking a world as relinked clears links_valid; it doesn't set it.
    nd_world_mark_relinked(3);
    EXPECT_FALSE(nd_world(3)->flags & world_flag::links_valid);
    EXPECT_FALSE(nd_world_is_untitled(3));
}

}  // namespace
}  // namespace qs
