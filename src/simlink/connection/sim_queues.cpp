/*
 * Collects what other threads want from the simulator and sends it from the SimConnect thread.
 * Producers append under g_simConnectMutex, and gf_flushSimQueues holds the same lock while it
 * sends and clears each queue. Positions take another path: the traffic tick fills one batch, and
 * gf_handOverPositionBatch swaps it with the batch the flush reads. A creation that went out is
 * kept in g_sentAiCreates with its packet id and key until it is answered.
 */
#include "simlink/connection/sim_queues.h"

#include "foundation/log.h"
#include "foundation/time/utc_time.h"
#include "platform/simconnect/client.h"
#include "window_state/status_line.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_requests.h"

#include <fmt/format.h>

namespace sc = simconnect;

std::mutex g_simConnectMutex;
std::array<std::vector<AiPositionUpdate>, 2> g_positionBatches;
std::vector<AiPositionUpdate>* g_positionFill = &g_positionBatches[0];
std::vector<AiPositionUpdate>* g_positionSend = &g_positionBatches[1];
std::vector<ClientEventRequest> g_clientEventQueue;
std::vector<AiCreateRequest> g_aiCreateQueue;
std::vector<std::uint32_t> g_aiRemoveQueue;
std::vector<SentAiCreate> g_sentAiCreates;

namespace {

// Caller holds g_simConnectMutex.
void lf_queueEvent(std::uint32_t objectId, SimEventId event, std::uint32_t data)
{
    g_clientEventQueue.push_back(ClientEventRequest{objectId, gf_simId(event), data});
}

void lf_queueOne(std::uint32_t objectId, SimEventId event, std::uint32_t data)
{
    std::lock_guard lock(g_simConnectMutex);
    lf_queueEvent(objectId, event, data);
}

std::uint32_t lf_lightValue(std::int32_t value)
{
    return static_cast<std::uint32_t>(value);
}

// Calls the simulator at once instead of queueing, so the caller must hold g_simConnectMutex.
void lf_releaseControl(std::uint32_t objectId)
{
    sc::aiReleaseControl(g_simConnect.load(), objectId, gf_simId(SimRequestId::releaseControl));
}

// The flush's steps; g_simConnectMutex is held.
void lf_sendPositions()
{
    const std::uint32_t userId = g_userObjectId.load();
    for (const AiPositionUpdate& p : *g_positionSend) {
        // Ids up to the user's own are skipped, 0 included: with a user id of 2, an update for 3
        // goes out and one for 2 does not.
        if (p.objectId > userId) {
            // The block starts at latitude and spans eight doubles of 8 bytes, 64 in all, so the
            // objectId behind them is not sent.
            sc::setDataOnSimObject(g_simConnect.load(), gf_simId(SimDefinitionId::aiPosition), p.objectId, 0, 0,
                                   g_aiPositionBlockBytes, &p.latitude);
        }
    }
    g_positionSend->clear();
}

void lf_sendClientEvents()
{
    for (const ClientEventRequest& e : g_clientEventQueue) {
        // The simulator's AI would move the flaps back unless released around the change.
        const bool flaps = e.eventId == gf_simId(SimEventId::flapsSet);
        if (flaps) {
            lf_releaseControl(e.objectId);
        }
        // A failed event is shown but not counted towards the restart limit; after a failed flaps
        // event the second release is left out.
        if (sc::transmitClientEvent(g_simConnect.load(), e.objectId, e.eventId, e.data, g_simEventGroup, 0) !=
            sc::ok) {
            gf_showStatus(fmt::format("SimConnect TransmitClientEvent: {} fails", e.eventId), true);
        } else if (flaps) {
            lf_releaseControl(e.objectId);
        }
    }
    g_clientEventQueue.clear();
}

void lf_sendAiCreate(const AiCreateRequest& request)
{
    const sc::Handle handle = g_simConnect.load();
    if (sc::aiCreateNonAtcAircraft(handle, request.title, request.tailNumber, request.initPosition,
                                   gf_simId(SimRequestId::createAircraft)) != sc::ok) {
        gf_logLine(fmt::format("! Simcon call to create ac in sim failed, hexid:{}, liv: \"{}\", callsign: {}",
                               request.key, request.title, request.tailNumber));
        gf_countSimConnectError();
        return;
    }
    std::uint32_t packetId = 0;
    // The id must be read right after the create call, because a further send on this handle would
    // replace it; the held lock keeps other threads' sends out.
    if (sc::getLastSentPacketId(handle, packetId) != sc::ok) {
        gf_logWarning("GetLastSentPacketID");
        // The creation itself did go out, so it is still recorded, with 0 for the unknown id.
        packetId = 0;
    }
    g_sentAiCreates.push_back(SentAiCreate{packetId, request.key, request.tailNumber});
}

void lf_sendAiRemove(std::uint32_t objectId)
{
    // Protects the user's aircraft: an id at or below the user's is logged and dropped, without
    // counting as an error.
    if (objectId <= g_userObjectId.load()) {
        gf_logLine(fmt::format("{}!Simconnect call to remove AI ac with objectId {}", gf_utcClock(), objectId));
        return;
    }
    if (sc::aiRemoveObject(g_simConnect.load(), objectId, gf_simId(SimRequestId::removeObject)) != sc::ok) {
        gf_logLine(fmt::format("{}!Simconnect call to remove AI ac from sim failed, id {}?", gf_utcClock(), objectId));
        gf_countSimConnectError();
    }
}

void lf_sendRemovals()
{
    for (const std::uint32_t id : g_aiRemoveQueue) {
        lf_sendAiRemove(id);
    }
    g_aiRemoveQueue.clear();
}

}  // namespace

void gf_queueAiCreate(const AiCreateRequest& request)
{
    std::lock_guard lock(g_simConnectMutex);
    g_aiCreateQueue.push_back(request);
}

void gf_queueEngineShutdown(std::uint32_t objectId)
{
    lf_queueOne(objectId, SimEventId::engineAutoShutdown, 0);
}

void gf_queueEngineStart(std::uint32_t objectId)
{
    lf_queueOne(objectId, SimEventId::engineAutoStart, 0);
}

void gf_queueLights(std::uint32_t objectId, const AiLights& lights)
{
    // One lock over all seven events keeps a flush from sending only part of the set.
    std::lock_guard lock(g_simConnectMutex);
    lf_queueEvent(objectId, SimEventId::navLightsSet, lf_lightValue(lights.nav));
    lf_queueEvent(objectId, SimEventId::beaconLightsSet, lf_lightValue(lights.beacon));
    lf_queueEvent(objectId, SimEventId::landingLightsSet, lf_lightValue(lights.landing));
    lf_queueEvent(objectId, SimEventId::taxiLightsSet, lf_lightValue(lights.taxi));
    lf_queueEvent(objectId, SimEventId::strobesSet, lf_lightValue(lights.strobes));
    lf_queueEvent(objectId, SimEventId::logoLightsSet, lf_lightValue(lights.logo));
    lf_queueEvent(objectId, SimEventId::cabinLightsSet, lf_lightValue(lights.cabin));
}

void gf_queueNavLights(std::uint32_t objectId, std::int32_t value)
{
    lf_queueOne(objectId, SimEventId::navLightsSet, lf_lightValue(value));
}

void gf_queueCabinLights(std::uint32_t objectId, std::int32_t value)
{
    lf_queueOne(objectId, SimEventId::cabinLightsSet, lf_lightValue(value));
}

void gf_queueAiRemove(std::uint32_t objectId)
{
    std::lock_guard lock(g_simConnectMutex);
    g_aiRemoveQueue.push_back(objectId);
}

void gf_releaseAndFreeze(std::uint32_t objectId)
{
    std::lock_guard lock(g_simConnectMutex);
    // The release goes out now and the freezes with a later flush; holding the lock across both
    // keeps a flush from coming in between.
    lf_releaseControl(objectId);
    lf_queueEvent(objectId, SimEventId::freezeLatitudeLongitudeSet, 1);
    lf_queueEvent(objectId, SimEventId::freezeAltitudeSet, 1);
    lf_queueEvent(objectId, SimEventId::freezeAttitudeSet, 1);
}

void gf_flushSimQueues()
{
    // Only trying the lock keeps the SimConnect thread from waiting for a producer; when it is
    // busy, the queues stay as they are for the next frame.
    std::unique_lock lock(g_simConnectMutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        return;
    }
    if (g_simConnectFailed.load()) {
        // Nothing more goes out until the restart, except the removals: the exit
        // queues the removal of every AI object, which must not stay behind.
        g_positionSend->clear();
        g_clientEventQueue.clear();
        g_aiCreateQueue.clear();
        lf_sendRemovals();
        return;
    }
    lf_sendPositions();
    lf_sendClientEvents();
    for (const AiCreateRequest& request : g_aiCreateQueue) {
        lf_sendAiCreate(request);
    }
    g_aiCreateQueue.clear();
    lf_sendRemovals();
}

void gf_handOverPositionBatch()
{
    std::unique_lock lock(g_simConnectMutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        // A frame rate of 0 (none reported yet) counts as low.
        if (g_simFrameRate.load() <= g_positionWaitAboveFps) {
            // At 50 frames per second the tick's positions are dropped here; at 51 the code goes
            // on to wait for the lock.
            g_positionFill->clear();
            return;
        }
        lock.lock();
    }
    // Only the pointers change places, so no position is copied and both vectors keep their room.
    // The batch that comes back for filling may hold positions no flush has sent yet; clearing it
    // lets the newer batch replace them.
    std::swap(g_positionFill, g_positionSend);
    g_positionFill->clear();
}
