/*
 * Compares the stands' distance with the room two aircraft need side by side, all in nautical
 * miles.
 */
#include "airports/conflicts/span_overlap.h"

#include "airports/files/stand_list.h"
#include "foundation/geo.h"
#include "liveries/aircraft_types.h"

bool gf_spansOverlap(std::string_view typeA, std::int32_t standNumberA, std::string_view typeB, const Stand& standB)
{
    const Stand* standA = gf_standByNumber(standNumberA);
    const LatLon a = standA != nullptr ? LatLon{standA->lat, standA->lon} : LatLon{};
    const double apart = gf_distanceNm(a, LatLon{standB.lat, standB.lon});
    // Half spans of 0.020 and 0.015 need 0.035: stands 0.030 apart overlap, stands 0.040 apart do
    // not.
    return gf_halfWingspanNm(typeA) + gf_halfWingspanNm(typeB) > apart;
}
