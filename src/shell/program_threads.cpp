#include "shell/program_threads.h"

std::atomic<std::int32_t> g_threadCount{0};
std::atomic<bool> g_exiting{false};
std::atomic<bool> g_stopRequested{false};
std::atomic<bool> g_restarting{false};

bool gf_exitOrStopPending()
{
    return g_exiting.load() || g_stopRequested.load();
}
