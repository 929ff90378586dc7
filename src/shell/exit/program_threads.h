#pragma once
// The program's own threads beside the GUI thread: the start-up / main-loop
// thread, the SimConnect thread, the two RealTraffic readers and the exit
// thread. g_threadCount counts those running, so the exit thread can wait for
// the others; the threads started here are also kept, so the process end can
// join them before any static object (the RealTraffic clients, libcurl's
// global state, the log) is destroyed under them.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Program threads running now, the calling exit thread included.
extern std::atomic<std::int32_t> g_threadCount;

// Counts the calling thread in g_threadCount for the guard's lifetime; a thread
// body's outermost object, so nothing of the body runs uncounted.
class ThreadCountGuard {
public:
    ThreadCountGuard();
    ~ThreadCountGuard();
    ThreadCountGuard(const ThreadCountGuard&) = delete;
    ThreadCountGuard& operator=(const ThreadCountGuard&) = delete;
};

// Starts a counted thread running body and returns at once; the caller never
// waits for it. Kept threads that have ended are joined on the way. Failure to
// start a thread is a fatal error of the thread library (std::system_error).
void gf_startProgramThread(std::string name, std::function<void()> body);

// The threads started here that still run, by name (for the log and tests).
std::vector<std::string> gf_runningProgramThreads();

// Process end: waits up to the limit until every thread started here has
// ended, joins them and returns true; false when one still runs (it is left
// alone then: joining it could hang the process for ever).
bool gf_joinProgramThreads(std::chrono::milliseconds limit);
