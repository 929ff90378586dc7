#pragma once
// One received position of a live aircraft (or one the motion adds).

#include <cstdint>

struct TrackPoint {
    double lat = 0;  // degrees
    double lon = 0;
    double bank = 0;  // radians
    bool bankValid = false;
    double trueHeading = 0;  // radians
    bool headingValid = false;
    double altitude = 0;      // feet; 0 on the ground
    double groundSpeed = 0;   // knots
    double track = 0;         // degrees true
    double verticalRate = 0;  // feet per minute
    double ias = 0;           // knots
    std::int32_t dueTick = 0;  // traffic tick at which the aircraft is to be here
    bool airborne = false;
    bool stopped = false;
    bool headingPresent = false;  // set with headingValid when the record carries a true heading
};
