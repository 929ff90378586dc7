// End to end, tick by tick: the RealTraffic stand-in's traffic around Schiphol
// is polled every two seconds, decoded and handed over as the reader does it,
// taken in, created in the stepped simulator stand-in and flown. Every created
// aircraft's traced track (the positions the simulator was sent) must pass the
// received points its stream kept, and no traced step may jump further than the
// aircraft's speed allows. How far the traced track strays from the flight the
// service describes between its points is measured too.

#include "track_measure.h"

#include "traffic/live_traffic_fixture.h"

#include "foundation/settings/lateral_range.h"
#include "foundation/time/clock.h"
#include "rt_scenario.h"
#include "rt_service.h"
#include "traffic/motion/motion_observer.h"
#include "traffic/realtraffic/rt_client.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace traffic_test;
using motion_test::DistanceFigures;
using motion_test::TracedPosition;

namespace {

constexpr const char* licenseKey = "ZAVIK-DEMO-0000-0001";  // the default scenario's licence
constexpr std::int32_t pollEveryTicks = 200;                // the service's rate, 2 s
constexpr int livePollDelayS = 30;                          // as the reader hands a live poll over
constexpr std::int32_t runTicks = 20 * 60 * 100;            // twenty minutes
// A point is looked for in the trace this long around the tick it was reached.
constexpr std::int32_t traceWindowTicks = 3000;
constexpr double metresPerSecondPerKt = 1852.0 / 3600.0;
// The flight the service describes is looked for this long around the traced tick less the delay.
constexpr double flightWindowS = 120;
constexpr double flightSampleS = 0.5;
constexpr std::size_t strayEveryTicks = 50;  // every half second of a trace

// The goals and the bound only a broken motion exceeds (metres).
constexpr double medianGoalM = 5;
constexpr double largestAirGoalM = 30;
constexpr double brokenMotionM = 200;
// A traced step may be this much faster than the fastest point its aircraft received (a
// re-timed leg is flown faster); a jump is far more.
constexpr double fastestStepShare = 2;

struct SeenPoint {
    std::int32_t key = 0;
    double lat = 0;
    double lon = 0;
    bool airborne = false;
    double groundSpeedKt = 0;
    std::int32_t tick = 0;  // taken: when; reached: the tick it was reached at
    std::uint32_t objectId = 0;  // reached: the aircraft's simulator object then
};

class TrackFollowing : public LiveTrafficTest {
protected:
    void SetUp() override
    {
        LiveTrafficTest::SetUp();
        airport = {rt.airport.position.lat, rt.airport.position.lon};
        setClock();
        service = std::make_unique<standin::RtService>(rt, [this] { return nowMs; });
        const nlohmann::json auth =
            nlohmann::json::parse(service->handle("/v4/auth", std::string("license=") + licenseKey, "").body);
        guid = auth.at("GUID").get<std::string>();

        // The user's aircraft on the ground some miles north of the airport, out of the traffic's way.
        si::Scenario scenario;
        scenario.zuluStartUnix = 1748779200;
        scenario.groundElevationFt = rt.airport.elevationFt;
        scenario.groundAreas.push_back(si::GroundArea{airport.lat, airport.lon, 30.0, rt.airport.elevationFt});
        si::ScenarioStep start;
        start.action = si::StepAction::startFlight;
        const LatLon user = offsetMetres(airport, 9000, -6000);
        start.latitude = user.lat;
        start.longitude = user.lon;
        start.headingDeg = 0;
        start.title = "Standin Airliner";
        start.atcModel = "ATCCOM.AC_MODEL_B738.0.text";
        scenario.steps.push_back(start);
        g_simConnectFailed = false;
        connect(scenario);
        step(1);
        placeUser(user, true);
        g_parCollisionUserGnd.value = false;
        setParkAirport({});
        gf_setLateralRange(60);
        {
            const std::lock_guard lock(g_trafficBufferMutex);
            g_rtTrafficClient.refPosition = airport;
        }
        g_rtTrafficClient.qnh = 1013;

        gf_setMotionObserver(MotionObserver{
            [this](const AiAircraft& a, const TrackPoint& p) {
                taken.push_back({a.key, p.lat, p.lon, p.airborne, p.groundSpeed, g_trafficTicks.load()});
            },
            [this](const AiAircraft& a, const TrackPoint& p) {
                reached.push_back({a.key, p.lat, p.lon, p.airborne, p.groundSpeed, g_trafficTicks.load(), a.objectId});
                objectKey[a.objectId] = a.key;
            }});
    }
    void TearDown() override
    {
        gf_setMotionObserver({});
        gf_setTestClock(std::nullopt);
        LiveTrafficTest::TearDown();
    }

    void setClock() { gf_setTestClock(SystemTime(std::chrono::milliseconds(nowMs))); }

    // One live poll of the service, decoded record by record and handed over as the reader does.
    void poll()
    {
        const std::string body = fmt::format(
            "GUID={}&top={:.2F}&bottom={:.2F}&left={:.2F}&right={:.2F}&querytype=locationtraffic&toffset=0", guid,
            airport.lat + 1, airport.lat - 1, airport.lon - 1.6, airport.lon + 1.6);
        nlohmann::json reply = nlohmann::json::parse(service->handle("/v4/traffic", body, "").body);
        ASSERT_EQ(reply.at("status").get<int>(), 200);
        RtTrafficClient& c = g_rtTrafficClient;
        c.takeDecodeInputs();
        for (auto& member : reply.at("data").items()) {
            c.reply = std::move(member.value());
            c.processLine();
        }
        c.handBatch(livePollDelayS);
    }

    // The simulator's view of every AI object after the frame.
    void trace()
    {
        for (const si::ObjectState& o : si::objects()) {
            traced[o.id].push_back({static_cast<double>(g_trafficTicks.load()), o.latitude, o.longitude});
            const auto a = std::find_if(g_liveAircraft.begin(), g_liveAircraft.end(),
                                        [&](const AiAircraft& x) { return x.objectId == o.id; });
            tracedPhase[o.id].push_back(a == g_liveAircraft.end() ? Phase::gone
                                        : a->extrapolationCount != 0 ? Phase::extra
                                        : a->onGround ? Phase::ground
                                                      : Phase::air);
        }
    }

    // How far a traced position lies from the service's flight of the aircraft around that
    // time; nullopt where the service has no flight of it then.
    std::optional<double> strayM(std::int32_t key, const TracedPosition& at) const
    {
        const auto flight = std::find_if(rt.aircraft.begin(), rt.aircraft.end(), [&](const standin::ScenarioAircraft& f) {
            return std::stoul(f.hexid, nullptr, 16) == static_cast<std::uint32_t>(key);
        });
        if (flight == rt.aircraft.end()) {
            return std::nullopt;
        }
        const double aroundS = at.seconds / g_ticksPerSecond - livePollDelayS;
        std::vector<TracedPosition> path;
        for (double s = aroundS - flightWindowS; s <= aroundS + flightWindowS; s += flightSampleS) {
            if (const auto state = standin::gf_aircraftStateAt(*flight, s, rt.airport.elevationFt); state) {
                path.push_back({s, state->position.lat, state->position.lon});
            }
        }
        if (path.empty()) {
            return std::nullopt;
        }
        return motion_test::nearestApproachM(path, at.lat, at.lon);
    }

    standin::RtScenario rt = standin::gf_defaultRtScenario();
    std::int64_t nowMs = 1748779200000;
    // What the aircraft did at each traced position: the extra points after its data
    // ended fly on where the service has no more flight.
    enum class Phase { air, ground, extra, gone };
    std::map<std::uint32_t, std::vector<Phase>> tracedPhase;  // 2025-06-01 12:00:00 UTC
    LatLon airport;
    std::unique_ptr<standin::RtService> service;
    std::string guid;
    std::vector<SeenPoint> taken;
    std::vector<SeenPoint> reached;
    std::map<std::uint32_t, std::int32_t> objectKey;  // simulator object id -> aircraft key
    std::map<std::uint32_t, std::vector<TracedPosition>> traced;  // by object id; seconds hold the tick
};

void printFigures(const char* what, const DistanceFigures& f, double goalM)
{
    std::printf("[ motion   ] %-14s points %4zu  median %7.2f m (goal < %.0f m)  largest %7.2f m (goal < %.0f m)\n",
                what, f.count, f.medianM, medianGoalM, f.largestM, goalM);
}

TEST_F(TrackFollowing, EveryTracedTrackPassesTheKeptPointsAtTheAircraftsSpeed)
{
    for (std::int32_t t = 0; t < runTicks; ++t) {
        if (t % pollEveryTicks == 0) {
            poll();
        }
        gf_trafficTick();
        step(1);
        trace();
        nowMs += 10;
        setClock();
    }

    // The traffic reached the simulator and flew.
    ASSERT_GE(traced.size(), 5u) << "aircraft created";
    ASSERT_FALSE(reached.empty());

    // Received points that were reached (not the extra points of a stream's end),
    // measured against the trace of their aircraft around the tick they were reached at.
    std::vector<double> air;
    std::vector<double> ground;
    std::size_t kept = 0;
    for (const SeenPoint& r : reached) {
        const bool received = std::any_of(taken.begin(), taken.end(), [&](const SeenPoint& p) {
            return p.key == r.key && p.lat == r.lat && p.lon == r.lon;
        });
        if (!received) {
            continue;
        }
        ++kept;
        std::vector<TracedPosition> window;
        for (const TracedPosition& p : traced[r.objectId]) {
            if (std::abs(p.seconds - r.tick) <= traceWindowTicks) {
                window.push_back(p);
            }
        }
        const double d = motion_test::nearestApproachM(window, r.lat, r.lon);
        (r.airborne ? air : ground).push_back(d);
    }
    std::vector<double> all = air;
    all.insert(all.end(), ground.begin(), ground.end());
    const DistanceFigures airFigures = motion_test::figuresOf(air);
    const DistanceFigures groundFigures = motion_test::figuresOf(ground);
    const DistanceFigures allFigures = motion_test::figuresOf(all);
    std::printf("[ motion   ] %zu aircraft traced, %zu received points taken, %zu of them reached\n", traced.size(),
                taken.size(), kept);
    printFigures("in the air", airFigures, largestAirGoalM);
    printFigures("on the ground", groundFigures, brokenMotionM);
    printFigures("all", allFigures, brokenMotionM);
    ASSERT_GT(airFigures.count, 100u);
    EXPECT_LT(airFigures.largestM, brokenMotionM);
    EXPECT_LT(allFigures.medianM, brokenMotionM);

    // No step of a trace goes faster than the fastest point its aircraft received.
    double worstRatio = 0;
    std::uint32_t worstObject = 0;
    double worstTick = 0;
    for (const auto& [object, track] : traced) {
        const auto key = objectKey.find(object);
        if (key == objectKey.end()) {
            continue;
        }
        double fastestKt = 0;
        for (const SeenPoint& p : taken) {
            if (p.key == key->second) {
                fastestKt = std::max(fastestKt, p.groundSpeedKt);
            }
        }
        const double mostPerTickM = std::max(fastestKt, 1.0) * metresPerSecondPerKt / g_ticksPerSecond;
        for (std::size_t i = 1; i < track.size(); ++i) {
            const double m = gf_distanceNm({track[i - 1].lat, track[i - 1].lon}, {track[i].lat, track[i].lon}) * 1852.0;
            if (m / mostPerTickM > worstRatio) {
                worstRatio = m / mostPerTickM;
                worstObject = object;
                worstTick = track[i].seconds;
            }
        }
    }
    std::printf("[ motion   ] largest traced step %.2f times the fastest received speed (object %u, tick %.0f)\n",
                worstRatio, worstObject, worstTick);
    EXPECT_LT(worstRatio, fastestStepShare);

    // Between the points, while the aircraft has data: the traced track against the service's flight.
    std::vector<double> airStrays;
    std::vector<double> groundStrays;
    for (const auto& [object, track] : traced) {
        const auto key = objectKey.find(object);
        if (key == objectKey.end()) {
            continue;
        }
        const std::vector<Phase>& phases = tracedPhase[object];
        for (std::size_t i = 0; i < track.size(); i += strayEveryTicks) {
            if (phases[i] != Phase::air && phases[i] != Phase::ground) {
                continue;
            }
            if (const auto d = strayM(key->second, track[i]); d) {
                (phases[i] == Phase::air ? airStrays : groundStrays).push_back(*d);
            }
        }
    }
    const DistanceFigures airStray = motion_test::figuresOf(airStrays);
    const DistanceFigures groundStray = motion_test::figuresOf(groundStrays);
    std::printf("[ motion   ] off the service's flight, in the air: %zu positions, median %.2f m, largest %.2f m\n",
                airStray.count, airStray.medianM, airStray.largestM);
    std::printf("[ motion   ] off the service's flight, on the ground: %zu positions, median %.2f m, largest %.2f m\n",
                groundStray.count, groundStray.medianM, groundStray.largestM);
    ASSERT_GT(airStray.count, 1000u);
    EXPECT_LT(airStray.largestM, brokenMotionM);
    EXPECT_LT(groundStray.largestM, brokenMotionM);
}

}  // namespace
