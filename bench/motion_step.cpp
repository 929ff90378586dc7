// The motion step of one aircraft in one traffic tick (the advance when a point
// falls due, then the per-tick integration), over a thousand aircraft flying and
// taxiing along streams of received points eight seconds apart. The goal: under
// 100 ns per aircraft and tick. The floor is the position update the tick sends
// for the aircraft anyway.

#include "floor_ratio.h"
#include "motion_streams.h"
#include "foundation/geo.h"
#include "simlink/connection/sim_link_reset.h"
#include "simlink/connection/sim_queues.h"
#include "simlink/connection/sim_requests.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/motion/motion_step.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/category_values.h"
#include "traffic/tick/traffic_state.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace {

constexpr int lf_aircraftCount = 1000;
constexpr int lf_groundEvery = 4;               // every fourth aircraft taxis
constexpr std::int32_t lf_pointTicks = 800;     // eight seconds between points
constexpr std::size_t lf_streamPoints = 150;

std::vector<AiAircraft> lf_fleet()
{
    std::vector<AiAircraft> fleet;
    for (int i = 0; i < lf_aircraftCount; ++i) {
        const bool air = i % lf_groundEvery != 0;
        TrackPoint first;
        first.lat = 52.0 + i * 0.001;
        first.lon = 4.7 + i * 0.001;
        first.altitude = air ? 6000 : 0;
        first.airborne = air;
        first.groundSpeed = air ? zbench::g_benchAirKt : zbench::g_benchTaxiKt;
        first.ias = first.groundSpeed;
        first.dueTick = i % lf_pointTicks;
        AircraftRecord record;
        record.callsign = fmt::format("BNC{}", 1000 + i);
        record.category = 2;
        record.key = 0x400000 + i;
        const CategoryValues& v = gf_categoryValues(2);
        record.climbStep = v.climbStepFtPerTick;
        record.baseTurnRate = v.baseTurnRateDegPerTick * g_degToRad;
        record.turnRate = record.baseTurnRate;
        AiAircraft a(first, record, 0);
        a.simStatus = SimStatus::inSim;
        a.objectId = static_cast<std::uint32_t>(100 + i);
        a.motionState = air ? MotionState::airborne : MotionState::taxi;
        a.onGround = !air;
        a.agl = air ? 6000 : 0;
        a.lat = first.lat;
        a.lon = first.lon;
        a.altitude = first.altitude;
        a.lowLightsSent = true;
        zbench::fillStream(a, air, lf_pointTicks, lf_streamPoints);
        fleet.push_back(std::move(a));
    }
    return fleet;
}

void lf_prepare()
{
    gf_resetSimLink();
    gf_prepareSimLinkRun();
    gf_initTrafficState();
    g_simConnectFailed = true;
    g_trafficTicks = 0;
}

// Refills the streams and empties the client events the segments queued; once a
// whole pass of points later, so its cost is spread thin.
void lf_refill(std::vector<AiAircraft>& fleet)
{
    for (std::size_t i = 0; i < fleet.size(); ++i) {
        zbench::fillStream(fleet[i], i % lf_groundEvery != 0, lf_pointTicks, lf_streamPoints);
    }
    const std::lock_guard lock(g_simConnectMutex);
    g_clientEventQueue.clear();
}

void BM_MotionStep(benchmark::State& state)
{
    lf_prepare();
    std::vector<AiAircraft> fleet = lf_fleet();
    std::size_t i = 0;
    std::int32_t t = 0;
    for (auto _ : state) {
        gf_advanceAndMove(fleet[i], t);
        benchmark::DoNotOptimize(fleet[i].lat);
        if (++i == fleet.size()) {
            i = 0;
            g_trafficTicks = ++t;
            if (t % (lf_pointTicks * 50) == 0) {
                lf_refill(fleet);
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
    gf_resetTrafficState();
}

// What the tick does for every aircraft in the simulator, moving or not.
void BM_PositionUpdateFloor(benchmark::State& state)
{
    lf_prepare();
    std::vector<AiAircraft> fleet = lf_fleet();
    std::vector<AiPositionUpdate> batch;
    batch.reserve(fleet.size());
    std::size_t i = 0;
    for (auto _ : state) {
        const AiAircraft& a = fleet[i];
        batch.push_back(AiPositionUpdate{a.lat, a.lon, a.pitch, a.bank, a.heading, a.altitude, a.verticalSpeed,
                                         a.trueAirspeed, a.objectId});
        if (++i == fleet.size()) {
            i = 0;
            batch.clear();
        }
    }
    benchmark::DoNotOptimize(batch.data());
}

}  // namespace

BENCHMARK(BM_MotionStep);
BENCHMARK(BM_PositionUpdateFloor);

static const bool lf_goals = zbench::absoluteGoal("BM_MotionStep", 100.0);

ZAVIK_BENCHMARK_MAIN()
