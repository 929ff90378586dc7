#pragma once
// The run phase: the second half of the start-up thread. It prepares the
// traffic side, starts the SimConnect thread, waits for a running flight and
// the user's position, logs in to RealTraffic, starts the readers, waits for
// the first weather and traffic and then runs the main loop on the same thread.

#include <chrono>

// Waits of the run phase; each also ends as soon as an exit or stop is pending.
inline constexpr auto g_flightPollInterval = std::chrono::milliseconds(100);
inline constexpr auto g_userPositionPollInterval = std::chrono::milliseconds(500);
inline constexpr auto g_userOriginPollInterval = std::chrono::milliseconds(200);
inline constexpr auto g_sessionPollInterval = std::chrono::milliseconds(300);
inline constexpr int g_sessionPolls = 10;
inline constexpr auto g_qnhPollInterval = std::chrono::milliseconds(300);
inline constexpr int g_qnhPolls = 10;
inline constexpr auto g_firstTrafficPollInterval = std::chrono::milliseconds(100);
inline constexpr int g_firstTrafficPolls = 150;

// Called by the start-up thread; returns when the main loop has ended, or
// when the run was cut short by an exit, a stop or an error (which requests
// SYSTEM ERROR).
void lf_runPhase();

// Test seam: the body lf_runPhase runs instead of the run phase (nullptr: the run phase).
using RunPhaseBody = void (*)();
void gf_setRunPhaseForTest(RunPhaseBody body);
