#pragma once
// What the live decoder reads of other threads' state. The composite values
// (the user's position, the park airport, its elevation) are written under
// g_trafficBufferMutex; the decoder copies all of them once per batch, so a
// batch is never decoded against parts of two park airports.

#include "foundation/geo.h"

#include <cstdint>
#include <optional>
#include <string>

// The park airport as the traffic side sees it; an empty code means none.
struct RtParkAirport {
    std::string code;
    LatLon position;
    double altitudeFt = 0;  // the airport's elevation
};

struct LiveDecodeInputs {
    LatLon refPosition;                   // the centre of the range filter
    double rangeNm = 0;                   // g_lateralRangeNm
    std::int32_t qnh = 1013;              // hPa
    std::optional<double> parkElevation;  // ft; absent without an airport parking file
    RtParkAirport parkAirport;
    bool apfLoaded = false;      // g_apfLoaded
    bool autoRangeAt10 = false;  // g_autoRangeAt10
    std::string blockCallsign;   // BLOCK_CALLSIGN
};

// Writers of the park airport's part (main-loop thread, by the park-airport
// choice, the parking-file load and the leaving of an airport).
// Hook (airports and parking): the park-airport choice and its leaving call
// gf_setTrafficParkAirport with g_parkAirport; gf_readApf and
// gf_leaveParkAirport call gf_setTrafficParkElevation.
void gf_setTrafficParkAirport(const RtParkAirport& airport);
void gf_setTrafficParkElevation(std::optional<double> elevationFt);
// The park airport as last set (a copy under the lock).
RtParkAirport gf_trafficParkAirport();
