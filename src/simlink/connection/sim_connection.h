#pragma once
// The state of the one connection to the simulator, shared by the SimConnect
// thread and the threads that make requests through it.

#include "platform/simconnect/types.h"

#include <atomic>
#include <cstdint>
#include <vector>

// The connection; Handle{} while none is open. Written by the SimConnect thread;
// other threads use it only under g_simConnectMutex.
extern std::atomic<simconnect::Handle> g_simConnect;
// A flight is running (the "Sim" event); cleared when the simulator quits.
extern std::atomic<bool> g_flightRunning;
// The simulator quit or the connection was found gone: the handle may still be
// set, but nothing can be asked through it. Cleared when a connection opens.
extern std::atomic<bool> g_simConnectionGone;
// A connection is open and neither quit nor gone. Read under g_simConnectMutex
// by a thread that then calls through the handle.
bool gf_simConnectionOpen();
// Frames per second as reported by every 30th frame; 0 until the first report.
extern std::atomic<float> g_simFrameRate;
// Counts frames from 0 to 29; SimConnect thread only.
extern std::int32_t g_simFrameCounter;
// Aircraft the simulator added and that are not yet identified; SimConnect thread only.
extern std::vector<std::uint32_t> g_newSimObjects;
// The user aircraft's object id; no AI object id is ever at or below it.
inline constexpr std::uint32_t g_initialUserObjectId = 2;
extern std::atomic<std::uint32_t> g_userObjectId;
