#pragma once
// The content of one airport parking file as the writer takes it: what the
// file says of the airport and its stands. icao is not stored in the file; its
// owners use it for the file's name.

#include "airports/files/stand.h"

#include <cstdint>
#include <string>
#include <vector>

struct AirportFile {
    std::string icao;
    std::string airportName;
    std::string bglPath;       // written only for the publisher "unknown"
    std::string publisher;     // "stock", "simaddon", a third party's name or "unknown"
    std::string manufacturer;  // written only for the publisher "unknown"
    std::string creator;       // written only for the publisher "unknown"
    std::int32_t qfReal = -1;  // quality factors 0 to 100, -1: unknown
    std::int32_t qfSoft = -1;
    std::int32_t altitude = 0;  // feet
    std::vector<Stand> stands;
};
