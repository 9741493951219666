// The player as a learner meets it: from start to exit of a one-icon piece, against a bare program that opens a
// window of the stage's size; the memory that start-up takes; and the load of a piece that waits for the learner.
// The programs run as they are used, on the display the benchmark is given (SDL_VIDEODRIVER=dummy works too).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ratios.h"
#include "support/piece_builder.h"
#include "support/piece_calculations.h"

namespace {

using namespace qs;
namespace fs = std::filesystem;

// The player's own folder of settings and learners, apart from the user's.
const fs::path scratch = fs::temp_directory_path() / ("quillscape-start-up-" + std::to_string(getpid()));

void write(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A piece of one calculation that closes the player.
fs::path quitting_piece() {
    test::PieceBuilder piece;
    piece.root().add(test::calc("Done").calculation(test::compiled_calculation(piece, "Quit(0)")));
    fs::path path = scratch / "Quit.qpp";
    write(path, piece.file());
    return path;
}

// A piece that waits for a key or a click, as most pages do.
fs::path waiting_piece() {
    test::PieceBuilder piece;
    piece.root().add(test::wait("Hold").with(selector::wait::ends_on_key, 1));
    fs::path path = scratch / "Hold.qpp";
    write(path, piece.file());
    return path;
}

struct Child {
    pid_t pid = -1;
};

Child start(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The exit status, and the most memory the program held, in bytes.
struct Ended {
    int status = -1;
    long peak_bytes = 0;
};

Ended finish(Child child) {
    Ended ended;
    int status = 0;
    rusage usage{};
    if (child.pid < 0 || wait4(child.pid, &status, 0, &usage) != child.pid) return ended;
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ended.peak_bytes = usage.ru_maxrss * 1024L;
    return ended;
}

long peak_of_player = 0;

void run_to_exit(benchmark::State& state, const std::vector<std::string>& arguments, long* peak) {
    for (auto _ : state) {
        const Ended ended = finish(start(arguments));
        if (ended.status != 0) {
            state.SkipWithError("the program did not exit cleanly");
            return;
        }
        if (peak != nullptr && ended.peak_bytes > *peak) *peak = ended.peak_bytes;
    }
}

void BareWindow(benchmark::State& state) { run_to_exit(state, {QUILLSCAPE_BARE_WINDOW}, nullptr); }
BENCHMARK(BareWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

void OneIconPiece(benchmark::State& state) {
    run_to_exit(state, {QUILLSCAPE_PLAYER, quitting_piece().string()}, &peak_of_player);
}
BENCHMARK(OneIconPiece)->Unit(benchmark::kMillisecond)->Iterations(20);

// The processor time a process has used, in seconds, from its line in /proc.
double cpu_seconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command's name, which is in parentheses and may hold spaces.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14 || n == 15) ticks += std::stol(field);
        if (n == 15) break;
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The share of one core a waiting piece takes, once it has settled, in percent.
double waiting_load() {
    const Child child = start({QUILLSCAPE_PLAYER, waiting_piece().string()});
    if (child.pid < 0) return -1;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double before = cpu_seconds(child.pid);
    const auto since = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double used = cpu_seconds(child.pid) - before;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - since;
    // A player that ended early measured nothing.
    if (waitpid(child.pid, nullptr, WNOHANG) != 0) return -1;
    kill(child.pid, SIGTERM);
    (void)finish(child);
    return 100.0 * used / elapsed.count();
}

}  // namespace

int main(int argc, char** argv) {
    fs::create_directories(scratch);
    setenv("QUILLSCAPE_HOME", scratch.c_str(), 1);
    const int result = qs::bench::run_with_ratios(
        argc, argv,
        {{"start to exit of a one-icon piece, against a bare window program", "OneIconPiece", "BareWindow", 3}});
    constexpr double unmeasured = std::numeric_limits<double>::quiet_NaN();
    qs::bench::report_figure("memory at most, from start to exit",
                             peak_of_player > 0 ? static_cast<double>(peak_of_player) / 1048576.0 : unmeasured, 40,
                             " MB");
    const double load = waiting_load();
    qs::bench::report_figure("a core's time taken by a piece that waits", load >= 0 ? load : unmeasured, 1, "%");
    fs::remove_all(scratch);
    return result;
}
