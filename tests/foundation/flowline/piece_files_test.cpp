// Pieces written to files and opened through the record store, as the player opens them.
#include <gtest/gtest.h>

#include "foundation/files/open_files.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/worlds.h"
#include "foundation/store/record_api.h"
#include "foundation/store/record_files.h"
#include "support/hex.h"
#include "support/piece_builder.h"
#include "support/scratch_drives.h"
#include "support/store_files.h"

namespace qs {
namespace {

using test::hex;

// Each test gets the whole stack, from files up through records and worlds to the library list.
// The order matters both ways: teardown closes libraries and worlds while the record store is
// still running, and the file layer goes last. A failed ASSERT in SetUp skips the test body, but
// TearDown still runs.
struct PieceFiles : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(fs_init());
        ASSERT_TRUE(rm_init());
        ASSERT_TRUE(nd_world_init());
        ASSERT_TRUE(lib_list_init());
    }
    void TearDown() override {
        lib_close_all();
        nd_world_term();
        lib_term();
        rm_close_all();
        fs_term();
    }

    void put(std::string_view name, const Bytes& bytes) const { drives.put(name, text_of(bytes)); }

    test::ScratchDrives drives;
};

TEST_F(PieceFiles, APieceFileOpensAndWalksThroughTheStore) {
    test::PieceBuilder piece;
    auto lesson = piece.root().add(test::map("Lesson"));
    lesson.add(test::display("Title").with_property(tag::icon::offset, hex("0500 F6FF")));
    lesson.add(test::interaction("Quiz")).add(test::response(ResponseType::button, "Done"));
    put("course.qpp", piece.file());
    ASSERT_EQ(test::open_store("C:\\course.qpp"), Error::none);
    ASSERT_EQ(nd_world_open(1), Error::none);

    // The builder numbers its first added icon 7, so Lesson is 7, Title 8, Quiz 9 and Done 10. The
    // walk reports a parent before its children and leaves out icon 1, where it starts.
    std::vector<IconNumber> seen;
    (void)nd_walk(icon_id(1, 1), WalkMode::descendants, [&](IconId icon) {
        seen.push_back(number_of(icon));
        return true;
    });
    EXPECT_EQ(seen, (std::vector<IconNumber>{7, 8, 9, 10}));
    // The piece stores "Quiz", so a match on "quiz" shows that the search ignores case.
    EXPECT_EQ(nd_find_by_name(1, "quiz", 0, nullptr), icon_id(1, 9));
    EXPECT_EQ(nd_get_response_type(icon_id(1, 10)), ResponseType::button);

    // The piece is read-only: a change stays in memory for the run.
    {
        // The access lives in its own block so that it is released before the property is locked
        // again below.
        PropertyAccess offset = nd_lock_prop(icon_id(1, 8), tag::icon::offset);
        ASSERT_TRUE(offset);
        offset.data()[0] = 9;
        offset.mark_changed();
    }
    EXPECT_EQ(nd_lock_prop(icon_id(1, 8), tag::icon::offset).data()[0], 9);

    const RecordId header = record_id(1, world_header_record);
    // An open world keeps its header record locked, and closing it must bring the count back to
    // zero.
    EXPECT_GT(rm_lock_count(header), 0u);
    nd_world_close(1);
    EXPECT_EQ(rm_lock_count(header), 0u);
    EXPECT_FALSE(nd_is_world_open(1));
}

TEST_F(PieceFiles, FieldRecordsOfAWritableStoreAreWrittenAndRemoved) {
    put("course.qpp", test::PieceBuilder{}.file());
    ASSERT_EQ(test::open_store("C:\\course.qpp", {.options = rm_option::writable}), Error::none);
    ASSERT_EQ(nd_world_open(1), Error::none);
    const RecordRef buttons{1, 200};
    ASSERT_EQ(fg_set(buttons, 39, bytes_of("knob")), Error::none);
    // The bytes are tag 39 (0x27), length 4, the text and a closing zero word. The explicit size
    // of 10 is needed because the literal holds NULs.
    EXPECT_EQ(test::record_text(record_id(1, 200)), std::string("\x27\0\x04\0knob\0\0", 10));
    EXPECT_EQ(rm_lock_count(record_id(1, 200)), 0u);
    ASSERT_EQ(fg_delete(buttons, 39), Error::none);
    // Deleting the last field leaves no empty group behind: the record's size is 0.
    EXPECT_EQ(rm_get_size(record_id(1, 200)), 0);
}

}  // namespace
}  // namespace qs
