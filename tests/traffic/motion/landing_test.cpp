// The landing, tick by tick: the flare's phases by the height above the ground,
// the de-rotation, the landing roll's spoilers and reversers, the turn off the
// runway, a touch and go, and a ground leg that no step left from the air turns.

#include "motion_fixture.h"

#include "platform/simconnect/standin/standin.h"

#include <algorithm>

using namespace motion_test;

namespace {

using Events = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Heights in these tests build on this and the next value: an aircraft standing on the runway has
// an altitude of 100 + 8 = 108 ft.
constexpr double elevationFt = 100;
constexpr double cgFt = 8;

// Starts aircraft in the middle of a landing by setting their state by hand, so that a test of the
// roll need not fly the approach first.
class Landing : public MotionTest {
protected:
    // The def-401 writes the simulator got, as {spoilers, throttle 1, throttle 2} in percent.
    static std::vector<std::vector<double>> controlWrites()
    {
        // Gathers the writes from the whole recording, oldest first. Nothing is removed, so the
        // count grows until the recording is cleared.
        std::vector<std::vector<double>> writes;
        for (const auto& call : si::recordedCalls(si::CallKind::setDataOnSimObject)) {
            if (call.definitionId == gf_simId(SimDefinitionId::aiControls)) {
                writes.push_back(call.doubles());
            }
        }
        return writes;
    }

    // An aircraft that has just touched down, as the touchdown leaves it, at the
    // start of a runway heading north, with ground points slowing down ahead.
    AiAircraft& touchedDown(const std::vector<double>& speeds, double lastTurnDeg = 0)
    {
        // The bearing is chosen by i + 3 >= size: with six speeds the legs that start at points 3
        // and 4 turn. Adding on the left avoids the unsigned wrap that size - 3 would give with
        // only two speeds.
        std::vector<Pt> points;
        LatLon at{52.3, 4.76};
        for (std::size_t i = 0; i < speeds.size(); ++i) {
            points.push_back(Pt{at, static_cast<std::int32_t>(400 * i), speeds[i]});
            // The last two legs turn off the runway.
            const double bearing = i + 3 >= speeds.size() ? lastTurnDeg : 0;
            // Points are 400 ticks or four seconds apart, so each leg is as long as its speed
            // covers in that time: 130 kt gives 130 / 3600 * 4 = 0.144 nm.
            at = along(at, bearing, speeds[i] / 3600 * 4);
        }
        AiAircraft& a = put(aircraft(2, MotionState::airborne, points));
        a.heading = 0;
        // Nose up is negative here, so lowering the nose means a rising pitch.
        a.pitch = -4 * g_degToRad;
        a.onGround = true;
        a.landingRoll = true;
        a.derotating = true;
        a.landedHere = true;
        a.touchdownHeading = 0;
        a.flarePhase = 4;
        // Spreads the way from the landing pitch to the static pitch evenly over the touchdown
        // ticks. It needs the pitch set above.
        a.pitchStep = (a.staticPitch - a.pitch) / a.touchdownTicks;
        a.throttleIndex = 0;
        a.flapsIndex = 3;
        // The first point is due at tick 0, so the clock has to start there.
        g_trafficTicks = 0;
        return a;
    }
};

// Flies the last 200 ft to a runway 1.2 nm ahead and notes the tick at which each flare phase
// begins.
TEST_F(Landing, TheFlarePhasesFollowTheHeightAboveTheGround)
{
    setParkAirport({52.3, 4.76}, elevationFt);
    const LatLon f = along({52.3, 4.76}, 180, 1.2);
    AiAircraft& a = put(aircraft(2, MotionState::airborne,
                                 {Pt{f, 0, 140, 200, true, -600}, Pt{along(f, 0, 1.2), 3500, 130, 0, false},
                                  Pt{along(f, 0, 1.5), 4500, 120, 0, false}}));
    a.approach = true;
    a.throttleIndex = 1;
    a.pitch = -2 * g_degToRad;
    g_trafficTicks = 0;
    struct Change {
        std::int32_t phase;
        double altitude;  // when the phase began (before that tick's step)
        // Feet per tick: at 100 ticks a second, -0.1 is a descent of 600 ft/min and -0.025 one of
        // 150.
        double step;
    };
    std::vector<Change> changes;
    std::int32_t phase = 0;
    double lowestPitch = 0;
    Events events;
    // Ends when the wheels reach the runway at 108 ft, and in any case before the ground point due
    // at tick 3500.
    for (int i = 0; i < 3400 && a.altitude > elevationFt + cgFt; ++i) {
        // Taken before the tick, since the phase is chosen by the height before that tick's step
        // is applied.
        const double before = a.altitude;
        // No simulator answers in this test, so the height above ground is supplied before every
        // tick; otherwise the flare would work with an old one.
        a.agl = a.altitude - elevationFt;  // the simulator's reply
        tick();
        if (a.flarePhase != phase) {
            phase = a.flarePhase;
            changes.push_back(Change{phase, before, a.altitudeStep});
        }
        lowestPitch = std::min(lowestPitch, a.pitch);
        const Events e = takeEvents();
        events.insert(events.end(), e.begin(), e.end());
    }
    ASSERT_EQ(changes.size(), 4U);
    // Less the 108 ft of an aircraft on the runway, the phases begin at 30, 20, 10 and 3 ft.
    const Change expected[] = {{1, 138, -0.1}, {2, 128, -0.075}, {3, 118, -0.05}, {4, 111, -0.025}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "phase " << expected[i].phase);
        EXPECT_EQ(changes[i].phase, expected[i].phase);
        EXPECT_LE(changes[i].altitude, expected[i].altitude);
        // The margin is slightly more than the largest step of 0.1 ft. Phase 1 thus has to begin
        // above 137.89 and at or below 138 ft, which a start one tick late would miss.
        EXPECT_GT(changes[i].altitude, expected[i].altitude - 0.11) << "the first tick at that height";
        EXPECT_DOUBLE_EQ(changes[i].step, expected[i].step);
    }
    EXPECT_GE(lowestPitch, -4 * g_degToRad - 1e-12) << "the nose comes up to 4 degrees, no further";
    EXPECT_NEAR(a.pitch, -4 * g_degToRad, 0.5 * g_degToRad);
    EXPECT_TRUE(hasEvent(events, SimEventId::throttleSet, 0)) << "idle from 10 ft";
    EXPECT_FALSE(a.flareElevation.has_value());
}

TEST_F(Landing, TheNoseComesDownToTheStaticPitchAfterTouchdown)
{
    AiAircraft& a = touchedDown({130, 125, 120, 115, 110});
    const double staticPitch = a.staticPitch;
    double previous = a.pitch;
    // One tick short of the end, so the flag still has to be set on every pass.
    for (int i = 0; i < 349; ++i) {
        tick();
        EXPECT_GE(a.pitch, previous);
        EXPECT_TRUE(a.derotating) << i;
        previous = a.pitch;
    }
    run(2);
    EXPECT_FALSE(a.derotating);
    // Compared exactly: the pitch has to end on the static value itself, not on a sum of several
    // hundred rounded steps.
    EXPECT_EQ(a.pitch, staticPitch);
    EXPECT_EQ(a.flarePhase, 0);
    EXPECT_EQ(a.bank, 0);
}

TEST_F(Landing, TheSpoilersStayOutUntilNinetyKnots)
{
    connectSimulator();
    // After connecting, so that the calls made by the connection itself are not counted among the
    // writes.
    si::clearRecording();
    // Points fall due every 400 ticks, so the one at 85 kt, the first below 90, is reached at tick
    // 1600.
    AiAircraft& a = touchedDown({130, 120, 105, 95, 85, 60, 40, 30});
    takeEvents();
    std::int32_t retractedAt = -1;
    double speedThen = 0;
    for (int i = 0; i < 2400; ++i) {
        // Read before the tick, which may move on to the next point and drop this one.
        const double front = a.stream.front().groundSpeed;
        tick();
        const Events e = takeEvents();
        if (hasEvent(e, SimEventId::spoilersSet, 0) && retractedAt < 0) {
            // The tick has already advanced the counter, so one less is the tick that sent the
            // event.
            retractedAt = g_trafficTicks.load() - 1;
            speedThen = front;
            EXPECT_EQ(controlWrites().size(), 1U) << "the spoilers handle and both levers at once";
            EXPECT_TRUE(hasEvent(e, SimEventId::flapsSet, 3072));
        }
        EXPECT_FALSE(hasEvent(e, SimEventId::spoilersSet, 16383));
    }
    ASSERT_GE(retractedAt, 0);
    EXPECT_LE(speedThen, 90.0);
    EXPECT_GT(speedThen, 80.0) << "the first segment from a point at 90 kt or less";
    ASSERT_FALSE(controlWrites().empty());
    EXPECT_EQ(controlWrites().front(), (std::vector<double>{0, 0, 0}));
    EXPECT_TRUE(a.landingRoll) << "still on the runway";
}

TEST_F(Landing, TurningOffTheRunwayEndsTheRoll)
{
    // The course changes by 60 degrees at the fourth point, due at tick 1200. That ends the
    // landing roll.
    AiAircraft& a = touchedDown({80, 50, 30, 20, 15, 12}, 60);
    runUntil([&] { return !a.landingRoll; }, 3000);
    // runUntil also returns when its limit of ticks is used up, so the condition is checked again
    // before the rest.
    ASSERT_FALSE(a.landingRoll);
    EXPECT_EQ(a.touchdownHeading, 0);
    EXPECT_EQ(a.motionState, MotionState::taxi);
    EXPECT_EQ(a.flapsIndex, 0);
    EXPECT_EQ(a.throttleIndex, 0);
    const Events events = takeEvents();
    const Events taxiLights = lightEvents(AiLights{1, 1, 0, 1, 0, 1, 1});
    // Looks for the light events as one unbroken run in this order, with other events allowed
    // before and after.
    EXPECT_NE(std::search(events.begin(), events.end(), taxiLights.begin(), taxiLights.end()), events.end());
}

TEST_F(Landing, ATouchAndGoRollsForTakeoffWithItsSpoilersIn)
{
    connectSimulator();
    si::clearRecording();
    AiAircraft& a = touchedDown({120, 118});
    // Moves the aircraft past the de-rotation into the plain roll, the state in which the new
    // points reach it.
    a.derotating = false;
    a.flarePhase = 0;
    a.motionState = MotionState::taxi;
    a.throttleIndex = 0;
    takeEvents();
    const LatLon last{a.stream.back().lat, a.stream.back().lon};
    // The data lifts off again.
    a.addPosition(trackPoint(Pt{along(last, 0, 0.3), 1200, 140, 150, true, 1200}));
    EXPECT_FALSE(a.takeoffRoll) << "one airborne point after a ground point is not yet a touch and go";
    a.addPosition(trackPoint(Pt{along(last, 0, 0.6), 1800, 150, 400, true, 1500}));
    // No tick has run since the points were added, so the decision falls in addPosition itself.
    // The motion state follows later, when the aircraft lifts off.
    EXPECT_TRUE(a.takeoffRoll);
    EXPECT_EQ(a.motionState, MotionState::taxi);
    EXPECT_EQ(a.windowAfter, 5000);
    Events events = takeEvents();
    EXPECT_TRUE(hasEvent(events, SimEventId::throttleSet, 11468));
    EXPECT_TRUE(hasEvent(events, SimEventId::spoilersSet, 0));
    EXPECT_EQ(controlWrites(), (std::vector<std::vector<double>>{{0, 0, 0}})) << "no reverse on the go-around";

    runUntil([&] { return a.motionState == MotionState::takeOff; }, 3000);
    ASSERT_EQ(a.motionState, MotionState::takeOff);
    EXPECT_FALSE(a.landingRoll);
    EXPECT_FALSE(a.landedHere);
    // Kept apart from the earlier events, so that the check below proves a second spoiler event
    // and not the one sent at the start of the roll.
    const Events climbOut = takeEvents();
    events.insert(events.end(), climbOut.begin(), climbOut.end());
    EXPECT_TRUE(hasEvent(climbOut, SimEventId::spoilersSet, 0)) << "spoilers in for the climb-out";
    EXPECT_FALSE(hasEvent(events, SimEventId::spoilersSet, 16383));
    EXPECT_EQ(a.throttleIndex, 4);
}

TEST_F(Landing, ATouchAndGoClimbsAwayAlsoWithoutVerticalRatesAndLevelAirborneFlagsStartNone)
{
    // After the roll-out's ground points at 130 to 126 kt, points every two
    // seconds flagged airborne, faster each time; handed over ten seconds
    // before they fall due.
    const struct {
        const char* name;
        std::vector<double> aboveGroundFt;  // of each point, one after the other
        double verticalRateFpm;            // received with each point
        // Expected alike for the take-off roll, the take-off state and leaving the ground.
        bool touchAndGo;
    } cases[] = {
        {"climbing at 1800 ft/min, its rate received", {60, 120, 180, 240, 300, 360, 420, 480, 540, 600}, 1800, true},
        {"climbing at 1800 ft/min, no rate received", {60, 120, 180, 240, 300, 360, 420, 480, 540, 600}, 0, true},
        {"climbing at 750 ft/min in 25 ft steps, no rate received", {25, 50, 50, 75, 100, 100, 125, 150, 150, 175},
         0, true},
        {"level, 25 ft above the runway with 25 ft of jitter", {25, 50, 25, 0, 25, 50, 25, 0, 50, 25}, 0, false},
        {"level, climbing 50 ft in 25 ft steps and back", {0, 25, 50, 25, 50, 25, 0, 25, 50, 25}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AiAircraft& a = touchedDown({130, 128, 126});
        a.altitude = elevationFt + cgFt;
        // A copy, because the stream changes once the new points are added.
        const TrackPoint last = a.stream.back();
        std::vector<Pt> points;
        LatLon at{last.lat, last.lon};
        for (std::size_t i = 0; i < std::size(c.aboveGroundFt); ++i) {
            const double kt = 140 + static_cast<double>(i);
            at = along(at, 0, kt / 3600 * 2);
            // The last ground point is due at tick 800, so these follow from 1000 to 2800.
            points.push_back(Pt{at, last.dueTick + 200 * static_cast<std::int32_t>(i + 1), kt,
                                elevationFt + c.aboveGroundFt[i], true, c.verticalRateFpm});
        }
        bool takeoffRoll = false;
        bool inTakeoff = false;
        bool leftTheGround = false;
        double highestFt = 0;
        for (int i = 0; i < 4000 && a.simStatus == SimStatus::inSim; ++i) {
            // A loop and not a single test, so that all points that have come within ten seconds
            // are handed over. The first, due at 1000, goes in at tick 0.
            while (!points.empty() && points.front().due - 1000 <= g_trafficTicks.load()) {
                a.addPosition(trackPoint(points.front()));
                points.erase(points.begin());
            }
            a.agl = std::max(0.0, a.altitude - elevationFt);  // the simulator's reply
            tick();
            // Keeps a state that was seen once, as the aircraft may have left it again by the end.
            takeoffRoll = takeoffRoll || a.takeoffRoll;
            inTakeoff = inTakeoff || a.motionState == MotionState::takeOff;
            leftTheGround = leftTheGround || !a.onGround;
            highestFt = std::max(highestFt, a.altitude);
        }
        EXPECT_EQ(takeoffRoll, c.touchAndGo);
        EXPECT_EQ(inTakeoff, c.touchAndGo);
        EXPECT_EQ(leftTheGround, c.touchAndGo);
        if (c.touchAndGo) {
            // That is 250 ft; even the slowest climb ends in a point at 275 ft.
            EXPECT_GT(highestFt, elevationFt + 150) << "it climbs away";
        } else {
            // An aircraft that rolled to the end of its points may have left the simulator, which
            // also counts as a roll-out.
            EXPECT_TRUE(a.landingRoll || a.simStatus != SimStatus::inSim) << "it rolls out";
        }
    }
}

TEST_F(Landing, NoStepLeftFromTheAirOrTheCreationTurnsAnAircraftOnTheGround)
{
    const struct {
        const char* name;
        MotionState state;
        // Either value would show quickly: 0.002 adds up to a full radian in the 500 ticks of one
        // leg, and 4.2 is about the 240 degrees of the heading.
        double headingStep;  // radians per tick, left when the ground leg starts
    } cases[] = {
        {"after a landing", MotionState::airborne, 0.002},
        {"created on the ground with its heading as the step", MotionState::taxi, 4.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LatLon at{50.03, 8.56};
        std::vector<Pt> points;
        for (int i = 0; i < 6; ++i) {
            // All points lie on one line at 240 degrees, so any change of heading can only come
            // from the left-over step.
            points.push_back(Pt{at, 500 * i, 15});
            at = along(at, 240, 15.0 / 3600 * 5);
        }
        AiAircraft& a = put(aircraft(2, c.state, points));
        a.heading = 240 * g_degToRad;
        a.headingStep = c.headingStep;
        g_trafficTicks = 0;
        const std::vector<Sample> samples = run(2400);
        // The last point is due at tick 2500, so the aircraft still has a leg to follow in every
        // sample.
        ASSERT_EQ(samples.size(), 2400U);
        for (const Sample& s : samples) {
            EXPECT_NEAR(s.position.heading, 240 * g_degToRad, 0.5 * g_degToRad) << "tick " << s.tick;
        }
    }
}

TEST_F(Landing, ATurnOnTheGroundTurnsWithinItsTurnRateLimit)
{
    LatLon at{50.03, 8.56};
    const LatLon corner = along(at, 0, 0.05);
    // A right angle from north to east at 12 kt: each leg of 0.05 nm takes 15 seconds, or 1500
    // ticks.
    AiAircraft& a = put(aircraft(2, MotionState::taxi,
                                 {Pt{at, 0, 12}, Pt{corner, 1500, 12}, Pt{along(corner, 90, 0.05), 3000, 12},
                                  Pt{along(corner, 90, 0.1), 4500, 12}}));
    a.heading = 0;
    const std::vector<Sample> samples = run(3000);
    double largest = 0;
    // Takes the greatest change between two neighbouring ticks, which is the turn rate in radians
    // per tick.
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, std::abs(samples[i].position.heading - samples[i - 1].position.heading));
    }
    // The corner runs as a curve, the rate fitted to its time: at most three times the base rate.
    EXPECT_LE(largest, 3 * a.baseTurnRate + 1e-12);
    EXPECT_NEAR(samples.back().position.heading, 90 * g_degToRad, 0.5 * g_degToRad) << "facing the new course";
}

}  // namespace
