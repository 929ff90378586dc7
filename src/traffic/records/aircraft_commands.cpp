// The commands of SimAircraft: client events queued for its object.

#include "foundation/settings/settings_catalogue.h"
#include "foundation/thread_rng.h"
#include "liveries/aircraft_types.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/records/sim_aircraft.h"

#include <array>
#include <mutex>
#include <stdexcept>

namespace {

constexpr std::uint32_t spoilersOut = 16383;
// Index 4 sends 0 just as index 0 does, but setFlaps remembers them as different positions, so
// going from one to the other still queues an event.
constexpr std::array<std::uint32_t, 5> g_flapsValues{0, 3072, 10240, 16383, 0};
constexpr std::array<std::uint32_t, 5> g_throttleValues{0, 4914, 8191, 11468, 16383};
constexpr std::uint32_t gearByteMask = 0xFF;
// One aircraft in this many keeps its cabin dark when parked.
constexpr std::uint32_t cabinDarkOneIn = 10;

// Only appends to the shared queue, under the lock; the event carries the object id as it is at
// the time of the call.
void lf_queue(std::uint32_t objectId, SimEventId event, std::uint32_t data)
{
    const std::lock_guard lock(g_simConnectMutex);
    g_clientEventQueue.push_back(ClientEventRequest{objectId, gf_simId(event), data});
}

}  // namespace

bool SimAircraft::isRotorcraft() const
{
    return category == g_categoryRotorcraft;
}

void SimAircraft::setSpoilers(bool on)
{
    if (isRotorcraft()) {
        return;
    }
    lf_queue(objectId, SimEventId::spoilersSet, on ? spoilersOut : 0);
}

void SimAircraft::setFlaps(std::int32_t index)
{
    // The range is checked before anything changes, so a bad index throws with the remembered one
    // intact, even for a rotorcraft.
    if (index < 0 || static_cast<std::size_t>(index) >= g_flapsValues.size()) {
        throw std::out_of_range("flaps index");
    }
    // The remembered index is compared first: a rotorcraft's index never changes.
    if (index == flapsIndex || isRotorcraft()) {
        return;
    }
    flapsIndex = index;
    lf_queue(objectId, SimEventId::flapsSet, g_flapsValues[static_cast<std::size_t>(index)]);
}

void SimAircraft::setGear(std::int32_t value)
{
    if (isRotorcraft()) {
        return;
    }
    // Only the lowest byte goes out: 1 stays 1, while -1 becomes 255.
    lf_queue(objectId, SimEventId::gearSet, static_cast<std::uint32_t>(value) & gearByteMask);
}

void SimAircraft::setThrottle(std::int32_t index)
{
    if (index < 0 || index > g_noThrottleSent) {
        throw std::out_of_range("throttle index");
    }
    if (index == throttleIndex) {
        return;
    }
    throttleIndex = index;
    // This index is remembered without an event, so the next real index differs from it and is
    // queued. It also must not reach the table look-up below.
    if (index == g_noThrottleSent) {
        return;
    }
    lf_queue(objectId, SimEventId::throttleSet, g_throttleValues[static_cast<std::size_t>(index)]);
}

// Throttle and flaps queue nothing when already at index 0; the engine shutdown and the lights are
// requested on every call.
void SimAircraft::setParked()
{
    setThrottle(0);
    setFlaps(0);
    gf_queueEngineShutdown(objectId);
    AiLights lights;
    lights.nav = g_parNavLightsWhileParked.value ? 1 : 0;
    lights.logo = 1;
    // A cargo stand is dark without drawing a number; elsewhere a remainder of 9 out of 0 to 9
    // means dark.
    lights.cabin = cargoStand || g_threadRng() % cabinDarkOneIn == cabinDarkOneIn - 1 ? 0 : 1;
    gf_queueLights(objectId, lights);
}
