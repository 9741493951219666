/*
 * Starts real child processes and checks what reached them. The fixture puts small shell scripts
 * first on PATH; each saves its working folder, its own path and its arguments to a record file,
 * which record() waits for and reads. The children run on their own time, so a test that starts a
 * second one removes the record first, or it would read the old one.
 */
#include "platform/os/programs.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "support/scratch_drives.h"

namespace qs::test {
namespace {

// Stand-ins for the desktop's programs, found first on PATH: each writes its folder and arguments, one a line.
class Programs : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so it is set afresh for each test, and the
    // power command that one test sets is cleared before the next. The scripts write to a
    // temporary name and then rename it, so a record that exists is complete.
    void SetUp() override {
        for (const char* name : {"xdg-open", "lp", "power"}) {
            drives.put(std::string{"bin/"} + name,
                       "#!/bin/sh\n{ pwd; for a in \"$0\" \"$@\"; do echo \"$a\"; done; } "
                       "> \"$RECORD.tmp\" && mv \"$RECORD.tmp\" \"$RECORD\"\n");
            ::chmod(drives.host(std::string{"bin/"} + name).c_str(), 0755);
        }
        ::setenv("PATH", (drives.host("bin") + ":/usr/bin:/bin").c_str(), 1);
        ::setenv("RECORD", drives.host("record").c_str(), 1);
        ::unsetenv("QUILLSCAPE_POWER_COMMAND");
    }

    // What the last stand-in wrote, once it has.
    std::string record() {
        // Waits at most 500 times 10 ms, about five seconds. If no record has come by then, the
        // read below goes ahead all the same.
        for (int tries = 0; tries < 500 && !drives.exists("record"); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return drives.read("record");
    }

    std::string path(std::string_view name) { return drives.host(name); }

    ScratchDrives drives;
};

TEST_F(Programs, StartsAProgramFromItsArgumentsAndNotThroughAShell) {
    drives.make_folder("work");
    // A shell would split, expand or run several of these, yet each must arrive as one unchanged
    // argument. The last holds the Windows-1252 byte E9, which the child receives as the UTF-8
    // bytes C3 A9.
    const std::string arguments[] = {"C:\\BIN\\LP", "two words", "$HOME;rm", "*", "caf\xE9"};
    EXPECT_EQ(os::start_program(arguments, "C:\\Work"), Error::none);
    // The record starts with the working folder and the script's path, both in the spelling found
    // on the host and not in that of the request.
    EXPECT_EQ(record(), path("work") + "\n" + path("bin/lp") + "\ntwo words\n$HOME;rm\n*\ncaf\xC3\xA9\n");

    // A name without a folder is found on PATH.
    std::filesystem::remove(drives.host("record"));
    const std::string by_name[] = {"lp"};
    // Without a start folder the child runs in the caller's working folder.
    EXPECT_EQ(os::start_program(by_name), Error::none);
    EXPECT_EQ(record(), std::filesystem::current_path().string() + "\n" + path("bin/lp") + "\n");
}

TEST_F(Programs, OpensAndPrintsDocumentsThroughTheDesktop) {
    // The leading dash could pass for an option. The programs get the full host path instead, and
    // lp gets "--" before it as well.
    drives.put("-notes.txt", "hello");
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(os::open_document("C:\\-NOTES.TXT"), Error::none);
    EXPECT_EQ(record(), cwd + "\n" + path("bin/xdg-open") + "\n" + path("-notes.txt") + "\n");
    std::filesystem::remove(drives.host("record"));
    EXPECT_EQ(os::print_document("C:\\-notes.txt"), Error::none);
    EXPECT_EQ(record(), cwd + "\n" + path("bin/lp") + "\n--\n" + path("-notes.txt") + "\n");

    EXPECT_EQ(os::open_document("C:\\missing.txt"), Error::file_not_found);
    EXPECT_EQ(os::print_document("C:\\missing.txt"), Error::file_not_found);
}

TEST_F(Programs, ReportsProgramsThatCannotStart) {
    // The file is there but is not executable, which gives access_denied and not file_not_found.
    drives.put("plain.txt", "not a program");
    const std::string missing[] = {"no-such-program-anywhere"};
    const std::string not_runnable[] = {"C:\\plain.txt"};
    const std::string nothing[] = {""};
    EXPECT_EQ(os::start_program(missing), Error::file_not_found);
    EXPECT_EQ(os::start_program(not_runnable), Error::access_denied);
    EXPECT_EQ(os::start_program(nothing), Error::file_not_found);
    const std::string lp[] = {"lp"};
    // The program can be found, so this error is about the start folder alone.
    EXPECT_EQ(os::start_program(lp, "C:\\absent"), Error::path_not_found);
    const std::string missing_file[] = {"C:\\BIN\\none"};
    EXPECT_EQ(os::start_program(missing_file), Error::file_not_found);
}

TEST_F(Programs, OnlyTheNamedPowerCommandMayRestartTheMachine) {
    // SetUp has cleared the variable, and without it a power change is refused before anything
    // starts.
    EXPECT_FALSE(os::may_change_power());
    EXPECT_EQ(os::change_power(os::PowerAction::shut_down), Error::privilege_not_held);

    ::setenv("QUILLSCAPE_POWER_COMMAND", "power", 1);
    EXPECT_TRUE(os::may_change_power());
    EXPECT_EQ(os::change_power(os::PowerAction::restart), Error::none);
    // The first line, the working folder, is cut off. Calling record() twice is fine because the
    // file stays in place once written.
    EXPECT_EQ(record().substr(record().find('\n') + 1), path("bin/power") + "\nrestart\n");
}

}  // namespace
}  // namespace qs::test
