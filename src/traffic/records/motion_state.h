#pragma once
// What a live aircraft is doing in its motion.

#include <cstdint>

enum class MotionState : std::int32_t {
    pushBack = 0,
    pushedBack = 1,  // pushed back and holding
    taxi = 2,
    takeOff = 3,
    airborne = 4,
    taxiToStand = 5,  // taxiing to an assigned stand
    parked = 6,
    newAircraft = 7,  // not yet placed
};
