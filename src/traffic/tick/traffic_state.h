#pragma once
// The traffic state: the aircraft lists and the queues that live between
// traffic ticks. All of it belongs to the main-loop thread while the main loop
// runs; the exit thread touches it only after the main loop has ended. The
// buffered-batch feed is under g_trafficBufferMutex (buffered_batch.h).

#include "simlink/connection/sim_queues.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/sim_aircraft.h"

#include <cstdint>
#include <deque>
#include <vector>

extern std::vector<AiAircraft> g_liveAircraft;
extern std::vector<SimAircraft> g_staticAircraft;
// Objects whose removal has started, handed to the simulator one per 100 ms.
extern std::deque<std::uint32_t> g_removalQueue;
// Hex ids of live aircraft whose creation was requested, taken from the back.
extern std::vector<std::int32_t> g_pendingLiveIds;
// Create requests waiting for their slot, taken from the front.
extern std::deque<AiCreateRequest> g_pendingLiveCreates;
extern std::deque<AiCreateRequest> g_pendingStaticCreates;

// The run phase's start: room for the usual numbers of aircraft and requests,
// and Callsign2ObjectId.txt deleted (a failed delete throws the file-system error).
void gf_initTrafficState();
// Before a restart, with no other program thread running: everything a run
// left behind is emptied, and the park airport with it.
void gf_resetTrafficState();
