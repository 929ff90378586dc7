#pragma once
// The identity every traffic and aircraft record begins with.

#include <string>

struct TrafficIdentity {
    std::string airline;      // ICAO airline code; "PVT" for a private aircraft without one
    std::string type;         // ICAO aircraft type code
    std::string origin;       // route airport codes as the service gives them; empty when unknown
    std::string destination;
    std::string callsign;     // becomes the tail number; "_" at the end marks a ghost, "*" a static
    std::string learnCs;      // callsign under which the aircraft is learned on stands
    std::string coupledCs;    // coupled callsign of the matching learned option
    std::string registration;
    bool coupledSearched = false;  // the once-per-aircraft coupled-callsign search was made
};
