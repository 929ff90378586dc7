// The end of a stream: the extra points an aircraft gets when its data runs out
// (how many, how fast, how far, when due), and its removal once they are used up.

#include "motion_fixture.h"

#include "airports/files/stand_list.h"
#include "foundation/settings/lateral_range.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/window_requests.h"
#include "simlink/user/user_aircraft.h"

using namespace motion_test;

namespace {

// Checks what happens to an aircraft once its stream has no more real points. Two tests call
// extrapolate or extendStream directly on a stream of one point; the others put the aircraft in
// the live list and let the traffic tick reach the end by itself. extrapolationCount carries the
// state from one extra point to the next, and when no further point is granted the aircraft is
// removed. Each test starts with the automatic range flag off, a lateral range of 40 nm and light
// aircraft on, because these settings decide whether a point is granted. A second is 100 ticks.
class Extrapolation : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        g_autoRangeAt10 = false;
        gf_setLateralRange(40);
        g_parLightAircraft.value = true;
    }
    void TearDown() override
    {
        // These switches are globals, so a row that changed them must not affect the next test.
        g_autoRangeAt10 = false;
        g_parLightAircraft.value = true;
        MotionTest::TearDown();
    }
};

// Calls extrapolate with a given count, so each row checks one point alone. In the air the speed
// drops to 95 % of the last one (200 to 190 kt), on approach to 90 % (150 to 135 kt), but with a
// count of 3 it stays at 150 kt. The rolls step to a set speed instead: a landing roll at 130 kt
// goes to 80, one at 50 kt to 20.
TEST_F(Extrapolation, TheExtraPointFollowsTheHeadingAtTheSpeedOfItsPhase)
{
    const LatLon l{52.0, 4.7};
    const struct {
        const char* name;
        MotionState state;
        bool onGround;
        double lastKt;
        double lastAltitude;
        bool approach, landingRoll, takeoffRoll;
        std::int32_t count;
        double speedKt;
        // Ticks after the last point: 800 is 8 s in the air, 300 is 3 s on the ground, 30000 is
        // five minutes after a push-back and 60480000 is seven days on a stand.
        std::int32_t dueAfter;
        bool stopped;
        double verticalRate;
        // Climbing out adds 1500 ft/min over 8 s, so 400 ft becomes 600 ft. An approach point lies
        // 80.04 ft lower but never below 0, which is why 50 ft ends at 0.
        double altitude;
    } cases[] = {
        {"in the air", MotionState::airborne, false, 200, 5000, false, false, false, 8, 190, 800, false, 300, 5000},
        {"on approach", MotionState::airborne, false, 150, 900, true, false, false, 8, 135, 800, false, -667, 900 - 80.04},
        {"on approach, last points", MotionState::airborne, false, 150, 900, true, false, false, 3, 150, 800, false, -667, 900 - 80.04},
        {"on approach just above the ground", MotionState::airborne, false, 150, 50, true, false, false, 8, 135, 800, false, -667, 0},
        {"climbing out", MotionState::takeOff, false, 160, 400, false, false, false, 8, 152, 800, false, 1500, 600},
        {"landing roll at 130 kt", MotionState::taxi, true, 130, 0, false, true, false, 10, 80, 300, false, 0, 0},
        {"landing roll at 50 kt", MotionState::taxi, true, 50, 0, false, true, false, 10, 20, 300, false, 0, 0},
        {"take-off roll at 50 kt", MotionState::taxi, true, 50, 0, false, false, true, 10, 80, 300, false, 300, 0},
        {"take-off roll at 120 kt", MotionState::taxi, true, 120, 0, false, false, true, 10, 150, 300, false, 600, 0},
        {"take-off roll at 170 kt", MotionState::taxi, true, 170, 0, false, false, true, 10, 180, 300, false, 2400, 0},
        {"taxiing", MotionState::taxi, true, 15, 0, false, false, false, 10, 0, 300, true, 300, 0},
        {"pushed back", MotionState::pushedBack, true, 3, 0, false, false, false, 1, 0, 30000, true, 300, 0},
        {"parked", MotionState::parked, true, 0, 0, false, false, false, 1, 0, 60480000, true, 300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AiAircraft a = aircraft(2, c.state, {Pt{l, 1000, c.lastKt, c.lastAltitude, !c.onGround, 300}});
        a.onGround = c.onGround;
        // Set by hand, because aircraft() works out a heading only when the stream has a second
        // point.
        a.heading = 60 * g_degToRad;
        a.approach = c.approach;
        a.landingRoll = c.landingRoll;
        a.takeoffRoll = c.takeoffRoll;
        a.extrapolate(c.count);
        ASSERT_EQ(a.stream.size(), 2U);
        const TrackPoint& e = a.stream.back();
        EXPECT_EQ(a.extrapolationCount, c.count);
        EXPECT_NEAR(e.groundSpeed, c.speedKt, 1e-9);
        EXPECT_EQ(e.dueTick, 1000 + c.dueAfter);
        EXPECT_EQ(e.stopped, c.stopped);
        EXPECT_NEAR(e.verticalRate, c.verticalRate, 1e-9);
        EXPECT_NEAR(e.altitude, c.altitude, 1e-9);
        // A descent that ends at 0 ft must also clear the airborne flag, as in the row that starts
        // at 50 ft.
        if (c.state == MotionState::takeOff || c.approach) {
            EXPECT_EQ(e.airborne, c.altitude > 0);
        }
        // Along the heading, over 3 s on the ground or 8 s in the air at the new speed.
        const double seconds = c.onGround ? 3 : 8;
        EXPECT_NEAR(distanceM(l.lat, l.lon, e.lat, e.lon), seconds * c.speedKt * 1852.0 / 3600, 0.01);
        // At speed 0 both points coincide, so there is no bearing to compare.
        if (c.speedKt > 0) {
            EXPECT_NEAR(gf_bearingRad(l, {e.lat, e.lon}), 60 * g_degToRad, 1e-6);
        }
    }
}

// A count of 0 means that extrapolation has not begun: the first grant sets it to 8 in the air, 10
// on the ground, or 1 when parked or pushed back. Later grants lower it by one, but 1 goes to -1
// and not to 0, since 0 would start the whole series again. A refusal on account of range or class
// leaves the count at 0.
TEST_F(Extrapolation, HowManyExtraPointsAnAircraftGets)
{
    const LatLon at{52.0, 4.7};
    const struct {
        const char* name;
        std::int32_t category;
        MotionState state;
        bool onGround;
        std::int32_t count;
        // A position left at {} does not prevent the extension. At 30 nm the aircraft is well
        // inside the 40 nm range; at 39.6 nm it is only 0.4 nm from the edge and is refused.
        LatLon user;
        bool autoRangeAt10;
        bool lightOff;
        bool extended;
        std::int32_t countAfter;
    } cases[] = {
        {"first time in the air", 2, MotionState::airborne, false, 0, {}, false, false, true, 8},
        {"in the air, user 30 nm away", 2, MotionState::airborne, false, 0, {52.5, 4.7}, false, false, true, 8},
        {"in the air within half a mile of the range's edge", 2, MotionState::airborne, false, 0, {52.0 + 39.6 / 60, 4.7}, false, false, false, 0},
        {"in the air with the automatic range at 10 nm", 2, MotionState::airborne, false, 0, {}, true, false, false, 0},
        {"first time on the ground", 2, MotionState::taxi, true, 0, {}, false, false, true, 10},
        {"parked", 2, MotionState::parked, true, 0, {}, false, false, true, 1},
        {"pushed back", 2, MotionState::pushedBack, true, 0, {}, false, false, true, 1},
        {"a light aircraft with its class off", 0, MotionState::airborne, false, 0, {}, false, true, false, 0},
        {"a further point", 2, MotionState::airborne, false, 5, {}, false, false, true, 4},
        {"the last point used", 2, MotionState::airborne, false, 1, {}, false, false, false, -1},
        {"used up", 2, MotionState::airborne, false, -1, {}, false, false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_userSnapshot = UserAircraftData{};
        g_userSnapshot.latitude = c.user.lat;
        g_userSnapshot.longitude = c.user.lon;
        g_autoRangeAt10 = c.autoRangeAt10;
        g_parLightAircraft.value = !c.lightOff;
        AiAircraft a = aircraft(c.category, c.state, {Pt{at, 1000, c.onGround ? 10.0 : 200.0, c.onGround ? 0.0 : 5000.0, !c.onGround}});
        a.onGround = c.onGround;
        a.extrapolationCount = c.count;
        EXPECT_EQ(a.extendStream(), c.extended);
        // A refusal must leave the stream with just its real point.
        EXPECT_EQ(a.stream.size(), c.extended ? 2U : 1U);
        EXPECT_EQ(a.extrapolationCount, c.countAfter);
    }
}

TEST_F(Extrapolation, AnAirborneAircraftFliesEightExtraPointsThenIsRemoved)
{
    const LatLon start{52.0, 4.7};
    AiAircraft& a = put(aircraft(2, MotionState::airborne, {Pt{start, 100, 240, 6000, true, 0, 240}}));
    a.heading = 100 * g_degToRad;
    a.agl = 6000;
    g_trafficTicks = 100;
    std::vector<TrackPoint> extras;
    std::int32_t removedAt = 0;
    std::int32_t lastCount = 0;
    for (int t = 0; t < 10000; ++t) {
        // Read before the tick, which advances the counter, so that removedAt is the tick that did
        // the removal.
        const std::int32_t now = g_trafficTicks.load();
        tick();
        // Checked before the count, because using up the last point changes the count as well and
        // must not be recorded as a ninth point.
        if (a.simStatus != SimStatus::inSim) {
            removedAt = now;
            break;
        }
        if (a.extrapolationCount != lastCount) {
            // A new extra point: the aircraft now flies to it.
            lastCount = a.extrapolationCount;
            extras.push_back(a.stream.front());
        }
    }
    ASSERT_EQ(extras.size(), 8U);
    for (std::size_t i = 0; i < extras.size(); ++i) {
        // Each loss builds on the point before: 240 kt becomes 228 kt at the first point and about
        // 159 kt at the eighth.
        EXPECT_NEAR(extras[i].groundSpeed, 240 * std::pow(0.95, static_cast<double>(i + 1)), 1e-9);
        EXPECT_TRUE(extras[i].airborne);
    }
    // About eight seconds per point, each re-timed from its distance at the segment's speed.
    EXPECT_GT(removedAt - 100, 8 * 750);
    EXPECT_LT(removedAt - 100, 8 * 800);
    EXPECT_EQ(a.simStatus, SimStatus::beingRemoved);
    EXPECT_EQ(g_removalQueue, std::deque<std::uint32_t>{g_objectId});
}

// At 39.8 nm from the user the aircraft is 0.2 nm inside the range, less than the half mile
// needed. Its only point is due at tick 100, so the first tick finds no successor and removes it.
TEST_F(Extrapolation, AnAircraftNearTheRangesEdgeIsRemovedAtOnce)
{
    g_userSnapshot.latitude = 52.0;
    g_userSnapshot.longitude = 4.7;
    AiAircraft& a = put(aircraft(2, MotionState::airborne, {Pt{{52.0 + 39.8 / 60, 4.7}, 100, 240, 6000, true}}));
    g_trafficTicks = 100;
    tick();
    EXPECT_EQ(a.simStatus, SimStatus::beingRemoved);
    EXPECT_TRUE(sentPositions().empty()) << "no position for an aircraft being removed";
}

TEST_F(Extrapolation, AParkedAircraftStaysAWeekOnAStandThatIsNoLongerTaken)
{
    const LatLon stand{52.31, 4.76};
    g_stands.emplace_back("A7", std::vector<StandOption>{}, stand.lat, stand.lon, 0.0, 30.0, false, false, false);
    g_stands.back().number = 1;
    g_stands.back().taken = true;
    AiAircraft& a = put(aircraft(2, MotionState::parked, {Pt{stand, 100}}));
    a.stream.front().stopped = true;
    a.standId = 1;
    a.standHeld = true;
    // Starts as true, like the stand's taken flag, so that the checks after the run show both
    // being cleared.
    a.moving = true;
    g_trafficTicks = 100;
    const std::vector<Sample> samples = run(500);
    ASSERT_EQ(samples.size(), 500U);
    EXPECT_EQ(a.simStatus, SimStatus::inSim);
    ASSERT_EQ(a.stream.size(), 1U);
    // The extra point has replaced the real one, so the stream still holds a single point, now due
    // a week after tick 100.
    EXPECT_EQ(a.stream.front().dueTick, 100 + 60480000);
    EXPECT_TRUE(a.stream.front().stopped);
    EXPECT_FALSE(a.moving);
    EXPECT_FALSE(g_stands.front().taken);
    for (const Sample& s : samples) {
        EXPECT_EQ(s.position.latitude, stand.lat);
        EXPECT_EQ(s.position.longitude, stand.lon);
        EXPECT_EQ(s.position.airspeed, 0);
    }
    // Jumps to the due tick instead of running a week of ticks. A parked aircraft gets one extra
    // point only, so nothing follows it.
    g_trafficTicks = 100 + 60480000;
    tick();
    EXPECT_EQ(a.simStatus, SimStatus::beingRemoved) << "a week later it goes";
}

TEST_F(Extrapolation, ATaxiingAircraftStandsForTenPointsThenIsRemoved)
{
    const LatLon at{50.03, 8.56};
    AiAircraft& a = put(aircraft(2, MotionState::taxi, {Pt{at, 100, 12}}));
    g_trafficTicks = 100;
    std::int32_t removedAt = 0;
    const std::vector<Sample> samples = runUntil([&] {
        if (a.simStatus != SimStatus::inSim && removedAt == 0) {
            // The condition runs before the next tick, when the counter is already one past the
            // tick that removed the aircraft.
            removedAt = g_trafficTicks.load() - 1;
        }
        return removedAt != 0;
    });
    // Ten stops, each keeping its length of 3 s, then the removal.
    EXPECT_EQ(removedAt, 100 + 10 * 300);
    for (const Sample& s : samples) {
        EXPECT_EQ(s.position.latitude, at.lat);
    }
}

}  // namespace
