/*
 * Checks how program settings are read from and written to Q35W.INI in the Windows folder of a
 * scratch drive C. A test puts the file in place first, then calls ini_open, then asks for values
 * by setting or by the name of a piece. The open settings are shared by all ini_ functions, so the
 * fixture closes them after each test.
 */
#include "foundation/files/settings.h"

#include <gtest/gtest.h>

#include "platform/os/drives.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

class Settings : public ::testing::Test {
protected:
    void TearDown() override { ini_close(); }
    void write_settings(std::string_view text) { drives.put("WINDOWS/Q35W.INI", text); }
    ScratchDrives drives;
};

TEST_F(Settings, WithoutAFileEverySettingReadsAsItsDefault) {
    ini_open();
    // Each setting carries its own default, so a missing file gives an empty text for one and
    // "Prin" or 16384 for others.
    EXPECT_EQ(ini_get_string(setting::show_errors), "");
    EXPECT_EQ(ini_get_string(setting::video_port), "Prin");
    EXPECT_EQ(ini_get_string(setting::video_player), "None");
    EXPECT_EQ(ini_get_int(setting::sound_buffer_size), 16384);
    EXPECT_EQ(ini_records_location("Intro.q3w"), "");
}

TEST_F(Settings, SoundBuffersInRangeAreTakenAsTheyStand) {
    write_settings("[SoundBuffers]\nbuffer.count=2\nbuffer.size=65535\n");
    ini_open();
    EXPECT_EQ(ini_sound_buffers().count, 2);
    EXPECT_EQ(ini_sound_buffers().size, 65535);
}

TEST_F(Settings, ReadsTheFileInTheWindowsFolder) {
    // The D:\WRONG entries are decoys: each sits in a section that must not be consulted for that
    // key, so using the wrong section shows up in the result.
    write_settings(
        "[Options]\nQuickTime=NO\n"
        "[SoundBuffers]\nbuffer.count=40\nbuffer.size=4096\n"
        "[Directory]\nRecordsLocation=D:\\ALL\\\nSearchPath=D:\\MEDIA\n"
        "[Intro]\nRecordsLocation=D:\\INTRO\\\nSearchPath=D:\\WRONG\n"
        "[Intro.q3w]\nRecordsLocation=D:\\WRONG\\\nSearchPath=D:\\INTRO\\MEDIA\n");
    ini_open();
    EXPECT_EQ(ini_get_string(setting::quicktime), "NO");
    // ini_get_int returns the stored number unchecked. The range check belongs to
    // ini_sound_buffers, which judges count and size as a pair.
    EXPECT_EQ(ini_get_int(setting::sound_buffer_count), 40);
    EXPECT_EQ(ini_get_int(setting::sound_buffer_size), 4096);
    EXPECT_EQ(ini_sound_buffers().count, 8);  // 40 buffers are too many, so neither value counts
    EXPECT_EQ(ini_sound_buffers().size, 16384);

    // The records folder comes from the section of the name without extension, the search path from the whole name.
    EXPECT_EQ(ini_records_location("Intro.q3w"), "D:\\INTRO\\");
    EXPECT_EQ(ini_search_paths("Intro.q3w").piece, "D:\\INTRO\\MEDIA");
    EXPECT_EQ(ini_search_paths("Intro.q3w").directory, "D:\\MEDIA");
    // No section bears this name, so the value of [Directory] applies.
    EXPECT_EQ(ini_records_location("Other.q3w"), "D:\\ALL\\");
}

TEST_F(Settings, TheFirstWriteMakesTheFile) {
    ini_open();
    EXPECT_TRUE(ini_put_string(setting::courses_folder, "C:\\COURSES\\"));
    EXPECT_EQ(ini_get_string(setting::courses_folder), "C:\\COURSES\\");
    // The file is made with its section heading and with CR LF line ends.
    EXPECT_EQ(drives.read("WINDOWS/Q35W.INI"), "[Directory]\r\nCourses=C:\\COURSES\\\r\n");
}

TEST_F(Settings, MakingTheFileIsTriedOnlyOnce) {
    os::mount_drive('C', {.host_folder = drives.c_folder(), .write_protected = true});
    ini_open();
    EXPECT_FALSE(ini_put_string(setting::movies_folder, "C:\\MOVIES\\"));
    // The drive accepts writes from here on, but the failed first attempt is remembered, so the
    // second put fails as well.
    os::mount_drive('C', {.host_folder = drives.c_folder()});
    EXPECT_FALSE(ini_put_string(setting::movies_folder, "C:\\MOVIES\\"));
    EXPECT_EQ(ini_get_string(setting::movies_folder), "");
}

TEST(SettingsFolders, PutAPathIntoTheFoldersOfTheSystem) {
    ScratchDrives drives;
    // Each call replaces the whole folder and keeps only the file name, so one spec can pass
    // through all three.
    FileSpec spec{"D:\\ANY\\Q35W.INI"};
    ini_set_windows_folder(spec);
    EXPECT_EQ(spec.GetText(), "C:\\WINDOWS\\Q35W.INI");
    ini_set_system_folder(spec);
    EXPECT_EQ(spec.GetText(), "C:\\WINDOWS\\SYSTEM32\\Q35W.INI");
    ini_set_program_folder(spec);
    // The program folder depends on where the test program was built, so only its drive and last
    // folder are checked.
    EXPECT_TRUE(spec.GetText().starts_with("Z:\\")) << spec.GetText();
    EXPECT_TRUE(spec.GetText().ends_with("\\tests\\Q35W.INI")) << spec.GetText();
    EXPECT_EQ(ini_file_path(), "C:\\WINDOWS\\Q35W.INI");
}

}  // namespace
}  // namespace qs::test
