#include "airports/files/stand.h"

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
