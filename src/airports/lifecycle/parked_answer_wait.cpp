#include "airports/lifecycle/parked_answer_wait.h"

#include "foundation/exit/exit_request.h"
#include "foundation/time/steady_sleep.h"
#include "traffic/parked/parked_traffic.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/rt_request.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace {

constexpr auto answerPollInterval = std::chrono::milliseconds(100);

}  // namespace

bool gf_waitForParkedTrafficAnswer()
{
    // In 64 bits: the service names any 32-bit pause, and the sum of the largest
    // with the time-out does not fit 32.
    const std::int64_t limitMs =
        std::int64_t{gf_rtRequestTimeouts().totalMs} + std::max<std::int32_t>(g_rtTrafficClient.rrl, 0);
    const SteadyTime deadline = gf_saturatedDeadline(gf_steadyNow(), std::chrono::milliseconds(limitMs));
    while (!gf_exitOrStopPending() && gf_parkedTrafficAnswerAwaited()) {
        const SteadyTime now = gf_steadyNow();
        if (now >= deadline) {
            break;
        }
        gf_sleepUntil(std::min(deadline, gf_saturatedDeadline(now, answerPollInterval)));
    }
    return !gf_exitOrStopPending();
}
