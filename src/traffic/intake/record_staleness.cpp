#include "traffic/intake/record_staleness.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double secondsPerHour = 3600.0;

// The smaller angle between two tracks, 0 to 180 degrees.
double lf_trackDifferenceDeg(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// Seconds to cover a distance at a speed.
double lf_secondsToCover(double distanceNm, double speedKt)
{
    return distanceNm / speedKt * secondsPerHour;
}

// No new information on a straight line: the aircraft follows it anyway.
bool lf_onTheStraightLine(const TrackPoint& last, const TrackPoint& next, double dt)
{
    const double e = next.groundSpeed;
    const double turn = lf_trackDifferenceDeg(next.track, last.track);
    if (next.airborne) {
        return e > g_straightAirMinSpeedKt && turn <= g_straightAirTrackDeg &&
               dt <= lf_secondsToCover(g_straightAirDistanceNm, e);
    }
    if (e > g_straightGroundMaxSpeedKt || turn > g_straightGroundTrackDeg) {
        return false;
    }
    const double limit = e == 0.0 ? g_straightGroundMaxSeconds
                                  : std::min(g_straightGroundMaxSeconds, lf_secondsToCover(g_straightGroundDistanceNm, e));
    return dt <= limit;
}

}  // namespace

bool gf_recordIsStale(const AiAircraft& aircraft, const RtLiveRecord& record)
{
    if (aircraft.stream.empty()) {
        return false;
    }
    const TrackPoint& last = aircraft.stream.back();
    const double b = last.groundSpeed;
    const double e = record.point.groundSpeed;
    const double dt = record.dataTime - aircraft.dataTime;
    if (dt <= g_recordMinIntervalS) {
        return true;
    }
    if ((b > g_standingSpeedKt && e >= g_speedJumpFactor * b) || (e > g_standingSpeedKt && b >= g_speedJumpFactor * e) ||
        (b <= g_standingSpeedKt && e >= g_speedJumpFromStandingKt) ||
        (e <= g_standingSpeedKt && b >= g_speedJumpFromStandingKt)) {
        return true;
    }
    // While extrapolating the aircraft is off its data: every real point counts.
    return aircraft.extrapolationCount <= 0 && lf_onTheStraightLine(last, record.point, dt);
}
