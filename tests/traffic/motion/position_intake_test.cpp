// The intake of received positions into a stream: stops and jitter, points that
// contradict the motion, stopped runs on the ground, due ticks that increase,
// the standing aircraft that sets off, the approach's own rules and the length limit.

#include "motion_fixture.h"

using namespace motion_test;

namespace {

// Builds short streams by hand, passes one more position to addPosition, and checks whether the
// stream grew, shrank or stayed as it was and what the new last point holds. The outcome depends
// on where the point lies relative to the last one and on the aircraft's state, flags and heading,
// so each case sets these before the call. Most tests call addPosition on a loose aircraft. Where
// ticking or removal matters, the aircraft is first handed to put, and run then advances the
// traffic clock.
class PositionIntake : public MotionTest {};

TEST_F(PositionIntake, PointsAtTheLastPositionStopJitterCopiesAndContradictionsAreDropped)
{
    const LatLon at{50.03, 8.56};
    // About 13 m from the last position: 11 m in latitude and 7 m in longitude. The far point at
    // 0.05 nm is about 93 m away, well outside what counts as jitter.
    const LatLon jitter{at.lat + 0.0001, at.lon - 0.0001};
    const LatLon far = along(at, 90, 0.05);
    const struct {
        const char* name;
        MotionState state;
        bool onGround;
        bool takeoffRoll;
        double lastKt;
        Pt point;
        bool taken;
        bool stopped;
        double speedKt;  // of the point taken
        // True where a stop must repeat the last point's coordinates exactly instead of the
        // received ones, so that jitter does not shift a standing aircraft.
        bool copyOfLast;
    } cases[] = {
        {"same position while taxiing: a stop at 0 kt", MotionState::taxi, true, false, 10, {at, 900, 8}, true, true, 0, false},
        {"same position in the air", MotionState::airborne, false, false, 250, {at, 900, 250, 3000, true}, false, false, 0, false},
        {"same position flying though the point is not", MotionState::taxi, false, false, 10, {at, 900, 0}, false, false, 0, false},
        {"same position in a fast take-off roll", MotionState::taxi, true, true, 35, {at, 900, 35}, false, false, 0, false},
        {"same position at the start of a take-off roll", MotionState::taxi, true, true, 25, {at, 900, 20}, true, true, 0, false},
        {"jitter of a standing aircraft", MotionState::taxi, true, false, 0, {jitter, 900, 3}, true, true, 0, true},
        {"jitter of a new aircraft", MotionState::newAircraft, false, false, 0, {jitter, 900, 3}, true, true, 0, true},
        {"jitter in a fast take-off roll", MotionState::taxi, true, true, 55, {jitter, 900, 50}, false, false, 0, false},
        {"jitter in a slow take-off roll", MotionState::taxi, true, true, 45, {jitter, 900, 50}, true, true, 0, true},
        {"far point at 0 kt after 300 kt in the air", MotionState::airborne, false, false, 300, {far, 900, 0, 3000, true}, false, false, 0, false},
        {"far point at 0 kt while taxiing", MotionState::taxi, true, false, 60, {far, 900, 0}, true, false, 0, false},
        {"far point moving", MotionState::airborne, false, false, 300, {far, 900, 290, 3000, true}, true, false, 290, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_trafficTicks = 100;
        const bool airborne = c.state == MotionState::airborne;
        // The last point is due at 1000 while every case's new point claims tick 900. A taken
        // point therefore has to be moved to 1001, because due ticks in the stream must increase.
        AiAircraft a = aircraft(2, c.state, {Pt{along(at, 270, 0.05), 500, c.lastKt, airborne ? 3000.0 : 0.0, airborne},
                                             Pt{at, 1000, c.lastKt, airborne ? 3000.0 : 0.0, airborne}});
        a.onGround = c.onGround;
        a.takeoffRoll = c.takeoffRoll;
        if (c.state == MotionState::newAircraft) {
            a.simStatus = SimStatus::notInSim;
        }
        // Copied before the call, since addPosition changes the stream and its back is then the
        // new point.
        const TrackPoint last = a.stream.back();
        a.addPosition(trackPoint(c.point));
        ASSERT_EQ(a.stream.size(), c.taken ? 3U : 2U);
        if (!c.taken) {
            continue;
        }
        const TrackPoint& p = a.stream.back();
        EXPECT_EQ(p.stopped, c.stopped);
        EXPECT_EQ(p.groundSpeed, c.speedKt);
        EXPECT_EQ(p.dueTick, 1001) << "due one tick after the last point";
        if (c.copyOfLast) {
            EXPECT_EQ(p.lat, last.lat);
            EXPECT_EQ(p.lon, last.lon);
        } else {
            EXPECT_EQ(p.lat, c.point.at.lat);
        }
    }
}

TEST_F(PositionIntake, AShortStopOnTheGroundGoesWhenTheAircraftMovesOn)
{
    // Moving, then a stop of some length, then moving again.
    const LatLon start{50.03, 8.56};
    const LatLon m = along(start, 0, 0.03);
    const struct {
        const char* name;
        // Counted from the last moving point, due at 700, to the last stop. At 100 ticks a second,
        // 1000 is ten seconds.
        std::int32_t stopTicks;
        // 0.05 nm is about 93 m and 0.01 nm about 18.5 m, one on each side of the 22 m in the case
        // names.
        double onwardNm;  // from the stop to the new moving point
        bool stopKept;
    } cases[] = {
        {"10 s stop", 1000, 0.05, false},
        {"20 s stop, then on more than 22 m", 2000, 0.05, true},
        {"20 s stop, then on less than 22 m", 2000, 0.01, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_trafficTicks = 0;
        AiAircraft a = aircraft(2, MotionState::taxi, {Pt{start, 100, 10}, Pt{along(start, 0, 0.015), 400, 10}, Pt{m, 700, 10}});
        // Two stops at the last moving position, half the stop time apart. For the 10 s case they
        // fall due at 1200 and 1700, which makes five points with the three moving ones.
        for (const std::int32_t due : {700 + c.stopTicks / 2, 700 + c.stopTicks}) {
            a.addPosition(trackPoint(Pt{m, due, 0}));
        }
        ASSERT_EQ(a.stream.size(), 5U);
        ASSERT_TRUE(a.stream[3].stopped && a.stream[4].stopped);
        a.addPosition(trackPoint(Pt{along(m, 0, c.onwardNm), 700 + c.stopTicks + 500, 10}));
        // Either both stops stay, giving 3 + 2 + 1 = 6 points, or both go and the new point
        // directly follows the three moving ones, giving 4.
        EXPECT_EQ(a.stream.size(), c.stopKept ? 6U : 4U);
        EXPECT_FALSE(a.stream.back().stopped);
        EXPECT_GT(a.stream.back().dueTick, a.stream[a.stream.size() - 2].dueTick);
    }
}

TEST_F(PositionIntake, AStreamOfStopsShrinksToItsFrontPoint)
{
    const LatLon at{50.03, 8.56};
    AiAircraft a = aircraft(2, MotionState::taxi, {Pt{at, 100}, Pt{at, 400}, Pt{at, 700}});
    // The whole stream has to count as standing, the front point included, before the next stop
    // arrives.
    a.stream[1].stopped = true;
    a.stream[2].stopped = true;
    a.stream[0].stopped = true;
    a.addPosition(trackPoint(Pt{at, 1000}));
    // The points due at 400 and 700 go. The front keeps tick 100 and the new stop follows it, so a
    // long wait does not pile up points.
    ASSERT_EQ(a.stream.size(), 2U);
    EXPECT_EQ(a.stream[0].dueTick, 100);
    EXPECT_EQ(a.stream[1].dueTick, 1000);
}

TEST_F(PositionIntake, AStandingAircraftSetsOffOnTheNextTick)
{
    const LatLon at{50.03, 8.56};
    // The front point is due at tick 1073741824, so the aircraft would stand there practically for
    // ever unless the intake brings that tick forward.
    AiAircraft& a = put(aircraft(2, MotionState::taxi, {Pt{at, 1 << 30}}));
    a.stream.front().stopped = true;
    g_trafficTicks = 500;
    run(3);
    EXPECT_EQ(a.lat, at.lat) << "standing while its one point is a stop";
    a.addPosition(trackPoint(Pt{along(at, 45, 0.05), 2000, 12}));
    // Three runs took the clock from 500 to 503, so the next tick is 504. The front point also
    // takes over the new point's 12 kt, as a stop has no speed of its own to set off with.
    EXPECT_EQ(a.stream.front().dueTick, 504);
    EXPECT_EQ(a.stream.front().groundSpeed, 12);
    run(1);
    EXPECT_EQ(a.lat, at.lat) << "the advance comes with the next tick";
    // This run handles tick 504, when the front point falls due: it leaves the stream, only the
    // new point remains, and the aircraft moves north-east towards it.
    run(1);
    EXPECT_GT(a.lat, at.lat);
    EXPECT_EQ(a.stream.size(), 1U);
}

TEST_F(PositionIntake, AnOverlongStreamRemovesItsAircraft)
{
    std::vector<Pt> points;
    // 201 points due from tick 0 to 20000. The one added below is new in place and time, so only
    // the length of the stream speaks against it.
    for (int i = 0; i < 201; ++i) {
        points.push_back(Pt{{50.0 + i * 0.001, 8.0}, 100 * i, 250, 3000, true});
    }
    AiAircraft& a = put(aircraft(2, MotionState::airborne, points));
    a.addPosition(trackPoint(Pt{{50.3, 8.0}, 30000, 250, 3000, true}));
    EXPECT_EQ(a.stream.size(), 201U) << "the point is dropped";
    EXPECT_EQ(a.simStatus, SimStatus::beingRemoved);
    EXPECT_EQ(g_removalQueue, std::deque<std::uint32_t>{g_objectId});
}

TEST_F(PositionIntake, NewDataEndsAnExtrapolationUnlessItLiesBehindAFlyingAircraft)
{
    const LatLon at{51.0, 7.0};
    const struct {
        const char* name;
        bool onGround;
        double bearingDeg;  // of the new point from the last one
        bool taken;
    } cases[] = {
        {"ahead in the air", false, 20, true},
        {"behind in the air", false, 180, false},
        {"behind on the ground", true, 180, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double altitude = c.onGround ? 0 : 3000;
        const double knots = c.onGround ? 20 : 200;
        const LatLon last = along(at, 0, 0.4);
        AiAircraft a = aircraft(2, c.onGround ? MotionState::taxi : MotionState::airborne,
                                {Pt{at, 100, knots, altitude, !c.onGround}, Pt{last, 900, knots, altitude, !c.onGround}});
        a.heading = 0;
        // Six extrapolated points already used. A point that is taken resets this to 0 and opens
        // both time windows to 3000; a dropped one must leave count and windows untouched.
        a.extrapolationCount = 6;
        a.addPosition(trackPoint(Pt{along(last, c.bearingDeg, 0.5), 1700, knots, altitude, !c.onGround}));
        EXPECT_EQ(a.stream.size(), c.taken ? 3U : 2U);
        EXPECT_EQ(a.extrapolationCount, c.taken ? 0 : 6);
        EXPECT_EQ(a.windowBefore, c.taken ? 3000 : 1000);
        EXPECT_EQ(a.windowAfter, c.taken ? 3000 : 1000);
    }
}

TEST_F(PositionIntake, OnApproachAndInTheLandingRollPointsBehindTheAircraftGo)
{
    const LatLon f{52.3, 4.76};
    const double north = 0;

    // On approach with one point: a point behind is dropped, one ahead taken (its
    // speed cut to the last point's when above 40 kt).
    AiAircraft approach = aircraft(2, MotionState::airborne, {Pt{f, 100, 140, 800, true}});
    approach.approach = true;
    approach.heading = north;
    // Bearing 170 with the aircraft heading north puts the point behind it, whereas bearing 10
    // below is ahead.
    approach.addPosition(trackPoint(Pt{along(f, 170, 0.3), 600, 140, 700, true}));
    EXPECT_EQ(approach.stream.size(), 1U);
    approach.addPosition(trackPoint(Pt{along(f, 10, 0.3), 600, 160, 700, true}));
    ASSERT_EQ(approach.stream.size(), 2U);
    EXPECT_EQ(approach.stream[1].groundSpeed, 140);
    approach.addPosition(trackPoint(Pt{{approach.stream[1].lat, approach.stream[1].lon}, 900, 150, 700, true}));
    EXPECT_EQ(approach.stream.size(), 2U) << "a point at the last position is dropped";

    // Longer stream: a new point behind the last one removes it, and the one before
    // it when that too lies ahead of the new point.
    AiAircraft longer = aircraft(2, MotionState::airborne,
                                 {Pt{f, 100, 140, 800, true}, Pt{along(f, 0, 0.3), 600, 140, 700, true},
                                  Pt{along(f, 0, 0.6), 1100, 140, 600, true}, Pt{along(f, 0, 0.9), 1600, 140, 500, true}});
    longer.approach = true;
    longer.heading = north;
    // The new point at 0.45 nm lies behind those at 0.9 and 0.6 nm, so both go. The one at 0.3 nm
    // is still behind it and stays, leaving 0, 0.3 and 0.45.
    longer.addPosition(trackPoint(Pt{along(f, 0, 0.45), 2100, 130, 450, true}));
    ASSERT_EQ(longer.stream.size(), 3U);
    EXPECT_NEAR(longer.stream[1].lat, along(f, 0, 0.3).lat, 1e-12);
    EXPECT_FALSE(longer.stream.back().stopped);

    // In the landing roll a point far behind puts the front point where the aircraft is.
    g_trafficTicks = 700;
    AiAircraft roll = aircraft(2, MotionState::taxi, {Pt{f, 650, 100}});
    roll.landingRoll = true;
    roll.heading = north;
    // The aircraft has already rolled 0.05 nm past its front point, which fell due at 650. The
    // received point lies 0.2 nm south of that front point, so 0.25 nm behind the aircraft.
    roll.lat = along(f, 0, 0.05).lat;
    roll.addPosition(trackPoint(Pt{along(f, 180, 0.2), 1500, 60}));
    ASSERT_EQ(roll.stream.size(), 2U);
    EXPECT_EQ(roll.stream.front().lat, roll.lat);
    EXPECT_EQ(roll.stream.front().dueTick, 701);
    // Takes the point just added off again but keeps the moved front point. Unlike a taxiing
    // aircraft, one in its landing roll does not accept a point behind it while extrapolating.
    roll.stream.resize(1);
    roll.extrapolationCount = 3;
    roll.addPosition(trackPoint(Pt{along(f, 180, 0.3), 1600, 60}));
    EXPECT_EQ(roll.stream.size(), 1U) << "dropped while extrapolating";
}

}  // namespace
