// The real player killed at random moments while a piece saves the learner's records over and over: every next run
// resumes a state that was saved (the last one or the one before), never a fresh start because the records became
// unreadable, and the player never crashes before it is killed. QUILLSCAPE_KILLS says how many kills (20 unless
// set; tools/kill_while_saving asks for 200) and QUILLSCAPE_KILL_SEED repeats a run's moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/kernel/kernel.h"
#include "engine/session/session_timing.h"
#include "foundation/flowline/selectors.h"
#include "support/piece_calculations.h"
#include "support/player.h"

namespace qs::test {
namespace {

int setting_or(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

std::string text_of_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Counts and asks for its records to be written, then goes back to counting: the piece does little but save.
PieceBuilder saving_piece() {
    const auto piece_with = [](const Bytes& tick, const Bytes& again) {
        PieceBuilder piece;
        piece.setting(selector::piece::resumes, 1);
        piece.variable("Ticks");
        piece.root().add(calc("Tick").calculation(tick));
        piece.root().add(calc("Again").calculation(again));
        return piece;
    };
    const PieceBuilder titles = piece_with({}, {});
    FlowlineSession flowline;
    CalculationCompiler compiler{flowline, 20, titles};
    const std::string tick_icon = std::to_string(icon_id(1, icon_number::first_author));
    return piece_with(compiler.compile("Ticks := Ticks + 1\rSaveRecords()"),
                      compiler.compile("GoTo(" + tick_icon + ")"));
}

// The player on the piece, its standard error kept in a file; the process id.
pid_t start_player(const std::string& piece, const std::string& home, const std::string& log) {
    const std::vector<std::string> settings = {"QUILLSCAPE_HOME=" + home, "SDL_VIDEODRIVER=dummy",
                                               "SDL_AUDIODRIVER=dummy"};
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
    for (const std::string& setting : settings) environment.push_back(const_cast<char*>(setting.c_str()));
    environment.push_back(nullptr);
    std::string program = QUILLSCAPE_PLAYER;
    std::vector<char*> arguments = {program.data(), const_cast<char*>(piece.c_str()), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int failure = posix_spawn(&pid, program.c_str(), &files, nullptr, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&files);
    return failure == 0 ? pid : -1;
}

TEST(KilledWhileSaving, EveryNextRunResumesASavedState) {
    const int kills = setting_or("QUILLSCAPE_KILLS", 20);
    const auto seed =
        static_cast<unsigned>(setting_or("QUILLSCAPE_KILL_SEED", static_cast<int>(std::random_device{}())));
    SCOPED_TRACE("QUILLSCAPE_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random{seed};
    // Each kill falls this long after the player was first seen saving, most of them inside a later save.
    std::uniform_int_distribution<int> moment_ms{0, 150};

    Player player{saving_piece()};
    ASSERT_EQ(player.opened(), Error::none);
    player.run(50);
    player.close();
    const std::string home = std::filesystem::path(player.drives.c_folder()).parent_path().string();
    const std::string piece = player.drives.host("Lessons/Piece.qpp");
    const std::string log = home + "/player.log";
    const std::string records = player.drives.host("Learners/Piece.rec");
    // Waits until the running player has changed the records, for at most ten seconds.
    const auto first_save = [&records](const std::string& before) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (text_of_file(records) == before) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    };

    int32_t sessions = 0;
    int ticks = 0;
    ASSERT_EQ(player.reopen(), Error::none);
    sessions = ex_perm_get_state().sessions;
    ticks = std::stoi(player.eval("Ticks"));
    ASSERT_GT(ticks, 0);
    player.close();

    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        const std::string before = text_of_file(records);
        const pid_t pid = start_player(piece, home, log);
        ASSERT_GT(pid, 0);
        const bool saved = first_save(before);
        std::this_thread::sleep_for(std::chrono::milliseconds(moment_ms(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the player ended by itself, with status " << status << ":\n"
            << text_of_file(log);
        EXPECT_EQ(text_of_file(log), "") << "the player told of a problem";
        ASSERT_TRUE(saved) << "the player never saved";

        // The records resume: the session count and the counter go on from the last state seen.
        ASSERT_EQ(player.reopen(), Error::none);
        EXPECT_TRUE(player.alerts.empty());
        EXPECT_NE(ex_kernel_current_icon(), icon_id(1, icon_number::root));
        const int32_t resumed_sessions = ex_perm_get_state().sessions;
        const int resumed_ticks = std::stoi(player.eval("Ticks"));
        EXPECT_GT(resumed_sessions, sessions);
        EXPECT_GE(resumed_ticks, ticks);
        sessions = resumed_sessions;
        ticks = resumed_ticks;
        player.close();
        if (HasFatalFailure() || HasNonfatalFailure()) break;
    }
}

}  // namespace
}  // namespace qs::test
