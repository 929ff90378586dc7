// Reading aircraft.cfg files into liveries, one file after the other as one
// scan worker does, against reading the same files' bytes alone: the
// difference is what the line rules, the sections and the livery making cost
// beyond the file system.

#include "cfg_tree.h"
#include "floor_ratio.h"
#include "liveries/scan/livery_workers.h"
#include "liveries/scan/scan_reports.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

void BM_ParseAircraftCfgFiles(benchmark::State& state)
{
    const auto& files = cfgtree::tree().files();
    cfgtree::fillTables();
    std::size_t liveries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gf_clearScanReports();  // a fresh scan: every title is new again
        liveries = 0;
        state.ResumeTiming();
        for (const fs::path& file : files) {
            liveries += gf_settleTitleClaims(gf_searchLiveriesinFile(1, file)).size();
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["liveries"] = static_cast<double>(liveries);
    gf_clearScanReports();
    gf_clearDbaseTables();
}

}  // namespace

BENCHMARK(BM_ParseAircraftCfgFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(cfgtree::BM_ReadAircraftCfgBytes)->Name("BM_ReadAircraftCfgBytes")->Unit(benchmark::kMillisecond);

static const bool lf_goals = zbench::ratioGoal("BM_ParseAircraftCfgFiles", "BM_ReadAircraftCfgBytes", 2.0);

ZAVIK_BENCHMARK_MAIN()
