#pragma once
// The start-up thread: it checks the working folder, loads the settings,
// prepares the data folders and the data every later step needs (RealTraffic
// licence key, update check, add-on airport links, aircraft data base,
// simulator packages folder, airport list), makes the controls usable, runs the
// scans when asked, and then turns into the run phase on the same thread. The
// window starts it, detached, on every start and restart (WM_APP+1).

#include "foundation/settings/parameter.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>

// The aircraft data base and the fixes were read in this process; a restart
// never reads them again.
extern std::atomic<bool> g_dbaseLoaded;

// Its name among the counted program threads (it becomes the main-loop thread).
inline constexpr const char* g_startUpThreadName = "start-up";

// The thread's body. Every failure ends it through the exception reporter: a
// user error stays on the window's error line, a system error ends the program.
void gf_startUpZavik(std::stop_token stop);

// The text of user error 41: "{} must be run from the {} folder!", the program
// name in both places.
std::string gf_mustRunFromFolderText();

// Cuts a trailing "\Community" (or "/Community"), exact case, from the install
// path setting and saves it; nothing for other values.
void gf_stripCommunity(StringParameter& installPath);

// The seconds to hold before the first RealTraffic request when
// elapsedSeconds have passed since LAST_EPOCH_TIME: 2 minus that, at most 2;
// 0 from 2 seconds on.
std::int64_t gf_startUpHoldSeconds(std::int64_t elapsedSeconds);

// Test seam: what the hold sleeps with (nullptr: the real sleep).
using StartUpSleep = void (*)(std::chrono::seconds);
void gf_setStartUpSleepForTest(StartUpSleep sleep);
