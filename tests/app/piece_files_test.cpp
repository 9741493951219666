/*
 * Saves the store open in records_slot to a file on a scratch drive and checks what is left on
 * disk. The source is a memory store with one known record, so a good copy is recognised by
 * opening the saved file in a second slot and reading that record back. The failing cases start
 * from an older file at the destination and expect its text unchanged, with the error handed back
 * to the caller. Counting the files in the folder shows whether a half-written one stayed behind.
 */
#include "app/piece_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/session/user_records.h"
#include "foundation/files/named_files.h"
#include "foundation/files/open_files.h"
#include "foundation/store/record_api.h"
#include "foundation/store/record_files.h"
#include "platform/os/file_faults.h"
#include "support/scratch_drives.h"
#include "support/store_files.h"

namespace qs::test {
namespace {

// The copy gets a slot of its own, since the source store is still open in records_slot while the
// copy is read.
constexpr int copy_slot = 3;

class SavingACopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs_init());
        ASSERT_TRUE(rm_init());
        ASSERT_EQ(rm_open_memory_store(records_slot, store_type::user_records), Error::none);
        ASSERT_EQ(write_record_text(record_id(records_slot, 1), "session at icon 12"), Error::none);
    }
    void TearDown() override {
        // A fault left set would also hit the closing calls below and the tests that follow.
        os::set_file_fault({});
        // Stores are closed while the file layer beneath them is still running.
        rm_close_all();
        fs_term();
    }

    // A copy that cannot be opened comes back as a marker text, so the caller's comparison fails
    // and shows why.
    static std::string copied_session() {
        if (failed(open_store("C:\\Saved\\learner.rec", {.slot = copy_slot, .type_code = store_type::user_records}))) {
            return "<cannot open>";
        }
        std::string text = record_text(record_id(copy_slot, 1));
        (void)rm_close_file(copy_slot);
        return text;
    }

    ScratchDrives drives;
};

TEST_F(SavingACopy, ReplacesTheDestinationAndLeavesNoScratchFileBehind) {
    drives.put("Saved/learner.rec", "an older copy");
    ASSERT_EQ(app_save_file_copy(records_slot, FileSpec{"C:\\Saved\\learner.rec"}), Error::none);
    EXPECT_EQ(copied_session(), "session at icon 12");
    // Only the copy is left in its folder.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(drives.host("Saved"))) ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(SavingACopy, MakesTheFoldersOfANewDestination) {
    // Nothing was put under Saved beforehand, so the save has to create the folder itself.
    ASSERT_EQ(app_save_file_copy(records_slot, FileSpec{"C:\\Saved\\learner.rec"}), Error::none);
    EXPECT_EQ(copied_session(), "session at icon 12");
}

TEST_F(SavingACopy, AFailedWriteKeepsTheOldRecords) {
    drives.put("Saved/learner.rec", "an older copy");
    // Only writes fail; opening, renaming and deleting still work, so the save gets as far as its
    // first write.
    os::set_file_fault([](os::FileOperation operation, std::string_view) {
        return operation == os::FileOperation::write ? Error::disk_full : Error::none;
    });
    EXPECT_EQ(app_save_file_copy(records_slot, FileSpec{"C:\\Saved\\learner.rec"}), Error::disk_full);
    os::set_file_fault({});
    EXPECT_EQ(drives.read("Saved/learner.rec"), "an older copy");
    // One file means the old copy alone: the failed save has cleared away whatever it had begun.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(drives.host("Saved"))) ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(SavingACopy, ADestinationThatAnotherOpenerWritesIsLeftAlone) {
    drives.put("Saved/learner.rec", "an older copy");
    FileSpec destination{"C:\\Saved\\learner.rec"};
    // The handle stays open for writing across the save, which must then report the clash and not
    // replace the file.
    auto held = fs_open(destination, fs_mode::read_write);
    ASSERT_TRUE(held);
    EXPECT_EQ(app_save_file_copy(records_slot, destination), Error::sharing_violation);
    (void)fs_close(*held);
    EXPECT_EQ(drives.read("Saved/learner.rec"), "an older copy");
}

}  // namespace
}  // namespace qs::test
