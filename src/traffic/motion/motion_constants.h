#pragma once
// The motion's tunables. Durations are in traffic ticks of 10 ms.

#include <cstddef>
#include "foundation/geo.h"
#include "traffic/handover/traffic_ticks.h"

#include <cstdint>

// 360000 ticks to the hour: nautical miles x this / knots gives ticks.
inline constexpr double g_ticksPerHour = 360000.0;

// A stream longer than this removes its aircraft (points).
inline constexpr std::size_t g_largestStream = 200;
// The shortest planned segment (ticks).
inline constexpr std::int32_t g_shortestSegmentTicks = 25;

// Time windows within which a point's due tick may be moved (ticks).
inline constexpr std::int32_t g_windowFloorTicks = 1000;
inline constexpr std::int32_t g_windowShrinkTicks = 100;
inline constexpr std::int32_t g_openWindowBeforeTicks = 3000;
inline constexpr std::int32_t g_openWindowAfterTicks = 3000;
inline constexpr std::int32_t g_takeoffWindowAfterTicks = 5000;

// The point test: a point this close to the last one (degrees, each of latitude and
// longitude) is jitter around a standing aircraft.
inline constexpr double g_jitterDeg = 0.00015;
// A point at the last one's position is dropped in the take-off roll when the last
// point was at least this fast (knots); jitter has its own limit.
inline constexpr double g_samePointRollKt = 30.0;
inline constexpr double g_jitterRollKt = 50.0;
// A far point reporting 0 kt after a point at least this fast is dropped (knots).
inline constexpr double g_zeroSpeedAfterKt = 50.0;

// Stopped runs on the ground: a stop shorter than this, or one the aircraft leaves by
// less than the distance, is dropped when the aircraft moves on.
inline constexpr std::int32_t g_shortStopTicks = 1500;
inline constexpr double g_shortStopNm = 0.011879049676025918;  // 22 m
inline constexpr std::size_t g_stopRunLookBack = 5;            // points

// Speed at which intake sees a take-off roll (knots).
inline constexpr double g_takeoffRollKt = 43.0;
// A take-off roll whose received speed falls this far below its fastest point is
// rejected (knots): well beyond the noise of the data's speeds, yet already met a
// few seconds into braking from 60 kt or more.
inline constexpr double g_rejectedTakeoffFallKt = 15.0;

// Approach and landing-roll intake: turns that make a point a step back (degrees).
inline constexpr double g_approachBackTurnDeg = 90.0;
inline constexpr double g_landingRollBackTurnDeg = 150.0;
inline constexpr double g_approachSpeedCapKt = 40.0;
// An extrapolating aircraft in the air drops a new point this far off its heading (degrees).
inline constexpr double g_extrapolationBackTurnDeg = 100.0;

// Extrapolation at the end of the stream.
inline constexpr std::int32_t g_groundExtraPoints = 10;
inline constexpr std::int32_t g_airExtraPoints = 8;
inline constexpr std::int32_t g_standExtraPoints = 1;  // parked, or pushed back and holding
inline constexpr double g_rangeEdgeNm = 0.5;            // no extra points this close to the range's edge
inline constexpr std::int32_t g_groundExtraSeconds = 3;
inline constexpr std::int32_t g_airExtraSeconds = 8;
inline constexpr std::int32_t g_groundExtraTicks = 300;
inline constexpr std::int32_t g_airExtraTicks = 800;
inline constexpr std::int32_t g_parkedExtraTicks = 60480000;   // a week
inline constexpr std::int32_t g_pushedBackExtraTicks = 30000;  // five minutes
inline constexpr double g_airExtraSpeedShare = 0.95;
inline constexpr double g_approachExtraSpeedShare = 0.90;
inline constexpr std::int32_t g_approachExtraKeepSpeedBelow = 4;  // extra points left
inline constexpr double g_approachExtraRateFpm = -667.0;
inline constexpr double g_approachExtraSinkFtPerSecond = 10.005;
inline constexpr double g_takeoffExtraRateFpm = 1500.0;
inline constexpr double g_takeoffExtraClimbFtPerSecond = 25.0;

// Speed used for a segment on approach towards a ground point when the front point has none (knots).
inline constexpr double g_approachDefaultKt = 100.0;
// The slowest speed a segment is timed with (knots).
inline constexpr double g_slowestSegmentKt = 1.0;

// Air segments.
inline constexpr double g_lowAglFt = 1000.0;            // below: the lowest climb step applies, data heading trusted
inline constexpr double g_approachHeadingAglFt = 2000.0;  // data heading trusted on approach below this
inline constexpr double g_lowestClimbFtPerTick = 0.2;
inline constexpr double g_approachLevelRatesFpm = 100.0;  // sum of rates above which an approach leg is not level
inline constexpr double g_finalRateFpm = -601.0;
inline constexpr double g_standardQnh = 1013.0;
inline constexpr double g_approachRateLowAglFt = 100.0;
inline constexpr double g_approachRateLowFpm = -600.0;
inline constexpr double g_approachRatePerHpaFpm = 6.0;
inline constexpr double g_groundClimbRateFpm = 601.0;
inline constexpr double g_groundPointsLevelRatesFpm = 100.0;
inline constexpr std::size_t g_firstSkipPoint = 3;
inline constexpr std::size_t g_lastSkipPoint = 10;
inline constexpr double g_ftPerTickPerFpm = 1.0 / 6000.0;
// Pitch from the vertical rate: -3 degrees, and 2.2 degrees more nose up per 600 ft/min.
inline constexpr double g_levelPitchDeg = -3.0;
inline constexpr double g_pitchPerRateDeg = 2.2;
inline constexpr double g_pitchRateUnitFpm = 600.0;
inline constexpr double g_pitchClimbRateCapFpm = 2400.0;
inline constexpr double g_pitchSinkRateCapFpm = -3000.0;

// Settings by altitude.
inline constexpr double g_highSettingsFt = 10000.0;
inline constexpr double g_highConfigAglLargeFt = 2050.0;  // categories 1 to 3
inline constexpr double g_highConfigAglOtherFt = 625.0;
inline constexpr double g_gearUpAglFt = 2400.0;
inline constexpr double g_firstFlapsAglFt = 2000.0;
inline constexpr double g_flapsLevelRateFpm = 100.0;
inline constexpr double g_descentRateFpm = -250.0;
inline constexpr double g_climbOutRateFpm = 600.0;
inline constexpr double g_reduceRateFpm = 400.0;
inline constexpr double g_approachRadiusNm = 10.0;

// Take-off.
inline constexpr double g_climbingRateFpm = 256.0;  // a point ahead climbs faster than this
// Airborne points that gain this much height climb even without a received
// vertical rate (feet): four of the data's 25 ft altitude steps, twice the span of
// its jitter around a level.
inline constexpr double g_clearClimbGainFt = 100.0;
inline constexpr double g_smallestTakeoffClimbFt = 0.1;
inline constexpr std::int32_t g_gearUpTakeoffTick = -300;
inline constexpr double g_takeoffDoneAglFt = 800.0;
// The take-off throttle while slow (knots): front below, next below.
inline constexpr double g_rollSlowFrontKt = 25.0;
inline constexpr double g_rollSlowNextKt = 30.0;

// Flare: heights above the static CG height at which the phases start (feet), and the fixed steps.
inline constexpr double g_flareStartAglFt = 400.0;
inline constexpr double g_flarePitchDeg = -4.0;
inline constexpr double g_flarePitchRad = -0.06981317007977318;

// Landing roll.
inline constexpr double g_rollOutKt = 90.0;
inline constexpr double g_offRunwayDeg = 15.0;

// Heading turns in place of less than this are left alone (degrees).
inline constexpr double g_turnDeadBandDeg = 0.5;
// Ground legs: a turn of more than this is turned in place (degrees).
inline constexpr double g_turnInPlaceDeg = 3.0;

// Throttle and flaps indexes.
inline constexpr std::int32_t g_throttleIdle = 0;
inline constexpr std::int32_t g_throttleFull = 4;
inline constexpr std::int32_t g_throttleClimb = 3;
