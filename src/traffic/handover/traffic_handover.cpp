/*
 * Holds the two traffic buffers and the running flag behind one mutex. The delayed queue is
 * swapped into a local one, so the lock isn't held during intake and records queued meanwhile wait
 * for the next call.
 */
#include "traffic/handover/traffic_handover.h"

#include "traffic/intake/live_intake.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

std::vector<RtLiveRecord> g_trafficBuffer;
std::deque<RtLiveRecord> g_delayedTraffic;
bool g_mainLoopRunning = false;

void gf_setMainLoopRunning(bool running)
{
    std::lock_guard lock(g_trafficBufferMutex);
    g_mainLoopRunning = running;
}

bool gf_mainLoopRunning()
{
    std::lock_guard lock(g_trafficBufferMutex);
    return g_mainLoopRunning;
}

void gf_takeDelayedTraffic()
{
    std::deque<RtLiveRecord> records;
    {
        std::lock_guard lock(g_trafficBufferMutex);
        records.swap(g_delayedTraffic);
    }
    for (const auto& record : records) {
        gf_intakeRecord(record);
    }
}
