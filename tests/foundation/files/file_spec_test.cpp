#include "foundation/files/file_spec.h"
#include "foundation/files/spec_provider.h"

#include <gtest/gtest.h>

#include "platform/os/drives.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

std::string part(const Result<std::string>& text) { return text ? *text : "<none>"; }

TEST(FileSpec, ParsesThePartsOfAPath) {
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
    EXPECT_EQ(FileSpec{"junk:notes.txt"}.GetText(), "notes.txt");
}

TEST(FileSpec, ReplacesItsFolderAndName) {
    FileSpec spec{"C:\\Data\\report.txt"};
    EXPECT_EQ(spec.SetFolder("D:\\Courses\\Biology"), Error::none);
    EXPECT_EQ(spec.GetText(), "D:\\Courses\\Biology\\report.txt");
    EXPECT_EQ(spec.SetName("cells.q3w"), Error::none);
    EXPECT_EQ(spec.GetText(), "D:\\Courses\\Biology\\cells.q3w");
    EXPECT_EQ(spec.SetName(""), Error::none);
    EXPECT_FALSE(spec.HasName());
    EXPECT_EQ(spec.GetText(), "D:\\Courses\\Biology\\");
    EXPECT_EQ(spec.SetFolder("sub"), Error::none);
    EXPECT_FALSE(spec.HasDrive());
    EXPECT_EQ(spec.SetName("a.txt"), Error::none);
    EXPECT_EQ(spec.GetText(), "sub\\a.txt");

    FileSpec only_drive{"C:"};
    EXPECT_EQ(only_drive.SetName("x.txt"), Error::none);
    EXPECT_EQ(only_drive.GetText(), "C:x.txt");
}

TEST(FileSpec, MakesARelativeFolderAbsolute) {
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
    EXPECT_EQ(rooted.MakeAbsolute(FileSpec{"base\\x.q3w"}), Error::none);
    EXPECT_EQ(rooted.GetText(), "\\sub\\a.txt");
}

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
    os::mount_drive('D', {.host_folder = drives.extra_folder("big"), .free_bytes = uint64_t{6} << 30});
    os::mount_drive('E', {.host_folder = drives.extra_folder("small"), .free_bytes = 40960});
    EXPECT_EQ(fsp_free_space_of(FileSpec{"D:\\x.rec"}), 2'147'483'647);
    EXPECT_EQ(fsp_free_space_of(FileSpec{"E:\\x.rec"}), 40960);
    EXPECT_EQ(fsp_free_space_of(FileSpec{"Q:\\x.rec"}), 0);
}

}  // namespace
}  // namespace qs::test
