// The traffic tick over lists of 0, 200, 300 and 2,000 aircraft records, the
// aircraft in the simulator flying along their streams: its time per tick at
// 300 aircraft, motion included, and how it grows from 200 to 2,000 (ten times
// the aircraft should cost at most about ten times the time).

#include "floor_ratio.h"
#include "motion_streams.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/records/category_values.h"
#include "simlink/connection/sim_link_reset.h"
#include "simlink/connection/sim_requests.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/tick/traffic_state.h"
#include "traffic/tick/traffic_tick.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <mutex>

namespace {

constexpr int lf_notCreatedEvery = 10;  // every tenth record still waits for its creation
constexpr std::int32_t lf_pointTicks = 800;  // eight seconds between received points
constexpr std::size_t lf_streamPoints = 150;
constexpr std::int32_t lf_refillEveryPoints = 50;

void lf_fillLists(int count)
{
    gf_resetTrafficState();
    g_trafficTicks = 0;
    const CategoryValues& values = gf_categoryValues(2);
    for (int i = 0; i < count; ++i) {
        TrackPoint first;
        first.lat = 52.0 + i * 0.001;
        first.lon = 4.7 + i * 0.001;
        AircraftRecord record;
        record.callsign = "KLM" + std::to_string(1000 + i);
        record.type = "B738";
        record.key = 0x400000 + i;
        record.category = 2;
        record.climbStep = values.climbStepFtPerTick;
        record.baseTurnRate = values.baseTurnRateDegPerTick * g_degToRad;
        record.turnRate = record.baseTurnRate;
        if (i % lf_notCreatedEvery == 0) {
            first.dueTick = 1 << 30;
            AiAircraft a(first, record, 0);
            g_liveAircraft.push_back(a);
            continue;
        }
        first.altitude = 6000;
        first.airborne = true;
        first.groundSpeed = zbench::g_benchAirKt;
        first.ias = first.groundSpeed;
        first.dueTick = i % lf_pointTicks;
        AiAircraft a(first, record, 0);
        a.simStatus = SimStatus::inSim;
        a.objectId = static_cast<std::uint32_t>(100 + i);
        a.motionState = MotionState::airborne;
        a.agl = first.altitude;
        a.lat = first.lat;
        a.lon = first.lon;
        a.altitude = first.altitude;
        a.lowLightsSent = true;
        zbench::fillStream(a, true, lf_pointTicks, lf_streamPoints);
        g_liveAircraft.push_back(a);
    }
}

// Keeps the aircraft flying however long the run, and empties the client events
// the segments queued, as the simulator link would send them; once every many
// points, so its cost is spread thin.
void lf_refill()
{
    for (AiAircraft& a : g_liveAircraft) {
        if (a.simStatus == SimStatus::inSim) {
            zbench::fillStream(a, true, lf_pointTicks, lf_streamPoints);
        }
    }
    const std::lock_guard lock(g_simConnectMutex);
    g_clientEventQueue.clear();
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
        if (g_trafficTicks.load() % (lf_pointTicks * lf_refillEveryPoints) == 0) {
            lf_refill();
        }
    }
    state.counters["aircraft"] = static_cast<double>(g_liveAircraft.size());
    gf_resetTrafficState();
}

}  // namespace

BENCHMARK(BM_TrafficTick)->Arg(0)->Arg(200)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);

static const bool lf_goals = zbench::absoluteGoal("BM_TrafficTick/300", 30000.0) &&
                             zbench::ratioGoal("BM_TrafficTick/2000", "BM_TrafficTick/200", 11.0);

ZAVIK_BENCHMARK_MAIN()
