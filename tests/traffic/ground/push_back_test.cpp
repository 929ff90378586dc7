// The ways off a stand, tick by tick: the push back two and a half stand radii
// back, its tail swing to the side the data tells (or straight back without
// one), the hold with engines running, the taxi once the data moves away; the
// pull out to a point two half spans ahead.

#include "stand_fixture.h"

#include <algorithm>

using namespace ground_test;

namespace {

using Events = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

const AiLights leavingLights{1, 1, 0, 1, 0, 1, 0};

class PushBack : public StandTest {
protected:
    // The parked aircraft sees a point 25 m behind its stand: more than a half span at once.
    AiAircraft& leaveBackwards()
    {
        AiAircraft& a = parked();
        a.addPosition(received(fromStand(1, 270), 210));
        a.addPosition(received(fromStand(25, 270), 220, 3));
        return a;
    }
    static bool contains(const Events& events, const Events& part)
    {
        return std::search(events.begin(), events.end(), part.begin(), part.end()) != events.end();
    }
};

TEST_F(PushBack, TheTailSwingsToTheSideTheDataTells)
{
    const double standDeg = g_standHeadingDeg;
    const LatLon straightBack = fromStand(2.5 * g_standRadiusM, standDeg + 180);
    const struct {
        const char* name;
        bool headingValid;
        double headingDeg;
        double trackDeg;
        LatLon end;          // where the push back ends
        double endHeadingDeg;
    } cases[] = {
        {"a heading clockwise of the aircraft's", true, standDeg + 10, 0,
         along(straightBack, standDeg - 90, g_halfSpanNm), standDeg + 90},
        {"a track anticlockwise of it", false, 0, standDeg - 10, along(straightBack, standDeg + 90, g_halfSpanNm),
         standDeg - 90},
        {"neither heading nor track: straight back", false, 0, 0, straightBack, standDeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AiAircraft& a = leaveBackwards();
        EXPECT_TRUE(a.leavingStand);
        EXPECT_FALSE(g_stands.front().taken) << "the stand is free once its aircraft leaves";
        EXPECT_FALSE(a.standHeld);
        takeEvents();
        run(2);  // the week point is due on the next tick
        ASSERT_EQ(a.motionState, MotionState::pushBack);
        EXPECT_TRUE(contains(takeEvents(), lightEvents(leavingLights)));
        // Straight back first: the midpoint, then the straight-back point, then a side point.
        ASSERT_EQ(a.stream.size(), 3U);
        EXPECT_LT(distanceM(a.stream[1].lat, a.stream[1].lon, straightBack.lat, straightBack.lon), 0.01);
        TrackPoint side = received(fromStand(30, 300), 300);
        side.headingValid = c.headingValid;
        side.trueHeading = c.headingDeg * g_degToRad;
        side.track = c.trackDeg;
        a.addPosition(side);
        EXPECT_EQ(a.stream.size(), 3U) << "a point during the push back is never taken";

        std::vector<Sample> samples = runUntil([&] { return a.motionState != MotionState::pushBack; });
        ASSERT_EQ(a.motionState, MotionState::pushedBack);
        ASSERT_FALSE(samples.empty());
        for (const Sample& s : samples) {
            EXPECT_LE(s.position.airspeed, 0) << "backwards";
        }
        const AiPositionUpdate& end = samples.back().position;
        EXPECT_LT(distanceM(end.latitude, end.longitude, c.end.lat, c.end.lon), 0.1);
        EXPECT_NEAR(gf_turnRad(end.heading, c.endHeadingDeg * g_degToRad), 0, 3 * g_degToRad);
        const Events events = takeEvents();
        EXPECT_EQ(countEvent(events, SimEventId::engineAutoStart), 1U);
        EXPECT_TRUE(hasEvent(events, SimEventId::flapsSet, 3072)) << "taxi flaps";
    }
}

TEST_F(PushBack, HeldAfterThePushBackUntilTheDataMovesAway)
{
    AiAircraft& a = leaveBackwards();
    runUntil([&] { return a.motionState == MotionState::pushedBack; });
    run(400);
    ASSERT_EQ(a.motionState, MotionState::pushedBack);
    const LatLon held{a.lat, a.lon};
    const std::size_t before = a.stream.size();
    const std::int32_t now = g_trafficTicks.load();
    // The first point has none before it; then one nearer than it, one too near, and one moving away.
    const struct {
        double halfSpans;
        bool starts;
    } points[] = {{5, false}, {3, false}, {2, false}, {3.5, true}};
    LatLon away;
    for (const auto& p : points) {
        SCOPED_TRACE(p.halfSpans);
        away = along(held, 0, p.halfSpans * g_halfSpanNm);
        a.addPosition(received(away, now + 100, 5));
        EXPECT_EQ(a.motionState, p.starts ? MotionState::taxi : MotionState::pushedBack);
        EXPECT_EQ(a.stream.size(), p.starts ? before + 1 : before);
    }
    EXPECT_EQ(a.motionState, MotionState::taxi);
    EXPECT_EQ(a.stream.back().lat, away.lat);
    const std::vector<Sample> samples = run(600);
    EXPECT_GT(distanceM(samples.back().position.latitude, samples.back().position.longitude, held.lat, held.lon), 5)
        << "taxiing";
    EXPECT_GT(samples.back().position.airspeed, 0);
}

TEST_F(PushBack, APushBackFromAStandNoLongerListedAddsNothing)
{
    AiAircraft& a = parked();
    a.standId = 9;
    a.addPosition(received(fromStand(1, 270), 210));
    a.addPosition(received(fromStand(25, 270), 220, 3));
    run(2);
    EXPECT_NE(a.motionState, MotionState::pushBack);
    ASSERT_EQ(a.stream.size(), 1U);
    EXPECT_LT(distanceM(a.stream.front().lat, a.stream.front().lon, fromStand(25, 270).lat, fromStand(25, 270).lon),
              0.01)
        << "only the received point";
}

TEST_F(PushBack, DataAheadOfTheStandPullsOut)
{
    AiAircraft& a = parked();
    a.addPosition(received(fromStand(1, 80), 210));
    a.addPosition(received(fromStand(25, 80), 220, 3));
    takeEvents();
    run(2);
    ASSERT_EQ(a.motionState, MotionState::taxi);
    ASSERT_EQ(a.stream.size(), 1U);
    const LatLon exit = fromStand(2 * g_halfSpanM, g_standHeadingDeg);
    EXPECT_LT(distanceM(a.stream.front().lat, a.stream.front().lon, exit.lat, exit.lon), 0.01);
    EXPECT_EQ(a.stream.front().groundSpeed, a.taxiSpeed);
    const Events events = takeEvents();
    EXPECT_TRUE(contains(events, lightEvents(leavingLights)));
    EXPECT_EQ(countEvent(events, SimEventId::engineAutoStart), 1U);
    EXPECT_TRUE(hasEvent(events, SimEventId::flapsSet, 3072));
    const std::vector<Sample> samples = runUntil([&] { return a.stream.front().lat != exit.lat; });
    EXPECT_LT(distanceM(samples.back().position.latitude, samples.back().position.longitude, exit.lat, exit.lon),
              0.01);
    for (const Sample& s : samples) {
        EXPECT_NEAR(s.position.heading, g_standHeadingDeg * g_degToRad, 1e-9) << "straight out";
    }
}

}  // namespace
