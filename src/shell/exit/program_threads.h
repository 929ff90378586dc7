#pragma once
// The program's own threads beside the GUI thread: the start-up / main-loop
// thread, the SimConnect thread, the RealTraffic readers and the exit thread.
// g_threadCount counts those running, and each counted thread is listed by
// name while it runs, so the exit thread can wait for the others and name the
// ones that did not end. The threads started by gf_startProgramThread (the
// readers, the exit thread) are also kept, so the exit thread and the process
// end can join them before the run's state is reset or any static object (the
// RealTraffic clients, libcurl's global state, the log) is destroyed under them.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Program threads running now, the calling exit thread included.
extern std::atomic<std::int32_t> g_threadCount;

// Counts a thread in g_threadCount, and lists it under its name, for the
// guard's lifetime; a thread body's outermost object, so nothing of the body
// runs uncounted. A guard made on the thread itself is bound to it; one made
// before its thread runs (so a wait for the others never misses a thread just
// started) is bound by the thread's first step.
class ThreadCountGuard {
public:
    explicit ThreadCountGuard(std::string name = "program thread");
    ~ThreadCountGuard();
    ThreadCountGuard(const ThreadCountGuard&) = delete;
    ThreadCountGuard& operator=(const ThreadCountGuard&) = delete;

    // The calling thread is the one counted.
    void bindToThisThread();

private:
    std::uint64_t entry_;
};

// Starts a counted thread running body and returns at once; the caller never
// waits for it. Kept threads that have ended are joined on the way. Failure to
// start a thread is a fatal error of the thread library (std::system_error).
void gf_startProgramThread(std::string name, std::function<void()> body);

// The counted threads that still run, by name, in the order they were counted.
std::vector<std::string> gf_runningProgramThreads();

// The exit thread, once its wait for the others is over: joins every kept
// thread that has ended and returns the names of the counted threads that
// still run, the calling thread excepted (empty when all others have ended).
std::vector<std::string> gf_joinEndedProgramThreads();

// Process end: waits up to the limit until every thread started here has
// ended, joins them and returns true; false when one still runs (it is left
// alone then: joining it could hang the process for ever).
bool gf_joinProgramThreads(std::chrono::milliseconds limit);
