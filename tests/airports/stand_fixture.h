#pragma once
// Stands of a made-up park airport laid out for the stand-choice tests: each
// placed a given number of metres from one origin on a bearing, so that
// every distance in a case reads in metres.

#include "airports/files/stand.h"
#include "airports/files/stand_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/stands/stand_list_replace.h"
#include "foundation/geo.h"
#include "traffic/records/aircraft_record.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace stands_test {

inline constexpr double g_feetPerMetre = 1.0 / 0.3048;
inline const LatLon g_origin{52.3086, 4.7639};

inline double metres(double m)
{
    return m * g_nmPerMetre;
}

// The point m metres from the origin on the bearing (degrees).
inline LatLon pointAt(double m, double bearingDeg = 90.0)
{
    return gf_destinationPoint(g_origin, bearingDeg * g_degToRad, m * g_feetPerMetre);
}

struct StandKind {
    bool cargo = false;
    bool ramp = false;
    bool heli = false;
};

// A stand m metres from the origin with a radius in metres.
inline Stand standAt(const std::string& id, double m, double radiusM, StandKind kind = {}, double bearingDeg = 90.0)
{
    const LatLon p = pointAt(m, bearingDeg);
    return Stand(id, {}, p.lat, p.lon, 0.0, radiusM, kind.cargo, kind.ramp, kind.heli);
}

// The stands become the park airport's, numbered 1, 2, ... in order.
inline void useStands(std::vector<Stand> stands)
{
    for (std::size_t i = 0; i < stands.size(); ++i) {
        stands[i].number = static_cast<std::int32_t>(i + 1);
    }
    const std::lock_guard lock(g_standsMutex);
    gf_replaceStandsLocked(std::move(stands));
}

// An aircraft with a half span in metres.
inline AircraftRecord aircraftWithSpan(double halfSpanM, const std::string& callsign = "KLM1234",
                                       std::int32_t category = 2)
{
    AircraftRecord a;
    a.callsign = callsign;
    a.learnCs = callsign;
    a.airline = callsign.substr(0, std::min<std::size_t>(3, callsign.size()));
    a.type = "B738";
    a.category = category;
    a.halfSpan = metres(halfSpanM);
    return a;
}

// An option of a stand that the aircraft's callsign matches (other airline and type).
inline StandOption optionFor(const std::string& callsign, std::int32_t id = 1)
{
    StandOption o;
    o.cs = callsign;
    o.airline = "ZZZ";
    o.type = "ZZZZ";
    o.id = id;
    o.day = 1;
    o.learned = true;
    return o;
}

}  // namespace stands_test
