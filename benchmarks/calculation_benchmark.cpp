// The calculation language's stack machine on a counting loop, against the same loop over globals in Lua 5.4,
// run as its own program. Both must end with the same sum, and the loop's numbers never reach the heap.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

#include "language/evaluator.h"
#include "language/language_seams.h"
#include "language/parser.h"
#include "language/variable_names.h"
#include "language/variable_store.h"
#include "ratios.h"
#include "support/flowline_session.h"
#include "support/piece_builder.h"

// Every allocation of the program is counted, so that a run of the loop can tell how many it made.
namespace {
std::atomic<long> allocations{0};
}  // namespace

// Kept out of line: seen through, the pairs of new and free would look mismatched to the compiler.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

std::string counting_loop(long rounds) {
    return "i := 0\r"
           "s := 0\r"
           "repeat while i < " +
           std::to_string(rounds) +
           "\r"
           "  i := i + 1\r"
           "  s := s + i*3 - (i-1)*2\r"
           "  if s > 1000000 then s := 0\r"
           "end repeat";
}
constexpr long rounds = 10000000;
const std::string loop_script = counting_loop(rounds);

constexpr const char* lua_loop =
    "i = 0 s = 0 "
    "while i < 10000000 do "
    "  i = i + 1 "
    "  s = s + i*3 - (i-1)*2 "
    "  if s > 1000000 then s = 0 end "
    "end "
    "io.write(s)";

// What the program wrote to its standard output; empty when it could not be run.
std::string run_lua(const char* script) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    char program[] = "lua5.4";
    char option[] = "-e";
    std::string text = script;
    char* arguments[] = {program, option, text.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
    close(pipe_ends[0]);
    if (spawned != 0) return {};
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string{};
}

std::string expected_sum;

// Variables in value slots, as a piece keeps them: the loop's two, found by name.
class Slots final : public qs::VariableAccess {
public:
    Slots() { qs::ev_install({this, nullptr, nullptr}); }
    ~Slots() override { qs::ev_install({}); }
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;

    void var_get(qs::IconId, qs::VariableId id, qs::IconId, qs::Value& out) override {
        const qs::Value& slot = slots_[id % slot_count];
        if (slot.is_integer())
            out.set_int(slot.integer());
        else
            (void)qs::ev_value_copy(out, slot);
    }
    void var_set(qs::IconId, qs::VariableId id, qs::IconId, const qs::Value& value) override {
        qs::Value& slot = slots_[id % slot_count];
        if (value.is_integer())
            slot.set_int(value.integer());
        else
            (void)qs::ev_value_copy(slot, value);
    }
    std::string record_text(const qs::Value&) override { return {}; }
    qs::VariableId var_find_runtime_var(std::string_view) override { return 0; }
    qs::VariableId var_find(qs::IconId, std::string_view name) override {
        return name == "i" ? 1 : name == "s" ? 2 : 0;
    }
    bool is_assignable_system(qs::VariableId) override { return false; }
    bool is_refused_system(qs::VariableId) override { return false; }
    int reference_mode(qs::VariableId) override { return 0; }
    std::string var_format_ref(qs::IconId, qs::VariableRef ref) override { return ref.id == 1 ? "i" : "s"; }

    std::string text_of(qs::VariableId id) { return qs::ev_value_text(slots_[id]); }

private:
    static constexpr size_t slot_count = 3;
    qs::Value slots_[slot_count];
};

void LanguageLoop(benchmark::State& state) {
    Slots variables;
    const qs::IconId icon{0x00010002};
    qs::ScanOptions options;
    options.mode = qs::ScanMode::script;
    const qs::CompileResult compiled = qs::ev_compile(icon, loop_script, options);
    if (compiled.error != qs::EvError::none) {
        state.SkipWithError("the loop does not compile");
        return;
    }
    for (auto _ : state) {
        qs::Value result;
        benchmark::DoNotOptimize(qs::ev_evaluate(icon, compiled.block, result, true));
    }
    if (!expected_sum.empty() && variables.text_of(2) != expected_sum) state.SkipWithError("the sums differ");
}

// The allocations that one run of the loop makes, from its start to its end.
long allocations_of(long loop_rounds) {
    Slots variables;
    const qs::IconId icon{0x00010002};
    qs::ScanOptions options;
    options.mode = qs::ScanMode::script;
    const qs::CompileResult compiled = qs::ev_compile(icon, counting_loop(loop_rounds), options);
    if (compiled.error != qs::EvError::none) return -1;
    qs::Value result;
    const long before = allocations.load();
    if (qs::ev_evaluate(icon, compiled.block, result, true) != qs::EvError::none) return -1;
    return allocations.load() - before;
}

// What ten million rounds allocate beyond what one round does (preparing the code to run): what the numbers take.
double allocations_of_the_rounds() {
    const long one = allocations_of(1);
    const long all = allocations_of(rounds);
    return one < 0 || all < 0 ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(all - one);
}

// The same loop over a piece's own variables in the variable store, as the player runs a Calc icon.
void StoreLoop(benchmark::State& state) {
    qs::test::FlowlineSession flowline;
    qs::test::PieceBuilder piece;
    piece.variable("i");
    const qs::VariableId sum = piece.variable("s");
    if (flowline.open(1, piece) != qs::Error::none || qs::var_build_name_table(1) != qs::Error::none ||
        qs::var_open_session(1) != qs::Error::none) {
        state.SkipWithError("the piece does not open");
        return;
    }
    qs::ev_install({.variables = &qs::var_access()});
    const qs::IconId icon = qs::icon_id(1, qs::icon_number::root);
    qs::ScanOptions options;
    options.mode = qs::ScanMode::script;
    const qs::CompileResult compiled = qs::ev_compile(icon, loop_script, options);
    if (compiled.error != qs::EvError::none) {
        state.SkipWithError("the loop does not compile");
    } else {
        for (auto _ : state) {
            qs::Value result;
            benchmark::DoNotOptimize(qs::ev_evaluate(icon, compiled.block, result, true));
        }
        qs::Value value;
        (void)qs::var_get(icon, sum, 0, value);
        if (!expected_sum.empty() && qs::ev_value_text(value) != expected_sum) state.SkipWithError("the sums differ");
    }
    qs::ev_install({});
    qs::var_close_session();
    qs::var_drop_name_table(1);
}

void LuaLoop(benchmark::State& state) {
    for (auto _ : state) {
        expected_sum = run_lua(lua_loop);
        if (expected_sum.empty()) {
            state.SkipWithError("lua5.4 could not be run");
            return;
        }
    }
}

// Lua first, so that the language's run can check its sum.
BENCHMARK(LuaLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(LanguageLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(StoreLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int result = qs::bench::run_with_ratios(
        argc, argv,
        {
            {"ten million rounds of a counting loop against Lua 5.4", "LanguageLoop", "LuaLoop", 2},
            {"the same loop over a piece's variables in the store", "StoreLoop", "LuaLoop", 2},
        });
    qs::bench::report_figure("allocations made by the numbers of ten million rounds", allocations_of_the_rounds(), 0,
                             "");
    return result;
}
