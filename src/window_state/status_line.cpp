#include "window_state/status_line.h"

#include "foundation/log.h"
#include "foundation/window_reports.h"
#include "window_state/main_window.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// gf_showStatus with statusMutex already held.
void lf_showStatusLocked(std::string_view text, bool log)
{
    if (!g_window.errorText.empty()) {
        return;
    }
    g_window.statusText = text;
    // A status set at clock 0 gets stamp 1, so it still ages away.
    g_window.statusStamp = text.empty() ? 0 : std::max<std::int32_t>(1, g_window.statusSeconds);
    if (log && !text.empty()) {
        gf_logLine(text);
    }
    gf_repaintArea(WindowArea::StatusLine);
}

// Foundation's status texts go to this status line.
[[maybe_unused]] const bool lf_statusReportInstalled = (gf_setStatusReport(&gf_showStatus), true);

}  // namespace

void gf_showError(std::string_view text)
{
    const std::lock_guard lock(g_window.statusMutex);
    g_window.statusText.clear();
    g_window.statusStamp = 0;
    g_window.errorText = text;
    gf_logLineFlushed(fmt::format("Error {}", text));
    gf_repaintArea(WindowArea::StatusLine);
}

void gf_showStatus(std::string_view text, bool log)
{
    const std::lock_guard lock(g_window.statusMutex);
    lf_showStatusLocked(text, log);
}

void gf_clearStatus()
{
    gf_showStatus("", true);
}

void gf_clearError()
{
    {
        const std::lock_guard lock(g_window.statusMutex);
        g_window.errorText.clear();
    }
    gf_clearStatus();
}

void gf_ageStatus()
{
    const std::lock_guard lock(g_window.statusMutex);
    ++g_window.statusSeconds;
    if (g_window.statusStamp > 0 && g_window.statusSeconds - g_window.statusStamp >= g_statusLifetimeSeconds) {
        // Cleared here, under the lock already held: gf_clearStatus would take it again.
        lf_showStatusLocked("", true);
    }
}
