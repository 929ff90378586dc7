#include "traffic/tick/traffic_tick.h"

#include "airports/statics/creation/static_creation.h"
#include "foundation/geo.h"
#include "foundation/log.h"
#include "platform/simconnect/client.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_queues.h"
#include "simlink/connection/sim_requests.h"
#include "foundation/settings/lateral_range.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/events/sim_message_handler.h"
#include "traffic/handover/traffic_handover.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/motion/motion_step.h"
#include "traffic/records/held_stand.h"
#include "traffic/tick/buffered_batch.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>
#include <mutex>

namespace sc = simconnect;

namespace {

AiPositionUpdate lf_positionOf(const AiAircraft& a)
{
    return AiPositionUpdate{a.lat,      a.lon,           a.pitch,        a.bank, a.heading,
                            a.altitude, a.verticalSpeed, a.trueAirspeed, a.objectId};
}

// Every aircraft in the simulator gets a position every tick, also when it stands still.
void lf_stepLiveAircraft(std::int32_t t)
{
    bool anyErase = false;
    for (AiAircraft& a : g_liveAircraft) {
        if (a.simStatus == SimStatus::inSim) {
            gf_advanceAndMove(a, t);
            if (a.simStatus == SimStatus::inSim) {
                g_positionFill->push_back(lf_positionOf(a));
            }
        } else if (a.simStatus == SimStatus::notInSim) {
            a.creationDue();
        }
        anyErase = anyErase || a.erase;
    }
    if (anyErase) {
        // A creation erased after it took its stand frees the stand.
        std::erase_if(g_liveAircraft, [](AiAircraft& a) {
            if (a.erase) {
                gf_releaseHeldStand(a);
            }
            return a.erase;
        });
    }
    gf_handOverPositionBatch();
}

// Statics whose creation was withdrawn leave their list at the end of the walks that withdrew them.
void lf_dropErasedStatics()
{
    std::erase_if(g_staticAircraft, [](const SimAircraft& s) { return s.erase; });
}

void lf_handOverRemoval()
{
    if (g_removalQueue.empty()) {
        return;
    }
    const std::uint32_t objectId = g_removalQueue.front();
    g_removalQueue.pop_front();
    gf_queueAiRemove(objectId);
}

// Live creations always go first; a static goes in a slot without a live one.
void lf_handOverCreation()
{
    if (!g_pendingLiveCreates.empty()) {
        gf_queueAiCreate(g_pendingLiveCreates.front());
        g_pendingLiveCreates.pop_front();
        return;
    }
    if (!g_pendingStaticCreates.empty()) {
        gf_queueAiCreate(g_pendingStaticCreates.front());
        g_pendingStaticCreates.pop_front();
    }
    // The next static of the plan; its request goes in a later slot.
    if (!g_staticPlan.empty()) {
        gf_createNextStatic();
    }
}

AiCreateRequest lf_createRequestOf(const AiAircraft& a)
{
    AiCreateRequest request;
    request.initPosition.latitude = a.lat;
    request.initPosition.longitude = a.lon;
    request.initPosition.altitude = a.altitude;
    request.initPosition.pitch = a.pitch * g_radToDeg;
    request.initPosition.bank = a.bank * g_radToDeg;
    request.initPosition.heading = a.heading * g_radToDeg;
    // Placed at the altitude given, also on the ground; the motion corrects it from the simulator's replies.
    request.initPosition.onGround = 0;
    request.initPosition.airspeed = 0;
    request.tailNumber = a.callsign;
    request.title = std::string(a.liveryTitle);
    request.key = a.key;
    return request;
}

// One requested creation becomes a create request; an id whose aircraft is gone is dropped.
void lf_makeCreateRequest()
{
    if (g_pendingLiveIds.empty()) {
        return;
    }
    const std::int32_t key = g_pendingLiveIds.back();
    g_pendingLiveIds.pop_back();
    const auto it = std::find_if(g_liveAircraft.begin(), g_liveAircraft.end(),
                                 [key](const AiAircraft& a) { return a.key == key; });
    // Only for a creation still requested: never for an aircraft whose removal has started.
    if (it != g_liveAircraft.end() && it->simStatus == SimStatus::creationRequested) {
        g_pendingLiveCreates.push_back(lf_createRequestOf(*it));
    }
}

}  // namespace

void gf_requestAircraftAround()
{
    sc::Status status = sc::ok;
    {
        const std::lock_guard lock(g_simConnectMutex);
        // Without a simulator the call can only fail, and no failure of the simulator is counted for it.
        if (!gf_simConnectionOpen()) {
            return;
        }
        status = sc::requestDataOnSimObjectType(
            g_simConnect.load(), gf_simId(SimRequestId::aircraftAround), gf_simId(SimDefinitionId::aircraftAround),
            static_cast<std::uint32_t>(std::max(0, g_requestRadiusM.load())), sc::ObjectType::aircraft);
    }
    if (status != sc::ok) {
        gf_logWarning("SimConnect request ac within range fails");
        gf_countSimConnectError();
    }
}

void gf_trafficTick()
{
    const std::int32_t t = g_trafficTicks.load();
    gf_handleSimMessages();
    lf_stepLiveAircraft(t);
    lf_dropErasedStatics();
    if (t % g_removalEveryTicks == 0) {
        lf_handOverRemoval();
        if (t % g_creationEveryTicks == 0) {
            lf_handOverCreation();
        }
    }
    gf_feedBufferedBatch();
    gf_takeDelayedTraffic();
    lf_makeCreateRequest();
    if (t % g_aircraftAroundEveryTicks == 0 && !g_simConnectFailed.load()) {
        gf_requestAircraftAround();
    }
    if (t % g_userAircraftEveryTicks == 0) {
        g_userSnapshot = gf_requestUserAircraft();
    }
    g_trafficTicks.fetch_add(1);
}
