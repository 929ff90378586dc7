// One live livery match against an index of 50,000 liveries (100 airlines,
// 50 types, each airline 20 liveries of every other type): aircraft of known airlines and types, some with
// a registration livery, some matched only through similar types or the
// generic liveries, a few without any match. Goal: at most 2 µs per match.

#include "floor_ratio.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/thread_rng.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/aircraft_types.h"
#include "liveries/index/livery_index.h"
#include "liveries/index/livery_index_reset.h"
#include "liveries/index/livery_views.h"
#include "liveries/matching/matching_summary.h"
#include "liveries/regcodes/regcode_titles.h"
#include "liveries/scan/livery_data.h"
#include "liveries/stats/similar_types.h"
#include "traffic/records/aircraft_record.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int lf_airlines = 100;
constexpr int lf_types = 50;
constexpr int lf_liveriesPerFleet = 20;
constexpr int lf_aircraftKinds = 1024;
constexpr std::size_t lf_indexSize = 50000;

std::string lf_airline(int i)
{
    return fmt::format("A{:02}", i);
}

std::string lf_type(int i)
{
    return fmt::format("T{:03}", i);
}

// The tables as the start-up leaves them: every airline flies every other
// type (so half the aircraft need a similar type), a generic livery per type.
void lf_buildTables()
{
    gf_resetLiveryIndex();
    for (int t = 0; t < lf_types; ++t) {
        g_knownTypes.insert(lf_type(t));
        (t % 5 == 0 ? g_heavyTypes : g_largeTypes).insert(lf_type(t));
    }
    for (int t = 0; t + 1 < lf_types; t += 2) {
        g_similarTypeGroups.push_back({lf_type(t), lf_type(t + 1)});
    }
    std::vector<LiveryData> liveries;
    for (int a = 0; a < lf_airlines; ++a) {
        for (int t = a % 2; t < lf_types; t += 2) {
            for (int n = 0; n < lf_liveriesPerFleet; ++n) {
                liveries.emplace_back(1, lf_airline(a), lf_type(t), n % 7 == 0,
                                      fmt::format("{} {} livery {}", lf_airline(a), lf_type(t), n), "", false);
            }
        }
    }
    liveries.resize(lf_indexSize - lf_types);
    for (int t = 0; t < lf_types; ++t) {
        liveries.emplace_back(1, "ZZZ", lf_type(t), false, fmt::format("Generic {}", lf_type(t)), "", false);
    }
    std::stable_sort(liveries.begin(), liveries.end());
    g_scannedLiveries.assign(liveries.begin(), liveries.end());
    gf_buildLiveryIndex();
    gf_buildAirlineLiveryMaps();
    gf_buildTypeLiveryMaps();
    gf_buildSimilarTypes();
    g_scannedLiveries.clear();
}

std::vector<AircraftRecord> lf_aircraft()
{
    std::vector<AircraftRecord> kinds;
    for (int i = 0; i < lf_aircraftKinds; ++i) {
        AircraftRecord a;
        a.airline = lf_airline(static_cast<int>(g_threadRng() % (lf_airlines + 5)));  // a few unknown airlines
        a.type = lf_type(static_cast<int>(g_threadRng() % lf_types));
        a.callsign = a.airline + std::to_string(100 + i);
        a.registration = fmt::format("N{}", i);
        a.category = gf_typeCategory(a.type);
        a.cargo = i % 9 == 0;
        // Every fourth aircraft has a livery painted for its registration.
        const auto fleet = g_paxLiveriesByAirline.find(a.airline);
        if (i % 4 == 0 && fleet != g_paxLiveriesByAirline.end() && !fleet->second.empty()) {
            g_regcodeTitles[a.registration] = fleet->second.begin()->second.front();
        }
        kinds.push_back(std::move(a));
    }
    return kinds;
}

void BM_MatchLiveLivery(benchmark::State& state)
{
    g_threadRng.seed(1);
    lf_buildTables();
    g_parLog.value = false;
    g_parMatchingDepth.value = 4;
    std::vector<AircraftRecord> kinds = lf_aircraft();
    std::size_t i = 0;
    std::size_t matched = 0;
    for (auto _ : state) {
        AircraftRecord& a = kinds[i++ % kinds.size()];
        a.liveryTitle = {};
        a.matchLivery();
        matched += a.liveryTitle.empty() ? 0 : 1;
        benchmark::DoNotOptimize(a.liveryTitle);
    }
    std::size_t indexed = 0;
    for (const auto& [airline, types] : g_liveryIndex) {
        for (const auto& [type, entries] : types) {
            indexed += entries.size();
        }
    }
    state.counters["liveries"] = static_cast<double>(indexed);
    state.counters["matched"] = static_cast<double>(matched) / static_cast<double>(state.iterations());
    gf_resetLiveryIndex();
    gf_clearDbaseTables();
}

}  // namespace

BENCHMARK(BM_MatchLiveLivery);

static const bool lf_goals = zbench::absoluteGoal("BM_MatchLiveLivery", 2000);

ZAVIK_BENCHMARK_MAIN()
