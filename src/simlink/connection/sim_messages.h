#pragma once
// Reports of the SimConnect thread (and of the traffic reader) to the main
// loop. They are queued under their own lock and handled by the main loop's
// drain; the SimConnect thread never touches the aircraft lists itself.
// Lock order: g_simMessagesMutex is taken before g_simConnectMutex.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

enum class SimMessageKind : std::int32_t {
    liveCreated = 0,       // a created live aircraft identified; value2: height above ground, ft
    staticCreated = 1,     // a created static aircraft identified
    objectRemoved = 2,     // the simulator removed the object
    aircraftNearUser = 3,  // key: 1 on the ground; value1: ground altitude, ft; value2: height above ground, ft
    staticAttitude = 4,    // value1: static CG height above ground, ft; value2: static pitch, radians
    callsignBlocked = 5,   // key: the blocked hex id
    createFailed = 6,      // key: the key of the creation the simulator refused
};

struct SimMessage {
    std::uint32_t objectId = 0;  // 0 when the message concerns no object
    std::int32_t key = 0;        // hex id of a live aircraft, serial of a static one (see the kinds)
    std::int32_t tries = 0;      // 0 when posted; the main loop counts with it
    SimMessageKind kind = SimMessageKind::liveCreated;
    double value1 = 0;
    double value2 = 0;
};
static_assert(sizeof(SimMessage) == 32);

extern std::vector<SimMessage> g_simMessages;
extern std::mutex g_simMessagesMutex;

// Appends a copy under g_simMessagesMutex; any thread.
void gf_postSimMessage(const SimMessage& message);
// Main loop: under g_simMessagesMutex from start to end, hands every queued
// message to handle in the order of posting, empties the queue, then runs
// afterMessages (when given). Neither may post a message (the lock is held).
void gf_drainSimMessages(const std::function<void(const SimMessage&)>& handle,
                         const std::function<void()>& afterMessages = {});
