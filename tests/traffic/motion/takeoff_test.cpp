// The take-off, tick by tick from recorded points: the roll seen at intake, the
// throttle by speed, the start of the run once the points ahead fly, the run,
// the rotation and the first climb in steps, and the end of the take-off state.

#include "motion_fixture.h"

#include <algorithm>

using namespace motion_test;

namespace {

using Events = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

class Takeoff : public MotionTest {
protected:
    // A heavy aircraft rolling east on a runway at sea level: ground points
    // speeding up, then airborne points climbing, each eight seconds after the
    // last. The first point is in the stream, the others come through intake.
    static constexpr std::int32_t secondsApart = 8;
    static constexpr double speeds[] = {30, 60, 100, 150, 165, 170, 175, 180, 185, 190};
    static constexpr double altitudes[] = {0, 0, 0, 0, 200, 600, 1000, 1400, 1800, 2200};

    static std::vector<Pt> runwayPoints()
    {
        std::vector<Pt> points;
        LatLon at{52.3, 4.7};
        for (std::size_t i = 0; i < std::size(speeds); ++i) {
            const bool air = altitudes[i] > 0;
            points.push_back(Pt{at, static_cast<std::int32_t>(i) * secondsApart * 100, speeds[i], altitudes[i], air,
                                air ? 3000.0 : 0.0, speeds[i]});
            if (i + 1 < std::size(speeds)) {
                at = along(at, 90, (speeds[i] + speeds[i + 1]) / 2 / 3600 * secondsApart);
            }
        }
        return points;
    }

    AiAircraft& rollingHeavy()
    {
        const std::vector<Pt> points = runwayPoints();
        AiAircraft& a = put(aircraft(3, MotionState::taxi, {points[0]}));
        a.heading = 90 * g_degToRad;
        a.agl = 0;
        g_trafficTicks = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            a.addPosition(trackPoint(points[i]));
        }
        return a;
    }
};

TEST_F(Takeoff, TheRollIsSeenAtIntakeAndTheRunStartsOnceThePointsAheadFly)
{
    AiAircraft& a = rollingHeavy();
    EXPECT_TRUE(a.takeoffRoll) << "two points at 43 kt or more";
    EXPECT_EQ(a.windowAfter, 5000);
    EXPECT_EQ(a.windowBefore, 3000);
    const Events roll = takeEvents();
    Events expected{{gf_simId(SimEventId::spoilersSet), 0}, {gf_simId(SimEventId::flapsSet), 3072}};
    const Events lights = lightEvents(AiLights{1, 1, 1, 1, 1, 1, 0});
    expected.insert(expected.end(), lights.begin(), lights.end());
    EXPECT_EQ(roll, expected);

    // The roll: full throttle from 25 kt, still state 2 while ground points lie ahead.
    std::int32_t runStart = -1;
    runUntil([&] {
        if (a.motionState == MotionState::takeOff && runStart < 0) {
            runStart = g_trafficTicks.load() - 1;
        }
        return runStart >= 0;
    });
    EXPECT_EQ(a.motionState, MotionState::takeOff);
    EXPECT_EQ(a.previousMotionState, MotionState::taxi);
    // The roll's speed midpoint halfway to the first airborne point.
    EXPECT_EQ(a.stream.front().altitude, 100) << "the run starts at the last point on the ground";
    EXPECT_EQ(a.throttleIndex, 4);
    EXPECT_TRUE(logContains("TST123   took-off "));
}

TEST_F(Takeoff, AHeavyRunsTwoHundredFiftyTicksThenClimbsInSteps)
{
    AiAircraft& a = rollingHeavy();
    runUntil([&] { return a.motionState == MotionState::takeOff; });
    const double step = a.altitudeStep;
    ASSERT_GT(step, 0);
    const double rotationPitch = a.rotationPitch;
    // The tick of the start moved the aircraft once already: 249 more run ticks.
    std::vector<double> altitudes{a.altitude};
    std::vector<double> pitches{a.pitch};
    // The climb's step of each tick: a new segment (planned before the tick's move) may set a new one.
    std::vector<double> steps{step};
    for (int i = 0; i < 560; ++i) {
        tick();
        steps.push_back(a.altitudeStep);
        altitudes.push_back(a.altitude);
        pitches.push_back(a.pitch);
    }
    // 250 ticks on the ground (the start's tick included), the nose coming up to the rotation pitch.
    for (int i = 1; i <= 249; ++i) {
        EXPECT_EQ(altitudes[i], 0) << "the run, tick " << i;
        if (i < 249) {
            EXPECT_GE(pitches[i], rotationPitch - 1e-12);
        }
    }
    EXPECT_NEAR(pitches[248], rotationPitch, std::abs(rotationPitch - 0.012) / 250 + 1e-12);
    const struct {
        int from, to;
        double share;
    } climbs[] = {{249, 249, 0}, {250, 348, 0.1}, {349, 448, 0.2}, {449, 548, 0.5}, {549, 560, 1}};
    for (const auto& c : climbs) {
        for (int i = c.from; i <= c.to; ++i) {
            EXPECT_NEAR(altitudes[i] - altitudes[i - 1], steps[i] * c.share, 1e-9) << "tick " << i;
        }
    }
    EXPECT_LT(pitches[300], rotationPitch) << "rotating";
}

TEST_F(Takeoff, TheTakeoffEndsOnceTheClimbPitchIsReachedAndTheAircraftIs800FtUp)
{
    AiAircraft& a = rollingHeavy();
    runUntil([&] { return a.motionState == MotionState::takeOff; });
    takeEvents();
    // Below 800 ft above the ground the take-off state holds, also after the climb pitch.
    runUntil([&] { return a.pitch <= a.climbPitch; });
    const std::int32_t climbPitchAt = g_trafficTicks.load();
    a.agl = 700;
    run(100);
    EXPECT_EQ(a.motionState, MotionState::takeOff);
    a.agl = 800;
    run(1);
    EXPECT_EQ(a.motionState, MotionState::airborne);
    EXPECT_EQ(a.takeoffRunTicks, 1);
    EXPECT_EQ(a.pitchStep, 0);
    EXPECT_EQ(a.throttleIndex, 3);
    EXPECT_GT(climbPitchAt, 0);
}

TEST_F(Takeoff, TheEventsOfATakeoffInOrder)
{
    AiAircraft& a = rollingHeavy();
    takeEvents();
    std::vector<std::pair<std::int32_t, std::pair<std::uint32_t, std::uint32_t>>> timeline;
    for (int i = 0; i < 8000 && a.motionState != MotionState::airborne; ++i) {
        const std::int32_t t = g_trafficTicks.load();
        a.agl = a.altitude;  // the simulator's height above a runway at sea level
        tick();
        for (const auto& e : takeEvents()) {
            timeline.emplace_back(t, e);
        }
    }
    ASSERT_EQ(a.motionState, MotionState::airborne);
    // Without the cabin lights, which every segment near the ground switches off.
    Events events;
    for (const auto& [t, e] : timeline) {
        if (e.first != gf_simId(SimEventId::cabinLightsSet)) {
            events.push_back(e);
        }
    }
    const Events allLights = [] {
        Events l = lightEvents(AiLights{1, 1, 1, 1, 1, 1, 1});
        l.pop_back();
        return l;
    }();
    Events expected{{gf_simId(SimEventId::throttleSet), 16383}};  // full throttle from 25 kt
    // The first air segment (from the roll's speed midpoint, soon after the lift-off): below 10000 ft.
    expected.insert(expected.end(), allLights.begin(), allLights.end());
    expected.push_back({gf_simId(SimEventId::gearSet), 0});  // 300 ticks after the lift-off
    expected.push_back({gf_simId(SimEventId::gearSet), 0});  // and the climb-out near the ground
    expected.push_back({gf_simId(SimEventId::flapsSet), 0});
    expected.push_back({gf_simId(SimEventId::throttleSet), 11468});  // the take-off ends
    EXPECT_EQ(events, expected);
}

}  // namespace
