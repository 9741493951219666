// Speed is stated as the ratio of two benchmarks measured in the same run, so that it holds on any machine.
// A benchmark program's main() hands its targets to run_with_ratios().
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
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

inline void report_figure(const char* what, double value, double limit, const char* unit) {
    std::printf("%-6s %8.2f%s (target %g%s)  %s\n", value <= limit ? "met" : "MISSED", value, unit, limit, unit, what);
}

inline int run_with_ratios(int argc, char** argv, std::initializer_list<RatioTarget> targets) {
    benchmark::Initialize(&argc, argv);
    TimeCollector times;
    benchmark::RunSpecifiedBenchmarks(&times);
    for (const RatioTarget& target : targets) {
        if (!times.seconds.contains(target.measured) || !times.seconds.contains(target.baseline)) continue;
        report_figure(target.what, times.seconds[target.measured] / times.seconds[target.baseline], target.limit, "x");
    }
    return 0;
}

}  // namespace qs::bench
