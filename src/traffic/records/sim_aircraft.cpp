/*
 * Builds a static aircraft from a moved-in record and its stand; standHeld stays false and
 * simStatus notInSim.
 */
#include "traffic/records/sim_aircraft.h"

#include <utility>

SimAircraft::SimAircraft(AircraftRecord record, std::int32_t standNumber, const StandPlace& stand,
                         bool onCargoStand)
    : AircraftRecord(std::move(record)),
      standLat(stand.lat),
      standLon(stand.lon),
      standHeading(stand.heading),
      standId(standNumber),
      cargoStand(onCargoStand)
{
}
