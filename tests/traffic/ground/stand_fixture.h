#pragma once
// Shared set-up of the tests of leaving and taking a stand: the park airport
// with one stand facing east, and a large aircraft parked on it whose data has
// run out (its week point ahead), as the motion leaves it.

#include "traffic/motion/motion_fixture.h"

#include "airports/files/stand_list.h"
#include "window_state/window_requests.h"
#include "traffic/motion/motion_angles.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/held_stand.h"

namespace ground_test {

using namespace motion_test;

inline const LatLon g_standAt{52.31, 4.76};
inline constexpr double g_standHeadingDeg = 90;
inline constexpr double g_standRadiusM = 40;
inline constexpr double g_halfSpanM = 17.9;
inline constexpr double g_halfSpanNm = g_halfSpanM / 1852;

class StandTest : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        setParkAirport(g_standAt, 0);
        g_stands.emplace_back("C7", std::vector<StandOption>{}, g_standAt.lat, g_standAt.lon,
                              g_standHeadingDeg * g_degToRad, g_standRadiusM, false, false, false);
        g_stands.back().number = 1;
        g_apfLoaded = true;
    }
    void TearDown() override
    {
        g_apfLoaded = false;
        MotionTest::TearDown();
    }

    // A point this many metres from the stand along a bearing (degrees).
    static LatLon fromStand(double metres, double bearingDeg)
    {
        return along(g_standAt, bearingDeg, metres / 1852);
    }

    // Parked on the stand since tick 100, its week point ahead, the stand held; now is tick 200.
    static AiAircraft& parked(std::int32_t category = 2)
    {
        AiAircraft& a = put(aircraft(category, MotionState::parked, {Pt{g_standAt, 100}}));
        a.previousMotionState = MotionState::newAircraft;
        TrackPoint& week = a.stream.front();
        week.stopped = true;
        week.dueTick = 100 + g_parkedExtraTicks;
        a.extrapolationCount = 1;
        a.heading = g_standHeadingDeg * g_degToRad;
        a.halfSpan = g_halfSpanNm;
        a.standId = 1;
        a.standLat = g_standAt.lat;
        a.standLon = g_standAt.lon;
        a.standHeading = g_standHeadingDeg * g_degToRad;
        a.standHeld = true;
        g_stands.front().taken = true;
        g_trafficTicks = 200;
        return a;
    }

    // A received point at a position, due at a tick, with a ground speed.
    static TrackPoint received(const LatLon& at, std::int32_t due, double groundSpeed = 0)
    {
        return trackPoint(Pt{at, due, groundSpeed});
    }
};

}  // namespace ground_test
