#pragma once
// The running program threads and the flags that end them. Read atomically by
// every long loop: start-up, scans, the SimConnect thread, the main loop.

#include <atomic>
#include <cstdint>

// Running program threads (start-up/main loop, SimConnect, the two RealTraffic
// readers, the exit thread); each counts itself in and out, also after an
// exception, so the exit sequence can wait for the others.
extern std::atomic<std::int32_t> g_threadCount;
// An exit is in progress; set when an exit is accepted, cleared at its end.
extern std::atomic<bool> g_exiting;
// The user closed the program; cleared only by a restart.
extern std::atomic<bool> g_stopRequested;
// This start is a restart: set by the exit sequence for RESTART and
// RESTART_IPP, cleared for the other reasons.
extern std::atomic<bool> g_restarting;

// g_exiting or g_stopRequested, or an exit request accepted (g_exitReason set).
bool gf_exitOrStopPending();
