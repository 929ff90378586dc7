#pragma once
// The motion values of each aircraft category (0 Light to 5 Rotorcraft). The
// builder of an aircraft record takes the ticks and pitches, the live intake
// the turn rate, climb step and taxi speed.

#include <cstdint>

struct CategoryValues {
    std::int32_t flareTicks = 0;      // ticks of 10 ms
    std::int32_t touchdownTicks = 0;  // lowering the nose to the static pitch after touchdown
    std::int32_t runTicks = 0;        // first phase of the take-off, pitch to the rotation pitch
    std::int32_t rotationTicks = 0;   // from the rotation pitch to the climb pitch
    double rotationPitchDeg = 0;      // negative is nose up; jittered by the builder
    double climbPitchDeg = 0;
    double baseTurnRateDegPerTick = 0;
    double climbStepFtPerTick = 0;
    double taxiSpeedKt = 0;
};

// The values of a category; a category outside 0 to 5 is a programming error
// and throws std::out_of_range.
const CategoryValues& gf_categoryValues(std::int32_t category);
