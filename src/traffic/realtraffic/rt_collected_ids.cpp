/*
 * Takes over the collected identities by swapping them with empty sets under the lock, which
 * empties the client's sets without copying strings.
 */
#include "traffic/realtraffic/rt_collected_ids.h"

#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

RtCollectedIds gf_takeCollectedLiveIds()
{
    RtTrafficClient& c = g_rtTrafficClient;
    c.collectIds.exchange(false);
    RtCollectedIds ids;
    std::lock_guard lock(g_trafficBufferMutex);
    ids.callsigns.swap(c.liveCallsigns);
    ids.hexids.swap(c.liveHexids);
    return ids;
}
