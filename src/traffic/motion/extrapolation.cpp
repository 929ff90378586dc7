// The end of the stream: when its received points run out an aircraft gets a few
// points of its own along its heading (10 points 3 s apart on the ground, 8
// points 8 s apart in the air, one point a week ahead on a stand), then it is
// removed. An aircraft near the range's edge in the air is removed at once.

#include "foundation/geo.h"
#include "foundation/settings/lateral_range.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_types.h"
#include "window_state/window_requests.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/held_stand.h"

#include <algorithm>

namespace {

// Light, high-performance and rotorcraft get no extra points while their class is switched off.
bool lf_classSwitchedOff(std::int32_t category)
{
    switch (category) {
        case g_categoryLight:
            return !g_parLightAircraft.value.load();
        case g_categoryHighPerf:
            return !g_parHighPerfAircraft.value.load();
        case g_categoryRotorcraft:
            return !g_parHelicopters.value.load();
        default:
            return false;
    }
}

// Each result falls into a lower band, so successive extra points slow the roll stepwise: 150 kt
// gives 100, 80, 60, 30 and then stays at 20.
double lf_landingRollExtraKt(double speedKt)
{
    if (speedKt >= 140) {
        return 100;
    }
    if (speedKt >= 100) {
        return 80;
    }
    if (speedKt >= 80) {
        return 60;
    }
    if (speedKt >= 60) {
        return 30;
    }
    return 20;
}

struct RollExtra {
    double speedKt;
    double verticalRateFpm;
};

// The counterpart for a take-off: from 30 kt successive points run at 40, 80, 110, 150, 170 and
// then 180 kt. The data's vertical rate is kept until the last speed exceeds 100 kt.
RollExtra lf_takeoffRollExtra(double speedKt, double verticalRateFpm)
{
    if (speedKt <= 30) {
        return {40, verticalRateFpm};
    }
    if (speedKt <= 60) {
        return {80, verticalRateFpm};
    }
    if (speedKt <= 100) {
        return {110, verticalRateFpm};
    }
    if (speedKt <= 140) {
        return {150, 600};
    }
    if (speedKt <= 160) {
        return {170, 1200};
    }
    return {180, 2400};
}

}  // namespace

// extrapolationCount holds the state: 0 means no extra points yet, a positive value counts those
// left including the newest, and -1 means they are used up. A grant of 8 adds points with counts 8
// down to 1; the ninth call sets -1 and returns false, as do later calls until the count is reset.
bool AiAircraft::extendStream()
{
    if (motionState == MotionState::taxiToStand) {
        checkArrival();
    }
    std::int32_t granted = 0;
    if (extrapolationCount < 0) {
        return false;
    }
    if (extrapolationCount == 1) {
        extrapolationCount = -1;
        return false;
    }
    // A run already started only counts down; the class switches and the range are checked just
    // when a new one would begin.
    if (extrapolationCount > 1) {
        granted = extrapolationCount - 1;
    } else if (lf_classSwitchedOff(category)) {
        granted = 0;
    } else if (onGround) {
        granted = motionState == MotionState::parked || motionState == MotionState::pushedBack ? g_standExtraPoints
                                                                                                : g_groundExtraPoints;
    } else {
        const LatLon user{g_userSnapshot.latitude, g_userSnapshot.longitude};
        // With a range of 40 nm, extra points stop from 39.5 nm on. A user without a position
        // gives no edge.
        const bool nearRangeEdge =
            gf_isPositioned(user) && gf_distanceNm(user, {lat, lon}) >= g_lateralRangeNm.load() - g_rangeEdgeNm;
        granted = g_autoRangeAt10.load() || nearRangeEdge ? 0 : g_airExtraPoints;
    }
    if (granted <= 0) {
        return false;
    }
    extrapolate(granted);
    return true;
}

void AiAircraft::extrapolate(std::int32_t count)
{
    extrapolationCount = count;
    const TrackPoint& last = stream.back();
    TrackPoint extra = last;
    const bool parked = motionState == MotionState::parked;
    if (last.stopped || parked) {
        extra.stopped = true;
        extra.groundSpeed = 0;
    } else if (!onGround) {
        if (!approach) {
            extra.groundSpeed = std::max(g_slowestSegmentKt, last.groundSpeed * g_airExtraSpeedShare);
        } else if (count >= g_approachExtraKeepSpeedBelow) {
            extra.groundSpeed = std::max(g_slowestSegmentKt, last.groundSpeed * g_approachExtraSpeedShare);
        }
    } else if (landingRoll) {
        // Ever slower: the table's slowest speed never speeds up a roll that ended slower.
        extra.groundSpeed = std::min(lf_landingRollExtraKt(last.groundSpeed), last.groundSpeed);
        extra.verticalRate = 0;
    } else if (takeoffRoll) {
        const RollExtra roll = lf_takeoffRollExtra(last.groundSpeed, last.verticalRate);
        extra.groundSpeed = roll.speedKt;
        extra.verticalRate = roll.verticalRateFpm;
    } else {
        extra.stopped = true;
        extra.groundSpeed = 0;
    }

    const std::int32_t seconds = onGround ? g_groundExtraSeconds : g_airExtraSeconds;
    const double distanceFt =
        seconds * g_ticksPerSecond * extra.groundSpeed * g_feetPerNm / g_ticksPerHour;
    const LatLon at = gf_destinationPoint({last.lat, last.lon}, heading, distanceFt);
    extra.lat = at.lat;
    extra.lon = at.lon;
    if (extra.lat == last.lat && extra.lon == last.lon) {
        extra.stopped = true;
    }
    const bool onApproach = approach && flarePhase == 0;
    if (onApproach || motionState == MotionState::takeOff) {
        if (onApproach) {
            extra.verticalRate = g_approachExtraRateFpm;
            extra.altitude = last.altitude - seconds * g_approachExtraSinkFtPerSecond;
        } else {
            extra.verticalRate = g_takeoffExtraRateFpm;
            extra.altitude = last.altitude + seconds * g_takeoffExtraClimbFtPerSecond;
        }
        extra.airborne = extra.altitude > 0;
        if (!extra.airborne) {
            extra.altitude = 0;
        }
    }

    const bool pushedBack = motionState == MotionState::pushedBack;
    if (parked) {
        extra.dueTick = last.dueTick + g_parkedExtraTicks;
    } else if (pushedBack) {
        extra.dueTick = last.dueTick + g_pushedBackExtraTicks;
    } else {
        extra.dueTick = last.dueTick + (onGround ? g_groundExtraTicks : g_airExtraTicks);
    }
    if (parked || pushedBack) {
        // Standing without data: the stand no longer counts as taken.
        moving = false;
        gf_releaseHeldStand(*this);
    }
    stream.push_back(extra);
}
