#include "shell/exit/final_exit.h"

#include "airports/lifecycle/park_airport_leave.h"
#include "airports/park/park_airport_state.h"
#include "window_state/exception_reporter.h"
#include "foundation/log.h"
#include "foundation/program_identity.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "foundation/time/traffic_clock.h"
#include "liveries/matching/matching_summary.h"
#include "platform/ui/ui.h"
#include "foundation/exit/exit_request.h"
#include "shell/run/main_loop_end.h"
#include "window_state/main_window.h"
#include "shell/exit/program_threads.h"
#include "shell/exit/restart_reset.h"
#include "foundation/time/steady_sleep.h"
#include "shell/run/sim_thread_control.h"
#include "window_state/status_line.h"
#include "simlink/connection/sim_requests.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/rt_session.h"
#include "traffic/creation/livery_choice.h"
#include "traffic/events/flight_plans.h"
#include "traffic/lists/ghosts.h"
#include "traffic/lists/group_removals.h"
#include "traffic/tick/traffic_tick.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

enum class ExitEnd {
    restart,   // post WM_APP+1
    final,     // post WM_APP+2
    cutShort,  // a newer exit took over during the countdown: post nothing
};

// Step 5: the readers stop, then the session ends. Asked again once the run
// phase has ended: a login still waiting for its reply (or in its wait after
// it) when the exit began hands its session over only then.
void lf_endRtSession()
{
    if (!gf_rtLogoutDue()) {
        return;
    }
    g_rtTrafficClient.stop = true;
    g_rtWeatherClient.stop = true;
    gf_sleepFor(g_exitReaderStopWait);
    gf_rtLogout();
}

// Step 15: what a final exit and a restart do to the settings.
void lf_settleSettings(ExitReason reason)
{
    if (gf_isRestart(reason)) {
        g_restarting = true;
        if (g_parSimTime.value) {
            gf_zeroTimeShift();
        }
        return;
    }
    g_restarting = false;
    g_parDestination.set("");
    g_parBlockCallsign.set("");
    g_timeShiftActive = false;
    if (g_parKeepSimTimePar.value) {
        if (g_parSimTime.value) {
            gf_zeroTimeShift();
        }
    } else {
        g_parSimTime.value = false;
        g_parSimTime.save();
        gf_zeroTimeShift();
    }
}

// Step 17: waits for the other program threads, joins those that ended and
// returns the names of those that did not.
std::vector<std::string> lf_waitForOtherThreads()
{
    for (int i = 0; i < g_exitThreadPolls && g_threadCount.load() > 1; ++i) {
        gf_sleepFor(g_exitThreadPollInterval);
    }
    std::vector<std::string> running = gf_joinEndedProgramThreads();
    if (std::find(running.begin(), running.end(), g_simConnectThreadName) == running.end()) {
        gf_stopAndJoinSimConnectThread();  // it has ended: the join is at once
    }
    return running;
}

// A restart resets what the threads of the run share: none of them may still
// run then, or it would go on beside the next start-up with its state cleared.
void lf_refuseRestartBeside(const std::vector<std::string>& running)
{
    if (!g_restarting || running.empty()) {
        return;
    }
    gf_logWarning(fmt::format("No restart while {} {} not ended: the program ends instead",
                              fmt::join(running, ", "), running.size() == 1 ? "has" : "have"));
    g_restarting = false;
}

// "Restarting after {} seconds" and the countdown of statuses, one a second,
// while neither the exiting nor the stop flag is set. True when a new exit
// request cut it short.
bool lf_restartCountdown(int seconds)
{
    if (seconds <= 0) {
        return false;
    }
    gf_logLine(fmt::format("Restarting after {} seconds\n\n\n\n\n", seconds));
    gf_flushLog();
    for (int i = 0; i < seconds && !gf_exitOrStopPending(); ++i) {
        const int left = seconds - i;
        gf_showStatus(fmt::format("Restarting after {} second{}", left, left <= 1 ? "" : "s"), false);
        gf_sleepFor(g_restartCountdownStep);
    }
    return gf_exitOrStopPending();
}

ExitEnd lf_exitSequence(ExitReason reason, int delaySeconds)
{
    gf_logLine(fmt::format("Exiting: {}", gf_exitReasonText(reason)));
    gf_flushLog();
    if (reason == ExitReason::restart) {
        gf_showStatus("Prepare for a restart ...", true);
    }
    lf_endRtSession();
    gf_sleepFor(g_exitBeforeRemovalWait);

    // The lists are the main-loop thread's until it has ended: never walked beside it.
    const bool mainLoopEnded = gf_waitForMainLoopEnd(g_mainLoopEndWaitLimit);
    if (mainLoopEnded) {
        lf_endRtSession();
        gf_removeEveryAiAircraft();
    } else {
        gf_logWarning("The main loop did not end: the AI aircraft are left as they are");
    }
    gf_sleepFor(g_exitAfterRemovalWait);
    if (mainLoopEnded) {
        // A creation still in flight at the removal: the simulator is asked who it is, and it goes too.
        if (!g_simConnectFailed.load()) {
            gf_requestAircraftAround();
        }
        gf_sleepFor(g_exitLateCreationWait);
        if (gf_removeLateCreations() > 0) {
            gf_sleepFor(g_exitAfterRemovalWait);
        }
    }
    if (reason == ExitReason::systemError) {
        gf_sleepFor(g_exitSystemErrorExtraWait);
    }
    if (reason == ExitReason::userClosedSim) {
        gf_logLine(fmt::format("User closed {}", g_programName));
        g_stopRequested = true;
    }
    gf_requestSimConnectStop();
    if (mainLoopEnded) {
        g_liveryTitleCache.clear();
    }
    gf_removeFlightPlanFolder();
    lf_settleSettings(reason);
    // The matching's tallies are the main loop's: read only once it has ended.
    if (!gf_isRestart(reason) && mainLoopEnded) {
        gf_logLiveryMatchingSummary();
        gf_logNoMatch();
    }
    if (mainLoopEnded && !g_parkAirport.code.empty()) {
        gf_clearParkedAircraft();
    }
    lf_refuseRestartBeside(lf_waitForOtherThreads());

    if (g_restarting && !mainLoopEnded) {
        // A new start-up beside a main loop that still runs would share its lists.
        gf_logWarning("No restart while the main loop still runs: the program ends instead");
        g_restarting = false;
    }
    if (g_restarting) {
        gf_restartReset(reason);
        if (lf_restartCountdown(delaySeconds)) {
            return ExitEnd::cutShort;
        }
        g_exiting = false;
        return ExitEnd::restart;
    }
    g_removedGhosts.clear();
    g_exiting = false;
    return ExitEnd::final;
}

void lf_post(ExitEnd end)
{
    if (end == ExitEnd::cutShort || !g_window.hwnd) {
        return;
    }
    ui::postMessage(end == ExitEnd::restart ? ui::MessageId::app1 : ui::MessageId::app2);
}

// After a failure inside the sequence the program must still be closable:
// every program loop is told to stop and the window gets its final close. The
// exiting flag stays set, so no second exit thread starts meanwhile.
void lf_endAfterFailure()
{
    g_restarting = false;
    g_stopRequested = true;
    g_rtTrafficClient.stop = true;
    g_rtWeatherClient.stop = true;
    try {
        gf_requestSimConnectStop();
    } catch (...) {
        gf_handleException("FinalExit");
    }
    if (g_window.hwnd) {
        ui::postMessage(ui::MessageId::app2);
    }
}

}  // namespace

void FinalExit(int delaySeconds)
{
    // Counted in g_threadCount by the thread's start (gf_startProgramThread).
    g_exiting = true;
    const ExitReason reason = g_exitReason.load();
    try {
        lf_post(lf_exitSequence(reason, delaySeconds));
    } catch (...) {
        gf_handleException("FinalExit");
        lf_endAfterFailure();
    }
    gf_flushLog();
}
