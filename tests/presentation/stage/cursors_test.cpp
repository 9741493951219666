/*
 * Follows cursors from their stored bytes to what the host shows. StoredCursor and the mapping
 * from piece numbers to CursorRef are tested alone; the fixture then opens a piece with custom
 * cursors 5 and 6 and watches the host's cursor. The module keeps a base cursor set by the piece,
 * a temporary one that can cover it, and a hide count that covers both. Most checks change one of
 * these and look at which of them shows through.
 */
#include "presentation/stage/cursors.h"

#include <gtest/gtest.h>

#include <set>

#include "presentation/stage/stored_cursor.h"
#include "support/flowline_session.h"
#include "support/hex.h"
#include "support/piece_builder.h"
#include "support/ui_session.h"

namespace qs {
namespace {

using test::hex;

TEST(StoredCursor, ReadsTheItemAndWritesItBack) {
    // Hot spot (1, 2), 8 x 2, reserved, AND rows FF 00, XOR rows 0F F0.
    const Bytes stored = hex("0100 0200 0800 0200 0000 FF00 0FF0");
    // Eight pixels fill one byte per row, so two rows make two bytes per plane, and the two planes
    // end the item exactly.
    const auto cursor = StoredCursor::decode(stored);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hot_spot, (Point{1, 2}));
    EXPECT_EQ(cursor->size, (Size{8, 2}));
    EXPECT_EQ(cursor->and_plane, hex("FF00"));
    EXPECT_EQ(cursor->xor_plane, hex("0FF0"));
    ByteWriter out;
    cursor->encode(out);
    EXPECT_EQ(out.take(), stored);

    // In order: the XOR plane is one byte short, the width is zero, the height word is FFFF with
    // no rows behind it, the width is 0x1001 with no rows behind it, and the header stops after
    // the hot spot.
    for (const char* damaged : {"0100 0200 0800 0200 0000 FF00 0F", "0000 0000 0000 0200 0000",
                                "0000 0000 0800 FFFF 0000", "0000 0000 0110 0100 0000", "0100 0200"}) {
        EXPECT_FALSE(StoredCursor::decode(hex(damaged))) << damaged;
    }
}

TEST(CursorNumbers, NameSystemKindsArrowsAndCustomCursors) {
    struct Case {
        int32_t number;
        CursorRef ref;
    };
    // Numbers 0 to 6 keep their value as system kinds, and 7 to 50 fall back to the arrow, as
    // tested at 7, 20 and 50. Above 50 the number less 50 is the cursor's id, with the world in
    // the upper 16 bits: 55 in world 1 gives 1 << 16 | 5.
    for (const Case& c : {Case{0, {0, 0}}, Case{6, {0, 6}}, Case{7, arrow_cursor}, Case{20, arrow_cursor},
                          Case{50, arrow_cursor}, Case{51, {1, 1 << 16 | 1}}, Case{55, {1, 1 << 16 | 5}}}) {
        EXPECT_EQ(cur_number_to_ref(1, c.number), c.ref) << c.number;
    }
    EXPECT_EQ(cur_ref_to_number({1, 5}), 55);
    EXPECT_EQ(cur_ref_to_number({0, 3}), 3);
}

// The XOR pattern is the cursor's fingerprint: tests read it back from the host's masks to tell
// cursor 5 (AA) from cursor 6 (0F).
StoredCursor square(uint8_t xor_row) {
    // 8 x 8: AND all 0 (opaque), XOR rows of the given pattern.
    return {{3, 4}, {8, 8}, Bytes(8, 0x00), Bytes(8, xor_row)};
}

class Cursors : public ::testing::Test {
protected:
    // The piece must be open before its cursors can be loaded, and the module must be started
    // before it can take them.
    void SetUp() override {
        test::PieceBuilder piece;
        piece.root().add(test::display("Title"));
        piece.cursor(5, square(0xAA)).cursor(6, square(0x0F));
        ASSERT_EQ(flowline.open(running_piece_world, piece), Error::none);
        ASSERT_TRUE(cur_init());
        cur_load_file_cursors(running_piece_world);
    }
    void TearDown() override { cur_term(); }

    host::HostCursor shown() const { return ui.host.cursor(); }
    host::HostCursor system(host::SystemCursor cursor) { return ui.host.system_cursor(cursor); }

    test::UiSession ui;
    test::FlowlineSession flowline;
};

TEST_F(Cursors, Number55ShowsCustomCursor5AlsoAfterAWaitCursor) {
    cur_sf_set_hook(55);
    const host::HostCursor custom = shown();
    const std::vector<uint8_t>* masks = ui.host.cursor_masks(custom);
    ASSERT_NE(masks, nullptr);
    // Rows padded to 16 bits: eight AND rows of 00 00, then eight XOR rows of AA 00.
    EXPECT_EQ(masks->size(), 32u);
    // Eight AND rows of two bytes come first, so index 16 is the first byte of the first XOR row.
    EXPECT_EQ((*masks)[16], 0xAA);
    EXPECT_EQ((*masks)[17], 0x00);
    EXPECT_EQ(cur_get_base(), (CursorRef{1, 1 << 16 | 5}));

    {
        // The guard's destructor brings the base cursor back, so the inner braces mark how long
        // the wait cursor stays up.
        const WaitCursorShown busy;
        EXPECT_EQ(shown(), system(host::SystemCursor::wait));
    }
    EXPECT_EQ(shown(), custom);
    // A base cursor the piece sets during the busy scope is what comes back, not the cursor from before it.
    {
        const WaitCursorShown busy;
        cur_sf_set_hook(56);
        EXPECT_EQ(shown(), system(host::SystemCursor::wait));
    }
    EXPECT_EQ(cur_get_current(), (CursorRef{1, 1 << 16 | 6}));
    EXPECT_EQ((*ui.host.cursor_masks(shown()))[16], 0x0F);
    cur_sf_set_hook(55);

    // Set while a temporary cursor is up, the new base waits for it to end.
    (void)cur_set_system(cursor_kind::wait);
    // The wait cursor was set directly this time, without a guard, so nothing ends it until
    // cur_apply_base is called.
    cur_sf_set_hook(56);
    EXPECT_EQ(shown(), system(host::SystemCursor::wait));
    cur_apply_base();
    EXPECT_NE(shown(), custom);
    EXPECT_EQ((*ui.host.cursor_masks(shown()))[16], 0x0F);

    cur_sf_set_hook(20);
    EXPECT_EQ(shown(), system(host::SystemCursor::arrow));
}

TEST_F(Cursors, HideTwiceShowOnceStaysHidden) {
    cur_hide();
    cur_hide();
    // Hides are counted: two hides and one show leave a count of one, and the cursor stays away.
    cur_show();
    EXPECT_EQ(shown(), host::HostCursor::none);
    // Nothing set meanwhile shows through.
    cur_sf_set_hook(55);
    (void)cur_set_system(cursor_kind::ibeam);
    EXPECT_EQ(shown(), host::HostCursor::none);
    cur_show();
    EXPECT_NE(shown(), host::HostCursor::none);
    // The I-beam was set after the base cursor, but the last show returns to the base and not to
    // the temporary cursor.
    EXPECT_EQ(cur_get_current(), (CursorRef{1, 1 << 16 | 5}));

    cur_hide();
    cur_hide();
    cur_hide();
    // One call clears all three hides, however deep the count is.
    cur_show_all();
    EXPECT_NE(shown(), host::HostCursor::none);
    cur_sf_show_hook(0);
    EXPECT_EQ(shown(), host::HostCursor::none);
    cur_sf_show_hook(1);
    EXPECT_NE(shown(), host::HostCursor::none);
}

TEST_F(Cursors, TheProgramsOwnKindsAreFourDistinctCursors) {
    // Starting with the arrow in the set makes insert also fail for a kind that merely falls back
    // to the arrow.
    std::set<host::HostCursor> seen{system(host::SystemCursor::arrow)};
    for (int32_t kind : {cursor_kind::hand, cursor_kind::cross, cursor_kind::move, cursor_kind::pen}) {
        (void)cur_set_system(kind);
        EXPECT_NE(ui.host.cursor_masks(shown()), nullptr) << kind;
        EXPECT_TRUE(seen.insert(shown()).second) << kind;
    }
    // The return value is the kind that was set before, here the last one from the loop.
    EXPECT_EQ(cur_set_system(cursor_kind::ibeam), cursor_kind::pen);
    EXPECT_EQ(shown(), system(host::SystemCursor::ibeam));

    // The busy cursor's frames are program cursors too, and the base cursor comes back after them.
    for (int32_t frame = 101; frame <= 104; ++frame) {
        (void)cur_set_system(frame);
        EXPECT_NE(ui.host.cursor_masks(shown()), nullptr) << frame;
        EXPECT_TRUE(seen.insert(shown()).second) << frame;
    }
    // This test never sets a base cursor, so the base is still the arrow.
    cur_apply_base();
    EXPECT_EQ(shown(), system(host::SystemCursor::arrow));
}

TEST_F(Cursors, ClosingTheFileTakesItsCursorsDown) {
    cur_sf_set_hook(55);
    const host::HostCursor custom = shown();
    // The freed cursor is both shown and the base at this point, so both have to move to the arrow
    // or they would refer to a cursor that no longer exists.
    cur_free_file_cursors(running_piece_world);
    EXPECT_EQ(ui.host.cursor_masks(custom), nullptr);
    EXPECT_EQ(shown(), system(host::SystemCursor::arrow));
    EXPECT_EQ(cur_get_base(), arrow_cursor);
}

TEST_F(Cursors, AResponseShowsItsOwnCursor) {
    test::PieceBuilder piece;
    auto quiz = piece.root().add(test::interaction("Quiz"));
    const auto spot = quiz.add(test::response(ResponseType::hot_spot, "Spot").with(selector::response::cursor, 55));
    const auto keys = quiz.add(test::response(ResponseType::keypress, "Key").with(selector::response::cursor, 55));
    ASSERT_EQ(flowline.open(2, piece), Error::none);
    // The reference carries the world of the response's own piece, 2, and not that of the running
    // one. It is built from the number alone: this piece has no cursor 5.
    EXPECT_EQ(cur_of_icon(spot.id(2)), (CursorRef{1, 2 << 16 | 5}));
    // The same setting on a keypress response is ignored.
    EXPECT_EQ(cur_of_icon(keys.id(2)), arrow_cursor);
}

}  // namespace
}  // namespace qs
