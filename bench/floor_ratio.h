#pragma once
// Benchmarks report against a floor measured in the same run (the parse alone,
// a plain read of the same bytes), so their figures hold from one machine to
// the next. A benchmark program names, for each benchmark run, its floor run
// and its goal (a largest ratio), or an absolute goal in nanoseconds, and ends
// with ZAVIK_BENCHMARK_MAIN(). After the runs it prints one line per goal:
//   RATIO <benchmark> time_ns=<t> floor=<floor run> floor_ns=<f> ratio=<t/f> goal=<g> met|MISSED
//   ABSOLUTE <benchmark> time_ns=<t> goal_ns=<g> met|MISSED
// or a memory goal, a largest resident size: the run sets the counters
// "resident_bytes" (what it measures) and "resident_at_start_bytes" (its floor,
// the process before it built anything), and the line is
//   MEMORY <benchmark> resident_bytes=<r> floor=start floor_bytes=<s> goal_bytes=<g> met|MISSED
// or a memory goal against another run's resident size, at most so many bytes more:
//   MEMORY <benchmark> resident_bytes=<r> floor=<floor run> floor_bytes=<f> goal_bytes=<f + margin> met|MISSED
// A goal that could not be judged ends in a bracket instead of met|MISSED, with
// "-" for the figures it lacks: "(not run)" when no filter left it out (a
// misspelt run name shows this way), "(floor not run)", "(failed: <message>)".
// Times are real time per iteration (manual time where a benchmark sets it);
// with --benchmark_repetitions the median of the repetitions, which a
// neighbour's load in one repetition does not move.
// tools/bench.sh collects these lines into one table.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace zbench {

struct RatioGoal {
    std::string run;    // full run name, e.g. "BM_ReadDbaseFile/100000"
    std::string floor;  // the floor's run name; empty for an absolute goal or a memory goal against the start
    double goal = 0;    // largest ratio, largest time per iteration in ns, largest resident bytes, or
                        // largest resident bytes above the floor run's
    bool memory = false;
};

inline constexpr const char* g_residentCounter = "resident_bytes";
inline constexpr const char* g_residentAtStartCounter = "resident_at_start_bytes";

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

// Registers a memory goal: run's counter "resident_bytes" at most largestBytes.
inline bool memoryGoal(std::string run, double largestBytes)
{
    goals().push_back({std::move(run), {}, largestBytes, true});
    return true;
}

// Registers a memory goal against another run: run's "resident_bytes" at most
// largestExtraBytes above floor's "resident_bytes".
inline bool memoryMarginGoal(std::string run, std::string floor, double largestExtraBytes)
{
    goals().push_back({std::move(run), std::move(floor), largestExtraBytes, true});
    return true;
}

// Keeps every run's real time per iteration in ns beside the console output.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own reporter: a pipe gets plain lines.
    RatioReporter() : benchmark::ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const std::string name = run.run_name.str();
            if (run.error_occurred) {
                failures[name] = run.error_message;
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                repetitions[name].push_back(nsPerIteration(run));
                for (const auto& [counter, value] : run.counters) {
                    counterRepetitions[name][counter].push_back(value.value);
                }
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[name] = nsPerIteration(run);  // when only aggregates are reported
                for (const auto& [counter, value] : run.counters) {
                    counterMedians[name][counter] = value.value;
                }
            }
        }
    }

    void Finalize() override
    {
        benchmark::ConsoleReporter::Finalize();
        for (const auto& goal : goals()) {
            std::string why;
            double time = 0;
            if (!timeOf(goal.run, time, why)) {
                if (!why.empty()) {
                    printUnjudged(goal, why);
                }
                continue;
            }
            if (goal.memory) {
                printMemory(goal);
                continue;
            }
            if (goal.floor.empty()) {
                std::printf("ABSOLUTE %s time_ns=%.1f goal_ns=%.1f %s\n", goal.run.c_str(), time, goal.goal,
                            time <= goal.goal ? "met" : "MISSED");
                continue;
            }
            double floor = 0;
            std::string floorWhy;
            if (!timeOf(goal.floor, floor, floorWhy) || floor <= 0) {
                std::printf("RATIO %s time_ns=%.1f floor=%s floor_ns=- ratio=- goal=%.2f (floor not run)\n",
                            goal.run.c_str(), time, goal.floor.c_str(), goal.goal);
                continue;
            }
            const double ratio = time / floor;
            std::printf("RATIO %s time_ns=%.1f floor=%s floor_ns=%.1f ratio=%.3f goal=%.2f %s\n", goal.run.c_str(),
                        time, goal.floor.c_str(), floor, ratio, goal.goal, ratio <= goal.goal ? "met" : "MISSED");
        }
        std::fflush(stdout);
    }

private:
    static double nsPerIteration(const Run& run)
    {
        // GetAdjustedRealTime is per iteration (per repetition for an aggregate) in the run's unit.
        return run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    static bool filterIsDefault()
    {
        const std::string filter = benchmark::GetBenchmarkFilter();
        return filter.empty() || filter == "." || filter == "all";
    }

    // The run's time in ns; false with why empty when a filter left it out.
    bool timeOf(const std::string& run, double& time, std::string& why) const
    {
        if (const auto it = repetitions.find(run); it != repetitions.end()) {
            time = medianOf(it->second);
            return true;
        }
        if (const auto it = medians.find(run); it != medians.end()) {
            time = it->second;
            return true;
        }
        if (const auto it = failures.find(run); it != failures.end()) {
            why = "(failed: " + it->second + ")";
        } else if (filterIsDefault()) {
            why = "(not run)";
        }
        return false;
    }

    // The median of a counter over the run's repetitions; false when the run did not set it.
    bool counterOf(const std::string& run, const std::string& counter, double& value) const
    {
        if (const auto it = counterRepetitions.find(run); it != counterRepetitions.end()) {
            if (const auto c = it->second.find(counter); c != it->second.end()) {
                value = medianOf(c->second);
                return true;
            }
        }
        if (const auto it = counterMedians.find(run); it != counterMedians.end()) {
            if (const auto c = it->second.find(counter); c != it->second.end()) {
                value = c->second;
                return true;
            }
        }
        return false;
    }

    void printMemory(const RatioGoal& goal) const
    {
        double resident = 0;
        double atStart = 0;
        if (!counterOf(goal.run, g_residentCounter, resident)) {
            std::printf("MEMORY %s resident_bytes=- floor=start floor_bytes=- goal_bytes=%.0f (no resident size)\n",
                        goal.run.c_str(), goal.goal);
            return;
        }
        if (!goal.floor.empty()) {
            double floor = 0;
            if (!counterOf(goal.floor, g_residentCounter, floor)) {
                std::printf("MEMORY %s resident_bytes=%.0f floor=%s floor_bytes=- goal_bytes=- (floor not run)\n",
                            goal.run.c_str(), resident, goal.floor.c_str());
                return;
            }
            const double largest = floor + goal.goal;
            std::printf("MEMORY %s resident_bytes=%.0f floor=%s floor_bytes=%.0f goal_bytes=%.0f %s\n",
                        goal.run.c_str(), resident, goal.floor.c_str(), floor, largest,
                        resident <= largest ? "met" : "MISSED");
            return;
        }
        const bool hasStart = counterOf(goal.run, g_residentAtStartCounter, atStart);
        std::printf("MEMORY %s resident_bytes=%.0f floor=start floor_bytes=%s goal_bytes=%.0f %s\n", goal.run.c_str(),
                    resident, hasStart ? std::to_string(static_cast<long long>(atStart)).c_str() : "-", goal.goal,
                    resident <= goal.goal ? "met" : "MISSED");
    }

    static double medianOf(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        const std::size_t middle = values.size() / 2;
        return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

    static void printUnjudged(const RatioGoal& goal, const std::string& why)
    {
        if (goal.memory) {
            std::printf("MEMORY %s resident_bytes=- floor=%s floor_bytes=- goal_bytes=%s %s\n", goal.run.c_str(),
                        goal.floor.empty() ? "start" : goal.floor.c_str(),
                        goal.floor.empty() ? std::to_string(static_cast<long long>(goal.goal)).c_str() : "-",
                        why.c_str());
        } else if (goal.floor.empty()) {
            std::printf("ABSOLUTE %s time_ns=- goal_ns=%.1f %s\n", goal.run.c_str(), goal.goal, why.c_str());
        } else {
            std::printf("RATIO %s time_ns=- floor=%s floor_ns=- ratio=- goal=%.2f %s\n", goal.run.c_str(),
                        goal.floor.c_str(), goal.goal, why.c_str());
        }
    }

    std::map<std::string, std::vector<double>> repetitions;
    std::map<std::string, double> medians;
    std::map<std::string, std::string> failures;
    std::map<std::string, std::map<std::string, std::vector<double>>> counterRepetitions;
    std::map<std::string, std::map<std::string, double>> counterMedians;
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
