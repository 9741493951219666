/*
 * Tests listing folders, the current folder of each drive, the program's own location and two ways
 * of searching for a file. Everything runs on scratch drives, so results do not depend on the real
 * disk. Returned paths keep the spelling of the request, except that a drive's current folder
 * comes back as it is spelled on disk.
 */
#include "foundation/files/file_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/files/file_errors.h"
#include "foundation/files/file_listing.h"
#include "platform/os/windows_paths.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

// Runs one listing to its end and gives the full paths. No search handle passes between the first
// and the next call, so the listing's state lives behind these functions. A failed start gives an
// empty list; when a second vector is passed, it gets one flag for each path.
std::vector<std::string> listed(const FileSpec& spec, std::vector<bool>* folders = nullptr) {
    std::vector<std::string> names;
    if (failed(fs_find_first(spec))) return names;
    FileSpec entry;
    bool is_folder = false;
    while (fs_find_next(entry, is_folder)) {
        names.push_back(entry.GetText());
        if (folders) folders->push_back(is_folder);
    }
    return names;
}

TEST(FileListing, HandsOutEachEntryAsAReference) {
    ScratchDrives drives;
    drives.put("Course/b.txt");
    drives.put("Course/a.q3w");
    drives.make_folder("Course/Media");
    std::vector<bool> folders;
    // A reference without a name lists the whole folder, including the "." and ".." entries.
    EXPECT_EQ(listed(FileSpec{"C:\\course\\"}, &folders),
              (std::vector<std::string>{"C:\\course\\.", "C:\\course\\..", "C:\\course\\a.q3w", "C:\\course\\b.txt",
                                        "C:\\course\\Media"}));
    EXPECT_EQ(folders, (std::vector<bool>{true, true, false, false, true}));
    // A pattern in the name part filters the entries without regard to case.
    EXPECT_EQ(listed(FileSpec{"C:\\Course\\*.TXT"}), (std::vector<std::string>{"C:\\Course\\b.txt"}));

    EXPECT_EQ(fs_find_first_pattern(FileSpec{"C:\\Course\\"}, "*.wav"), file_error::no_such_file);
    FileSpec entry;
    bool is_folder = false;
    // After a failed start there is nothing to continue, not even the earlier listing.
    EXPECT_FALSE(fs_find_next(entry, is_folder));
    EXPECT_EQ(fs_find_first_pattern(FileSpec{"C:\\Nowhere\\"}, "*.*"), file_error::no_such_file);
}

TEST(FilePlaces, EachDriveKeepsACurrentFolder) {
    ScratchDrives drives;
    drives.make_folder("Courses");
    // Only the folder part counts; the file named here does not exist.
    EXPECT_EQ(fs_set_current_folder(FileSpec{"C:\\courses\\intro.q3w"}), Error::none);
    FileSpec spec{"intro.q3w"};
    // Drive 0 means the current drive, and letters count from 1, so 5 is E:. The call replaces the
    // folder and keeps the name.
    EXPECT_EQ(fs_get_current_folder(0, spec), Error::none);
    EXPECT_EQ(spec.GetText(), "C:\\Courses\\intro.q3w");
    EXPECT_EQ(fs_get_current_folder(5, spec), Error::none);  // E: is not there
    // For a drive that is not there the call still succeeds, but the reference loses its folder.
    EXPECT_EQ(spec.GetText(), "intro.q3w");
    EXPECT_EQ(fs_set_current_folder(FileSpec{"C:\\Nowhere\\x"}), Error::file_not_found);
}

TEST(FilePlaces, TheProgramsOwnFileAndFolder) {
    ScratchDrives drives;
    const auto program = fs_program_path();
    const auto folder = fs_program_folder();
    ASSERT_TRUE(program && folder);
    EXPECT_TRUE(program->HasName());
    EXPECT_FALSE(folder->HasName());
    EXPECT_EQ(*folder->GetFolder(), *program->GetFolder());
}

TEST(FilePlaces, SearchingFoldersTakesTheFirstThatHoldsTheName) {
    ScratchDrives drives;
    drives.put("Course/Media/intro.avi");
    drives.put("Shared/intro.avi");
    const FileSpec piece{"C:\\Course\\lesson.q3w"};
    ASSERT_EQ(os::set_current_folder("C:\\Course"), Error::none);
    // "Missing" does not exist and the empty entry is skipped. "media" is relative, and it leads
    // to C:\Course\media here because the piece's folder and the current folder are the same. It
    // comes before C:\Shared, which also has the file.
    const auto found = fs_search_folders(FileSpec{"intro.avi"}, "Missing;;media;C:\\Shared", &piece);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetText(), "C:\\Course\\media\\intro.avi");
    EXPECT_EQ(fs_search_folders(FileSpec{"intro.avi"}, "C:\\Shared", &piece)->GetText(), "C:\\Shared\\intro.avi");
    EXPECT_FALSE(fs_search_folders(FileSpec{"outro.avi"}, "media;C:\\Shared", &piece));
    // An empty list searches nowhere.
    EXPECT_FALSE(fs_search_folders(FileSpec{"intro.avi"}, "", &piece));
}

TEST(FilePlaces, LocatingTriesThePieceThenTheWindowsFolders) {
    ScratchDrives drives;
    drives.put("Course/tools.u32");
    drives.put("WINDOWS/SYSTEM32/tools.u32");
    drives.put("WINDOWS/SYSTEM32/only.dll");
    const FileSpec piece{"C:\\Course\\lesson.q3w"};
    // Both folders hold the file, and the piece's own folder wins.
    EXPECT_EQ(fs_locate_file(FileSpec{"TOOLS.U32"}, &piece)->GetText(), "C:\\Course\\TOOLS.U32");
    EXPECT_EQ(fs_locate_file(FileSpec{"tools.u32"}, nullptr)->GetText(), "C:\\WINDOWS\\SYSTEM32\\tools.u32");
    // The folder given with the name is ignored; only the name is searched for.
    EXPECT_EQ(fs_locate_file(FileSpec{"D:\\x\\only.dll"}, &piece)->GetText(), "C:\\WINDOWS\\SYSTEM32\\only.dll");
    EXPECT_FALSE(fs_locate_file(FileSpec{"none.dll"}, &piece));
}

}  // namespace
}  // namespace qs::test
