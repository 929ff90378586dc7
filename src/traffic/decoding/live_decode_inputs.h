#pragma once
// What the live decoder reads of other threads' state. The composite values
// are written under their locks (the user's position and the park elevation
// under g_trafficBufferMutex, the park airport under the stand lock); the
// decoder copies all of them once per batch, so a batch is never decoded
// against parts of two park airports.

#include "airports/airport_list.h"
#include "foundation/geo.h"

#include <cstdint>
#include <optional>
#include <string>

struct LiveDecodeInputs {
    LatLon refPosition;                   // the centre of the range filter
    double rangeNm = 0;                   // g_lateralRangeNm
    std::int32_t qnh = 1013;              // hPa
    std::optional<double> parkElevation;  // ft; absent without an airport parking file
    AirportInfo parkAirport;              // g_parkAirport; an empty code: none
    bool apfLoaded = false;      // g_apfLoaded
    bool autoRangeAt10 = false;  // g_autoRangeAt10
    std::string blockCallsign;   // BLOCK_CALLSIGN
};

// The park airport's elevation for the ground rules (the traffic client's
// parkElevation), set when its parking file is loaded (gf_readApf), absent once
// the park airport is left (gf_leaveParkAirport).
void gf_setTrafficParkElevation(std::optional<double> elevationFt);
// A copy of g_parkAirport taken under the stand lock, for a thread other than
// the main loop (which reads it directly).
AirportInfo gf_parkAirportCopy();
