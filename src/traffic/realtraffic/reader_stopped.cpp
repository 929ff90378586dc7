/*
 * Shows a reader's failure on the status line, then either requests the delayed restart or sets
 * g_rtReaderFailed, so one call does not do both.
 */
#include "traffic/realtraffic/reader_stopped.h"

#include "foundation/exit/exit_request.h"
#include "window_state/status_line.h"

#include <fmt/format.h>

std::atomic<bool> g_rtReaderFailed{false};

namespace {
constexpr int restartDelaySeconds = 15;
}  // namespace

void gf_readerStopped(std::string_view readerName, bool restart)
{
    gf_showStatus(fmt::format("The {} has stopped with an error", readerName), true);
    if (restart) {
        gf_requestExit(ExitReason::restart, restartDelaySeconds);
    } else {
        g_rtReaderFailed = true;
    }
}
