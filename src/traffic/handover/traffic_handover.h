#pragma once
// Traffic batches passed from the traffic reader to the main loop. Everything
// here is guarded by g_trafficBufferMutex.

#include "traffic/records/rt_live_record.h"

#include <deque>
#include <vector>

// The batch without delay that the traffic tick works off record by record.
extern std::vector<RtLiveRecord> g_trafficBuffer;
// Records of batches with a delay, in hand-over order, until the main loop takes them.
extern std::deque<RtLiveRecord> g_delayedTraffic;
// The main loop is running traffic.
extern bool g_mainLoopRunning;

void gf_setMainLoopRunning(bool running);
bool gf_mainLoopRunning();

// Main-loop thread, once every cycle: moves the delayed batches out under the
// lock and takes each record into intake outside it, in hand-over order.
void gf_takeDelayedTraffic();
