// The livery scan of a package tree of 5,000 aircraft.cfg files with one
// worker per hardware thread, as the start-up runs it (the walk in name
// order, the tasks, their results and title claims taken in walk order),
// against reading the same files' bytes with one thread: the scan is parallel,
// so it should take no longer than one thread's reading alone.

#include "cfg_tree.h"
#include "floor_ratio.h"
#include "foundation/worker_throttle.h"
#include "liveries/scan/livery_data.h"
#include "liveries/scan/livery_folders.h"
#include "liveries/scan/scan_reports.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>

namespace {

void BM_ScanLiveryTree(benchmark::State& state)
{
    const auto& tree = cfgtree::tree();
    cfgtree::fillTables();
    gf_storeHardwareThreads(std::thread::hardware_concurrency());
    std::printf("livery scan: %d worker threads\n", g_hardwareThreads.load());
    std::size_t liveries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gf_clearScanReports();  // a fresh scan: every title is new again
        g_scannedLiveries.clear();
        state.ResumeTiming();
        LiveryFolderTally tally;
        gf_scanLiveryFolder(tally, tree.root().string());
        liveries = g_scannedLiveries.size();
    }
    state.counters["files"] = static_cast<double>(tree.files().size());
    state.counters["liveries"] = static_cast<double>(liveries);
    state.counters["threads"] = g_hardwareThreads.load();
    g_scannedLiveries.clear();
    gf_clearScanReports();
    gf_clearDbaseTables();
}

}  // namespace

BENCHMARK(BM_ScanLiveryTree)->Unit(benchmark::kMillisecond);
BENCHMARK(cfgtree::BM_ReadAircraftCfgBytes)->Name("BM_ReadAircraftCfgBytes")->Unit(benchmark::kMillisecond);

static const bool lf_goals = zbench::ratioGoal("BM_ScanLiveryTree", "BM_ReadAircraftCfgBytes", 1.0);

ZAVIK_BENCHMARK_MAIN()
