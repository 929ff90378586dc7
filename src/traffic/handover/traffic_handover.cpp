#include "traffic/handover/traffic_handover.h"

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
