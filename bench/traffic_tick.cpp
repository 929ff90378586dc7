// The traffic tick over lists of 0, 200, 300 and 2,000 aircraft records: its
// time per tick at 300 aircraft, and how it grows from 200 to 2,000 (ten
// times the aircraft should cost at most about ten times the time).

#include "floor_ratio.h"
#include "simlink/connection/sim_link_reset.h"
#include "simlink/connection/sim_requests.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/tick/traffic_state.h"
#include "traffic/tick/traffic_tick.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int lf_notCreatedEvery = 10;  // every tenth record still waits for its creation

void lf_fillLists(int count)
{
    gf_resetTrafficState();
    for (int i = 0; i < count; ++i) {
        TrackPoint first;
        first.lat = 52.0 + i * 0.001;
        first.lon = 4.7 + i * 0.001;
        first.dueTick = 1 << 30;
        AircraftRecord record;
        record.callsign = "KLM" + std::to_string(1000 + i);
        record.type = "B738";
        record.key = 0x400000 + i;
        AiAircraft a(first, record, 0);
        a.lat = first.lat;
        a.lon = first.lon;
        a.altitude = 3000;
        if (i % lf_notCreatedEvery != 0) {
            a.simStatus = SimStatus::inSim;
            a.objectId = static_cast<std::uint32_t>(100 + i);
        }
        g_liveAircraft.push_back(a);
    }
}

void BM_TrafficTick(benchmark::State& state)
{
    gf_resetSimLink();
    gf_prepareSimLinkRun();
    gf_initTrafficState();
    // No simulator: the tick fills the queues and asks nothing.
    g_simConnectFailed = true;
    lf_fillLists(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        gf_trafficTick();
    }
    state.counters["aircraft"] = static_cast<double>(g_liveAircraft.size());
    gf_resetTrafficState();
}

}  // namespace

BENCHMARK(BM_TrafficTick)->Arg(0)->Arg(200)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);

static const bool lf_goals = zbench::absoluteGoal("BM_TrafficTick/300", 30000.0) &&
                             zbench::ratioGoal("BM_TrafficTick/2000", "BM_TrafficTick/200", 11.0);

ZAVIK_BENCHMARK_MAIN()
