#include "traffic/events/sim_message_handler.h"

#include "foundation/log.h"
#include "simlink/user/aircraft_around.h"
#include "traffic/creation/post_creation.h"
#include "traffic/events/flight_plans.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/records/held_stand.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

template <class Aircraft>
auto lf_findKey(std::vector<Aircraft>& list, std::int32_t key)
{
    return std::find_if(list.begin(), list.end(), [key](const Aircraft& a) { return a.key == key; });
}

// Object id 0 names no object: it never matches an aircraft that has none.
template <class Aircraft>
auto lf_findObject(std::vector<Aircraft>& list, std::uint32_t objectId)
{
    if (objectId == 0) {
        return list.end();
    }
    return std::find_if(list.begin(), list.end(), [objectId](const Aircraft& a) { return a.objectId == objectId; });
}

// The record leaves its list (the others keep their order); a stand it holds is freed.
template <class Aircraft>
void lf_erase(std::vector<Aircraft>& list, typename std::vector<Aircraft>::iterator it)
{
    gf_releaseHeldStand(*it);
    list.erase(it);
}

// Removed while its creation was on its way: the object goes as soon as it is
// there, without the settings of a new aircraft. True when the aircraft is such a one.
bool lf_removedOnArrival(SimAircraft& a, std::uint32_t objectId)
{
    if (a.simStatus != SimStatus::beingRemoved && !a.removeWhenCreated) {
        return false;
    }
    if (objectId > g_highestReservedObjectId) {
        a.objectId = objectId;
        gf_removeAiAircraft(a);
    } else {
        a.erase = true;  // no object to wait for
    }
    return true;
}

void lf_liveCreated(const SimMessage& m)
{
    const auto a = lf_findKey(g_liveAircraft, m.key);
    if (a == g_liveAircraft.end() || lf_removedOnArrival(*a, m.objectId)) {
        return;
    }
    // An object id no created aircraft has gets no schedule: its settings would go to that object.
    if (a->liveAIAdded(m)) {
        gf_addPostCreation(m);
    }
}

void lf_staticCreated(const SimMessage& m)
{
    const auto s = lf_findKey(g_staticAircraft, m.key);
    if (s != g_staticAircraft.end() && lf_removedOnArrival(*s, m.objectId)) {
        return;
    }
    gf_addPostCreation(m);
}

void lf_objectRemoved(std::uint32_t objectId)
{
    if (const auto a = lf_findObject(g_liveAircraft, objectId); a != g_liveAircraft.end()) {
        if (a->simStatus == SimStatus::recreating) {
            a->simStatus = SimStatus::notInSim;
            a->recreated = true;
            a->throttleIndex = g_noThrottleSent;
            a->flapsIndex = g_flapsAtConstruction;
            a->objectId = 0;
            return;
        }
        if (a->flightPlanOk) {
            gf_deleteFlightPlan(objectId);
        }
        lf_erase(g_liveAircraft, a);
        return;
    }
    if (const auto s = lf_findObject(g_staticAircraft, objectId); s != g_staticAircraft.end()) {
        lf_erase(g_staticAircraft, s);
    }
}

void lf_aircraftNearUser(const SimMessage& m)
{
    const auto a = lf_findObject(g_liveAircraft, m.objectId);
    if (a == g_liveAircraft.end()) {
        return;
    }
    constexpr std::int32_t onGroundKey = 1;
    if (m.key == onGroundKey && !a->onGround && a->takeoffRunTicks <= 1) {
        a->landed();
    }
    a->agl = m.value2;
    // On the ground (or before rotation) the altitude follows the simulator's ground.
    if (a->onGround || a->takeoffRunTicks > 1) {
        a->altitude = a->staticCgHeight + m.value1;
    }
}

void lf_staticAttitude(const SimMessage& m)
{
    const auto a = lf_findObject(g_liveAircraft, m.objectId);
    if (a == g_liveAircraft.end()) {
        return;
    }
    if (m.value1 < g_staticCgMinFt || m.value1 > g_staticCgMaxFt) {
        gf_logWarning(fmt::format("{}: static CG {:.1F}ft wrong?", a->reportLine(), m.value1));
    } else {
        a->staticCgHeight = m.value1;
    }
    const bool plausible = m.value2 > g_staticPitchLowRad && m.value2 <= g_staticPitchHighRad;
    a->staticPitch = plausible ? m.value2 : g_staticPitchStandInRad;
}

void lf_blockedHexid(std::int32_t key)
{
    const auto a = lf_findKey(g_liveAircraft, key);
    if (a == g_liveAircraft.end()) {
        return;
    }
    if (a->simStatus == SimStatus::notInSim) {
        gf_logLine(fmt::format("{} will be removed from buffer while blocked", a->reportLine()));
        a->erase = true;
    } else if (a->simStatus == SimStatus::inSim) {
        gf_logLine(fmt::format("{} removed from simulator immediately while blocked", a->reportLine()));
        gf_removeAiAircraft(*a);
    }
}

template <class Aircraft>
void lf_createFailedIn(std::vector<Aircraft>& list, std::int32_t key)
{
    const auto a = lf_findKey(list, key);
    if (a == list.end()) {
        return;
    }
    a->reportCreateFailure();
    lf_erase(list, a);
}

void lf_createFailed(std::int32_t key)
{
    // Keys above it are hex ids; the others static serials (0 after a wrap).
    if (key > g_maxStaticKey) {
        lf_createFailedIn(g_liveAircraft, key);
    } else {
        lf_createFailedIn(g_staticAircraft, key);
    }
}

}  // namespace

void gf_handleSimMessage(const SimMessage& message)
{
    switch (message.kind) {
    case SimMessageKind::liveCreated: lf_liveCreated(message); break;
    case SimMessageKind::staticCreated: lf_staticCreated(message); break;
    case SimMessageKind::objectRemoved: lf_objectRemoved(message.objectId); break;
    case SimMessageKind::aircraftNearUser: lf_aircraftNearUser(message); break;
    case SimMessageKind::staticAttitude: lf_staticAttitude(message); break;
    case SimMessageKind::callsignBlocked: lf_blockedHexid(message.key); break;
    case SimMessageKind::createFailed: lf_createFailed(message.key); break;
    }
}

void gf_handleSimMessages()
{
    gf_drainSimMessages(gf_handleSimMessage, [] {
        if (!g_postCreation.empty()) {
            gf_stepPostCreation();
        }
    });
}
