#pragma once
// Benchmarks report against a floor measured in the same run (the parse alone,
// a plain read of the same bytes), so their figures hold from one machine to
// the next. A benchmark program names, for each benchmark run, its floor run
// and its goal (a largest ratio), or an absolute goal in nanoseconds, and ends
// with ZAVIK_BENCHMARK_MAIN(). After the runs it prints one line per goal:
//   RATIO <benchmark> time_ns=<t> floor=<floor run> floor_ns=<f> ratio=<t/f> goal=<g> met|MISSED
//   ABSOLUTE <benchmark> time_ns=<t> goal_ns=<g> met|MISSED
// tools/bench.sh collects these lines into one table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace zbench {

struct RatioGoal {
    std::string run;    // full run name, e.g. "BM_ReadDbaseFile/100000"
    std::string floor;  // the floor's run name; empty for an absolute goal
    double goal = 0;    // largest ratio, or largest time per iteration in ns
};

inline std::vector<RatioGoal>& goals()
{
    static std::vector<RatioGoal> list;
    return list;
}

// Registers run's ratio to floor with its goal (call before the main runs).
inline bool ratioGoal(std::string run, std::string floor, double largestRatio)
{
    goals().push_back({std::move(run), std::move(floor), largestRatio});
    return true;
}

// Registers an absolute goal: run's time per iteration at most goalNs.
inline bool absoluteGoal(std::string run, double goalNs)
{
    goals().push_back({std::move(run), {}, goalNs});
    return true;
}

// Keeps every run's real time per iteration in ns beside the console output.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                nsPerIteration[run.benchmark_name()] =
                    run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            }
        }
    }

    void Finalize() override
    {
        benchmark::ConsoleReporter::Finalize();
        for (const auto& goal : goals()) {
            const auto time = nsPerIteration.find(goal.run);
            if (time == nsPerIteration.end()) {
                continue;  // filtered out of this run
            }
            if (goal.floor.empty()) {
                std::printf("ABSOLUTE %s time_ns=%.1f goal_ns=%.1f %s\n", goal.run.c_str(), time->second,
                            goal.goal, time->second <= goal.goal ? "met" : "MISSED");
                continue;
            }
            const auto floor = nsPerIteration.find(goal.floor);
            if (floor == nsPerIteration.end() || floor->second <= 0) {
                std::printf("RATIO %s time_ns=%.1f floor=%s floor_ns=- ratio=- goal=%.2f (floor not run)\n",
                            goal.run.c_str(), time->second, goal.floor.c_str(), goal.goal);
                continue;
            }
            const double ratio = time->second / floor->second;
            std::printf("RATIO %s time_ns=%.1f floor=%s floor_ns=%.1f ratio=%.3f goal=%.2f %s\n", goal.run.c_str(),
                        time->second, goal.floor.c_str(), floor->second, ratio, goal.goal,
                        ratio <= goal.goal ? "met" : "MISSED");
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> nsPerIteration;
};

inline int runMain(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace zbench

#define ZAVIK_BENCHMARK_MAIN()                 \
    int main(int argc, char** argv)            \
    {                                          \
        return ::zbench::runMain(argc, argv);  \
    }
