#pragma once
// The main loop: one cycle every 10 ms on the start-up thread after the run
// phase. Each cycle runs the work the GUI thread handed over and either the
// traffic tick or, while no flight runs, an idle but responsive round. Every
// task of one second and longer hangs on the simulator's once-a-second reply
// (g_secondTick); the exiting and stop flags are tested at the end of every cycle.

#include <atomic>
#include <chrono>
#include <cstdint>

inline constexpr auto g_mainLoopCycle = std::chrono::milliseconds(10);
// Cycles between the idle round's refreshes while no flight runs (about a second).
inline constexpr std::int32_t g_pausedRefreshCycles = 100;
// A simulator clock jump of this many seconds or more re-aligns the time shift.
inline constexpr std::int64_t g_simTimeJumpSeconds = 30;
inline constexpr std::int32_t g_renewalMinutes = 20;

// Traffic paused because no flight runs; set once by the idle round, cleared
// by the first once-a-second task after the flight returns.
extern std::atomic<bool> g_flightPaused;
// The first of the two 15-second steps of a static-parking reload has run.
extern std::atomic<bool> g_reloadHalfDone;

// Returns when the exiting or the stop flag is seen at the end of a cycle, or
// after an exception (reported as "mainLoop").
void mainLoop();

// The whole-minutes time shift that re-aligns the traffic with a simulator
// whose clock reads simUnix at the real time nowUnix: (now - sim) / 60, cut
// toward zero, and 0 when that is not positive.
std::int32_t gf_simTimeShiftMinutes(std::int64_t nowUnix, std::int64_t simUnix);
// The minutes to the next 20-minute renewal at the seconds count n: 20 - ((n / 60) mod 20).
std::int32_t gf_minutesToRenewal(std::int32_t n);
