/*
 * Pins down how INI text is read and rewritten. Reads go through profile_string and profile_int on
 * a scratch C: drive, or through a Profile built straight from text. Writes go through
 * write_profile_string, and the tests compare the whole file afterwards, so lines that should stay
 * are checked along with those that change. A fault hook makes a write fail at a chosen operation
 * to show that the old contents survive.
 */
#include "platform/os/profile.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/os/file_faults.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

using os::Profile;

// The expected values below depend on the exact bytes here: one line ends in a bare LF, one key is
// commented out, and the section "Options" comes back in another case.
constexpr std::string_view settings =
    "; written by hand\r\n"
    "[Options]\r\n"
    "QuickTime = no \r\n"
    "Title=\"  spaced  \"\r\n"
    "Mixed='left\"\r\n"
    "; Sound=off\r\n"
    "Bare\n"
    "[Debug]\r\n"
    "ShowErrors=Yes\r\n"
    "[options]\r\n"
    "QuickTime=yes\r\n"
    "Extra=1\r\n";

TEST(Profile, ReadsKeysAsTheSystemGivesThem) {
    ScratchDrives drives;
    drives.put("Q.INI", settings);
    const std::string file = "C:\\q.ini";
    struct Case {
        std::string_view section, key, fallback;
        size_t size;
        std::string_view expected;
    };
    // The size counts the closing NUL, for a fallback as for a stored value: "Printer Port" with
    // size 5 leaves room for four characters, "Prin", and size 0 leaves nothing.
    const Case cases[] = {
        {"OPTIONS", "quicktime", "", 16, "no"},      // case-blind names, blanks around the value dropped
        {"Options", "Title", "", 64, "  spaced  "},  // matching quotes go, and keep what they enclose
        {"Options", "Mixed", "", 64, "'left\""},     // quotes that do not match stay
        {"Options", "Sound", "on  ", 64, "on"},      // a commented line is no key; the fallback loses trailing blanks
        {"Options", "Bare", "x", 64, ""},            // a line without "=" is a key without a value
        {"Options", "Extra", "none", 64, "none"},    // only the first section of a name counts
        {"Debug", "ShowErrors", "", 3, "Ye"},        // cut to the size of the buffer, less its NUL
        {"Video", "Port", "Printer Port", 5, "Prin"},
        {"Debug", "ShowErrors", "", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::profile_string(file, c.section, c.key, c.fallback, c.size), c.expected) << c.section << c.key;
    }
    // A missing file and a missing folder both give the fallback; a read has no error to report.
    EXPECT_EQ(os::profile_string("C:\\none.ini", "Debug", "ShowErrors", "dflt", 20), "dflt");
    EXPECT_EQ(os::profile_string("C:\\NO\\none.ini", "Debug", "ShowErrors", "dflt", 20), "dflt");
}

TEST(Profile, ReadsTheLeadingNumberOfAValue) {
    ScratchDrives drives;
    drives.put("Q.INI", "[S]\nplain=42\nsigned= -7\ntrailing=12abc\nwords=many\n");
    const std::string file = "C:\\Q.INI";
    EXPECT_EQ(os::profile_int(file, "s", "plain", 8), 42);
    EXPECT_EQ(os::profile_int(file, "s", "signed", 8), -7);
    EXPECT_EQ(os::profile_int(file, "s", "trailing", 8), 12);
    // The fallback is for a key that is absent. A key whose value does not start with a number
    // gives 0, not 8.
    EXPECT_EQ(os::profile_int(file, "s", "words", 8), 0);
    EXPECT_EQ(os::profile_int(file, "s", "missing", 8), 8);
}

TEST(Profile, ListsSectionsKeysAndEntries) {
    const Profile profile{settings};
    // The repeated section is listed under its own spelling, although lookups by name stop at the
    // first one.
    EXPECT_EQ(profile.section_names(), (std::vector<std::string_view>{"Options", "Debug", "options"}));
    // The commented Sound is left out, and so is Extra, which stands in the second section of that
    // name.
    EXPECT_EQ(profile.key_names("options"), (std::vector<std::string_view>{"QuickTime", "Title", "Mixed", "Bare"}));
    EXPECT_EQ(profile.entries("Debug"), (std::vector<std::string>{"ShowErrors=Yes"}));
}

TEST(Profile, WritingChangesOnlyTheLinesItMust) {
    ScratchDrives drives;
    const std::string file = "C:\\Q.INI";
    // The lines end in bare LF here, and the text read back below shows that a write turns them
    // all into CRLF.
    drives.put("Q.INI", "; keep me\n[Directory]\nCourses = C:\\OLD\n\n; end of folders\n[Video]\nPort=COM1\n");
    // The key keeps the spelling it has in the file, "Courses", while the blanks around its "="
    // go.
    EXPECT_EQ(os::write_profile_string(file, "DIRECTORY", "courses", "C:\\NEW"), Error::none);
    // A new key goes right after the last key of its section, ahead of the blank line and the
    // comment that follow.
    EXPECT_EQ(os::write_profile_string(file, "Directory", "Movies", "D:\\"), Error::none);
    // A section that does not exist yet is added at the end, after a blank line.
    EXPECT_EQ(os::write_profile_string(file, "Debug", "ShowErrors", "yes"), Error::none);
    EXPECT_EQ(drives.read("Q.INI"),
              "; keep me\r\n[Directory]\r\nCourses=C:\\NEW\r\nMovies=D:\\\r\n\r\n; end of folders\r\n"
              "[Video]\r\nPort=COM1\r\n\r\n[Debug]\r\nShowErrors=yes\r\n");

    // No value removes the key's line; its section stays.
    EXPECT_EQ(os::write_profile_string(file, "directory", "COURSES", std::nullopt), Error::none);
    // No key removes the whole section along with the blank line at its end. The comment above
    // [Video] stays, since it belongs to the section before.
    EXPECT_EQ(os::write_profile_string(file, "video", std::nullopt, std::nullopt), Error::none);
    EXPECT_EQ(drives.read("Q.INI"),
              "; keep me\r\n[Directory]\r\nMovies=D:\\\r\n\r\n; end of folders\r\n[Debug]\r\nShowErrors=yes\r\n");
}

TEST(Profile, WritingCreatesTheFileButNotItsFolder) {
    ScratchDrives drives;
    EXPECT_EQ(os::write_profile_string("C:\\new.ini", "Options", "QuickTime", "no"), Error::none);
    EXPECT_EQ(drives.read("new.ini"), "[Options]\r\nQuickTime=no\r\n");
    // A missing file is created, but a missing folder is an error.
    EXPECT_EQ(os::write_profile_string("C:\\absent\\new.ini", "Options", "QuickTime", "no"), Error::path_not_found);
}

TEST(Profile, AFailedWriteLeavesTheOldFile) {
    ScratchDrives drives;
    drives.put("Q.INI", "[Options]\r\nQuickTime=no\r\n");
    // The hook lets the other operations pass and fails at sync, when the new contents have been
    // written but not yet put in place of the old file.
    os::set_file_fault([](os::FileOperation operation, std::string_view) {
        return operation == os::FileOperation::sync ? Error::disk_full : Error::none;
    });
    EXPECT_EQ(os::write_profile_string("C:\\Q.INI", "Options", "QuickTime", "yes"), Error::disk_full);
    EXPECT_EQ(drives.read("Q.INI"), "[Options]\r\nQuickTime=no\r\n");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(drives.c_folder())) ++files;
    EXPECT_EQ(files, 1u);  // no half-written file is left beside it

    // Nor is a read-only file, or one that cannot be read.
    drives.put("LOCKED.INI", "[Options]\r\n");
    std::filesystem::permissions(drives.host("LOCKED.INI"), std::filesystem::perms::owner_read);
    // The sync fault is still set, so getting access_denied and not disk_full shows that the write
    // is refused before it reaches that step.
    EXPECT_EQ(os::write_profile_string("C:\\LOCKED.INI", "Options", "QuickTime", "yes"), Error::access_denied);
    EXPECT_EQ(drives.read("LOCKED.INI"), "[Options]\r\n");
    // The fault is cleared so that the next failure comes from the folder itself, and so that
    // later tests do not inherit it.
    os::set_file_fault({});
    drives.make_folder("DIR.INI");
    EXPECT_NE(os::write_profile_string("C:\\DIR.INI", "Options", "QuickTime", "no"), Error::none);
    EXPECT_TRUE(std::filesystem::is_directory(drives.host("DIR.INI")));
}

}  // namespace
}  // namespace qs::test
