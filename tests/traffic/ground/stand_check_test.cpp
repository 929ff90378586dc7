// Leaving and taking a stand: which points of a parked aircraft count, when it
// leaves (and frees its stand), when it is removed, when a landed one counts
// as towed; the last taxi points onto an assigned stand and the arrival there.

#include "stand_fixture.h"

#include "airports/park/park_airport_state.h"
#include "foundation/settings/settings_catalogue.h"
#include "traffic/lists/coupled_check.h"

#include <algorithm>

using namespace ground_test;

namespace {

// The cases call addPosition, parkAtNearestStand and checkArrival directly and set the clock by
// hand, so no traffic tick runs between a call and its checks. Rows of a table share the one stand
// of the fixture, while each row puts its own aircraft in place. What a row leaves on the stand
// therefore has to be set again or released before the next one: parked() marks it taken, and the
// arrival case resets its flags and releases it.
class StandCheck : public StandTest {};

TEST_F(StandCheck, JitterStaysOnTheStandAndPointsMovingAwayLeaveIt)
{
    // Small steps have to add up instead of being dropped. The creeping row moves only 2 m at a
    // time, yet it leaves at 13 m (index 6), the same distance at which the row 1, 5, 9, 13
    // leaves. The jump to 20 m exceeds the half span of 17.9 m and needs no earlier steps.
    const struct {
        const char* name;
        std::vector<double> metres;  // distances from the stand, in order, on the side behind it
        int leavesAt;                // index of the point that starts the leaving; -1 none
        bool removed;
    } cases[] = {
        {"jitter of 1 to 2 m", {1, 2, 1, 2, 1.5, 2, 1}, -1, false},
        {"three steps of 3 m reaching half a span", {1, 5, 9, 13}, 3, false},
        {"creeping 2 m at a time: only steps of 3 m count", {1, 3, 5, 7, 9, 11, 13}, 6, false},
        {"one jump beyond a half span", {1, 20}, 1, false},
        {"150 m from the stand", {150}, 0, false},
        {"250 m from the stand", {250}, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AiAircraft& a = parked();
        int leftAt = -1;
        // Stops at the first point that starts the leaving, so the stream checked below holds no
        // later point. The due ticks rise by one a point and lie ahead of the clock, which
        // parked() sets to 200.
        for (std::size_t i = 0; i < c.metres.size() && leftAt < 0; ++i) {
            a.addPosition(received(fromStand(c.metres[i], 270), 210 + static_cast<std::int32_t>(i)));
            if (a.leavingStand) {
                leftAt = static_cast<int>(i);
            }
        }
        EXPECT_EQ(leftAt, c.leavesAt);
        EXPECT_EQ(a.simStatus == SimStatus::beingRemoved, c.removed);
        const bool gone = leftAt >= 0 || c.removed;
        EXPECT_EQ(g_stands.front().taken, !gone) << "an aircraft that leaves or goes frees its stand";
        // Two points are the week point and the one that started the leaving. One is the week
        // point alone, also for the aircraft being removed.
        EXPECT_EQ(a.stream.size(), leftAt >= 0 ? 2U : 1U) << "only the point that leaves is taken";
        if (leftAt >= 0) {
            // One tick after the clock's 200. Left at its old due tick, the week point would hold
            // the aircraft on the stand.
            EXPECT_EQ(a.stream.front().dueTick, 201) << "the week point falls due at once";
            // The received points have ground speed 0, yet the one that starts the leaving must
            // not count as a stop.
            EXPECT_FALSE(a.stream.back().stopped);
        }
        EXPECT_TRUE(a.moving);
    }
}

TEST_F(StandCheck, ALandedAircraftThatMovesSoonAfterItsDataEndedWasTowed)
{
    // The time limit depends on the category: it lies between 50 and 70 minutes for category 3, 20
    // and 30 for 2, and 10 and 20 for 1. Category 0 is not towed even after one minute.
    const struct {
        std::int32_t category;
        std::int32_t minutesSinceData;
        bool towed;
    } cases[] = {
        {3, 50, true}, {3, 70, false}, {2, 20, true}, {2, 30, false}, {1, 10, true}, {1, 20, false}, {0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << c.category << ", " << c.minutesSinceData << " min");
        AiAircraft& a = parked(c.category);
        a.landedHere = true;
        // A minute is 6000 ticks, and the parked point fell due at tick 100: 50 minutes give tick
        // 300100. The clock is set after parked(), which would put it back to 200.
        const std::int32_t now = 100 + c.minutesSinceData * 6000;
        g_trafficTicks = now;
        // A single point 150 m away is enough to leave the stand, as the jitter case shows.
        a.addPosition(received(fromStand(150, 270), now + 10));
        EXPECT_EQ(a.towed, c.towed);
        // Cleared whether or not it was towed, so a later move is not judged by the same landing.
        EXPECT_FALSE(a.landedHere);
        EXPECT_EQ(a.extrapolationCount, 0);
        EXPECT_EQ(a.windowBefore, 3000);
    }
}

TEST_F(StandCheck, TheLastTaxiPointsRunOntoTheAssignedStandAndStopThere)
{
    // At 4 kt an aircraft covers 4 * 1852 / 360000 = 0.02058 m a tick, so 30 m take 1458 ticks.
    // Half a metre would take only 24 and is raised to 100.
    const struct {
        const char* name;
        double metres;  // from the stand, where the data ends
        std::int32_t ticks;
    } cases[] = {
        {"30 m out at 4 kt", 30, 1458},
        {"half a metre out: at least a second", 0.5, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LatLon end = fromStand(c.metres, 0);
        AiAircraft& a = put(aircraft(2, MotionState::taxi, {Pt{end, 100}}));
        a.stream.front().stopped = true;
        a.halfSpan = g_halfSpanNm;
        g_trafficTicks = 100;
        ASSERT_TRUE(a.parkAtNearestStand(true));
        EXPECT_EQ(a.motionState, MotionState::taxiToStand);
        ASSERT_EQ(a.stream.size(), 3U);
        const TrackPoint& onStand = a.stream[1];
        const TrackPoint& stop = a.stream[2];
        EXPECT_EQ(onStand.lat, g_standAt.lat);
        EXPECT_EQ(onStand.dueTick, 100 + c.ticks);
        EXPECT_EQ(onStand.groundSpeed, a.taxiSpeed);
        // The aircraft comes from the north and so moves south, but the point carries the stand's
        // heading of 90 degrees: the aircraft must end up facing as the stand does, not as it
        // travelled.
        EXPECT_NEAR(onStand.track, g_standHeadingDeg, 1e-9);
        EXPECT_TRUE(stop.stopped);
        EXPECT_EQ(stop.groundSpeed, 0);
        // The stop is a point of its own, half a second after the stand is reached, so the stand
        // point can keep the taxi speed.
        EXPECT_EQ(stop.dueTick, onStand.dueTick + 50);
        EXPECT_EQ(a.stream.front().groundSpeed, a.taxiSpeed);
        EXPECT_NEAR(a.course, g_standHeadingDeg * g_degToRad, 1e-12);
        EXPECT_FALSE(g_stands.front().taken) << "taken on arrival";
    }
}

TEST_F(StandCheck, AnAircraftWithin2mOfItsStandParksThere)
{
    g_parLog.value = true;
    const struct {
        const char* name;
        double metres;
        bool cargo;
        bool parks;
    } cases[] = {
        {"3 m off: back to taxi", 3, false, false},
        {"1.5 m off", 1.5, false, true},
        {"a cargo aircraft marks its stand cargo", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cargo mark and the change counter outlast a row, and the checks below compare them
        // with absolute values.
        g_stands.front().cargo = false;
        g_stands.front().cargoChanged = false;
        g_learnChanges = 0;
        g_coupledCheckIds.clear();
        AiAircraft& a = put(aircraft(2, MotionState::taxiToStand, {Pt{fromStand(c.metres, 0), 100}}));
        a.stream.front().stopped = true;
        a.cargo = c.cargo;
        // The assignment that parkAtNearestStand would make is filled in by hand, so checkArrival
        // is tested alone.
        a.standId = 1;
        a.standLat = g_standAt.lat;
        a.standLon = g_standAt.lon;
        a.standHeading = g_standHeadingDeg * g_degToRad;
        a.extrapolationCount = 0;
        a.standDistanceLast = 0.01;
        takeEvents();
        g_trafficTicks = 100;
        a.checkArrival();
        EXPECT_EQ(a.motionState, c.parks ? MotionState::parked : MotionState::taxi);
        EXPECT_EQ(g_stands.front().taken, c.parks);
        EXPECT_EQ(a.standHeld, c.parks);
        const auto events = takeEvents();
        EXPECT_EQ(countEvent(events, SimEventId::engineAutoShutdown), c.parks ? 1U : 0U) << "parked settings";
        EXPECT_EQ(std::count(g_coupledCheckIds.begin(), g_coupledCheckIds.end(), a.key), c.parks ? 1 : 0);
        // The loop does not clear the log, so the order of the rows matters: the one that expects
        // no arrival line comes first, and the only cargo row last.
        EXPECT_EQ(logContains("C7      : TST123   arrived at stand"), c.parks);
        EXPECT_EQ(g_stands.front().cargo, c.cargo);
        EXPECT_EQ(g_stands.front().cargoChanged, c.cargo);
        EXPECT_EQ(g_learnChanges.load(), c.cargo ? 1 : 0);
        EXPECT_EQ(logContains("EZVK stand: C7, cargo attribute set to true, TST123"), c.cargo);
        if (c.parks) {
            EXPECT_EQ(a.standDistanceLast, 0);
            EXPECT_TRUE(a.stream.front().stopped);
        }
        // Frees the stand a parked aircraft holds, so that the next row finds it untaken.
        gf_releaseHeldStand(a);
    }
}

}  // namespace
