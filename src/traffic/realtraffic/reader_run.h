#pragma once
// The thread body both RealTraffic readers share: the connected line, the
// reader's light, its loop, the warning for the status the loop ended with,
// and the common end of a failed reader.

#include <atomic>
#include <cstdint>

// The reader's status for a stop on request (never an error).
inline constexpr std::int32_t g_readerStoppedOnRequest = 9999;

struct ReaderRun {
    const char* name;    // "Weather Reader", "Traffic Reader": the connected line and the failure text
    const char* api;     // "Weather", "Traffic": the "{} RT API ..." warnings
    const char* where;   // the thread's name for an exception that escapes everything
    std::atomic<std::int32_t>* light;  // the window's light of this reader
    std::atomic<bool>* otherStop;      // the other reader's stop flag, set when this one fails
    bool (*loop)(std::int32_t& status);  // runs until a stop (status 9999) or a failure
};

// Runs the reader to its end. Unless it was stopped on request (status 9999),
// the status is logged, the other reader is stopped and gf_readerStopped
// runs, with a restart exactly for status 401.
void gf_runReader(const ReaderRun& reader);
