/*
 * Raises the stop flags, joins the SimConnect thread, then spends what remains of one deadline on
 * the thread count and the kept threads.
 */
#include "shell/exit/program_end.h"

#include "foundation/exit/exit_request.h"
#include "shell/exit/program_threads.h"
#include "shell/run/sim_thread_control.h"
#include "traffic/realtraffic/rt_client.h"

#include <thread>

namespace {
constexpr auto countPollInterval = std::chrono::milliseconds(10);
}  // namespace

bool gf_endProgramThreads(std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    g_stopRequested = true;
    g_rtTrafficClient.stop = true;
    g_rtWeatherClient.stop = true;
    gf_stopAndJoinSimConnectThread();
    while (g_threadCount.load() > 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(countPollInterval);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // With 24 of 25 seconds used the join gets 1 second; past the deadline it gets 0, which still
    // makes one pass over ended threads.
    const bool joined = gf_joinProgramThreads(left.count() > 0 ? left : std::chrono::milliseconds(0));
    return joined && g_threadCount.load() == 0;
}
