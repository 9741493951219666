// Worlds read from record files through the store's own source of records.
#include <gtest/gtest.h>

#include <string>

#include "foundation/files/open_files.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/world_records.h"
#include "foundation/flowline/worlds.h"
#include "foundation/store/record_api.h"
#include "support/flowline_session.h"
#include "support/scratch_drives.h"
#include "support/store_builder.h"
#include "support/store_files.h"

namespace qs::test {
namespace {

// Tests here read records from files instead of from the session's memory. SetUp brings up the
// file layer before the record layer and only then drops the session's records; TearDown closes
// the stores while the file layer is still up.
class StoredWorlds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs_init());
        ASSERT_TRUE(rm_init());
        // The session's records in memory stand aside for those of the files.
        nd_set_records(nullptr);
    }
    void TearDown() override {
        nd_set_records(nullptr);
        rm_close_all();
        fs_term();
    }

    // Counts the cache entries of one slot. The callback's comma expression adds one and then
    // yields true, so the walk goes on to the end.
    static size_t cached(int slot) {
        size_t count = 0;
        rm_cache_walk(slot, [&](uint16_t, const CacheEntry&) { return ++count, true; });
        return count;
    }

    ScratchDrives drives;
    FlowlineSession session;
};

TEST_F(StoredWorlds, APieceFileOpensAsAWorldAndTakesChangesInMemory) {
    PieceBuilder piece;
    const auto title = piece.root().add(display("Title").with_property(20, {'x', 0}));
    const Bytes file = build_store({.records = stored_records(piece.records())});
    drives.put("course.qpp", text_of(file));
    ASSERT_EQ(open_store("C:\\course.qpp"), Error::none);
    ASSERT_EQ(nd_world_open(1), Error::none);
    EXPECT_EQ(nd_get_kind(title.id()), IconKind::display);

    {
        // The property block stays held by the world while its item changes in place and is written back.
        PropertyAccess access = nd_lock_prop(title.id(), 20);
        // The access lives only in this block, so its release comes before the property is read
        // again below.
        ASSERT_TRUE(access);
        access.data()[0] = 'y';
        access.mark_changed();
    }
    // This handle is the test's own to free, and the temporary MemLock has let go of it by the end
    // of the statement that compares the byte.
    const Result<MemHandle> copy = nd_get_prop_handle(title.id(), 20);
    ASSERT_TRUE(copy);
    EXPECT_EQ(MemLock{*copy}.bytes()[0], 'y');
    mem_free(*copy);

    nd_world_close(1);
    EXPECT_FALSE(nd_is_world_open(1));
    // Closing the world leaves neither records nor cache entries in slot 1, and the file still
    // holds its first bytes: the 'y' was never written to disk.
    EXPECT_EQ(rm_get_used_end(1), -1);
    EXPECT_EQ(cached(1), 0u);
    EXPECT_EQ(drives.read("course.qpp"), text_of(file));
}

TEST_F(StoredWorlds, FieldRecordsOfTheUserRecordsSurviveAFlush) {
    ASSERT_EQ(open_user_records("C:\\learner.rec"), Error::none);
    const RecordRef chunk{23, 5};
    // The explicit length of 4 carries the terminator into the field; a view made from the bare
    // literal would end at three characters.
    ASSERT_EQ(fg_set(chunk, 3, bytes_of(std::string_view{"abc\0", 4})), Error::none);
    ASSERT_EQ(fg_set(chunk, 4, bytes_of("longer text")), Error::none);
    EXPECT_EQ(rm_lock_count(record_id(23, 5)), 0u);
    ASSERT_EQ(rm_flush(23), Error::none);
    ASSERT_EQ(rm_close_file(23), Error::none);

    ASSERT_EQ(open_user_records("C:\\learner.rec"), Error::none);
    EXPECT_EQ(fg_get_str(chunk, 3, 16), "abc");
    // Eleven is the bare length of "longer text": nothing is added for a terminator.
    EXPECT_EQ(fg_get_length(chunk, 4), 11);
    ASSERT_EQ(fg_delete(chunk, 3), Error::none);
    ASSERT_EQ(fg_delete(chunk, 4), Error::none);
    // With its last field deleted, the chunk's record has size 0.
    EXPECT_EQ(rm_get_size(record_id(23, 5)), 0);
}

}  // namespace
}  // namespace qs::test
