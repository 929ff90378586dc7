#pragma once
// What the simulator reports about the user's aircraft. g_userAircraft, the
// previous fix and the half wing span are written by the SimConnect thread
// under g_userAircraftMutex (a leaf lock); other threads copy them under it.

#include "foundation/geo.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

// The data block of the user-aircraft definition, as the simulator sends it.
struct UserAircraftData {
    double latitude = 0;             // degrees
    double longitude = 0;            // degrees
    double pitch = 0;                // radians
    double bank = 0;                 // radians
    double heading = 0;              // radians, true
    double altitude = 0;             // feet; a negative value is stored as 0
    double altitudeAboveGround = 0;  // feet
    double groundSpeed = 0;          // knots
    std::int64_t zuluTime = 0;       // seconds since midnight UTC, simulator clock
    std::int64_t zuluDayOfYear = 0;  // 1 for 1 January
    std::int64_t zuluYear = 0;
    std::int64_t lightStates = 0;    // the simulator's light bit mask
};
static_assert(sizeof(UserAircraftData) == 96);

extern UserAircraftData g_userAircraft;
extern std::mutex g_userAircraftMutex;
extern LatLon g_userPreviousFix;
// Half the user aircraft's wing span in nautical miles; empty until the first model reply.
extern std::optional<double> g_userHalfWingspan;

// The copy the start-up and main threads work with (refreshed by gf_requestUserAircraft's callers).
extern UserAircraftData g_userSnapshot;

extern std::atomic<bool> g_userOnGround;
extern std::atomic<bool> g_userGroundKnown;
// Set by every on-ground reply (once a simulated second); the main loop exchanges it for false.
extern std::atomic<bool> g_secondTick;
// The simulator's UTC clock as seconds since 1970; taken from the user-aircraft
// reply only while the RealTraffic session is professional (nothing else may
// shift the traffic in time), and the time shift's simulator-time source.
extern std::atomic<std::int64_t> g_simTimeUnix;

// The title and stand name last shown; SimConnect thread only.
extern std::string g_lastUserTitle;
extern std::string g_lastUserStand;

// A copy of g_userAircraft taken under its lock.
UserAircraftData gf_userAircraftCopy();
// The latitude and longitude of a user-aircraft block.
LatLon gf_userPosition(const UserAircraftData& data);
// Seconds since 1970 of the simulator's zulu year, day of year (1 = 1 January) and time of day.
std::int64_t gf_simTimeUnixOf(std::int64_t zuluYear, std::int64_t zuluDayOfYear, std::int64_t zuluTime);
