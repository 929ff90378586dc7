/*
 * Builds a live aircraft from its type record and first received point.
 */
#include "traffic/records/ai_aircraft.h"

#include <utility>

AiAircraft::AiAircraft(const TrackPoint& first, AircraftRecord record, double recordDataTime)
    : dataTime(recordDataTime)
{
    static_cast<AircraftRecord&>(*this) = std::move(record);
    stream.push_back(first);
}
