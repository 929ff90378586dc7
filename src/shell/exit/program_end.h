#pragma once
// The end of the process, after the message loop: every program thread is
// told to stop and joined, so no static object (the RealTraffic clients and
// libcurl's global state with them, the log, the settings) is destroyed while
// a thread still uses it.

#include <chrono>

// Longer than a RealTraffic request may take, so a reader in a request ends first.
inline constexpr auto g_programEndWaitLimit = std::chrono::seconds(25);

// Sets the stop flag and the readers' stop flags, stops and joins the
// SimConnect thread, then waits (at most the limit) until no program thread
// is counted any more and joins the ones it started. True when all ended;
// false when one still runs: the caller must then end the process without
// destroying the static objects.
bool gf_endProgramThreads(std::chrono::milliseconds limit = g_programEndWaitLimit);
