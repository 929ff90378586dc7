#pragma once
// The flight values of each aircraft category (0 Light to 5 Rotorcraft) that the
// air segments and the take-off use.

#include <cstdint>

struct FlightValues {
    double rotationSpeedKt = 0;
    double mostBankRad = 0;          // the largest bank planned for a turn
    double bankChangePerTickRad = 0;
    double pitchChangePerTickRad = 0;
};

// A category outside 0 to 5 is a programming error and throws std::out_of_range.
const FlightValues& gf_flightValues(std::int32_t category);
