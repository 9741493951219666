/*
 * Checks how a path is sorted into a kind of file. The entry is looked up on the scratch drives
 * first, so a missing one has no kind whatever its extension says, and a folder is recognised as
 * such. For files the extension decides, compared without regard to case and by its first three
 * letters: "wave" counts as "wav" and is a sound.
 */
#include "foundation/files/file_kinds.h"

#include <gtest/gtest.h>

#include "foundation/files/open_files.h"
#include "platform/os/drives.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

TEST(FileKinds, ComeFromTheFirstThreeLettersOfTheExtension) {
    ScratchDrives drives;
    const struct {
        std::string_view host;
        std::string_view path;
        FileKind kind;
    } cases[] = {
        {"Data/notes.TXT", "data\\NOTES.txt", FileKind::text},
        {"course.Q3W", "C:\\course.q3w", FileKind::piece},
        {"course.qpp", "C:\\course.qpp", FileKind::packaged_piece},
        {"tune.mod", "C:\\tune.mod", FileKind::module},
        {"voice.wave", "C:\\voice.wave", FileKind::sound},
        {"intro.avi", "C:\\intro.avi", FileKind::movie},
        {"clip.mpeg", "C:\\clip.mpeg", FileKind::other},
        {"photo.Jpg", "C:\\photo.Jpg", FileKind::other},
        {"tools.u32", "C:\\tools.u32", FileKind::external_code},
        {"setup.exe", "C:\\setup.exe", FileKind::program},
        {"shared.q3l", "C:\\shared.q3l", FileKind::library},
        {"shared.qpr", "C:\\shared.qpr", FileKind::packaged_library},
        {"README", "C:\\README", FileKind::other},
        {"Media/x", "C:\\media", FileKind::folder},
    };
    // The host path creates the file and the other path looks it up, often in different case.
    for (const auto& test : cases) drives.put(test.host);
    for (const auto& test : cases) EXPECT_EQ(fs_get_file_kind(FileSpec{test.path}), test.kind) << test.path;

    // A drive's root has no kind, although "C:\media" is a folder.
    EXPECT_EQ(fs_get_file_kind(FileSpec{"C:\\"}), FileKind::none);
    EXPECT_EQ(fs_get_file_kind(FileSpec{"C:\\missing.txt"}), FileKind::none);
    os::mount_drive('A', {.host_folder = drives.extra_folder("floppy"), .max_component_length = 8});
    // The file does exist in the floppy's host folder. It is refused because its name is longer
    // than the eight characters the drive allows, and the last error tells this apart.
    drives.put("../floppy/longer-name.txt");
    EXPECT_EQ(fs_get_file_kind(FileSpec{"A:\\longer-name.txt"}), FileKind::none);
    EXPECT_EQ(fs_get_last_error(), Error{1118});
}

}  // namespace
}  // namespace qs::test
