#pragma once
// Streams of received points for the benchmarks that move aircraft: points a
// few seconds apart along a gentle curve, climbing and descending in the air.

#include "foundation/geo.h"
#include "traffic/records/ai_aircraft.h"

#include <cstddef>
#include <cstdint>

namespace zbench {

inline constexpr double g_benchAirKt = 250;
inline constexpr double g_benchTaxiKt = 15;

// Appends points pointTicks apart until the stream holds `points` points.
inline void fillStream(AiAircraft& a, bool air, std::int32_t pointTicks, std::size_t points)
{
    const double knots = air ? g_benchAirKt : g_benchTaxiKt;
    const double legNm = knots / 3600 * (pointTicks / 100.0);
    while (a.stream.size() < points) {
        const TrackPoint& last = a.stream.back();
        TrackPoint next = last;
        const double bearing = (a.stream.size() % 7) * 0.05 + 1.0;
        const LatLon at = gf_destinationPoint({last.lat, last.lon}, bearing, legNm * g_feetPerNm);
        next.lat = at.lat;
        next.lon = at.lon;
        next.altitude = air ? last.altitude + ((a.stream.size() % 3) - 1) * 100.0 : 0;
        next.verticalRate = air ? ((a.stream.size() % 3) - 1) * 750.0 : 0;
        next.dueTick = last.dueTick + pointTicks;
        a.stream.push_back(next);
    }
}

}  // namespace zbench
