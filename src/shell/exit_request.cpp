#include "shell/exit_request.h"

#include "foundation/log.h"

#include <fmt/format.h>

std::atomic<ExitReason> g_exitReason{ExitReason::notYetSet};
std::atomic<int> g_exitDelaySeconds{0};

void gf_requestExit(ExitReason reason, int delaySeconds)
{
    ExitReason expected = ExitReason::notYetSet;
    if (!g_exitReason.compare_exchange_strong(expected, reason)) {
        return;
    }
    g_exitDelaySeconds.store(delaySeconds);
    gf_logLine(fmt::format("Exit requested: {} (after {} s)", gf_exitReasonText(reason), delaySeconds));
}
