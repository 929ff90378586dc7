#pragma once
// What the aircraft data base knows of one registration.

#include <string>

struct RegcodeRecord {
    std::string airline;       // ICAO airline code of the owner, may be empty
    std::string type;          // ICAO aircraft type code, may be empty
    std::string operatorCode;  // ICAO code of the operating airline when it differs, may be empty
    bool cargo = false;        // flies as a freighter

    bool operator==(const RegcodeRecord&) const = default;
};
