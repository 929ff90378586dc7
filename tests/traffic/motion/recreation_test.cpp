// Preparing an aircraft's stream for its creation again: the stream starts where
// the aircraft is, on the next tick.

#include "motion_fixture.h"

#include "airports/files/stand_list.h"

using namespace motion_test;

namespace {

// Calls prepareRecreation on an aircraft with a filled stream and checks the points it leaves
// behind. A moving aircraft gains a new front point at its own position, while a parked one is cut
// down to two stops on its stand. In both cases the front point falls due on the tick after the
// current one.
class Recreation : public MotionTest {};

TEST_F(Recreation, AMovingAircraftStartsAgainWhereItIs)
{
    const LatLon f{52.0, 4.7};
    const struct {
        const char* name;
        bool atFront;  // the aircraft stands exactly on its front point
    } cases[] = {{"between its points", false}, {"on its front point", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_trafficTicks = 700;
        AiAircraft a = aircraft(2, MotionState::airborne,
                                {Pt{along(f, 0, 1), 800, 250, 4000, true}, Pt{along(f, 0, 2), 1600, 250, 4200, true}});
        // The front point is 1 nm north of f, so the aircraft is either 1 nm short of it or
        // exactly on it.
        a.lat = c.atFront ? a.stream.front().lat : f.lat;
        a.lon = a.stream.front().lon;
        a.altitude = 3950;
        a.bank = 0.1;
        a.prepareRecreation();
        ASSERT_EQ(a.stream.size(), 3U);
        const TrackPoint& here = a.stream.front();
        EXPECT_EQ(here.lat, a.lat);
        EXPECT_EQ(here.lon, a.lon);
        EXPECT_EQ(here.altitude, 3950);
        EXPECT_EQ(here.bank, 0.1);
        EXPECT_TRUE(here.bankValid);
        EXPECT_EQ(here.groundSpeed, 250) << "the other fields from the front point";
        EXPECT_EQ(here.dueTick, 701);
        // The old front point is now second. If the aircraft is already on it, the leg between
        // them has no length, so it is marked as a stop.
        EXPECT_EQ(a.stream[1].stopped, c.atFront);
        EXPECT_EQ(a.simStatus, SimStatus::recreating);
    }
}

TEST_F(Recreation, AParkedAircraftKeepsOnlyItsStandPoint)
{
    const LatLon stand{52.31, 4.76};
    g_stands.emplace_back("B12", std::vector<StandOption>{}, stand.lat, stand.lon, 0.0, 30.0, false, false, false);
    g_stands.back().number = 1;
    g_trafficTicks = 50;
    AiAircraft a = aircraft(2, MotionState::parked, {Pt{stand, 40}, Pt{stand, 900}, Pt{along(stand, 0, 0.01), 1900, 3}});
    a.standId = 1;
    a.heading = 1.5;
    a.prepareRecreation();
    ASSERT_EQ(a.stream.size(), 2U);
    for (const TrackPoint& p : a.stream) {
        EXPECT_TRUE(p.stopped);
        EXPECT_EQ(p.lat, stand.lat);
        EXPECT_NEAR(p.track, 1.5 * 57.29577951308232, 1e-9);
    }
    EXPECT_EQ(a.stream.front().dueTick, 51);
    // The second stop keeps the old front point's tick 40, which is earlier than the new front's
    // 51.
    EXPECT_EQ(a.stream[1].dueTick, 40);
    // The logged size is that of the stream before it was cut, three points, not the two that
    // remain.
    EXPECT_TRUE(logContains("B12     : TST123 ") && logContains(" livery change stream.size: 3 !"));
}

}  // namespace
