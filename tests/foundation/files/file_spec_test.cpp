/*
 * Checks how FileSpec splits a path into folder, root, name and extension, and how its setters put
 * a new text together from those parts. Most tests build a spec from text, change or query it, and
 * compare GetText or single parts with a table. Others mount drives with chosen limits to see how
 * names, free space and cluster sizes are judged. A ScratchDrives object comes first in each test,
 * because setting a path already looks at the drives.
 */
#include "foundation/files/file_spec.h"

#include <gtest/gtest.h>

#include <optional>

#include "foundation/files/spec_provider.h"
#include "foundation/memory/memory.h"
#include "platform/os/drives.h"
#include "platform/os/folder_listing.h"
#include "platform/os/windows_paths.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

std::string part(const Result<std::string>& text) { return text ? *text : "<none>"; }

// The extension starts after the last dot, so "report.final.txt" has the base "report.final".
// "C:report.txt" has a root but no folder, and a share counts as a root without being a drive.
TEST(FileSpec, ParsesThePartsOfAPath) {
    ScratchDrives drives;  // setting a path looks its components up
    const struct {
        std::string_view path;
        std::string_view folder, root, name, base, extension;
        bool drive;
    } cases[] = {
        {"C:\\Data\\report.final.txt", "C:\\Data\\", "C:\\", "report.final.txt", "report.final", "txt", true},
        {"C:report.txt", "<none>", "C:\\", "report.txt", "report", "txt", true},
        {"Lessons/One/", "Lessons/One/", "", "<none>", "<none>", "<none>", false},
        {"\\\\server\\share\\a\\b.q3w", "\\\\server\\share\\a\\", "\\\\server\\share\\", "b.q3w", "b", "q3w", false},
        {"notes", "<none>", "<none>", "notes", "notes", "", false},
        {"junk:notes.txt", "<none>", "<none>", "notes.txt", "notes", "txt", false},
    };
    for (const auto& test : cases) {
        const FileSpec spec{test.path};
        EXPECT_EQ(part(spec.GetFolder()), test.folder) << test.path;
        EXPECT_EQ(part(spec.GetRoot()), test.root) << test.path;
        EXPECT_EQ(part(spec.GetName()), test.name) << test.path;
        EXPECT_EQ(part(spec.GetBaseName()), test.base) << test.path;
        EXPECT_EQ(part(spec.GetExtension()), test.extension) << test.path;
        EXPECT_EQ(spec.HasDrive(), test.drive) << test.path;
    }
    // A prefix before a colon that is no drive letter is dropped from the stored text, not just
    // from the name.
    EXPECT_EQ(FileSpec{"junk:notes.txt"}.GetText(), "notes.txt");
}

// Every step works on the text the one before it left. SetFolder supplies the missing trailing
// back-slash, and an empty name leaves the folder standing alone.
TEST(FileSpec, ReplacesItsFolderAndName) {
    ScratchDrives drives;  // setting a path looks its components up
    FileSpec spec{"C:\\Data\\report.txt"};
    EXPECT_EQ(spec.SetFolder("D:\\Courses\\Biology"), Error::none);
    EXPECT_EQ(spec.GetText(), "D:\\Courses\\Biology\\report.txt");
    EXPECT_EQ(spec.SetName("cells.q3w"), Error::none);
    EXPECT_EQ(spec.GetText(), "D:\\Courses\\Biology\\cells.q3w");
    EXPECT_EQ(spec.SetName(""), Error::none);
    EXPECT_FALSE(spec.HasName());
    EXPECT_EQ(spec.GetText(), "D:\\Courses\\Biology\\");
    // The new folder replaces the drive as well, so nothing of "D:" remains.
    EXPECT_EQ(spec.SetFolder("sub"), Error::none);
    EXPECT_FALSE(spec.HasDrive());
    EXPECT_EQ(spec.SetName("a.txt"), Error::none);
    EXPECT_EQ(spec.GetText(), "sub\\a.txt");

    FileSpec only_drive{"C:"};
    EXPECT_EQ(only_drive.SetName("x.txt"), Error::none);
    // No back-slash is put in after a bare drive, since that would turn a path relative to the
    // drive's current folder into one from its root.
    EXPECT_EQ(only_drive.GetText(), "C:x.txt");
}

// A path with a leading back-slash takes only the drive from the base, a relative folder is joined
// to the base's folder, and a path with its own drive stays as it is. A name without any folder is
// left alone.
TEST(FileSpec, MakesARelativeFolderAbsolute) {
    ScratchDrives drives;  // setting a path looks its components up
    const FileSpec base{"D:\\base\\x.q3w"};
    const struct {
        std::string_view path, absolute;
    } cases[] = {
        {"sub\\a.txt", "D:\\base\\sub\\a.txt"},
        {"\\sub\\a.txt", "D:\\sub\\a.txt"},
        {"C:\\own\\a.txt", "C:\\own\\a.txt"},
        {"a.txt", "a.txt"},
    };
    for (const auto& test : cases) {
        FileSpec spec{test.path};
        EXPECT_EQ(spec.MakeAbsolute(base), Error::none) << test.path;
        EXPECT_EQ(spec.GetText(), test.absolute) << test.path;
    }
    FileSpec rooted{"\\sub\\a.txt"};
    // The base has no drive to lend, so the call succeeds and changes nothing.
    EXPECT_EQ(rooted.MakeAbsolute(FileSpec{"base\\x.q3w"}), Error::none);
    EXPECT_EQ(rooted.GetText(), "\\sub\\a.txt");
}

// "LESSON01.TXT" has exactly 12 characters and fits; "lesson-one.txt" has 14 and doesn't. Only the
// name is measured, so a folder of 17 characters passes when no name follows it. A drive that
// isn't mounted fits nothing.
TEST(FileSpec, ANameMustFitTheLongestComponentOfItsVolume) {
    ScratchDrives drives;
    os::mount_drive('A', {.host_folder = drives.extra_folder("floppy"), .max_component_length = 12});
    EXPECT_TRUE(FileSpec{"A:\\LESSON01.TXT"}.NameFitsVolume());
    EXPECT_FALSE(FileSpec{"A:\\lesson-one.txt"}.NameFitsVolume());
    EXPECT_TRUE(FileSpec{"A:\\lesson-one-folder\\"}.NameFitsVolume());
    EXPECT_TRUE(FileSpec{"C:\\lesson-one.txt"}.NameFitsVolume());
    EXPECT_FALSE(FileSpec{"Q:\\a.txt"}.NameFitsVolume());
}

TEST(FileSpec, FreeSpaceIsHeldToTheLargestSigned32BitNumber) {
    ScratchDrives drives;
    // The cast comes before the shift because 6 << 30 is 6,442,450,944, more than a 32-bit int
    // holds. The result is then held to 2,147,483,647.
    os::mount_drive('D', {.host_folder = drives.extra_folder("big"), .free_bytes = uint64_t{6} << 30});
    os::mount_drive('E', {.host_folder = drives.extra_folder("small"), .free_bytes = 40960});
    EXPECT_EQ(FileSpecProvider::GetFreeSpace(FileSpec{"D:\\x.rec"}), 2'147'483'647);
    EXPECT_EQ(FileSpecProvider::GetFreeSpace(FileSpec{"E:\\x.rec"}), 40960);
    EXPECT_EQ(FileSpecProvider::GetFreeSpace(FileSpec{"Q:\\x.rec"}), 0);
    EXPECT_EQ(FileSpecProvider::GetClusterSize(FileSpec{"E:\\x.rec"}) % 512, 0);
    // Zero is also a multiple of 512, so the check above would pass on a failed lookup without
    // this one.
    EXPECT_GT(FileSpecProvider::GetClusterSize(FileSpec{"E:\\x.rec"}), 0);
    EXPECT_EQ(FileSpecProvider::GetClusterSize(FileSpec{"Q:\\x.rec"}), 0);
}

// The size includes the closing NUL: 8 leaves 7 characters, "lesson1". In 24, the menu text can't
// keep "Cells\\" as well, since that would take 24 characters where 23 fit. "C:\\R&D\\plan.q3w" is
// 15 characters and just fits in 16, but doubling the ampersand makes it 16, so the last one is
// cut. Modes outside the known range give no text at all, which differs from the empty text of an
// empty path.
TEST(FileSpec, ShowsItselfInEachDisplayMode) {
    ScratchDrives drives;
    const std::string lesson = "C:\\Program\\Courses\\Biology\\Cells\\lesson1.q3w";
    const struct {
        std::string_view path;
        size_t size;
        int mode;
        std::optional<std::string> shown;
    } cases[] = {
        {lesson, 64, display_mode::name, "lesson1.q3w"},
        {lesson, 8, display_mode::name, "lesson1"},
        {lesson, 24, display_mode::menu_item, "C:\\...\\lesson1.q3w"},
        {"C:\\R&D\\plan.q3w", 64, display_mode::menu_item, "C:\\R&&D\\plan.q3w"},
        // Doubling comes after shortening, so the menu text is cut again.
        {"C:\\R&D\\plan.q3w", 16, display_mode::menu_item, "C:\\R&&D\\plan.q3"},
        {lesson, 10, display_mode::path, "C:\\Progra"},
        {lesson, 10, 4, "C:\\Progra"},
        {"", 64, display_mode::name, "Unknown"},
        {"", 64, display_mode::menu_item, "Unknown"},
        {"", 64, display_mode::path, ""},
        {lesson, 64, 5, std::nullopt},
        {lesson, 64, -1, std::nullopt},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(FileSpec{test.path}.GetDisplayName(test.size, test.mode), test.shown)
            << test.path << " mode " << test.mode << " in " << test.size;
    }
    EXPECT_EQ(MemoryFileRef{}.GetDisplayName(7, display_mode::path), "Memory");
}

// The limit applies to the name, not the whole path: 239 characters of base, a dot and 20 of
// extension make 260. An extension of 259 with its dot would fill all 260 and leave no room for
// the base, so it is dropped and the call still succeeds.
TEST(FileSpec, ReplacesItsExtension) {
    ScratchDrives drives;
    const std::string long_base(250, 'b');
    const std::string long_extension(20, 'e');
    const std::string too_long_extension(259, 'e');
    const struct {
        std::string path, extension, result;
    } cases[] = {
        {"C:\\Data\\report.txt", "doc", "C:\\Data\\report.doc"},
        {"C:\\Data\\report.final.txt", "", "C:\\Data\\report.final"},
        {"C:\\Data\\report", "txt", "C:\\Data\\report.txt"},
        {"C:\\Data\\", "txt", "C:\\Data\\.txt"},
        {"", "EXE", ".EXE"},
        // The name keeps within a path's length: the base gives way, or an extension that can never fit goes.
        {"C:\\" + long_base + ".txt", long_extension, "C:\\" + long_base.substr(0, 239) + "." + long_extension},
        {"C:\\Data\\report.txt", too_long_extension, "C:\\Data\\report"},
    };
    for (const auto& test : cases) {
        FileSpec spec{test.path};
        EXPECT_EQ(spec.SetExtension(test.extension), Error::none) << test.path;
        EXPECT_EQ(spec.GetText(), test.result) << test.path;
        // Looking for a dot anywhere in the result works only while no folder in the table has
        // one.
        EXPECT_EQ(spec.HasExtension(), test.result.find('.') != std::string::npos) << test.path;
    }
    // With neither a name nor an extension to set there is nothing to work on, so the call fails
    // and the text stays. The same folder with "txt" succeeded above and gave ".txt".
    FileSpec folder_only{"C:\\Data\\"};
    EXPECT_EQ(folder_only.SetExtension(""), Error::file_not_found);
    EXPECT_EQ(folder_only.GetText(), "C:\\Data\\");
}

// A null argument compares like a spec that lacks the part: it equals a spec without that part and
// differs from one that has it.
TEST(FileSpec, ComparesItsPartsWithAnother) {
    ScratchDrives drives;
    const FileSpec data_a{"C:\\Data\\a.txt"};
    const FileSpec lower_b{"c:\\data\\b.txt"};
    const FileSpec lower_a{"c:\\data\\A.TXT"};
    const FileSpec other_b{"C:\\Data\\b.TXT"};
    EXPECT_FALSE(data_a.SameFolder(&lower_b));  // letter case counts for folders
    EXPECT_TRUE(data_a.SameFolder(&other_b));
    EXPECT_TRUE(data_a.Equals(&lower_a));  // but not for the whole path
    EXPECT_FALSE(data_a.Equals(&lower_b));
    EXPECT_TRUE(data_a.SameName(&lower_a));
    EXPECT_FALSE(data_a.SameName(&lower_b));
    // Extensions ignore letter case too, although the folders of these two specs count as
    // different.
    EXPECT_TRUE(lower_b.SameExtension(&other_b));
    EXPECT_FALSE(data_a.SameExtension(nullptr));
    EXPECT_TRUE(FileSpec{"C:\\Data\\"}.SameName(nullptr));
    EXPECT_TRUE(FileSpec{"C:\\Data\\read.txt"}.SameExtension(&lower_a));
    EXPECT_FALSE(FileSpec{"C:\\Data\\readme"}.SameExtension(&lower_a));
    EXPECT_TRUE(FileSpec{}.Equals(nullptr));
    EXPECT_FALSE(data_a.Equals(nullptr));
    EXPECT_TRUE(FileSpec{"a.txt"}.SameFolder(nullptr));
}

// SetPath replaces only the text, while Clear puts the options back on and the user value to 0.
// CopyFrom lies between them: it takes the path and the options but leaves the target's own user
// value, here 3.
TEST(FileSpec, SettingAPathKeepsTheOptionsAndTheUserValue) {
    ScratchDrives drives;
    FileSpec spec{"C:\\Data\\a.txt"};
    spec.SetUserValue(7);
    spec.ToShortNames();
    EXPECT_FALSE(spec.long_name_option());
    EXPECT_EQ(spec.SetPath("C:\\Other\\b.txt"), Error::none);
    EXPECT_FALSE(spec.long_name_option());
    EXPECT_EQ(spec.user_value(), 7);

    FileSpec copy;
    copy.SetUserValue(3);
    copy.CopyFrom(spec);
    EXPECT_EQ(copy.GetText(), "C:\\Other\\b.txt");
    EXPECT_FALSE(copy.long_name_option());
    EXPECT_EQ(copy.user_value(), 3);

    spec.Clear();
    EXPECT_TRUE(spec.long_name_option());
    EXPECT_TRUE(spec.network_root_option());
    EXPECT_EQ(spec.user_value(), 0);
    EXPECT_EQ(spec.GetText(), "");
}

// AssignText keeps the part positions it already has when the new text reaches far enough.
// "C:/Data/A.TXT" is as long as the old text, so the name still starts at offset 8 and the slashes
// stay.
TEST(FileSpec, APreparedTextGoesBackOnlyWhereItsPartsFit) {
    ScratchDrives drives;
    FileSpec spec{"C:\\Data\\a.txt"};
    spec.AssignText("C:/Data/A.TXT");
    EXPECT_EQ(spec.GetText(), "C:/Data/A.TXT");
    EXPECT_EQ(*spec.GetName(), "A.TXT");
    // A shorter text would leave the name pointing past the end: it is parsed instead.
    spec.AssignText("C:\\b");
    EXPECT_EQ(*spec.GetName(), "b");
    EXPECT_EQ(*spec.GetFolder(), "C:\\");
}

// The block has the same fixed size whatever the folder's length. SetFolderHandle only reads it,
// so the caller still has to free it, and an empty handle leaves the folder unchanged.
TEST(FileSpec, HandsItsFolderOverInABlock) {
    ScratchDrives drives;
    const FileSpec spec{"C:\\Courses\\intro.q3w"};
    auto block = spec.GetFolderHandle();
    ASSERT_TRUE(block);
    EXPECT_EQ(mem_size(*block), FileSpec::folder_block_size);
    FileSpec other{"D:\\x\\notes.txt"};
    EXPECT_EQ(other.SetFolderHandle(*block), Error::none);
    EXPECT_EQ(other.GetText(), "C:\\Courses\\notes.txt");
    EXPECT_EQ(other.SetFolderHandle(MemHandle::none), Error::none);
    EXPECT_EQ(other.GetText(), "C:\\Courses\\notes.txt");
    mem_free(*block);
}

// The whole path is replaced, folder included, and unlike SetPath this also resets the user value.
// The file is really created on the drive, which is what reserves the name.
TEST(FileSpec, MakesANewTemporaryFile) {
    ScratchDrives drives;
    FileSpec spec{"C:\\Data\\a.txt"};
    spec.SetUserValue(4);
    ASSERT_EQ(spec.MakeTempName(), Error::none);
    EXPECT_EQ(*spec.GetFolder(), os::temp_folder());
    EXPECT_TRUE(spec.GetName()->starts_with("unt")) << spec.GetText();
    EXPECT_EQ(*spec.GetExtension(), "TMP");
    EXPECT_EQ(spec.user_value(), 0);
    EXPECT_TRUE(os::FolderListing::find_first(spec.GetText()));
}

}  // namespace
}  // namespace qs::test
