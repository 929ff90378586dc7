#pragma once
// One decoded parked RealTraffic record.

#include "traffic/records/traffic_identity.h"

#include <cstdint>
#include <string>

struct RtParkedRecord : TrafficIdentity {
    double lat = 0;  // degrees
    double lon = 0;
    std::uint32_t hexid = 0;  // above 10000 in an accepted record
    // After decoding the half-hour slot (0 to 47) of the observation time; after
    // the fetch for the parking plan its age in half hours (0 to 47).
    std::uint32_t slot = 0;
    std::int64_t observedUnix = 0;  // when the service last saw it there, seconds since 1970 UTC
    std::string stand;  // the stand's name as the service gives it
};
