// Directory lookups: the predicted probe finds a record in a run of consecutive numbers at once, however long the
// directory.
#include <cstdint>

#include "foundation/store/record_api.h"
#include "foundation/store/record_directory.h"
#include "ratios.h"

namespace {

using namespace qs;

constexpr int slot = 23;

void open_directory(int32_t records) {
    rm_close_all();
    (void)rm_init();
    (void)rm_open_memory_store(slot, store_type::user_records);
    for (int32_t n = 1; n <= records; ++n) {
        (void)rm_dir_add(record_id(slot, static_cast<uint16_t>(n)), {.offset = 100 + n, .length = 1});
    }
}

template <int32_t records>
void Lookup(benchmark::State& state) {
    open_directory(records);
    DirectoryEntry entry;
    uint16_t number = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rm_dir_lookup(record_id(slot, number), entry));
        // Steps of 7 through the directory, so that the last lookup is never the one asked for.
        number = static_cast<uint16_t>(number + 7 > records ? number + 7 - records : number + 7);
    }
    rm_close_all();
}

void LookupIn64(benchmark::State& state) { Lookup<64>(state); }
void LookupIn30000(benchmark::State& state) { Lookup<30000>(state); }

BENCHMARK(LookupIn64);
BENCHMARK(LookupIn30000);

}  // namespace

int main(int argc, char** argv) {
    return qs::bench::run_with_ratios(
        argc, argv,
        {{"a lookup among 30,000 consecutive records against one among 64", "LookupIn30000", "LookupIn64", 1.5}});
}
