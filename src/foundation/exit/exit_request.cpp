/*
 * Holds the process-wide exit flags and passes an accepted request on to the test hook or, without
 * one, to the registered exit sequence.
 */
#include "foundation/exit/exit_request.h"

std::atomic<bool> g_exiting{false};
std::atomic<bool> g_stopRequested{false};
std::atomic<bool> g_restarting{false};
std::atomic<ExitReason> g_exitReason{ExitReason::notYetSet};
std::atomic<int> g_exitDelaySeconds{0};

namespace {
std::atomic<ExitSequenceStart> g_exitSequenceStart{nullptr};
std::atomic<ExitRequestHook> g_exitHookForTest{nullptr};
}  // namespace

bool gf_exitOrStopPending()
{
    // After a final exit has cleared g_exiting its reason stays: nothing may start any more.
    return g_exiting.load() || g_stopRequested.load() || g_exitReason.load() != ExitReason::notYetSet;
}

void gf_requestExit(ExitReason reason, int delaySeconds)
{
    // exchange returns the old value: of two threads asking at once, one reads false and goes on,
    // while the other reads true and leaves the first reason and delay untouched.
    if (g_exiting.exchange(true)) {
        return;
    }
    // Stored before the hook or sequence is called, so code started from there finds both.
    g_exitReason.store(reason);
    g_exitDelaySeconds.store(delaySeconds);
    if (const ExitRequestHook hook = g_exitHookForTest.load()) {
        hook(reason, delaySeconds);
        return;
    }
    if (const ExitSequenceStart start = g_exitSequenceStart.load()) {
        start(delaySeconds);
    }
}

void gf_setExitSequenceStart(ExitSequenceStart start)
{
    g_exitSequenceStart.store(start);
}

void gf_setExitRequestHookForTest(ExitRequestHook hook)
{
    g_exitHookForTest.store(hook);
}
