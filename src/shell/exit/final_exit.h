#pragma once
// The exit thread: brings the simulator back to a clean state (AI aircraft
// removed, the RealTraffic session ended, the SimConnect thread stopped),
// writes the summaries and then closes the program (WM_APP+2) or, for a
// restart, resets the run-time state, counts down and starts a new start-up
// thread (WM_APP+1).

#include <chrono>

// Waits of the exit sequence.
inline constexpr auto g_exitReaderStopWait = std::chrono::seconds(3);       // readers end their requests
inline constexpr auto g_exitBeforeRemovalWait = std::chrono::milliseconds(500);
inline constexpr auto g_exitAfterRemovalWait = std::chrono::seconds(1);     // the removals reach the simulator
inline constexpr auto g_exitLateCreationWait = std::chrono::milliseconds(300);  // the simulator names its last objects
inline constexpr auto g_exitSystemErrorExtraWait = std::chrono::seconds(5);  // time to read the error
inline constexpr auto g_exitThreadPollInterval = std::chrono::milliseconds(100);
inline constexpr int g_exitThreadPolls = 61;
inline constexpr auto g_restartCountdownStep = std::chrono::seconds(1);
// How long the exit waits for the main loop to end before it leaves the
// traffic lists alone; longer than any request of the main loop may take.
inline constexpr auto g_mainLoopEndWaitLimit = std::chrono::seconds(30);

// The exit thread's body; delaySeconds is the restart countdown.
void FinalExit(int delaySeconds);
