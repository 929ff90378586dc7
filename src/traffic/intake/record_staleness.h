#pragma once
// Whether a newer record of a listed aircraft is to be ignored: it comes too
// soon after the last one, its ground speed jumps implausibly, or it only
// repeats the straight line the aircraft already follows.

#include "traffic/records/ai_aircraft.h"
#include "traffic/records/rt_live_record.h"

// Records at most this much newer bring nothing (seconds).
inline constexpr double g_recordMinIntervalS = 1.0;
// Ground speeds at or below this count as standing (knots).
inline constexpr double g_standingSpeedKt = 5.0;
// From standing to this speed, or back, in one record is implausible (knots).
inline constexpr double g_speedJumpFromStandingKt = 80.0;
// A change of speed by this factor or more in one record is implausible.
inline constexpr double g_speedJumpFactor = 10.0;
// The straight-line skip: in the air above this speed (knots) on a track within
// this (degrees), while the aircraft covers less than this distance (nautical miles, 450 m).
inline constexpr double g_straightAirMinSpeedKt = 120.0;
inline constexpr double g_straightAirTrackDeg = 1.0;
inline constexpr double g_straightAirDistanceNm = 0.2429805615550756;
// On the ground at or below this speed (knots), on a track within this
// (degrees), while it covers less than this (nautical miles, 20 m) and at most this long (seconds).
inline constexpr double g_straightGroundMaxSpeedKt = 30.0;
inline constexpr double g_straightGroundTrackDeg = 2.0;
inline constexpr double g_straightGroundDistanceNm = 0.010799136069114472;
inline constexpr double g_straightGroundMaxSeconds = 15.0;

bool gf_recordIsStale(const AiAircraft& aircraft, const RtLiveRecord& record);
