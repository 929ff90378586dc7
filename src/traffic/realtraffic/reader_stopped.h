#pragma once
// The common end of a RealTraffic reader that failed.

#include <atomic>
#include <string_view>

// A reader has failed (not on status 401); the run phase and the main loop end
// the program with SYSTEM ERROR.
extern std::atomic<bool> g_rtReaderFailed;

// Shows and logs "The {} has stopped with an error" with the reader's name;
// on restart (status 401) asks for a RESTART after 15 seconds, otherwise sets
// g_rtReaderFailed.
void gf_readerStopped(std::string_view readerName, bool restart);
