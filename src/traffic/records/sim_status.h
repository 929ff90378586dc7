#pragma once
// Where an aircraft stands with the simulator.

#include <cstdint>

enum class SimStatus : std::int32_t {
    notInSim = 0,           // never created, or removed for a re-creation and not yet created again
    creationRequested = 1,  // its creation request is on its way
    inSim = 2,              // the simulator holds its object
    recreating = 3,         // its object is being removed so that it can be created again
    beingRemoved = 4,       // its object is being removed for good
};
