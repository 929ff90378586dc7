// The ground movement against the stepped simulator stand-in, from received
// records to the simulator's own record of the flight: an arrival lands,
// taxis to a free stand it claims and parks there; a departure pushes back
// from its stand, taxis out and takes off; a parked aircraft whose data ends
// stays a week. No step the simulator sees on the ground is faster than the
// segment it belongs to.

#include "traffic/live_traffic_fixture.h"

#include "traffic/motion/motion_angles.h"
#include "traffic/motion/motion_observer.h"
#include "window_state/window_requests.h"
#include "traffic/weather/qnh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

using namespace traffic_test;

namespace {

// The stand-in's airport: Frankfurt, 364 ft.
const LatLon frankfurt{50.0333, 8.5706};
constexpr double elevationFt = 364;
constexpr double ktToMetresPerTick = 1852.0 / 360000;

// A record's due tick for a point reached after a distance at a speed from the one before.
std::int32_t ticksFor(double metres, double knots)
{
    return static_cast<std::int32_t>(std::lround(metres / (knots * ktToMetresPerTick)));
}

struct Leg {
    double bearingDeg;
    double metres;
    double knots;       // the speed at the leg's end
    double altitudeFt;  // at the leg's end: above 0 airborne
};

class GroundInSimulator : public LiveTrafficTest {
protected:
    void SetUp() override
    {
        LiveTrafficTest::SetUp();
        connectSimulator();
        g_parCollisionUserGnd.value = false;
        g_qnh = 1013;
        const std::lock_guard lock(g_standsMutex);
        g_parkAirport = AirportInfo{"EDDF", "FRA", frankfurt.lat, frankfurt.lon, elevationFt};
        std::vector<Stand> stands{Stand("V155", {}, stand.lat, stand.lon, 0.0, 40, false, false, false),
                                  Stand("V157", {}, departureStand.lat, departureStand.lon, g_pi, 40, false, false,
                                        false)};
        stands[0].number = 1;
        stands[1].number = 2;
        gf_replaceStandsLocked(std::move(stands));
        g_apfLoaded = true;
        // Each reached point, for the speeds of the segment the simulator is shown.
        gf_setMotionObserver(MotionObserver{nullptr, [this](const AiAircraft& a, const TrackPoint& p) {
                                                reachedKt[a.key] = p.groundSpeed;
                                            }});
    }
    void TearDown() override
    {
        gf_setMotionObserver(MotionObserver{});
        g_apfLoaded = false;
        LiveTrafficTest::TearDown();
    }

    // Records along legs from a start, each received 10 s before it falls due, as
    // the traffic reader hands them over.
    void fly(std::uint32_t hexid, const std::string& callsign, LatLon at, double startKt, double startAltitudeFt,
             std::int32_t firstDue, const std::vector<Leg>& legs)
    {
        std::int32_t due = firstDue;
        receive(record(hexid, callsign, at, due, 0, startAltitudeFt, startKt));
        for (const Leg& leg : legs) {
            at = offsetAlong(at, leg.bearingDeg, leg.metres);
            due += leg.knots > 0 ? ticksFor(leg.metres, leg.knots) : 500;
            RtLiveRecord r = record(hexid, callsign, at, due, 0, leg.altitudeFt, leg.knots);
            r.point.track = leg.bearingDeg;
            receive(r);
        }
    }
    void receive(RtLiveRecord r)
    {
        // The vertical rate between airborne records; a first one descends, one off the ground climbs.
        if (r.point.airborne) {
            if (previous && previous->point.airborne) {
                r.point.verticalRate = (r.point.altitude - previous->point.altitude) * 6000 /
                                       std::max(1, r.point.dueTick - previous->point.dueTick);
            } else {
                r.point.verticalRate = previous ? 1500 : -700;
            }
        }
        previous = r;
        // The data time keeps the records' spacing: intake compares the two.
        r.dataTime = 1000 + r.point.dueTick / 100.0;
        pending.push_back(r);
        feed();
    }
    void feed()
    {
        while (!pending.empty() && pending.front().point.dueTick - receivedAheadTicks <= g_trafficTicks.load()) {
            gf_intakeRecord(pending.front());
            pending.erase(pending.begin());
        }
    }
    static constexpr std::int32_t receivedAheadTicks = 1000;
    std::vector<RtLiveRecord> pending;
    std::optional<RtLiveRecord> previous;

    static LatLon offsetAlong(const LatLon& from, double bearingDeg, double metres)
    {
        return gf_destinationPoint(from, bearingDeg * g_degToRad, metres / 0.3048);
    }

    // One traffic tick and one simulator frame, whose messages are dispatched.
    // Every 100 ticks the simulator's position of each object is kept, with the
    // fastest speed of the segments the aircraft ran in that second.
    void run(int n)
    {
        for (int i = 0; i < n; ++i) {
            for (const AiAircraft& a : g_liveAircraft) {
                if (a.simStatus == SimStatus::inSim && !a.stream.empty()) {
                    double& fastest = secondFastestKt[a.key];
                    fastest = std::max({fastest, reachedKt[a.key], a.stream.front().groundSpeed});
                }
            }
            feed();
            gf_trafficTick();
            step(1);
            if (g_trafficTicks.load() % 100 == 0) {
                for (const auto& o : si::objects()) {
                    for (const AiAircraft& a : g_liveAircraft) {
                        if (a.objectId == o.id) {
                            trace[a.key].push_back(Traced{o.latitude, o.longitude, o.onGround, a.motionState,
                                                          secondFastestKt[a.key]});
                            secondFastestKt[a.key] = 0;
                        }
                    }
                }
            }
        }
    }
    template <class Until>
    void runUntil(Until until, int limit)
    {
        for (int i = 0; i < limit && !until(); ++i) {
            run(1);
        }
    }

    // No step between two seconds on the ground is faster than the segments run in it.
    void expectNoFastGroundStep(std::int32_t key)
    {
        const std::vector<Traced>& t = trace[key];
        ASSERT_GT(t.size(), 10U);
        std::size_t groundSteps = 0;
        for (std::size_t i = 1; i < t.size(); ++i) {
            if (!t[i - 1].onGround || !t[i].onGround) {
                continue;
            }
            ++groundSteps;
            const double stepM = gf_distanceNm({t[i - 1].lat, t[i - 1].lon}, {t[i].lat, t[i].lon}) * 1852;
            const double allowedM = t[i].fastestKt * ktToMetresPerTick * 100 * 1.02 + 0.05;
            EXPECT_LE(stepM, allowedM) << "second " << i << " in state " << static_cast<int>(t[i].state);
        }
        EXPECT_GT(groundSteps, 30U);
    }

    struct Traced {
        double lat;
        double lon;
        bool onGround;
        MotionState state;
        double fastestKt;
    };
    std::map<std::int32_t, double> reachedKt;
    std::map<std::int32_t, double> secondFastestKt;
    std::map<std::int32_t, std::vector<Traced>> trace;

    // The arrival's stand, north of the runway's exit; the departure's, facing south.
    const LatLon runwayStart = offsetMetres(frankfurt, -2000, -1500);
    const LatLon stand = offsetMetres(frankfurt, -569, -1189);
    const LatLon departureStand = offsetMetres(frankfurt, 400, 500);
};

TEST_F(GroundInSimulator, AnArrivalLandsTaxisToAStandItClaimsAndParksThere)
{
    // An approach from 1.2 nm out at 140 kt, the landing roll north, off the runway to the east and up to the stand.
    const LatLon approachStart = offsetMetres(runwayStart, -2200, 0);
    fly(0x3C6601, "DLH601", approachStart, 140, elevationFt + 380, 1000,
        {{0, 550, 140, elevationFt + 285}, {0, 550, 138, elevationFt + 190}, {0, 550, 136, elevationFt + 95},
         {0, 550, 132, 0}, {0, 400, 110, 0}, {0, 350, 80, 0}, {0, 250, 50, 0}, {0, 150, 25, 0}, {0, 100, 15, 0},
         {90, 120, 15, 0}, {90, 120, 15, 0}, {45, 100, 12, 0}, {0, 100, 10, 0}, {0, 0, 0, 0}});
    AiAircraft* a = liveByKey(0x3C6601);
    ASSERT_NE(a, nullptr);
    runUntil([&] { return a->motionState == MotionState::parked || a->simStatus == SimStatus::beingRemoved; },
             20000);
    EXPECT_TRUE(logContains("DLH601   landed"));
    ASSERT_EQ(a->motionState, MotionState::parked);
    EXPECT_EQ(a->standId, 1);
    EXPECT_TRUE(logContains("V155    : DLH601   arrived at stand"));
    run(300);
    ASSERT_EQ(a->simStatus, SimStatus::inSim);
    const auto objects = si::objects();
    const auto o = std::find_if(objects.begin(), objects.end(),
                                [&](const si::ObjectState& s) { return s.id == a->objectId; });
    ASSERT_NE(o, objects.end());
    EXPECT_LT(gf_distanceNm({o->latitude, o->longitude}, stand) * 1852, 2.0) << "on the stand";
    EXPECT_NEAR(gf_turnRad(o->heading, 0), 0, 1 * g_degToRad) << "facing the stand's heading";
    EXPECT_EQ(o->eventCounts.at("ENGINE_AUTO_SHUTDOWN"), 1u);
    // Its data has ended: it stays a week, and a week later it goes.
    ASSERT_EQ(a->stream.size(), 1U);
    EXPECT_GT(a->stream.front().dueTick, g_trafficTicks.load() + 60480000 - 2000);
    expectNoFastGroundStep(0x3C6601);
}

TEST_F(GroundInSimulator, ADepartureOnItsStandPushesBackTaxisAndTakesOff)
{
    g_parLog.value = true;
    // Seen standing on its stand (the second record jitters by a metre): created parked there.
    receive(record(0x3C6602, "DLH602", departureStand, 400, 0));
    RtLiveRecord again = record(0x3C6602, "DLH602", offsetMetres(departureStand, 1, 0), 900, 0);
    again.point.track = 5;  // news: a standing record like the last is no news
    receive(again);
    AiAircraft* a = liveByKey(0x3C6602);
    ASSERT_NE(a, nullptr);
    runUntil([&] { return a->simStatus == SimStatus::inSim && a->stream.size() == 1 &&
                          a->stream.front().dueTick > 60480000; },
             3000);
    ASSERT_EQ(a->motionState, MotionState::parked);
    ASSERT_EQ(a->standId, 2);

    // Then it moves: 25 m behind the stand (it faces south), and the push back begins.
    std::int32_t due = g_trafficTicks.load() + 600;
    const auto send = [&](const LatLon& at, double knots, double altitudeFt = 0, double trackDeg = 0) {
        RtLiveRecord r = record(0x3C6602, "DLH602", at, due, 0, altitudeFt, knots);
        r.point.track = trackDeg;
        receive(r);
        due += 200;
    };
    send(offsetMetres(departureStand, 1, 0), 0);
    send(offsetMetres(departureStand, 25, 0), 3);
    runUntil([&] { return a->motionState == MotionState::pushedBack; }, 12000);
    ASSERT_EQ(a->motionState, MotionState::pushedBack);
    EXPECT_TRUE(logContains("V157    : DLH602   push back"));
    const LatLon held{a->lat, a->lon};
    EXPECT_NEAR(gf_distanceNm(held, departureStand) * 1852, 100, 1) << "two and a half stand radii back";

    // The taxi out to the east and the take-off roll to the north.
    due = g_trafficTicks.load() + 600;
    LatLon at = offsetMetres(held, 0, 80);
    send(at, 10, 0, 90);
    for (const Leg& leg : std::vector<Leg>{{90, 100, 10, 0}, {90, 100, 10, 0}, {45, 100, 10, 0}, {0, 100, 10, 0},
                                           {0, 200, 30, 0}, {0, 400, 60, 0}, {0, 600, 100, 0}, {0, 800, 140, 0},
                                           {0, 800, 150, elevationFt + 100}, {0, 800, 160, elevationFt + 400},
                                           {0, 800, 170, elevationFt + 800}, {0, 800, 180, elevationFt + 1200}}) {
        at = offsetAlong(at, leg.bearingDeg, leg.metres);
        due += ticksFor(leg.metres, leg.knots) - 200;
        send(at, leg.knots, leg.altitudeFt, leg.bearingDeg);
    }
    runUntil([&] { return a->motionState == MotionState::airborne || a->simStatus == SimStatus::beingRemoved; },
             40000);
    EXPECT_EQ(a->motionState, MotionState::airborne);
    EXPECT_TRUE(logContains("DLH602   took-off"));
    EXPECT_FALSE(g_stands[1].taken) << "its stand is free again";
    expectNoFastGroundStep(0x3C6602);
}

}  // namespace
