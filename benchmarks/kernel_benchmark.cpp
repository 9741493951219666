// Walking a flowline: the kernel's cost for each icon stays the same however long the flowline is.
#include <memory>

#include "engine/kernel/kernel.h"
#include "ratios.h"
#include "support/player.h"

namespace {

using namespace qs;

constexpr int short_flowline = 300;
constexpr int long_flowline = 30000;

test::PieceBuilder calculations(int count) {
    test::PieceBuilder piece;
    for (int i = 0; i < count; ++i) piece.root().add(test::calc("Step"));
    return piece;
}

// From the root to the end of the flowline.
void walk() {
    ex_kernel_set_current(icon_id(1, icon_number::root), KernelState::enter);
    while (!ex_kernel_step()) {
    }
}

void ShortFlowlineHundredTimes(benchmark::State& state) {
    const test::Player player{calculations(short_flowline)};
    for (auto _ : state) {
        for (int i = 0; i < long_flowline / short_flowline; ++i) walk();
    }
}
BENCHMARK(ShortFlowlineHundredTimes);

void LongFlowline(benchmark::State& state) {
    const test::Player player{calculations(long_flowline)};
    for (auto _ : state) walk();
}
BENCHMARK(LongFlowline);

}  // namespace

int main(int argc, char** argv) {
    return qs::bench::run_with_ratios(argc, argv,
                                      {{"the kernel's steps through 30,000 icons, against 300 icons a hundred times",
                                        "LongFlowline", "ShortFlowlineHundredTimes", 1.5}});
}
