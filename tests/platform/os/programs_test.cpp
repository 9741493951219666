#include "platform/os/programs.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "support/scratch_folder.h"

namespace qs::test {
namespace {

// Stand-ins for the desktop's programs, found first on PATH: each writes its folder and arguments, one a line.
class Programs : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"xdg-open", "lp", "power"}) {
            const auto script = folder.write(std::string{"bin/"} + name,
                                             "#!/bin/sh\n{ pwd; for a in \"$0\" \"$@\"; do echo \"$a\"; done; } "
                                             "> \"$RECORD.tmp\" && mv \"$RECORD.tmp\" \"$RECORD\"\n");
            ::chmod(script.c_str(), 0755);
        }
        ::setenv("PATH", ((folder / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
        ::setenv("RECORD", (folder / "record").c_str(), 1);
        ::unsetenv("QUILLSCAPE_POWER_COMMAND");
    }

    // What the last stand-in wrote, once it has.
    std::string record() {
        for (int tries = 0; tries < 500 && !std::filesystem::exists(folder / "record"); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return folder.read("record");
    }

    std::string path(std::string_view name) { return (folder / name).string(); }

    ScratchFolder folder;
};

TEST_F(Programs, StartsAProgramFromItsArgumentsAndNotThroughAShell) {
    std::filesystem::create_directory(folder / "work");
    const std::string arguments[] = {"lp", "two words", "$HOME;rm", "*"};
    EXPECT_EQ(os::start_program(arguments, folder / "work"), Error::none);
    EXPECT_EQ(record(), path("work") + "\n" + path("bin/lp") + "\ntwo words\n$HOME;rm\n*\n");
}

TEST_F(Programs, OpensAndPrintsDocumentsThroughTheDesktop) {
    folder.write("-notes.txt", "hello");
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(os::open_document(folder / "-notes.txt"), Error::none);
    EXPECT_EQ(record(), cwd + "\n" + path("bin/xdg-open") + "\n" + path("-notes.txt") + "\n");
    std::filesystem::remove(folder / "record");
    EXPECT_EQ(os::print_document(folder / "-notes.txt"), Error::none);
    EXPECT_EQ(record(), cwd + "\n" + path("bin/lp") + "\n--\n" + path("-notes.txt") + "\n");

    EXPECT_EQ(os::open_document(folder / "missing.txt"), Error::file_not_found);
    EXPECT_EQ(os::print_document(folder / "missing.txt"), Error::file_not_found);
}

TEST_F(Programs, ReportsProgramsThatCannotStart) {
    folder.write("plain.txt", "not a program");
    const std::string missing[] = {"no-such-program-anywhere"};
    const std::string not_runnable[] = {path("plain.txt")};
    const std::string nothing[] = {""};
    EXPECT_EQ(os::start_program(missing), Error::file_not_found);
    EXPECT_EQ(os::start_program(not_runnable), Error::access_denied);
    EXPECT_EQ(os::start_program(nothing), Error::file_not_found);
    const std::string lp[] = {"lp"};
    EXPECT_EQ(os::start_program(lp, folder / "absent"), Error::path_not_found);
}

TEST_F(Programs, OnlyTheNamedPowerCommandMayRestartTheMachine) {
    EXPECT_FALSE(os::may_change_power());
    EXPECT_EQ(os::change_power(os::PowerAction::shut_down), Error::privilege_not_held);

    ::setenv("QUILLSCAPE_POWER_COMMAND", "power", 1);
    EXPECT_TRUE(os::may_change_power());
    EXPECT_EQ(os::change_power(os::PowerAction::restart), Error::none);
    EXPECT_EQ(record().substr(record().find('\n') + 1), path("bin/power") + "\nrestart\n");
}

}  // namespace
}  // namespace qs::test
