/*
 * Checks that a fatal error is formatted, shown in an alert, logged if the settings allow it, and
 * then thrown. The fixture fixes the time zone, the clock and the drives, so the whole log can be
 * compared as text. Presenter, clock and log context are shared state and are reset after each
 * test.
 */
#include "foundation/messages/fatal_error.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "foundation/files/settings.h"
#include "foundation/messages/alerts.h"
#include "platform/os/local_time.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

// 1999-07-04 13:05:09 UTC.
int64_t independence_day() { return 931093509LL * 1'000'000'000; }

class ErrorLog : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        // The zone has to be read again after TZ changes, or the log could show local time.
        os::reload_time_zone();
        os::set_calendar_clock(independence_day);
        msg_set_alert_presenter([this](const AlertBox& box) {
            shown.push_back(box);
            return std::optional<int>{1};
        });
    }
    void TearDown() override {
        msg_set_alert_presenter(nullptr);
        os::set_calendar_clock(nullptr);
        err_set_log_context({});
        ini_close();
    }

    // The settings are opened after the file is written, so a repeated call makes the new value
    // take effect.
    void show_errors(std::string_view value) {
        drives.put("WINDOWS/Q35W.INI", "[Debug]\nShowErrors=" + std::string{value} + "\n");
        ini_open();
    }
    std::string log() const { return drives.read("WINDOWS/Q3W.LOG"); }

    ScratchDrives drives;
    std::vector<AlertBox> shown;
};

TEST_F(ErrorLog, AFatalErrorIsShownLoggedAndThrown) {
    show_errors("yes");
    err_set_log_context({.version_text = [] { return std::string{"3.5 (32-bit)"}; },
                         .piece_path = [] { return std::string{"C:\\COURSES\\INTRO.QPP"}; }});
    EXPECT_THROW(err_fatal("%s, %d", "main2_w", 202), FatalError);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption(), "Internal Error");
    EXPECT_EQ(shown[0].icon(), AlertIcon::stop);
    EXPECT_EQ(shown[0].text(), "main2_w, 202");
    // The date is written month first with a two-digit year, and lines end in CR LF. An empty line
    // closes the entry.
    EXPECT_EQ(log(), "+++ Internal Error: main2_w, 202\r\n07/04/99 13:05:09\r\n" + ini_program_path() +
                         " 3.5 (32-bit)\r\nWindows 4.0\r\nCourse: C:\\COURSES\\INTRO.QPP\r\n\r\n");
}

TEST_F(ErrorLog, IsWrittenOnlyWhenShowErrorsSaysSo) {
    // An empty value counts as off, just like a missing settings file.
    for (const char* off : {"no", "", "false"}) {
        show_errors(off);
        EXPECT_FALSE(err_log("Internal Error", "text")) << off;
    }
    ini_close();
    ini_open();  // no settings file at all
    EXPECT_FALSE(err_log("Internal Error", "text"));
    // Switching the log off does not stop the exception.
    EXPECT_THROW(err_fatal("%s, %d", "message", 272), FatalError);
    EXPECT_FALSE(drives.exists("WINDOWS/Q3W.LOG"));

    for (const char* on : {"True", "1", "y"}) {
        show_errors(on);
        EXPECT_TRUE(err_log("trace", on));
    }
    // Entries are appended, and the trace tag writes the text alone, without the marker, date or
    // program lines.
    EXPECT_EQ(log(), "True\r\n1\r\ny\r\n");
}

TEST_F(ErrorLog, CutsTheTagToTwentyCharacters) {
    show_errors("Yes");
    EXPECT_TRUE(err_log("A tag of more than twenty characters", "text"));
    EXPECT_TRUE(log().starts_with("+++ A tag of more than t: text\r\n")) << log();
}

}  // namespace
}  // namespace qs::test
