// What writing a small file costs the main loop: the flight plan of a created
// aircraft as the program writes it, and the replace helper's durable write of
// the same bytes (temporary file, its sync, the rename and the folder's sync),
// each against a plain write of those bytes into a new file in the same
// folder. The folder lies in the temporary folder (TMPDIR): on a disk, as the
// settings folder is; in memory the syncs would cost nothing.

#include "floor_ratio.h"

#include "foundation/files/file_replace.h"
#include "traffic/events/flight_plans.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A folder of the run's own, removed at exit.
class BenchFolder {
public:
    BenchFolder() : path(fs::temp_directory_path() / fmt::format("zavik-bench-replace-{}", ::getpid()))
    {
        fs::create_directories(path);
    }
    ~BenchFolder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    const fs::path path;
};

const BenchFolder& lf_folder()
{
    static const BenchFolder folder;
    return folder;
}

AircraftRecord lf_airliner()
{
    AircraftRecord a;
    a.callsign = "KLM1001";
    a.type = "B738";
    a.category = 2;
    a.origin = "EHAM";
    a.destination = "LFPG";
    return a;
}

// Each aircraft gets a file of its own (its object id); the one before is
// deleted outside the timing, as the removal of its object would.
template <typename Write>
void lf_writeNewFiles(benchmark::State& state, Write write)
{
    std::uint32_t objectId = 1000;
    fs::path previous;
    for (auto _ : state) {
        const fs::path path = lf_folder().path / gf_flightPlanFileName(++objectId);
        if (!write(path)) {
            state.SkipWithError("the write failed");
            break;
        }
        state.PauseTiming();
        if (!previous.empty()) {
            fs::remove(previous);
        }
        previous = path;
        state.ResumeTiming();
    }
}

void BM_PlainWrite(benchmark::State& state)
{
    const std::string text = gf_flightPlanText(lf_airliner());
    lf_writeNewFiles(state, [&text](const fs::path& path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        return ::close(fd) == 0 && whole;
    });
}

void BM_DurableReplace(benchmark::State& state)
{
    const std::string text = gf_flightPlanText(lf_airliner());
    lf_writeNewFiles(state, [&text](const fs::path& path) { return gf_replaceFile(path, text); });
}

void BM_FlightPlanWrite(benchmark::State& state)
{
    const AircraftRecord a = lf_airliner();
    lf_writeNewFiles(state, [&a](const fs::path& path) { return gf_writeFlightPlan(path, a); });
}

}  // namespace

BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DurableReplace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlightPlanWrite)->Unit(benchmark::kMicrosecond);

// A flight plan costs the main loop at most three plain writes of its bytes:
// the temporary file and the rename, no wait for the disk.
static const bool lf_goals = zbench::ratioGoal("BM_FlightPlanWrite", "BM_PlainWrite", 3.0);

ZAVIK_BENCHMARK_MAIN()
