#include "foundation/files/name_forms.h"

#include <gtest/gtest.h>

#include "foundation/files/file_spec.h"
#include "platform/os/windows_paths.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

TEST(NameForms, LongNamesComeInTheCaseTheFileSystemHoldsOnlyWhenRefreshed) {
    ScratchDrives drives;
    drives.put("Courses/Biology/Intro.q3w");
    const struct {
        std::string_view path;
        bool refresh;
        std::string_view result;
    } cases[] = {
        {"C:\\courses\\BIOLOGY\\intro.Q3W", false, "C:\\courses\\BIOLOGY\\intro.Q3W"},
        {"C:\\courses\\BIOLOGY\\intro.Q3W", true, "C:\\Courses\\Biology\\Intro.q3w"},
        // Slashes become back-slashes, which is a difference of more than case.
        {"c:/courses/biology/", false, "c:/Courses\\Biology\\"},
        {"C:\\courses\\biology\\", true, "C:\\Courses\\Biology\\"},
        // A name that is not there keeps its spelling behind the folders found.
        {"C:\\courses\\biology\\new.q3w", true, "C:\\Courses\\Biology\\new.q3w"},
        {"C:\\courses\\biology\\*.Q3W", true, "C:\\Courses\\Biology\\*.Q3W"},
        {"C:\\courses\\.\\biology\\..\\biology\\intro.q3w", true, "C:\\Courses\\.\\Biology\\..\\Biology\\Intro.q3w"},
        // A folder on the way that is not there leaves the whole path as it was.
        {"C:\\courses\\chemistry\\intro.q3w", true, "C:\\courses\\chemistry\\intro.q3w"},
        {"courses\\biology\\intro.q3w", true, "courses\\biology\\intro.q3w"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(fsp_convert_names(test.path, true, NameForm::long_names, test.refresh), test.result) << test.path;
    }
}

TEST(NameForms, ANameWithoutAFolderIsLookedUpInTheCurrentFolder) {
    ScratchDrives drives;
    drives.put("Courses/Intro.q3w");
    ASSERT_EQ(os::set_current_folder("C:\\Courses"), Error::none);
    EXPECT_EQ(fsp_convert_names("INTRO.Q3W", false, NameForm::long_names, true), "Intro.q3w");
    EXPECT_EQ(fsp_convert_names("c:intro.q3w", false, NameForm::long_names, true), "c:Intro.q3w");
    EXPECT_EQ(fsp_convert_names("missing.q3w", false, NameForm::long_names, true), "missing.q3w");
    // The platform keeps no short names, so a short name is the long one.
    EXPECT_EQ(fsp_convert_names("C:\\Courses\\Intro.q3w", true, NameForm::short_names, false),
              "C:\\Courses\\Intro.q3w");
}

TEST(NameForms, ASpecRefreshesItsLongNamesOnlyWithTheOptionOn) {
    ScratchDrives drives;
    drives.put("Courses/Intro.q3w");
    FileSpec spec{"C:\\COURSES\\intro.q3w"};
    EXPECT_EQ(spec.GetText(), "C:\\COURSES\\intro.q3w");
    spec.ToShortNames();
    spec.RefreshLongNames();
    EXPECT_EQ(spec.GetText(), "C:\\COURSES\\intro.q3w");
    spec.ToLongNames();
    spec.RefreshLongNames();
    EXPECT_EQ(spec.GetText(), "C:\\Courses\\Intro.q3w");
    EXPECT_EQ(*spec.GetName(), "Intro.q3w");
}

}  // namespace
}  // namespace qs::test
