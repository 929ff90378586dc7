// Travel times from received speeds, through intake and the real tick: a crawl
// the service reports over a long leg is timed within a day, also late in a run
// and while the aircraft is extrapolated, where no time window holds the point.

#include "traffic/ground/stand_fixture.h"

#include "traffic/handover/traffic_ticks.h"
#include "traffic/intake/live_intake.h"
#include "traffic/motion/travel_ticks.h"

#include <limits>

using namespace ground_test;

namespace {

class TravelTime : public StandTest {};

TEST_F(TravelTime, ACrawlOverALongLegIsTimedWithinADay)
{
    const struct {
        const char* name;
        MotionState state;
        std::int32_t extrapolating;  // extra points still granted
        std::int32_t now;
        double legNm;
        double knots;
        std::int32_t receivedDueIn;  // the record's due tick, from now
        std::int32_t dueIn;          // the point's due tick after the advance, from the advance
    } cases[] = {
        {"an ordinary taxi leg", MotionState::taxi, 0, 2000, 0.1, 15, 2400, 2400},
        // 5 nm at 0.00084 kt are 2,142,857,143 ticks: past the counter's range from any later tick.
        {"a crawl late in the run, held by the window", MotionState::taxi, 0, 10'000'000, 5, 0.00084, 1000, 1999},
        // Back to taxi from a stand assigned after the data ended: the extrapolation goes on, no window holds
        // the point, and 3 nm at 0.002 kt would be 62 days.
        {"a crawl away from the stand while extrapolating", MotionState::taxiToStand, 9, 200, 3, 0.002, 1000,
         g_ticksPerDay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_trafficTicks = c.now;
        const LatLon start = fromStand(30, 0);
        AiAircraft& a = put(aircraft(2, c.state, {Pt{start, c.now - 500}}));
        a.previousMotionState = MotionState::taxi;
        a.stream.front().stopped = true;
        a.extrapolationCount = c.extrapolating;
        a.halfSpan = g_halfSpanNm;
        if (c.state == MotionState::taxiToStand) {
            a.standId = 1;
            a.standLat = g_standAt.lat;
            a.standLon = g_standAt.lon;
            a.standHeading = g_standHeadingDeg * g_degToRad;
        }
        // The aircraft's next record, on the ground north of it, 100 s of data later.
        RtLiveRecord r;
        r.hexid = static_cast<std::uint32_t>(a.key);
        r.callsign = a.callsign;
        r.type = a.type;
        r.dataTime = 100;
        r.point = trackPoint(Pt{along(start, 0, c.legNm), c.now + c.receivedDueIn, c.knots});
        gf_intakeRecord(r);
        ASSERT_EQ(a.stream.size(), 2U) << "the point is taken";
        ASSERT_EQ(a.motionState, MotionState::taxi);

        // The standing aircraft sets off at the next tick.
        runUntil([&a] { return a.stream.size() == 1; }, 3);
        const std::int32_t advancedAt = g_trafficTicks.load() - 1;
        ASSERT_EQ(a.stream.size(), 1U);
        EXPECT_EQ(advancedAt, c.now + 1);
        EXPECT_EQ(a.extrapolationCount, c.extrapolating);
        EXPECT_EQ(a.stream.front().dueTick - advancedAt, c.dueIn);
        EXPECT_NE(a.latStep, 0.0);
        tick();
        EXPECT_EQ(a.simStatus, SimStatus::inSim);
    }
}

TEST_F(TravelTime, TravelTicksStayWithinADay)
{
    const struct {
        double nm;
        double knots;
        std::int32_t ticks;
    } cases[] = {
        {1, 360, 1000},
        {0.5, 7, 25714},
        {240, 10, g_ticksPerDay},  // exactly a day
        {5, 0.00084, g_ticksPerDay},
        {1, 0, g_ticksPerDay},
        {1, std::numeric_limits<double>::quiet_NaN(), g_ticksPerDay},
        {0, 0, 0},
        {0, 250, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nm << " nm at " << c.knots << " kt");
        EXPECT_EQ(gf_travelTicks(c.nm, c.knots), c.ticks);
    }
}

}  // namespace
