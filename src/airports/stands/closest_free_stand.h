#pragma once
// The stand for a live aircraft that is created already parked or that ends
// its taxi-in: the nearest free stand it fits, a stand close by that turns out
// to be too small (whose radius is then learned), or, failing both, a stand a
// little farther away that the aircraft is known to use. Main-loop thread.

#include "airports/files/stand.h"
#include "foundation/geo.h"
#include "traffic/records/aircraft_record.h"

#include <vector>

// A stand this close is taken even when too small for the aircraft (nautical miles).
inline constexpr double g_tooSmallStandReachNm = 20.0 * g_nmPerMetre;
// A learned radius is the half span less this.
inline constexpr double g_learnedRadiusMarginNm = 1.0 * g_nmPerMetre;
// Greatest distance of the fallback stand.
inline constexpr double g_fallbackStandReachNm = 85.0 * g_nmPerMetre;
// The reaches the callers search within.
inline constexpr double g_parkedStandReachNm = 55.0 * g_nmPerMetre;
inline constexpr double g_narrowStandReachNm = 20.0 * g_nmPerMetre;

// Walks g_stands in order, skipping taken stands. The nearest stand within
// maxDistanceNm that the aircraft fits wins; a nearer one within 20 m that is
// too small wins the same way, while a nearer too-small one beyond 20 m is
// passed over. With fallback, and only until a stand has been chosen, a
// fitting stand within 85 m outside that search whose options match the
// aircraft (non-empty callsign) is kept as the fallback, the nearest such. A
// heli stand goes only to a rotorcraft and a rotorcraft only gets a heli
// stand: otherwise end. When the stand returned is a too-small one, its radius
// is learned (half span - 1 m) and counted as a learned change. Returns
// g_stands.end() when there is none; the caller assigns the stand.
std::vector<Stand>::iterator gf_closestFreeStand(const LatLon& position, const AircraftRecord& aircraft,
                                                 double maxDistanceNm, bool fallback);
