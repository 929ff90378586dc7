#pragma once
// Starting, stopping and joining the SimConnect thread (g_simConnectThread).
// The run phase starts it, the exit thread asks it to stop and the process
// end joins it: the three run on different threads, so the thread object is
// only touched under one lock here.

// Its name among the counted program threads.
inline constexpr const char* g_simConnectThreadName = "SimConnect";

// Run phase: a thread still held from the previous run is asked to stop and
// joined first; then a new SimConnect thread is started, counted in
// g_threadCount while it runs.
void gf_startSimConnectThread();
// Exit thread: asks the thread to stop, when one is held; it is not joined here.
void gf_requestSimConnectStop();
// Process end: asks it to stop and joins it.
void gf_stopAndJoinSimConnectThread();
