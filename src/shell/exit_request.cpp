#include "shell/exit_request.h"

#include "foundation/log.h"
#include "platform/ui/ui.h"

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
    if (gf_isRestart(reason)) {
        gf_logLine("Restarting is not built yet: closing instead");
    }
    // No exit sequence yet: the window's final close saves its position, closes the log and quits.
    ui::postMessage(ui::MessageId::app2);
}
