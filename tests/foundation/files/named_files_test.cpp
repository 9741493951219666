/*
 * Runs the file functions that take a name, not an open file, against scratch drives, and checks
 * both the error returned and what is left on the host. Names match without regard to letter case
 * throughout. Drives are mounted as not ready, write-protected or limited in name length to bring
 * out the errors. Only the test that opens files needs fs_init before and fs_term after.
 */
#include "foundation/files/named_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "foundation/files/file_errors.h"
#include "foundation/files/open_files.h"
#include "foundation/memory/memory.h"
#include "platform/os/drives.h"
#include "platform/os/file_info.h"
#include "platform/os/files.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

// A relative path is looked up from the current folder. The last name has 17 characters on a drive
// that allows 12, so the answer is plain false and the reason has to be fetched from
// fs_get_last_error.
TEST(NamedFiles, ExistIfAListingFindsThem) {
    ScratchDrives drives;
    drives.put("Data/notes.TXT");
    os::mount_drive('A', {.host_folder = drives.extra_folder("floppy"), .max_component_length = 12});
    EXPECT_TRUE(fs_exists(FileSpec{"data\\NOTES.txt"}));
    EXPECT_TRUE(fs_exists(FileSpec{"C:\\DATA"}));
    EXPECT_FALSE(fs_exists(FileSpec{"C:\\"}));  // a root is not an entry of any listing
    EXPECT_FALSE(fs_exists(FileSpec{"C:\\Data\\missing.txt"}));
    EXPECT_FALSE(fs_exists(FileSpec{"A:\\much-too-long.txt"}));
    EXPECT_EQ(fs_get_last_error(), file_error::name_invalid_on_volume);
}

TEST(NamedFiles, SizeOfOpensAndClosesTheFile) {
    ScratchDrives drives;
    drives.put("sound.wav", std::string(1234, 's'));
    EXPECT_EQ(fs_get_size_of(FileSpec{"C:\\SOUND.WAV"}), 1234);
    // Shows that the file opened to measure it was closed again.
    EXPECT_EQ(*os::file_use("C:\\sound.wav"), os::FileUse::none);
    EXPECT_EQ(fs_get_size_of(FileSpec{"C:\\missing.wav"}), -1);
}

// Creating over an existing file empties it: "old" becomes "". Making folders that are already
// there succeeds, but a file standing where a folder is needed stops it with path_not_found.
TEST(NamedFiles, CreatingAFileMakesEveryMissingFolder) {
    ScratchDrives drives;
    drives.put("a/old.txt", "old");
    FileSpec deep{"C:\\a\\b\\c\\new.txt"};
    EXPECT_EQ(fs_create_file(deep), Error::none);
    EXPECT_EQ(drives.read("a/b/c/new.txt"), "");
    FileSpec old{"C:\\A\\OLD.TXT"};
    EXPECT_EQ(fs_create_file(old), Error::none);
    EXPECT_EQ(drives.read("a/old.txt"), "");

    EXPECT_EQ(fs_make_folders(FileSpec{"C:\\x\\y\\z\\"}), Error::none);
    EXPECT_TRUE(drives.exists("x/y/z"));
    EXPECT_EQ(fs_make_folders(FileSpec{"C:\\x\\y\\z\\"}), Error::none);
    drives.put("file");
    EXPECT_EQ(fs_make_folders(FileSpec{"C:\\file\\sub\\"}), Error::path_not_found);

    os::mount_drive('A', {.host_folder = drives.extra_folder("floppy"), .ready = false});
    EXPECT_EQ(fs_make_folders(FileSpec{"A:\\x\\"}), file_error::volume_not_ready);
}

// The third argument, 16, sets the size of the fresh block, while the length drops from 4 to 0.
// Deleting a memory file succeeds but leaves it with a block.
TEST(NamedFiles, CreatingAMemoryFileGivesItAFreshBlock) {
    MemoryFileRef memory{mem_alloc(4, mem_flag::movable), 4, 16};
    const MemHandle old = memory.data();
    EXPECT_EQ(fs_create_file(memory), Error::none);
    EXPECT_NE(memory.data(), old);
    EXPECT_EQ(memory.length(), 0);
    EXPECT_EQ(mem_size(memory.data()), 16u);
    EXPECT_EQ(fs_delete(memory), Error::none);
    EXPECT_NE(memory.data(), MemHandle::none);
}

// The order matters: the folder is refused while it holds a file, goes once that file is gone, and
// is then reported as not found.
TEST(NamedFiles, DeleteTakesFilesAndEmptyFolders) {
    ScratchDrives drives;
    drives.put("Old/notes.txt");
    EXPECT_EQ(fs_delete(FileSpec{"C:\\old"}), Error::folder_not_empty);
    EXPECT_EQ(fs_delete(FileSpec{"C:\\OLD\\notes.txt"}), Error::none);
    EXPECT_EQ(fs_delete(FileSpec{"C:\\old"}), Error::none);
    EXPECT_FALSE(drives.exists("Old"));
    EXPECT_EQ(fs_delete(FileSpec{"C:\\old"}), Error::file_not_found);
}

// The target "B.TXT" matches the existing "b.txt" despite its case. The refused call leaves the
// source in place, so the second rename can still move it.
TEST(NamedFiles, RenameNeverReplaces) {
    ScratchDrives drives;
    drives.put("a.txt", "a");
    drives.put("b.txt", "b");
    EXPECT_EQ(fs_rename(FileSpec{"C:\\a.txt"}, FileSpec{"C:\\B.TXT"}), Error::already_exists);
    EXPECT_EQ(fs_rename(FileSpec{"C:\\a.txt"}, FileSpec{"C:\\c.txt"}), Error::none);
    EXPECT_EQ(drives.read("c.txt"), "a");
}

TEST(NamedFiles, RemovableDrivesAreCheckedBeforeWriting) {
    ScratchDrives drives;
    const std::string folder = drives.extra_folder("floppy");
    // Remounts the same host folder with another state, so what one check creates is still there
    // for the next.
    const auto floppy = [&](bool ready, bool write_protected) {
        os::mount_drive('A', {.host_folder = folder,
                              .type = os::DriveType::removable,
                              .ready = ready,
                              .write_protected = write_protected});
    };
    const FileSpec record{"A:\\Records\\learner.rec"};
    floppy(false, false);
    EXPECT_EQ(fs_check_removable(record, true, true), file_error::volume_not_ready);
    floppy(true, true);
    EXPECT_TRUE(fs_is_write_protected(record));
    EXPECT_EQ(fs_check_removable(record, true, true), file_error::disk_write_protected);
    floppy(true, false);
    EXPECT_FALSE(fs_is_write_protected(record));
    // The first flag makes the folders and the second the file. This call leaves only the folder,
    // which the next one relies on.
    EXPECT_EQ(fs_check_removable(record, true, false), Error::none);
    EXPECT_TRUE(std::filesystem::exists(folder + "/Records"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/Records/learner.rec"));
    EXPECT_EQ(fs_check_removable(record, false, true), Error::none);
    EXPECT_TRUE(std::filesystem::exists(folder + "/Records/learner.rec"));
    // Counts the entries at the top of the drive; the one expected is the Records folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator{folder}, {}), 1);  // no scratch file is left

    // Other drives are left alone.
    EXPECT_EQ(fs_check_removable(FileSpec{"C:\\Records\\learner.rec"}, true, true), Error::none);
    EXPECT_FALSE(drives.exists("Records"));
    EXPECT_EQ(fs_get_drive_type(record), os::DriveType::removable);
    // Without a drive letter in the path the type stays unknown; the current drive isn't used in
    // its place.
    EXPECT_EQ(fs_get_drive_type(FileSpec{"records\\learner.rec"}), os::DriveType::unknown);
}

// An open reader blocks writing and user records but not another reader, while an open writer
// blocks even reading. The reader is closed before the writer opens, so each answer comes from one
// open file alone.
TEST(NamedFiles, InUseElsewhereDependsOnWhatTheCallerMeans) {
    ScratchDrives drives;
    drives.put("course.q3w");
    ASSERT_TRUE(fs_init());
    const FileSpec piece{"C:\\course.q3w"};
    EXPECT_EQ(fs_in_use_elsewhere(piece, FileIntent::write), Error::none);

    const auto reading = fs_open(piece, fs_mode::read);
    ASSERT_TRUE(reading);
    EXPECT_EQ(fs_in_use_elsewhere(piece, FileIntent::read), Error::none);
    EXPECT_EQ(fs_in_use_elsewhere(piece, FileIntent::user_records), Error::sharing_violation);
    EXPECT_EQ(fs_in_use_elsewhere(piece, FileIntent::write), Error::sharing_violation);
    EXPECT_EQ(fs_close(*reading), Error::none);

    const auto writing = fs_open(piece, fs_mode::read_write);
    ASSERT_TRUE(writing);
    EXPECT_EQ(fs_in_use_elsewhere(piece, FileIntent::read), Error::sharing_violation);
    EXPECT_EQ(fs_close(*writing), Error::none);
    fs_term();
}

TEST(NamedFiles, TheRecordStoreClearsTheUserValueOfPathsOnly) {
    ScratchDrives drives;
    FileSpec spec{"C:\\course.q3w"};
    spec.SetUserValue(7);
    fs_clear_spec_value(spec);
    EXPECT_EQ(spec.user_value(), 0);
    MemoryFileRef memory;
    // Nothing is compared here, since a memory file has no user value to clear; the call only has
    // to accept it.
    fs_clear_spec_value(memory);
}

}  // namespace
}  // namespace qs::test
