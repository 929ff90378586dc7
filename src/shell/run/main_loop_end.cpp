/*
 * Guards one flag, g_sideClaimed, with a mutex and a condition variable, so that one thread can
 * claim the traffic state and another can wait, with a time limit, for its release.
 */
#include "shell/run/main_loop_end.h"

#include "foundation/exit/exit_request.h"

#include <condition_variable>
#include <mutex>

namespace {
// A leaf lock: nothing else is taken while it is held.
std::mutex g_sideMutex;
std::condition_variable g_sideEnded;
bool g_sideClaimed = false;
}  // namespace

bool gf_claimMainLoopSide()
{
    const std::lock_guard lock(g_sideMutex);
    if (gf_exitOrStopPending()) {
        return false;
    }
    g_sideClaimed = true;
    return true;
}

void gf_signalMainLoopEnded()
{
    {
        const std::lock_guard lock(g_sideMutex);
        g_sideClaimed = false;
    }
    // Notified after the lock is released, so a woken waiter need not block on it.
    g_sideEnded.notify_all();
}

bool gf_mainLoopSideClaimed()
{
    const std::lock_guard lock(g_sideMutex);
    return g_sideClaimed;
}

bool gf_waitForMainLoopEnd(std::chrono::milliseconds limit)
{
    std::unique_lock lock(g_sideMutex);
    return g_sideEnded.wait_for(lock, limit, [] { return !g_sideClaimed; });
}

MainLoopSide::MainLoopSide() : claimed_(gf_claimMainLoopSide()) {}

MainLoopSide::~MainLoopSide()
{
    // A refused claim signals nothing, as it holds nothing.
    if (claimed_) {
        gf_signalMainLoopEnded();
    }
}
