#pragma once
// The tunables of the ground movement and of leaving and taking a stand.
// Durations are in traffic ticks of 10 ms, distances in nautical miles.

#include "airports/files/stand.h"

#include <cstdint>

// Corners: a turn at the next point of more than this is bent or split (degrees).
inline constexpr double g_cornerTurnDeg = 3.0;
// A sharper turn than this, on a long, slow and late leg, gets a midpoint instead of a curve (degrees).
inline constexpr double g_midpointTurnDeg = 45.0;
inline constexpr double g_midpointLegNm = 0.02699784017278618;  // 50 m
inline constexpr double g_midpointFastestKt = 43.0;
inline constexpr std::int32_t g_midpointLegTicks = 599;
// No curve bends a turn sharper than this (degrees).
inline constexpr double g_sharpestCurveDeg = 160.0;
// A speed midpoint: the two speeds differ by more than this (knots), on a leg at least this long (100 m).
inline constexpr double g_speedMidpointKt = 5.0;
inline constexpr double g_speedMidpointLegNm = 0.05399568034557236;

// The turn rate fitted to the time a segment gives: sharp turns (above 45 degrees)
// speed it up to min(A, 90) / 30 times; turns of 90 degrees and more open the
// windows to at least this (ticks); gentle turns with time to spare slow it down.
inline constexpr double g_turnRateTurnsPerDeg = 1.0 / 30.0;
inline constexpr double g_turnRateSharpCapDeg = 90.0;
inline constexpr std::int32_t g_sharpTurnWindowTicks = 2000;
inline constexpr double g_gentleTurnSpareShare = 1.2;
inline constexpr double g_gentleTurnDeg = 10.0;
inline constexpr double g_gentleTurnLegNm = 30 * g_nmPerMetre;
// However the segment is timed, a turn never runs faster than this many times the base rate.
inline constexpr double g_turnRateLimitShare = 3.0;

// The stand search at the end of a taxi: a creeping aircraft (knots) this near the stream's end (35 m).
inline constexpr double g_standSearchCreepKt = 5.0;
inline constexpr double g_standSearchReachNm = 0.018898488120950324;

// Push back: back 2.5 stand radii; two advances; while holding, a point farther
// than 2.75 half spans (and farther than the last) or 6 half spans starts the taxi.
inline constexpr double g_pushBackRadii = 2.5;
inline constexpr std::int32_t g_pushBackAdvances = 2;
inline constexpr double g_pushBackSwingDeg = 90.0;
inline constexpr double g_holdStartHalfSpans = 2.75;
inline constexpr double g_holdGoHalfSpans = 6.0;
inline constexpr double g_holdFirstDistanceNm = 900.0;  // farther than any point
// Pull out: the exit point lies two half spans ahead of the stand.
inline constexpr double g_pullOutHalfSpans = 2.0;
// The way off a stand: a last point less than this off the stand heading pulls out (degrees).
inline constexpr double g_pullOutTurnDeg = 90.0;

// The stand check: jitter within 85 m (170 m after a return to taxi) stays on the stand;
// steps of 3 m count; beyond 200 m a parked aircraft goes.
inline constexpr double g_standJitterNm = 0.0458963282937365;         // 85 m
inline constexpr double g_standJitterAfterTaxiNm = 2 * 0.0458963282937365;  // 170 m
inline constexpr double g_standStepNm = 0.0016198704103671706;        // 3 m
inline constexpr double g_standFarNm = 0.10799136069114472;           // 200 m
inline constexpr std::int32_t g_awaySteps = 3;
// Arrival: within 2 m of the stand.
inline constexpr double g_arrivedNm = 0.0010799136069114472;
// The last taxi leg onto a stand takes at least this long; the stop follows after the second.
inline constexpr std::int32_t g_taxiInLeastTicks = 100;
inline constexpr std::int32_t g_taxiInStopTicks = 50;

// Towed: a landed aircraft that moves again this soon after its last data (ticks) was towed.
inline constexpr std::int32_t g_towedHeavyTicks = 360000;  // 1 h, category 3
inline constexpr std::int32_t g_towedLargeTicks = 150000;  // 25 min, category 2
inline constexpr std::int32_t g_towedBizjetTicks = 90000;  // 15 min, category 1

// Flaps for taxi after leaving a stand.
inline constexpr std::int32_t g_taxiFlaps = 1;
