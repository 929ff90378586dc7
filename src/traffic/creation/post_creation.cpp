/*
 * Carries each object the simulator has created through a short settling schedule.
 * gf_addPostCreation stores a copy of the message, gf_stepPostCreation counts the entry's steps
 * and at the end applies the settings for its kind, and finished entries are swept out after the
 * loop. Entries hold keys, not pointers, so the aircraft is looked up when its turn comes and may
 * be gone by then. gf_endPostCreationForExit settles at once whatever is left when no more steps
 * will come.
 */
#include "traffic/creation/post_creation.h"

#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/traffic_clock.h"
#include "liveries/aircraft_types.h"
#include "platform/simconnect/client.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/records/stand_label.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

namespace sc = simconnect;

std::vector<SimMessage> g_postCreation;

namespace {

constexpr std::int32_t finished = -1;
constexpr std::int32_t rotorThrottleIndex = 4;
constexpr std::int32_t taxiFlapsIndex = 1;

// The pointer leads into the vector itself, so it holds only until the list changes: look it up
// for each use and don't store it.
template <class Aircraft>
Aircraft* lf_byKey(std::vector<Aircraft>& list, std::int32_t key)
{
    const auto it = std::find_if(list.begin(), list.end(), [key](const Aircraft& a) { return a.key == key; });
    return it == list.end() ? nullptr : &*it;
}

// The aircraft of an entry, in the live or the static list by its kind.
SimAircraft* lf_aircraftOf(const SimMessage& entry)
{
    if (entry.kind == SimMessageKind::liveCreated) {
        return lf_byKey(g_liveAircraft, entry.key);
    }
    return lf_byKey(g_staticAircraft, entry.key);
}

void lf_toggleAllLights(std::uint32_t objectId)
{
    // The status is declared outside the locked block so that the warning is logged after
    // g_simConnectMutex is released.
    sc::Status status = sc::ok;
    {
        const std::lock_guard lock(g_simConnectMutex);
        status = sc::transmitClientEvent(g_simConnect.load(), objectId, gf_simId(SimEventId::allLightsToggle), 0,
                                         g_simEventGroup, 0);
    }
    if (status != sc::ok) {
        gf_logWarning("SimConnect gf_allLightsToggle fails");
    }
}

std::int32_t lf_flag(bool on)
{
    return on ? 1 : 0;
}

// The live aircraft's settings two seconds after its creation; from now on it moves.
void lf_lightsAfterCreation(AiAircraft& a)
{
    a.simStatus = SimStatus::inSim;
    // The first track point decides when there is one; onGround stands in for an empty stream,
    // where front() must not be called.
    const bool airborne = a.stream.empty() ? !a.onGround : a.stream.front().airborne;
    const bool rotorcraft = a.category == g_categoryRotorcraft;
    AiLights lights;
    if (airborne) {
        gf_queueEngineStart(a.objectId);
        a.setSpoilers(false);  // not for a rotorcraft
        lights.nav = 1;
        lights.beacon = 1;
        // At 12000 ft the landing and logo lights are off, at exactly 10000 ft both are on. The
        // cabin lights go by height above ground instead: 1500 ft leaves them off.
        lights.landing = lf_flag(a.altitude <= g_landingLightsUpToFt);
        lights.strobes = 1;
        lights.logo = lights.landing;
        lights.cabin = lf_flag(a.agl >= g_cabinLightsFromAglFt);
        gf_queueLights(a.objectId, lights);
        return;
    }
    a.setSpoilers(false);
    const bool parked = a.motionState == MotionState::parked;
    if (parked) {
        gf_queueEngineShutdown(a.objectId);
        lights.nav = lf_flag(g_parNavLightsWhileParked.value);
    } else {
        gf_queueEngineStart(a.objectId);
        lights.nav = 1;
    }
    lights.beacon = lf_flag(!parked);
    lights.taxi = lf_flag(a.motionState == MotionState::taxi);
    lights.logo = 1;
    lights.cabin = 1;
    gf_queueLights(a.objectId, lights);
    a.setThrottle(rotorcraft ? rotorThrottleIndex : 0);
    a.setFlaps(a.motionState == MotionState::taxi ? taxiFlapsIndex : 0);
}

// A static gets its object id only here; until then gf_reportedStaticObject answers for it from
// the schedule.
void lf_staticParked(SimAircraft& s, std::uint32_t objectId)
{
    s.simStatus = SimStatus::inSim;
    s.objectId = objectId;
    s.setParked();
    if (g_parLog.value) {
        gf_logLine(fmt::format("{:8}: {:8} parked {}", gf_standLabel(s), s.callsign, gf_clockText()));
    }
}

// One step of one entry; true when it finished.
bool lf_afterAiCreated(SimMessage& entry)
{
    // Steps 1 to 200 only count, with the toggles for live aircraft on the 50th and 100th; step
    // 201 finds tries at 200 and does the finishing work.
    if (entry.tries < g_postCreationTicks) {
        ++entry.tries;
        if (entry.kind == SimMessageKind::liveCreated &&
            (entry.tries == g_firstLightsToggleTicks || entry.tries == g_secondLightsToggleTicks)) {
            lf_toggleAllLights(entry.objectId);
        }
        return false;
    }
    // An entry whose aircraft has left its list is dropped, not looked for again.
    entry.tries = finished;
    SimAircraft* aircraft = lf_aircraftOf(entry);
    // One whose removal has started never goes back to the simulator's list: its object is on its way out.
    if (aircraft == nullptr || aircraft->simStatus == SimStatus::beingRemoved) {
        return true;
    }
    if (aircraft->removeWhenCreated) {
        aircraft->objectId = entry.objectId;
        gf_removeAiAircraft(*aircraft);
    } else if (entry.kind == SimMessageKind::liveCreated) {
        // The cast holds because lf_aircraftOf searches g_liveAircraft for this kind.
        lf_lightsAfterCreation(static_cast<AiAircraft&>(*aircraft));
    } else {
        lf_staticParked(*aircraft, entry.objectId);
    }
    return true;
}

}  // namespace

void gf_addPostCreation(const SimMessage& message)
{
    SimMessage entry = message;
    entry.tries = 0;
    g_postCreation.push_back(entry);
}

void gf_stepPostCreation()
{
    bool anyFinished = false;
    for (SimMessage& entry : g_postCreation) {
        // The step must stand left of the ||: the other way round, one finished entry would
        // short-circuit the calls for those after it, and they would miss this tick.
        anyFinished = lf_afterAiCreated(entry) || anyFinished;
    }
    if (anyFinished) {
        std::erase_if(g_postCreation, [](const SimMessage& e) { return e.tries < 0; });
    }
}

std::uint32_t gf_reportedStaticObject(std::int32_t key)
{
    const auto it = std::find_if(g_postCreation.begin(), g_postCreation.end(), [key](const SimMessage& e) {
        // A finished entry stays in the list until the sweep at the end of the step, so it is
        // passed over here.
        return e.kind == SimMessageKind::staticCreated && e.key == key && e.tries != finished;
    });
    return it == g_postCreation.end() ? 0 : it->objectId;
}

void gf_endPostCreationForExit()
{
    for (const SimMessage& entry : g_postCreation) {
        if (entry.tries == finished) {
            continue;
        }
        SimAircraft* aircraft = lf_aircraftOf(entry);
        if (aircraft == nullptr) {
            gf_queueAiRemove(entry.objectId);
            continue;
        }
        if (aircraft->simStatus == SimStatus::beingRemoved) {
            continue;  // its object is in the removal queue already
        }
        // The id is set before the removal below, as in the normal finishing step.
        aircraft->objectId = entry.objectId;
        if (aircraft->removeWhenCreated) {
            gf_removeAiAircraft(*aircraft);
        } else {
            aircraft->simStatus = SimStatus::inSim;
        }
    }
    g_postCreation.clear();
}
