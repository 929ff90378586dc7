#pragma once
// One airport as the scenery reader decodes it from a BGL file: its code,
// elevation and stands (helipads and parking spots), before it is linked to
// the download server's file or written as a generated airport file.

#include <cstdint>
#include <string>
#include <vector>

// A stand's name as the scenery gives it: a parking spot's name code (its
// prefix), number and suffix letter, or a helipad's number. Kept as numbers;
// the text is made when it is needed.
struct StandName {
    bool helipad = false;
    std::uint8_t code = 0;     // parking name code, 0 to 63
    std::uint8_t suffix = 0;   // 0: none, 1 to 6: "a" to "f"
    std::uint32_t number = 0;  // the spot's number, or the helipad's (from 1)

    // "g12", "A3", "17", "12b", "helipad2".
    std::string text() const;
};

struct ScannedStand {
    StandName name;
    double lat = 0.0;      // degrees
    double lon = 0.0;      // degrees
    double heading = 0.0;  // radians; 2 pi = the scenery gives none
    double radiusM = 0.0;  // metres
    bool cargo = false;
    bool ramp = false;
    bool heli = false;
    bool duplicateId = false;  // the id got a suffix because the scenery held it twice
};

struct ScannedAirport {
    std::string icao;
    std::string name;      // from the airport names; empty when unknown
    int altitudeFt = 0;
    int helipadCount = 0;  // stands named helipad1, helipad2, ...
    std::vector<ScannedStand> stands;
};
