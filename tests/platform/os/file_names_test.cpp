/*
 * Covers the calls that work on names instead of open files: delete, move, replace, copy, making
 * and removing folders, and temporary names. Each test builds its own scratch drives, acts through
 * Windows paths whose case often differs from the stored name, then looks at the files themselves.
 * Refused calls are followed by a check that the content is unchanged where data could have been
 * lost.
 */
#include "platform/os/file_names.h"

#include <gtest/gtest.h>

#include "platform/os/file_info.h"
#include "platform/os/files.h"
#include "platform/os/windows_paths.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

TEST(DeleteFile, TakesOnlyWritableFiles) {
    ScratchDrives drives;
    drives.put("a.txt");
    drives.put("kept.txt");
    drives.make_folder("Folder");
    ASSERT_EQ(os::set_file_attributes("C:\\kept.txt", os::file_attribute::read_only), Error::none);
    // The archive attribute is reported besides the one that was set, although the call did not
    // ask for it.
    EXPECT_EQ(*os::file_attributes("C:\\kept.txt"), os::file_attribute::read_only | os::file_attribute::archive);

    EXPECT_EQ(os::delete_file("C:\\A.TXT"), Error::none);
    EXPECT_FALSE(drives.exists("a.txt"));
    EXPECT_EQ(os::delete_file("C:\\a.txt"), Error::file_not_found);
    EXPECT_EQ(os::delete_file("C:\\Folder"), Error::access_denied);
    EXPECT_EQ(os::delete_file("C:\\kept.txt"), Error::access_denied);
    // Clearing the read-only attribute is what makes the file deletable; the same call was denied
    // just before.
    ASSERT_EQ(os::set_file_attributes("C:\\kept.txt", 0), Error::none);
    EXPECT_EQ(os::delete_file("C:\\kept.txt"), Error::none);
}

TEST(MoveFile, NeverReplacesAnotherFile) {
    ScratchDrives drives;
    drives.put("from.txt", "from");
    drives.put("to.txt", "to");
    // The target is found without regard to case, so TO.TXT collides with to.txt and neither file
    // is touched.
    EXPECT_EQ(os::move_file("C:\\from.txt", "C:\\TO.TXT"), Error::already_exists);
    EXPECT_EQ(drives.read("to.txt"), "to");
    EXPECT_EQ(os::move_file("C:\\missing.txt", "C:\\x.txt"), Error::file_not_found);
    // A missing source gives file_not_found, a missing target folder path_not_found.
    EXPECT_EQ(os::move_file("C:\\from.txt", "C:\\Nowhere\\x.txt"), Error::path_not_found);

    drives.make_folder("Sub");
    EXPECT_EQ(os::move_file("C:\\from.txt", "C:\\sub\\moved.txt"), Error::none);
    EXPECT_EQ(drives.read("Sub/moved.txt"), "from");
    EXPECT_EQ(os::move_file("C:\\Sub", "C:\\Renamed"), Error::none);
    EXPECT_EQ(drives.read("Renamed/moved.txt"), "from");
}

TEST(MoveFile, AChangeOfCaseOnlyRespellsTheFile) {
    ScratchDrives drives;
    drives.put("notes.txt", "n");
    // The new name matches the source itself when case is ignored, so this must not be answered
    // with already_exists as for a different file.
    EXPECT_EQ(os::move_file("C:\\notes.txt", "C:\\NOTES.TXT"), Error::none);
    EXPECT_EQ(drives.read("NOTES.TXT"), "n");
    EXPECT_FALSE(drives.exists("notes.txt"));
}

TEST(ReplaceFile, PutsTheFileUnderTheTargetsNameAndLeavesAFolderAlone) {
    ScratchDrives drives;
    drives.put("new.rec", "new");
    drives.put("learner.rec", "old");
    // Unlike a move, this overwrites the target; the existing spelling learner.rec is kept.
    EXPECT_EQ(os::replace_file("C:\\new.rec", "C:\\LEARNER.REC"), Error::none);
    EXPECT_EQ(drives.read("learner.rec"), "new");
    EXPECT_FALSE(drives.exists("new.rec"));
    drives.put("first.rec", "first");
    EXPECT_EQ(os::replace_file("C:\\first.rec", "C:\\second.rec"), Error::none);
    EXPECT_EQ(drives.read("second.rec"), "first");

    drives.make_folder("Records");
    EXPECT_EQ(os::replace_file("C:\\second.rec", "C:\\Records"), Error::access_denied);
    EXPECT_EQ(drives.read("second.rec"), "first");
    // The missing source has to be noticed before the target is given up, or the old record would
    // be lost.
    EXPECT_EQ(os::replace_file("C:\\missing.rec", "C:\\second.rec"), Error::file_not_found);
    EXPECT_EQ(drives.read("second.rec"), "first");
}

TEST(CopyFile, CopiesContentAndMayRefuseAnExistingTarget) {
    ScratchDrives drives;
    drives.put("a.txt", "alpha");
    drives.put("b.txt", "beta");
    // The last argument, when true, refuses an existing target; when false, the target is
    // overwritten.
    EXPECT_EQ(os::copy_file("C:\\a.txt", "C:\\b.txt", true), Error::file_exists);
    EXPECT_EQ(drives.read("b.txt"), "beta");
    EXPECT_EQ(os::copy_file("C:\\a.txt", "C:\\b.txt", false), Error::none);
    EXPECT_EQ(drives.read("b.txt"), "alpha");
    // Both names mean the same file, so the copy is refused; emptying the target first would
    // destroy the source.
    EXPECT_EQ(os::copy_file("C:\\a.txt", "C:\\A.TXT", false), Error::sharing_violation);
    EXPECT_EQ(os::copy_file("C:\\none.txt", "C:\\c.txt", false), Error::file_not_found);
}

TEST(Folders, AreMadeOneLevelAtATimeAndRemovedOnlyWhenEmpty) {
    ScratchDrives drives;
    EXPECT_EQ(os::create_folder("C:\\a\\b"), Error::path_not_found);
    EXPECT_EQ(os::create_folder("C:\\a"), Error::none);
    EXPECT_EQ(os::create_folder("C:\\A"), Error::already_exists);
    EXPECT_EQ(os::create_folder("C:\\A\\b"), Error::none);
    // The folder still holds b. Later the same call form on a plain file gives not_a_folder.
    EXPECT_EQ(os::remove_folder("C:\\a"), Error::folder_not_empty);
    drives.put("a/file.txt");
    EXPECT_EQ(os::remove_folder("C:\\a\\file.txt"), Error::not_a_folder);
    EXPECT_EQ(os::remove_folder("C:\\a\\B"), Error::none);
    // The parent still exists, so the second removal reports file_not_found and not
    // path_not_found.
    EXPECT_EQ(os::remove_folder("C:\\a\\B"), Error::file_not_found);
}

TEST(TempNames, FollowThePlatformsRule) {
    ScratchDrives drives;
    // The prefix is cut to three characters and the number is written in hexadecimal: "untit" and
    // 1 give unt1.TMP.
    EXPECT_EQ(os::temp_file_name("C:\\", "untit", 1), "C:\\unt1.TMP");
    EXPECT_EQ(os::temp_file_name("C:\\WINDOWS\\TEMP", "qs", 0xBEEF), "C:\\WINDOWS\\TEMP\\qsBEEF.TMP");
    const auto first = os::create_temp_file(os::temp_folder(), "untit");
    const auto second = os::create_temp_file(os::temp_folder(), "untit");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // 19 characters cover the folder, its backslash and the three prefix letters; the number after
    // them varies.
    EXPECT_EQ(first->substr(0, 19), "C:\\WINDOWS\\TEMP\\unt");
    // Reading the attributes succeeds only because the call makes the file as well as choosing its
    // name, which also keeps the next call from getting the same one.
    EXPECT_EQ(*os::file_attributes(*second), os::file_attribute::archive);
    EXPECT_EQ(os::create_temp_file("C:\\Nowhere", "x").error(), Error::path_not_found);
}

}  // namespace
}  // namespace qs::test
