#pragma once
// One object in the simulator stand-in's world: the user's aircraft, an AI
// aircraft a client created, or traffic the scenario brings along. Tests read
// copies of these to see what the program did to the simulator.

#include "platform/simconnect/types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace simconnect::standin {

struct ObjectState {
    ObjectId id = 0;
    ObjectType type = ObjectType::aircraft;
    bool isUser = false;
    bool createdByClient = false;  // created by aiCreateNonAtcAircraft (else the scenario's own)
    std::uint32_t owner = 0;       // the creating client's connection handle; 0 for the scenario's own
    RequestId createRequestId = 0;
    std::string title;
    std::string atcId;             // the tail number of a created aircraft
    std::string atcModel;

    double latitude = 0;           // degrees
    double longitude = 0;          // degrees
    double altitudeFt = 0;
    double pitch = 0;              // radians
    double bank = 0;               // radians
    double heading = 0;            // radians, true
    double verticalSpeedFps = 0;   // feet per second
    double airspeedKt = 0;         // true airspeed
    double groundSpeedKt = 0;

    // Kept consistent with the position by the world: the ground elevation
    // under the object, the height above it (never negative) and the ground state.
    double groundAltitudeFt = 0;
    double aboveGroundFt = 0;
    bool onGround = false;

    double staticCgFt = 0;         // height of the reference point above the ground when parked
    double staticPitch = 0;        // radians, when parked
    double spoilersPercent = 0;
    std::array<double, 2> throttlePercent{};
    std::int64_t lightStates = 0;  // the user's light mask

    bool aiReleased = false;
    std::string flightPlanPath;    // the last flight plan handed over and loaded

    // Client events received, by simulator event name: the last data and how many.
    std::map<std::string, std::uint32_t, std::less<>> lastEventData;
    std::map<std::string, std::uint32_t, std::less<>> eventCounts;

    std::uint64_t addedFrame = 0;  // the frame that announced the object
};

}  // namespace simconnect::standin
