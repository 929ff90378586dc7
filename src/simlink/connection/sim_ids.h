#pragma once
// The numbers by which the program names its data definitions, requests and
// events towards the simulator. They are sent to the simulator and bind.

#include <cstdint>
#include <string_view>
#include <type_traits>

enum class SimEventId : std::uint32_t {
    // System events.
    sim = 201,
    objectAdded = 202,
    objectRemoved = 203,
    frame = 204,
    flightLoaded = 205,
    // Client events sent to AI objects.
    beaconLightsSet = 206,
    navLightsSet = 207,
    taxiLightsSet = 208,
    strobesSet = 209,
    landingLightsSet = 210,
    cabinLightsSet = 211,
    logoLightsSet = 212,
    allLightsToggle = 213,
    freezeLatitudeLongitudeSet = 214,
    freezeAltitudeSet = 215,
    freezeAttitudeSet = 216,
    flapsSet = 217,
    spoilersSet = 218,
    gearSet = 219,
    engineAutoStart = 220,
    engineAutoShutdown = 221,
    throttleSet = 222,
};

enum class SimDefinitionId : std::uint32_t {
    aiControls = 401,      // written: spoilers, two throttles
    aiPosition = 402,      // written: AiPositionUpdate without its object id
    userAircraft = 403,    // UserAircraftData
    aircraftAround = 404,  // height above ground, ground altitude, on ground, ATC id
    staticAttitude = 405,  // static CG height, static pitch
    userTitle = 407,
    userModel = 408,
    userOnGround = 409,
};

enum class SimRequestId : std::uint32_t {
    aircraftAround = 101,
    staticAttitude = 102,
    releaseControl = 103,
    createAircraft = 104,
    removeObject = 105,
    userTitle = 106,
    userModel = 107,
    userOnGround = 108,
    userAircraft = 109,
    flightPlan = 110,
};

// The one notification group of the client events.
inline constexpr std::uint32_t g_simEventGroup = 301;

// The application names the two simulators give in their connection reply.
inline constexpr std::string_view g_simAppName2020 = "KittyHawk";
inline constexpr std::string_view g_simAppName2024 = "SunRise";

// The number an id is sent as.
template <class E>
constexpr std::underlying_type_t<E> gf_simId(E id)
{
    return static_cast<std::underlying_type_t<E>>(id);
}
