// The user-record store: where it opens, what it replaces and what it keeps, and the chunks modules keep in it.
#include "engine/session/user_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/session/engine_alerts.h"
#include "engine/session/module_protocol.h"
#include "foundation/files/open_files.h"
#include "foundation/messages/alerts.h"
#include "foundation/store/record_api.h"
#include "foundation/store/record_errors.h"
#include "platform/os/drives.h"
#include "platform/os/file_faults.h"
#include "support/hex.h"
#include "support/piece_builder.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

constexpr const char* records_path = "C:\\Learners\\Piece.rec";

// Gives each test its own drives and collects the alerts shown. Files must be up before the record
// manager, and TearDown goes the other way: the fault is lifted first so that closing can reach
// the files, then the store, the open files and the file layer are closed in turn.
class UserRecords : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs_init());
        ASSERT_TRUE(rm_init());
        drives.make_folder("Learners");
        msg_set_alert_presenter([this](const AlertBox& box) -> std::optional<int> {
            alerts.emplace_back(box.text());
            return 2;  // Continue
        });
        // The store tells of a problem once a session, so an alert shown in one test would silence
        // the next without this.
        ex_reset_engine_alerts();
    }
    void TearDown() override {
        os::set_file_fault({});
        ex_rec_close_store();
        rm_close_all();
        fs_term();
        // The presenter captures the fixture and must not outlive it.
        msg_set_alert_presenter(nullptr);
    }

    static Error open() {
        const FileSpec file{records_path};
        return ex_rec_open_store(&file);
    }

    ScratchDrives drives;
    std::vector<std::string> alerts;
};

TEST_F(UserRecords, ANewStoreKeepsChunksAcrossASave) {
    ASSERT_EQ(open(), Error::none);
    EXPECT_EQ(ex_rec_world(), records_slot);
    const ChunkNumber first = ex_rec_new_chunk();
    const ChunkNumber second = ex_rec_new_chunk();
    EXPECT_EQ(first, ChunkNumber{2});
    EXPECT_EQ(second, ChunkNumber{3});
    ASSERT_EQ(ex_rec_write_chunk(first, hex("01 02 03")), Error::none);
    ASSERT_EQ(ex_rec_set_field(second, 7, hex("'abc'")), Error::none);
    ASSERT_EQ(ex_rec_set_field(second, 9, hex("2A")), Error::none);
    ASSERT_EQ(ex_rec_save_store(), Error::none);
    ex_rec_close_store();
    EXPECT_EQ(ex_rec_world(), 0);

    // Opened again so that the checks below read what the save put in the file and not what was
    // left in memory.
    ASSERT_EQ(open(), Error::none);
    EXPECT_EQ(ex_rec_read_chunk_bytes(first), hex("01 02 03"));
    // A chunk of fields is a tagged group: items padded to even, ended by tag 0.
    EXPECT_EQ(ex_rec_read_chunk_bytes(second), hex("0700 0300 'abc' 00  0900 0100 2A 00  0000"));
    std::array<uint8_t, 4> buffer{};
    // The result is the field's length, 3, and not the buffer's 4; the last byte keeps its zero. A
    // field that is not there gives 0.
    EXPECT_EQ(ex_rec_get_field(second, 7, buffer), 3u);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), hex("'abc' 00"));
    EXPECT_EQ(ex_rec_get_field(second, 8, buffer), 0u);
    {
        // The field points into the chunk, which stays locked as long as this object lives. The
        // inner block ends it, and the count falls back to 0.
        const LockedField field = ex_rec_lock_field(second, 9);
        ASSERT_TRUE(field);
        EXPECT_EQ(Bytes(field.data().begin(), field.data().end()), hex("2A"));
        EXPECT_EQ(rm_lock_count(record_id(records_slot, 3)), 1u);
    }
    EXPECT_EQ(rm_lock_count(record_id(records_slot, 3)), 0u);
    // Writing no bytes removes the item together with its tag and length.
    ASSERT_EQ(ex_rec_set_field(second, 7, {}), Error::none);
    EXPECT_EQ(ex_rec_read_chunk_bytes(second), hex("0900 0100 2A 00  0000"));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(UserRecords, AVisitorThatChangesAnItemHasTheChunkWrittenBack) {
    ASSERT_EQ(open(), Error::none);
    const ChunkNumber chunk = ex_rec_new_chunk();
    ASSERT_EQ(ex_rec_set_field(chunk, 1, hex("01")), Error::none);
    ASSERT_EQ(ex_rec_set_field(chunk, 2, hex("02")), Error::none);
    ASSERT_EQ(ex_rec_set_field(chunk, 3, hex("03")), Error::none);
    std::vector<uint16_t> seen;
    // Returning false ends the walk and makes its tag the result. The change to item 2 is still
    // kept although the walk stops there, and item 3 is neither seen nor changed.
    const uint16_t stopped = ex_rec_enum_fields(chunk, [&](uint16_t tag, MutableByteSpan data, bool& modified) {
        seen.push_back(tag);
        data[0] = 0x20;
        modified = true;
        return tag != 2;
    });
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(seen, (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(ex_rec_read_chunk_bytes(chunk), hex("0100 0100 20 00  0200 0100 20 00  0300 0100 03 00  0000"));
}

TEST_F(UserRecords, AFileThatIsNoStoreOfUserRecordsIsReplacedByANewOne) {
    const Bytes piece = PieceBuilder{}.file("WPCR");
    // One is a well-formed file of another kind, the other no store of any kind. Both give way to
    // an empty store, in which the session chunk cannot be found.
    for (const Bytes& content : {piece, hex("'not a store at all, only some text'")}) {
        drives.put("Learners/Piece.rec", std::string(content.begin(), content.end()));
        ASSERT_EQ(open(), Error::none);
        EXPECT_EQ(ex_rec_read_chunk_bytes(session_chunk), std::nullopt);
        ex_rec_close_store();
    }
}

TEST_F(UserRecords, AFileThatCannotBeOpenedForOtherReasonsIsKept) {
    drives.put("Learners/Piece.rec", "a learner's progress");
    // Another player has it open: its records are its own.
    auto held = fs_open(FileSpec{records_path}, fs_mode::read_write);
    ASSERT_TRUE(held);
    // A file in use is an error and not a reason to replace it, so the contents survive and no
    // store is left open.
    EXPECT_EQ(open(), session_error::records_in_use);
    (void)fs_close(*held);
    EXPECT_EQ(drives.read("Learners/Piece.rec"), "a learner's progress");
    EXPECT_EQ(ex_rec_world(), 0);
}

TEST_F(UserRecords, AVolumeNeedsTenKilobytesFreeForTheStore) {
    os::Drive floppy{.host_folder = drives.extra_folder("A"), .type = os::DriveType::removable};
    const std::string path = "A:\\Piece.rec";
    // The volume counts whole clusters of the host's file system: two and three of 4 KB.
    for (const auto& [free, expected] : {std::pair{8192, Error::disk_full}, std::pair{12288, Error::none}}) {
        floppy.free_bytes = free;
        os::mount_drive('A', floppy);
        const FileSpec file{path};
        EXPECT_EQ(ex_rec_open_store(&file), expected) << free;
        ex_rec_close_store();
    }
    os::unmount_drive('A');
}

TEST_F(UserRecords, WithoutAFileTheStoreLivesInMemory) {
    // Without a file, saving still succeeds and the chunks stay readable, but nothing is written
    // to the drive.
    ASSERT_EQ(ex_rec_open_store(nullptr), Error::none);
    const ChunkNumber chunk = ex_rec_new_chunk();
    ASSERT_EQ(ex_rec_write_chunk(chunk, hex("05")), Error::none);
    EXPECT_EQ(ex_rec_save_store(), Error::none);
    EXPECT_EQ(ex_rec_read_chunk_bytes(chunk), hex("05"));
    EXPECT_FALSE(drives.exists("Learners/Piece.rec"));
}

TEST_F(UserRecords, AChunkThatASavedBlockNamesButTheStoreCannotGiveIsAMismatch) {
    ASSERT_EQ(open(), Error::none);
    const ChunkNumber kept = ex_rec_new_chunk();
    ASSERT_EQ(ex_rec_write_chunk(kept, hex("0506")), Error::none);
    ASSERT_EQ(ex_rec_save_store(), Error::none);
    EXPECT_EQ(*ex_rec_read_saved_chunk(kept), hex("0506"));
    // Neither no number at all nor one that was never given out names a chunk. Both give the
    // mismatch error, which a resume can take as records that do not fit.
    for (const ChunkNumber named : {ChunkNumber::none, ChunkNumber{0x7FFF}}) {
        EXPECT_EQ(ex_rec_read_saved_chunk(named).error(), session_error::size_mismatch);
    }
    // The store is closed and opened again so that the chunk has to come from the file; otherwise
    // cutting the file short might go unnoticed.
    ex_rec_close_store();
    ASSERT_EQ(open(), Error::none);
    // The file is cut short under the open store: the chunk's bytes are no longer there to read.
    std::filesystem::resize_file(drives.host("Learners/Piece.rec"), 16);
    EXPECT_EQ(ex_rec_read_saved_chunk(kept).error(), session_error::size_mismatch);
    // The resume's result tells of it; the learner is not told of a problem with this session's records.
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(ex_error_alert_shown());
}

TEST_F(UserRecords, AStoreErrorIsToldOnceASession) {
    ASSERT_EQ(open(), Error::none);
    const ChunkNumber chunk = ex_rec_new_chunk();
    ASSERT_EQ(ex_rec_write_chunk(chunk, hex("05")), Error::none);
    ASSERT_EQ(ex_rec_save_store(), Error::none);
    ex_rec_close_store();
    ASSERT_EQ(open(), Error::none);
    // Something else cuts the file short while the store is open.
    std::filesystem::resize_file(drives.host("Learners/Piece.rec"), 16);
    // This is the ordinary read, which does raise the alert, unlike ex_rec_read_saved_chunk in the
    // test above. Both reads fail and return nothing, but only the first is told.
    EXPECT_EQ(ex_rec_read_chunk_bytes(chunk), std::nullopt);
    EXPECT_EQ(ex_rec_read_chunk_bytes(chunk), std::nullopt);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("System problem: "), std::string::npos);
    EXPECT_NE(alerts[0].find("Records of this session will not be saved."), std::string::npos);
    EXPECT_TRUE(ex_error_alert_shown());
}

}  // namespace
}  // namespace qs::test
