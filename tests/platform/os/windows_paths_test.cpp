/*
 * Follows paths from Windows form to host form and back. full_path completes a path from the
 * current folders, resolve finds the file it names whatever the case, and windows_path_of_host
 * goes the other way. Drives and current folders are shared by the process, so each test starts
 * with its own ScratchDrives, and the order of set_current_folder calls matters.
 */
#include "platform/os/windows_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/os/files.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

using os::full_path;

TEST(FullPath, CompletesEveryFormFromTheCurrentFolders) {
    ScratchDrives drives;
    drives.make_folder("Lessons/One");
    ASSERT_EQ(os::set_current_folder("c:/lessons"), Error::none);
    ASSERT_EQ(os::set_current_folder("Z:\\tmp"), Error::none);  // Z: becomes current; C: keeps its own folder

    // "C:one" continues from the folder C: remembers, while "notes.txt" and "\etc" go by the
    // current drive, Z:. Typed parts keep their spelling, so "c:/lessons" stays in lower case
    // although the folder is "Lessons". In "C:\a\..\..\b\.\c" the first ".." drops "a", the second
    // has nothing left to drop at the root, and "." vanishes, which leaves "C:\b\c".
    const struct {
        std::string_view path;
        std::string_view full;
    } cases[] = {
        {"C:\\Lessons\\One\\a.txt", "C:\\Lessons\\One\\a.txt"},
        {"c:/lessons/one/", "C:\\lessons\\one"},
        {"C:one\\a.txt", "C:\\Lessons\\one\\a.txt"},
        {"C:", "C:\\Lessons"},
        {"notes.txt", "Z:\\tmp\\notes.txt"},
        {"\\etc\\passwd", "Z:\\etc\\passwd"},
        {"C:\\a\\..\\..\\b\\.\\c", "C:\\b\\c"},
        {"C:\\notes.txt. ", "C:\\notes.txt"},
        {"C:\\", "C:\\"},
    };
    for (const auto& test : cases) {
        const auto full = full_path(test.path);
        ASSERT_TRUE(full) << test.path;
        EXPECT_EQ(*full, test.full) << test.path;
    }
    EXPECT_EQ(full_path("").error(), Error::path_not_found);
    EXPECT_EQ(full_path("\\\\server\\share\\a").error(), Error::bad_network_path);
    EXPECT_EQ(full_path("1:\\a").error(), Error::invalid_name);
    EXPECT_EQ(full_path("C:\\" + std::string(300, 'a')).error(), Error::filename_too_long);
}

TEST(Resolve, FindsEachComponentWhateverItsCase) {
    ScratchDrives drives;
    drives.put("Data/notes.TXT", "hello");
    const auto file = os::resolve("data\\NOTES.txt");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->exists);
    // Both results carry the spelling on disk, not the one asked for.
    EXPECT_EQ(file->windows, "C:\\Data\\notes.TXT");
    EXPECT_EQ(file->host, drives.host("Data/notes.TXT"));

    // A missing last component is no error: the result says that the file does not exist and gives
    // the host path where it would be. A missing folder on the way, as in the "Nowhere" case
    // below, is an error.
    const auto missing = os::resolve("DATA\\New File.txt");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->exists);
    EXPECT_EQ(missing->host, drives.host("Data/New File.txt"));

    EXPECT_EQ(os::resolve("C:\\Nowhere\\a.txt").error(), Error::path_not_found);
    // A file stands where the path needs a folder.
    EXPECT_EQ(os::resolve("C:\\Data\\notes.TXT\\a.txt").error(), Error::path_not_found);
    EXPECT_EQ(os::resolve("C:\\Data\\what?.txt").error(), Error::invalid_name);
    EXPECT_EQ(os::resolve("Q:\\a.txt").error(), Error::path_not_found);
}

TEST(Resolve, PrefersTheExactSpellingAmongNamesThatDifferInCase) {
    ScratchDrives drives;
    drives.put("b.txt", "lower");
    drives.put("B.TXT", "upper");
    // "B.txt" matches neither name exactly, so sorting decides, and capitals sort before small
    // letters.
    EXPECT_EQ(os::resolve("B.txt")->host, drives.host("B.TXT"));  // the first in sorted order
    EXPECT_EQ(os::resolve("b.txt")->host, drives.host("b.txt"));
}

TEST(Resolve, ANameLookedUpInVainIsFoundOnceTheFolderHoldsIt) {
    ScratchDrives drives;
    drives.make_folder("Settings");
    // A folder last changed long ago: its listing is remembered between lookups.
    const timespec long_ago[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, drives.host("Settings").c_str(), long_ago, 0), 0);
    EXPECT_FALSE(os::resolve("C:\\SETTINGS\\WIN.INI")->exists);
    // Asking again lets the answer come from the remembered listing, which the new file below must
    // then overrule.
    EXPECT_FALSE(os::resolve("C:\\SETTINGS\\WIN.INI")->exists);

    drives.put("Settings/win.ini", "[windows]");
    const auto made = os::resolve("C:\\SETTINGS\\WIN.INI");
    EXPECT_TRUE(made->exists);
    EXPECT_EQ(made->host, drives.host("Settings/win.ini"));

    // The new name differs in case alone, so a remembered spelling would lead to a host file that
    // is no longer there.
    ASSERT_EQ(::rename(drives.host("Settings/win.ini").c_str(), drives.host("Settings/Win.Ini").c_str()), 0);
    EXPECT_EQ(os::resolve("C:\\SETTINGS\\WIN.INI")->host, drives.host("Settings/Win.Ini"));
    ASSERT_EQ(::unlink(drives.host("Settings/Win.Ini").c_str()), 0);
    EXPECT_FALSE(os::resolve("C:\\SETTINGS\\WIN.INI")->exists);
}

TEST(Resolve, HostNamesAreUtf8AndPiecesSeeWindows1252) {
    ScratchDrives drives;
    drives.put("Caf\xC3\xA9/R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC.txt", "x");  // Café/Résumé €.txt
    // The accented capital C9 has to match the small E9, so case-blind matching goes beyond ASCII.
    // Byte 80 is the euro sign in Windows-1252 and takes three bytes in the UTF-8 name.
    const auto file = os::resolve("C:\\CAF\xC9\\r\xE9sum\xE9 \x80.TXT");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->exists);
    EXPECT_EQ(file->windows, "C:\\Caf\xE9\\R\xE9sum\xE9 \x80.txt");
}

TEST(StandardFolders, TheWindowsFolderIsMadeWhenFirstReached) {
    ScratchDrives drives;
    EXPECT_FALSE(drives.exists("WINDOWS"));
    // Resolving a path below C:\WINDOWS is enough to make the folder, and the lower-case "windows"
    // comes back in capitals.
    const auto ini = os::resolve("c:\\windows\\Q35W.INI");
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->windows, "C:\\WINDOWS\\Q35W.INI");
    EXPECT_TRUE(drives.exists("WINDOWS"));
    EXPECT_EQ(os::system_folder(), "C:\\WINDOWS\\SYSTEM32");
    // The temporary folder ends in a backslash, unlike the system folder.
    EXPECT_EQ(os::temp_folder(), "C:\\WINDOWS\\TEMP\\");
    EXPECT_TRUE(drives.exists("WINDOWS/TEMP"));
}

TEST(CurrentFolder, EachDriveKeepsItsOwn) {
    ScratchDrives drives;
    drives.make_folder("Courses");
    EXPECT_EQ(os::set_current_folder("C:\\courses"), Error::none);
    EXPECT_EQ(os::current_folder(), "C:\\Courses");
    // Drives are numbered from A as 1, so 26 is Z: and 3 is C:. Number 5, E:, is not mounted.
    EXPECT_EQ(*os::current_folder(26), *os::windows_path_of_host("."));  // the working folder
    EXPECT_EQ(*os::current_folder(3), "C:\\Courses");
    EXPECT_EQ(os::current_folder(5).error(), Error::invalid_drive);
    EXPECT_EQ(os::set_current_folder("C:\\Missing"), Error::file_not_found);
    drives.put("file.txt");
    EXPECT_EQ(os::set_current_folder("C:\\file.txt"), Error::not_a_folder);
    // The two failed changes leave the current folder as it was.
    EXPECT_EQ(os::current_folder(), "C:\\Courses");
}

TEST(HostPaths, BecomeWindowsPathsOnCOrZ) {
    ScratchDrives drives;
    // Host paths below the C: folder become C: paths, with ".." worked out on the way; others fall
    // under Z:. The files need not exist.
    EXPECT_EQ(*os::windows_path_of_host(drives.host("Lessons/../Pieces/a.q3w")), "C:\\Pieces\\a.q3w");
    EXPECT_EQ(*os::windows_path_of_host(drives.c_folder()), "C:\\");
    EXPECT_EQ(*os::windows_path_of_host("/usr/share/Caf\xC3\xA9.q3w"), "Z:\\usr\\share\\Caf\xE9.q3w");
    // This character has no place in Windows-1252, so the path is refused and not altered.
    EXPECT_EQ(os::windows_path_of_host("/tmp/\xE4\xB8\xAD.q3w").error(), Error::invalid_name);
    const auto program = os::program_path();
    ASSERT_TRUE(program);
    EXPECT_EQ(program->substr(0, 3), "Z:\\");
}

}  // namespace
}  // namespace qs::test
