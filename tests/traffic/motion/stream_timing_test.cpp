// The timing of the stream, tick by tick: a straight leg ends exactly on its
// target point (also across the 180th meridian), and the next point's due tick
// follows the distance and the speed within the aircraft's time windows.

#include "motion_fixture.h"

#include "traffic/motion/motion_step.h"

#include <algorithm>

using namespace motion_test;

namespace {

class StreamTiming : public MotionTest {};

// The tick at which the aircraft advances to its next point, and that point then.
struct Advance {
    std::int32_t tick = 0;
    TrackPoint target;
};

TEST_F(StreamTiming, AStraightLegEndsExactlyOnItsTargetPoint)
{
    const struct {
        const char* name;
        LatLon start;
        double bearingDeg;
        double knots;
        bool air;
        std::int32_t lateTicks;  // how much later the point was received than its distance needs
    } cases[] = {
        {"air north-east", {52.0, 4.7}, 45, 250, true, 0},
        {"air, point received late", {52.0, 4.7}, 200, 300, true, 400},
        {"air across the 180th meridian eastwards", {-16.9, 179.995}, 90, 280, true, 0},
        {"air across the 180th meridian westwards", {-16.9, -179.995}, 270, 280, true, -300},
        {"taxi south", {50.03, 8.56}, 180, 15, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_trafficTicks = 1000;
        const double legNm = c.knots / 3600.0 * 8;  // eight seconds apart
        std::vector<Pt> points;
        LatLon at = c.start;
        std::int32_t due = 1000;
        for (int i = 0; i < 5; ++i) {
            points.push_back(Pt{at, due, c.knots, c.air ? 3000.0 : 0.0, c.air, 0, c.knots});
            at = along(at, c.bearingDeg, legNm);
            due += ticksFor(legNm, c.knots) + c.lateTicks;
        }
        put(aircraft(2, c.air ? MotionState::airborne : MotionState::taxi, points));
        plane().agl = c.air ? 3000 : 0;

        // Each advance plans towards the next point; when that point falls due the
        // aircraft stands exactly on it, and the next leg starts from there.
        std::vector<Advance> advances;
        double largestStepM = 0;
        AiPositionUpdate last{};
        bool haveLast = false;
        for (int t = 0; t < 5000 && plane().simStatus == SimStatus::inSim && plane().stream.size() > 1; ++t) {
            const std::int32_t before = plane().stream.front().dueTick;
            const std::size_t sizeBefore = plane().stream.size();
            const std::vector<AiPositionUpdate> sent = tick();
            ASSERT_EQ(sent.size(), 1U);
            if (plane().stream.size() < sizeBefore) {
                advances.push_back(Advance{g_trafficTicks.load() - 1, plane().stream.front()});
                EXPECT_LE(before, g_trafficTicks.load() - 1) << "an advance only when the point falls due";
            }
            if (haveLast) {
                largestStepM = std::max(largestStepM, distanceM(last.latitude, last.longitude, sent[0].latitude,
                                                                sent[0].longitude));
            }
            last = sent[0];
            haveLast = true;
            // At the tick a target falls due, the position sent the tick before is the target.
            for (const Advance& a : advances) {
                if (a.target.dueTick == g_trafficTicks.load()) {
                    EXPECT_NEAR(sent[0].latitude, a.target.lat, 1e-9);
                    EXPECT_NEAR(sent[0].longitude, a.target.lon, 1e-9);
                    EXPECT_GE(a.target.dueTick - a.tick, 25);
                }
            }
            EXPECT_GE(sent[0].longitude, -180.0);
            EXPECT_LE(sent[0].longitude, 180.0);
        }
        EXPECT_GE(advances.size(), 3U);
        // No step is longer than the speed allows in 10 ms (with the re-timing's slack).
        EXPECT_LT(largestStepM, c.knots * 1852.0 / 360000.0 * 1.6);
    }
}

TEST_F(StreamTiming, TheNextPointIsRetimedFromItsDistanceAndSpeedWithinTheWindows)
{
    const std::int32_t now = 5000;
    const struct {
        const char* name;
        double legNm;
        double knots;       // both points' ground speed
        std::int32_t dueIn;  // the point's due tick, from now
        std::int32_t before;
        std::int32_t after;
        std::int32_t extrapolating;
        std::int32_t expectedIn;
    } cases[] = {
        {"on time", 1, 360, 1000, 1000, 1000, 0, 1000},
        {"travel inside the window", 1, 360, 1500, 1000, 1000, 0, 1000},
        {"later than the window allows", 1, 36, 1000, 1000, 1000, 0, 2000},
        {"earlier than the window allows", 0.5, 360, 3000, 1000, 1000, 0, 2000},
        {"the wider window of a take-off", 1, 36, 1000, 3000, 5000, 0, 6000},
        {"never less than 25 ticks", 0.001, 360, 10, 1000, 1000, 0, 25},
        {"a point far behind is due now, not in the past", 1, 360, -5000, 1000, 1000, 0, 0},
        {"extrapolated points are not held in the window", 1, 36, 1000, 1000, 1000, 5, 10000},
        // 5 nm at 0.00084 kt would be 2,142,857,143 ticks, past the counter's range from now.
        {"an extrapolated crawl takes a day at most", 5, 0.00084, 1000, 1000, 1000, 5, g_ticksPerDay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_trafficTicks = now;
        const LatLon f{51.0, 7.0};
        AiAircraft a = aircraft(2, MotionState::airborne,
                                {Pt{f, now, c.knots, 3000, true}, Pt{along(f, 90, c.legNm), now + c.dueIn, c.knots, 3000, true}});
        a.windowBefore = c.before;
        a.windowAfter = c.after;
        a.extrapolationCount = c.extrapolating;
        a.timeAirSegment();
        EXPECT_EQ(a.stream[1].dueTick, now + c.expectedIn);
    }
}

TEST_F(StreamTiming, SpeedsAndStopsOfTheRetiming)
{
    const std::int32_t now = 2000;
    g_trafficTicks = now;
    const LatLon f{51.0, 7.0};
    const LatLon s = along(f, 0, 1);

    // Both points at 0 kt: the speed is the distance over their received time apart.
    AiAircraft standing = aircraft(2, MotionState::taxi, {Pt{f, now}, Pt{s, now + 600}});
    EXPECT_NEAR(standing.segmentSpeed(), 600.0, 1e-6);
    standing.timeGroundSegment();
    EXPECT_EQ(standing.stream[1].dueTick, now + 600);

    // On approach towards a ground point the front point's speed counts, 100 kt without one.
    AiAircraft final = aircraft(2, MotionState::airborne, {Pt{f, now, 0, 500, true}, Pt{s, now + 2000, 140, 0, false}});
    final.approach = true;
    final.windowAfter = 5000;
    final.timeAirSegment();
    EXPECT_EQ(final.stream[1].dueTick, now + 3600);

    // A stop keeps its length behind the front point, within the windows.
    AiAircraft stop = aircraft(2, MotionState::taxi, {Pt{f, now - 300}, Pt{f, now + 700}});
    stop.stream[1].stopped = true;
    stop.timeGroundSegment();
    EXPECT_EQ(stop.stream[1].dueTick, now + 700);
    stop.stream[0].dueTick = now - 1000;
    stop.stream[1].dueTick = now - 500;
    stop.timeGroundSegment();
    EXPECT_EQ(stop.stream[1].dueTick, now + 25) << "at least 25 ticks from now";
    stop.stream[0].dueTick = now - 2000;
    stop.stream[1].dueTick = now - 990;
    stop.timeGroundSegment();
    EXPECT_EQ(stop.stream[1].dueTick, now + 10) << "held by the 1000-tick window";

    // In the air a stop is left alone, except for a rotorcraft, which hovers.
    for (const std::int32_t category : {2, 5}) {
        AiAircraft a = aircraft(category, MotionState::airborne,
                                {Pt{f, now - 1000, 0, 500, true}, Pt{f, now - 900, 0, 500, true}});
        a.stream[1].stopped = true;
        a.timeAirSegment();
        EXPECT_EQ(a.stream[1].dueTick, category == 5 ? now + 25 : now - 900) << category;
    }
}

TEST_F(StreamTiming, TheWindowsNarrowOnOrdinarySegmentsAndOpenAgainWhenNeeded)
{
    g_trafficTicks = 100;
    const LatLon f{51.0, 7.0};
    std::vector<Pt> points;
    for (int i = 0; i < 6; ++i) {
        points.push_back(Pt{along(f, 90, 0.05 * i), 100 + 120 * i, 15});
    }
    put(aircraft(2, MotionState::taxi, points));
    plane().windowBefore = 3000;
    plane().windowAfter = 1050;
    runUntil([] { return plane().stream.size() <= 3; });
    EXPECT_EQ(plane().windowBefore, 2700) << "one step of 100 per ground segment";
    EXPECT_EQ(plane().windowAfter, 1000) << "never below 1000";
}

}  // namespace
