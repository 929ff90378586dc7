/*
 * Lets one exit request through at a time: the caller that flips the exiting flag records its
 * reason and delay, then hands over to a FinalExit thread or the test hook, while later callers
 * drop out at the exchange.
 */
#include "shell/exit/exit_request.h"

#include "shell/exit/final_exit.h"
#include "shell/exit/program_threads.h"

#include <chrono>

std::atomic<bool> g_exiting{false};
std::atomic<bool> g_stopRequested{false};
std::atomic<bool> g_restarting{false};
std::atomic<ExitReason> g_exitReason{ExitReason::notYetSet};
std::atomic<int> g_exitDelaySeconds{0};

namespace {
std::atomic<ExitRequestHook> g_exitHookForTest{nullptr};
constexpr auto testJoinLimit = std::chrono::seconds(30);
}  // namespace

bool gf_exitOrStopPending()
{
    // After a final exit has cleared g_exiting its reason stays: nothing may start any more.
    return g_exiting.load() || g_stopRequested.load() || g_exitReason.load() != ExitReason::notYetSet;
}

void gf_requestExit(ExitReason reason, int delaySeconds)
{
    if (g_exiting.exchange(true)) {
        return;
    }
    // Stored before the thread starts, because FinalExit reads its reason from this global; only
    // the delay travels with the lambda.
    g_exitReason.store(reason);
    g_exitDelaySeconds.store(delaySeconds);
    if (const ExitRequestHook hook = g_exitHookForTest.load()) {
        hook(reason, delaySeconds);
        return;
    }
    gf_startProgramThread("FinalExit", [delaySeconds] { FinalExit(delaySeconds); });
}

void gf_setExitRequestHookForTest(ExitRequestHook hook)
{
    g_exitHookForTest.store(hook);
}

void gf_resetExitForTest()
{
    // Joined first, since a FinalExit still running could set these flags again after the reset.
    gf_joinProgramThreads(testJoinLimit);
    g_exiting = false;
    g_stopRequested = false;
    g_restarting = false;
    g_exitReason = ExitReason::notYetSet;
    g_exitDelaySeconds = 0;
}
