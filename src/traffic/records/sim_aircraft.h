#pragma once
// The simulator side of an aircraft: its object, its stand and where it stands
// with the simulator. The whole record of a static (parked) aircraft, and the
// base of a live one. The commands queue client events for its object; they
// run on the main-loop thread.

#include "foundation/time/week_slot.h"
#include "traffic/records/aircraft_record.h"
#include "traffic/records/sim_status.h"

#include <cstdint>

struct StandPlace {
    double lat = 0;      // degrees
    double lon = 0;      // degrees
    double heading = 0;  // radians
};

// The throttle index meaning that no throttle was sent yet; the flaps index before any flaps were sent.
inline constexpr std::int32_t g_noThrottleSent = 5;
inline constexpr std::int32_t g_flapsAtConstruction = 4;
// Object ids up to this one are never those of an AI aircraft the simulator made.
inline constexpr std::uint32_t g_highestReservedObjectId = 2;

struct SimAircraft : AircraftRecord {
    SimAircraft() = default;
    // A static aircraft on a stand.
    SimAircraft(AircraftRecord record, std::int32_t standNumber, const StandPlace& stand, bool onCargoStand);

    std::uint32_t objectId = 0;  // 0 while the simulator holds none
    double standLat = 0;         // the stand it stands on or is assigned to
    double standLon = 0;
    double standHeading = 0;     // radians
    WeekSlot parkedSlot;         // when it was parked
    std::int32_t ptHexid = 0;    // the hex id of the parked-traffic record a static was made from; else 0
    std::int32_t standId = 0;    // number of its stand; 0 for none
    // It holds stand standId now (marked taken for it). It keeps standId after
    // leaving for its log lines, but only a holder may free the stand.
    bool standHeld = false;
    SimStatus simStatus = SimStatus::notInSim;
    std::int32_t throttleIndex = g_noThrottleSent;  // last sent, 0 to 4
    std::int32_t flapsIndex = g_flapsAtConstruction;  // last sent, 0 to 4
    bool cargoStand = false;
    bool parkedTraffic = false;      // a static made from received parked traffic
    bool removeWhenCreated = false;  // remove the object as soon as the simulator reports it created
    bool erase = false;              // drop the record from its list at the end of the tick

    // Spoilers out (16383) or in (0); nothing for a rotorcraft.
    void setSpoilers(bool on);
    // Flaps index 0 to 4; nothing when it is the last sent or for a rotorcraft.
    void setFlaps(std::int32_t index);
    // The low byte of the value: 1 down, 0 up; nothing for a rotorcraft.
    void setGear(std::int32_t value);
    // Throttle index 0 to 4, or 5 for none (sends nothing); nothing when it is the last sent.
    void setThrottle(std::int32_t index);
    // Come to rest on a stand: throttle and flaps 0, engines off, parked lights.
    void setParked();

    bool isRotorcraft() const;
};
