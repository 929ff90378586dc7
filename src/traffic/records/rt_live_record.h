#pragma once
// One decoded live RealTraffic record: the identity, the position and when and
// whose it is.

#include "traffic/records/track_point.h"
#include "traffic/records/traffic_identity.h"

#include <cstdint>

struct RtLiveRecord : TrafficIdentity {
    TrackPoint point;
    double dataTime = 0;     // seconds since 1970 UTC, the service's time of this position
    std::uint32_t hexid = 0;  // the aircraft's address; above 10000 in an accepted record

    // On the ground, at 10000 ft or more, or more than 120 ft off the park
    // airport's elevation (any airborne altitude without a park airport): a
    // low position near the park airport (a take-off or landing) starts no aircraft.
    bool altitudeAllowsNewAi() const;
};
