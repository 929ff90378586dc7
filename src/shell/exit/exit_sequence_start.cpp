/*
 * Connects accepted exit requests to FinalExit on a counted program thread, and returns the exit
 * state to its starting values for tests.
 */
#include "shell/exit/exit_sequence_start.h"

#include "foundation/exit/exit_request.h"
#include "shell/exit/final_exit.h"
#include "shell/exit/program_threads.h"

#include <chrono>

namespace {

constexpr auto testJoinLimit = std::chrono::seconds(30);

void lf_startExitThread(int delaySeconds)
{
    // The delay is captured by copy, as this function returns without waiting for the thread.
    gf_startProgramThread("FinalExit", [delaySeconds] { FinalExit(delaySeconds); });
}

}  // namespace

void gf_registerExitSequence()
{
    gf_setExitSequenceStart(&lf_startExitThread);
}

void gf_resetExitForTest()
{
    gf_joinProgramThreads(testJoinLimit);
    g_exiting = false;
    g_stopRequested = false;
    g_restarting = false;
    g_exitReason = ExitReason::notYetSet;
    g_exitDelaySeconds = 0;
}
