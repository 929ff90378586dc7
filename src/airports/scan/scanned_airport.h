#pragma once
// One airport as the scenery reader decodes it from a BGL file: its code,
// elevation and stands (helipads and parking spots), before it is linked to
// the download server's file or written as a generated airport file.

#include <string>
#include <vector>

struct ScannedStand {
    std::string id;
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

// Gives the stands of each group of one name (base, base + "a" ... "f") their
// names again by size: the largest radius keeps the base name, the others are
// lettered by decreasing radius (equal radii keep their order). Clears every
// duplicateId mark.
void gf_suffixDuplicateStands(std::vector<ScannedStand>& stands);
