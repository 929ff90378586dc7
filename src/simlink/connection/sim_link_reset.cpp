/*
 * Brackets one run of the simulator link: one function makes room and clears the failure flag
 * before the SimConnect thread starts, the other empties what the run left behind. Data with a
 * lock is changed under it, the two locks being taken one after the other; the rest is reset
 * without one, which relies on the SimConnect thread having ended.
 */
#include "simlink/connection/sim_link_reset.h"

#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_queues.h"
#include "simlink/connection/sim_requests.h"
#include "simlink/user/user_aircraft.h"

#include <mutex>

void gf_prepareSimLinkRun()
{
    {
        std::lock_guard lock(g_simConnectMutex);
        for (auto& batch : g_positionBatches) {
            batch.reserve(g_positionBatchRoom);
        }
    }
    g_sentAiCreates.reserve(g_sentAiCreatesRoom);
    g_simConnectFailed.store(false);
}

void gf_resetSimLink()
{
    {
        std::lock_guard lock(g_simConnectMutex);
        for (auto& batch : g_positionBatches) {
            batch.clear();
        }
        // An odd number of hand-overs leaves the two pointers exchanged, so both go back to their
        // starting batches.
        g_positionFill = &g_positionBatches[0];
        g_positionSend = &g_positionBatches[1];
        g_clientEventQueue.clear();
        g_aiCreateQueue.clear();
        g_aiRemoveQueue.clear();
        g_simConnect.store(simconnect::Handle{});
    }
    g_sentAiCreates.clear();
    g_newSimObjects.clear();
    g_simFrameCounter = 0;
    g_simRequestErrors.store(0);
    {
        std::lock_guard lock(g_userAircraftMutex);
        g_userAircraft = UserAircraftData{};
        g_userPreviousFix = LatLon{};
        g_userHalfWingspan.reset();
    }
    g_userSnapshot = UserAircraftData{};
    g_userGroundKnown.store(false);
    g_lastUserTitle.clear();
    g_lastUserStand.clear();
    g_userObjectId.store(g_initialUserObjectId);
}
