/*
 * Checks how a system's version report becomes a name and the answer to whether it has the new
 * shell. Tests put a report in place and then ask; an empty report goes back to the system the
 * platform layer presents. The report is shared state, so each case sets its own before asking.
 */
#include "foundation/utilities/os_version.h"

#include <gtest/gtest.h>

#include "platform/ui/system_metrics.h"
#include "platform/ui/ui_fixture.h"

namespace qs {
namespace {

using Platform = VersionReport::Platform;

// Leaves the plain version word at 0, so the answer must come from the extended part.
VersionReport extended(Platform platform, uint32_t major, uint32_t minor) {
    return {0, VersionReport::Extended{static_cast<uint32_t>(platform), major, minor}};
}

TEST(OsVersion, NamesTheSystemFromItsReport) {
    struct Case {
        VersionReport report;
        const char* name;
        bool new_shell;
    };
    // Without an extended part the plain word decides: major version in the low byte, minor in the
    // next, and the top bit set for systems other than NT. There a minor of 95 tells Windows 95
    // from Win32s. A minor loses its trailing zero in the name, so 4 and 10 give "4.1" while 51
    // stays whole. An unknown platform is plain "Windows" without the new shell.
    const Case cases[] = {
        {extended(Platform::windows_95, 4, 0), "Windows 95 (4.0)", true},
        {extended(Platform::windows_95, 4, 10), "Windows 95 (4.1)", true},
        {extended(Platform::windows_nt, 3, 51), "Windows NT (3.51)", false},
        {extended(Platform::windows_nt, 4, 0), "Windows NT (4.0)", true},
        {extended(Platform::win32s, 3, 10), "Win32s on Windows 3.1", false},
        {{0x80000003u | 95u << 8, std::nullopt}, "Windows 95 (3.95)", true},  // extended query failed
        {{0x80000003u | 10u << 8, std::nullopt}, "Win32s on Windows 3.1", false},
        {{0x00000004u, std::nullopt}, "Windows NT (4.0)", true},
        {extended(static_cast<Platform>(3), 5, 0), "Windows (5.0)", false},
    };
    for (const Case& c : cases) {
        ut_set_version_report(c.report);
        EXPECT_EQ(ut_os_version().name, c.name);
        EXPECT_EQ(ut_new_shell(), c.new_shell) << c.name;
    }
}

class SystemVersion : public ui::test::UiTest {};

TEST_F(SystemVersion, FollowsTheShellOfTheSystem) {
    ut_set_version_report(std::nullopt);
    EXPECT_TRUE(ut_is_winnt());
    EXPECT_FALSE(ut_is_win95());
    EXPECT_TRUE(ut_new_shell());
    EXPECT_EQ(ut_os_version().name, "Windows NT (4.0)");

    ui::set_system_look({.shell = ui::Shell::old});
    // Set once more after the look changes, so that the version is worked out from the old shell,
    // which stands for 3.51.
    ut_set_version_report(std::nullopt);
    EXPECT_FALSE(ut_new_shell());
    EXPECT_EQ(ut_os_version().name, "Windows NT (3.51)");
}

TEST(OsVersion, VersionText) { EXPECT_EQ(ut_version_text(), "1.0 (32-bit)"); }

}  // namespace
}  // namespace qs
