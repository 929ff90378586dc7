#include "shell/program_threads.h"

#include "shell/exit_request.h"

std::atomic<std::int32_t> g_threadCount{0};
std::atomic<bool> g_exiting{false};
std::atomic<bool> g_stopRequested{false};
std::atomic<bool> g_restarting{false};

bool gf_exitOrStopPending()
{
    // An accepted exit request counts before its sequence sets g_exiting.
    return g_exiting.load() || g_stopRequested.load() || g_exitReason.load() != ExitReason::notYetSet;
}
