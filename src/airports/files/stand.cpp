/*
 * Builds a stand with its radius turned from metres into nautical miles, and passes the planned
 * mark of a stand on to its neighbours.
 */
#include "airports/files/stand.h"

#include "airports/files/stand_list.h"

#include <utility>

Stand::Stand(std::string id, std::vector<StandOption> options, double lat, double lon, double headingRad,
             double radiusM, bool cargo, bool ramp, bool heli)
    : options(std::move(options)),
      id(std::move(id)),
      lat(lat),
      lon(lon),
      heading(headingRad),
      radius(radiusM * g_nmPerMetre),
      cargo(cargo),
      ramp(ramp),
      heli(heli)
{
    neighbours.reserve(g_standNeighboursReserved);
}

void Stand::markPlanned()
{
    planned = true;
    for (const std::int32_t number : neighbours) {
        // A neighbour number that no stand holds gives nullptr and is skipped.
        if (Stand* neighbour = gf_standByNumber(number)) {
            neighbour->nearPlanned = true;
        }
    }
}
