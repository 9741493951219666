// Speed is stated as the ratio of two benchmarks measured in the same run, so that it holds on any machine.
// A benchmark program's main() hands its targets to run_with_ratios(). Each figure is printed beside its target; when
// QUILLSCAPE_BENCH_FIGURES names a file, it is also added to that file as one line of tab-separated fields (what,
// value, target, unit) for `./dev bench` to gather into one table. A program run in more than one way (on a display
// and headless) is told how in QUILLSCAPE_BENCH_CONDITION, which is added to what its figures say.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace qs::bench {

// "`measured` takes at most `limit` times as long as `baseline`", both given by their benchmark names.
struct RatioTarget {
    const char* what;
    const char* measured;
    const char* baseline;
    double limit;
};

class TimeCollector : public benchmark::ConsoleReporter {
public:
    TimeCollector() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            seconds[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
};

// A figure that could not be measured (its benchmark failed) is given as NaN, and counts as missed.
inline void report_figure(const char* what, double value, double limit, const char* unit) {
    if (std::isnan(value))
        std::printf("%-6s %9s (target %g%s)  %s\n", "MISSED", "none", limit, unit, what);
    else
        std::printf("%-6s %8.2f%s (target %g%s)  %s\n", value <= limit ? "met" : "MISSED", value, unit, limit, unit,
                    what);
    const char* path = std::getenv("QUILLSCAPE_BENCH_FIGURES");
    if (path == nullptr || *path == '\0') return;
    if (std::FILE* figures = std::fopen(path, "a")) {
        const char* condition = std::getenv("QUILLSCAPE_BENCH_CONDITION");
        const bool conditioned = condition != nullptr && *condition != '\0';
        std::fprintf(figures, "%s%s%s\t%.4g\t%g\t%s\n", what, conditioned ? ", " : "", conditioned ? condition : "",
                     value, limit, unit);
        std::fclose(figures);
    }
}

inline int run_with_ratios(int argc, char** argv, std::initializer_list<RatioTarget> targets) {
    benchmark::Initialize(&argc, argv);
    TimeCollector times;
    benchmark::RunSpecifiedBenchmarks(&times);
    for (const RatioTarget& target : targets) {
        const bool measured = times.seconds.contains(target.measured) && times.seconds.contains(target.baseline);
        report_figure(target.what,
                      measured ? times.seconds[target.measured] / times.seconds[target.baseline]
                               : std::numeric_limits<double>::quiet_NaN(),
                      target.limit, "x");
    }
    return 0;
}

}  // namespace qs::bench
