// Jumping out to another program: a document goes to the desktop's program for its kind, else to the named
// program as one argument of its own; a program named without extension is taken as it stands; the player closes
// unless the author asked to come back.
#include "engine/navigation/jump_out.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/session/quitting.h"
#include "platform/ui/windows.h"
#include "support/player.h"

namespace qs::test {
namespace {

class JumpOut : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* path = std::getenv("PATH")) saved_path = path;
        // A stand-in that writes each argument on a line of the record, then "end".
        const std::string stand_in = "#!/bin/sh\n{ for a in \"$@\"; do echo \"$a\"; done; echo end; } > \"" +
                                     player.drives.host("record") + "\"\n";
        for (const char* name : {"Tools/run.exe", "Tools/plain"}) {
            player.drives.put(name, stand_in);
            ::chmod(player.drives.host(name).c_str(), 0755);
        }
        player.drives.put("Docs/two words.txt", "notes");
        // No desktop program for documents: a document has no association.
        player.drives.make_folder("bin");
        ::setenv("PATH", player.drives.host("bin").c_str(), 1);
        ex_set_shell({.close_player = [this] { closed = true; }});
    }
    void TearDown() override { ::setenv("PATH", saved_path.c_str(), 1); }

    std::string record() {
        for (int tries = 0; tries < 500; ++tries) {
            std::string text = player.drives.read("record");
            if (text.size() >= 4 && text.compare(text.size() - 4, 4, "end\n") == 0) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return player.drives.read("record");
    }

    // Types into the dialog that is up, from a timer, since its caret keeps the loop busy.
    void answer_dialog(const std::string& text) {
        ui::set_timer({}, 0, 30, [this, text](WindowId, uint32_t id, uint32_t) {
            ui::kill_timer({}, id);
            player.ui.host.type(ui::host_window_of(ui::active_window()), text);
        });
    }

    std::string saved_path;
    Player player{PieceBuilder{}};
    bool closed = false;
};

TEST_F(JumpOut, ADocumentWithoutAssociationGoesToTheProgramAsOneArgument) {
    jmp_out_run({.program = "C:\\Tools\\run.exe", .document = "C:\\Docs\\two words.txt", .keep_running = true});
    EXPECT_EQ(record(), player.drives.host("Docs/two words.txt") + "\nend\n");
    EXPECT_FALSE(closed);
    EXPECT_TRUE(player.alerts.empty());
}

TEST_F(JumpOut, LaunchingTellsLaunchedFromNotLaunchedAndMissing) {
    struct Case {
        JumpOutRequest request;
        LaunchOutcome outcome;
    };
    const Case cases[] = {
        {{.program = "C:\\Tools\\plain"}, LaunchOutcome::launched},
        {{.program = "C:\\Tools\\run"}, LaunchOutcome::launched},
        {{.program = "C:\\Tools\\gone.exe"}, LaunchOutcome::not_found},
        {{.program = "C:\\Docs\\two words.txt"}, LaunchOutcome::not_launched},
        {{}, LaunchOutcome::not_found},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jmp_out_launch(c.request).outcome, c.outcome) << c.request.program;
    }
}

TEST_F(JumpOut, ThePlayerClosesOnceAProgramRunsUnlessItIsToComeBack) {
    jmp_out_run({.program = "C:\\Tools\\plain"});
    EXPECT_EQ(record(), "end\n");
    EXPECT_TRUE(closed);
}

TEST_F(JumpOut, AProgramThatCannotBeFoundIsLookedForInTheFileDialog) {
    answer_dialog("C:\\Tools\\plain\r");
    jmp_out_run({.program = "C:\\Tools\\gone.exe", .keep_running = true});
    EXPECT_EQ(record(), "end\n");
    EXPECT_FALSE(closed);
    // Cancelling the dialog ends the jump.
    answer_dialog("\x1b");
    jmp_out_run({.program = "C:\\Tools\\gone.exe"});
    EXPECT_FALSE(closed);
    EXPECT_TRUE(player.alerts.empty());
}

}  // namespace
}  // namespace qs::test
