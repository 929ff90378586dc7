/*
 * Takes a run from the first preparation to the end of the main loop, all on the calling thread.
 * lf_runPhase claims the traffic state and calls lf_runSteps, which prepares the link, waits for a
 * flight and the user's position, logs in, starts the weather reader and then the traffic reader,
 * and finally enters mainLoop. The waits poll shared state that is filled meanwhile, and they also
 * end when an exit or stop is pending. The flags are therefore tested again after each wait, so
 * that a run cut short goes no further.
 */
#include "shell/run/run_phase.h"

#include "airports/lifecycle/park_airport_tick.h"
#include "airports/park/park_airport_list.h"
#include "airports/park/park_list_reread.h"
#include "foundation/geo.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "foundation/time/week_slot.h"
#include "foundation/time/traffic_clock.h"
#include "platform/simconnect/client.h"
#include "platform/ui/ui.h"
#include "foundation/exit/exit_request.h"
#include "shell/run/main_loop.h"
#include "shell/run/main_loop_end.h"
#include "window_state/main_window.h"
#include "shell/exit/program_threads.h"
#include "foundation/time/steady_sleep.h"
#include "shell/run/sim_thread_control.h"
#include "window_state/status_line.h"
#include "window_state/control_groups.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_link_reset.h"
#include "simlink/connection/sim_queues.h"
#include "simlink/connection/sim_requests.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/handover/traffic_handover.h"
#include "traffic/reader/traffic_box.h"
#include "traffic/reader/traffic_reader.h"
#include "traffic/realtraffic/reader_stopped.h"
#include "traffic/realtraffic/reader_user_position.h"
#include "traffic/realtraffic/rt_client.h"
#include "window_state/main_window.h"
#include "traffic/realtraffic/rt_session.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"
#include "traffic/weather/weather_reader.h"
#include "traffic/events/flight_plans.h"
#include "traffic/lists/auto_range.h"
#include "traffic/lists/destination.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <mutex>

namespace sc = simconnect;

namespace {

// When set, this body replaces the whole phase: lf_runPhase returns after it without claiming the
// traffic state.
std::atomic<RunPhaseBody> g_runPhaseForTest{nullptr};

bool lf_userAtOrigin()
{
    return !gf_isPositioned(gf_userPosition(g_userSnapshot));
}

// The once-a-second ground reply: each one is the main loop's one-second tick.
void lf_requestGroundReplies()
{
    // Declared outside the block so that the lock covers only the request; the warning and the
    // error count come after its release.
    sc::Status status = sc::ok;
    {
        const std::lock_guard lock(g_simConnectMutex);
        status = sc::requestDataOnSimObject(g_simConnect.load(), gf_simId(SimRequestId::userOnGround),
                                            gf_simId(SimDefinitionId::userOnGround), sc::userObject,
                                            sc::Period::second, 0, 0, 0, 0);
    }
    if (status != sc::ok) {
        gf_logWarning("SimConnect request ac gnd/air fails");
        gf_countSimConnectError();
    }
}

// The licence type decides whether the traffic may be shifted in time.
void lf_enableTimeShiftControls(bool professional)
{
    gf_enableTimeShiftControls(professional);
    if (professional) {
        return;
    }
    // Without the professional licence the shift goes back to 0, and a stored wish to keep the
    // time shift is switched off and saved, so it does not return at the next start.
    gf_setTimeShift(0, true);
    if (g_parKeepSimTimePar.value) {
        g_parKeepSimTimePar.value = false;
        g_parKeepSimTimePar.save();
        g_parKeepSimTimePar.setCheckMark();
    }
    g_window.timeShiftControlsEnabled = false;
    gf_repaintArea(WindowArea::Top);
}

void lf_startWeatherReader()
{
    gf_startProgramThread("weather reader", [] { gf_weatherReaderThread(); });
}

void lf_startTrafficReader()
{
    gf_startProgramThread("traffic reader", [] { gf_trafficReaderThread(); });
}

bool lf_noTrafficYet()
{
    // The fraction is cut off, so a time of 0.4 still counts as no data.
    return std::trunc(g_rtTrafficClient.lastDataTime.load()) == 0;
}

// Waits for a running flight, asks for the once-a-second ground reply and
// waits for the user's position. False when an exit or stop is pending.
bool lf_waitForFlight()
{
    while (!g_flightRunning && !gf_exitOrStopPending()) {
        gf_sleepFor(g_flightPollInterval);
    }
    if (gf_exitOrStopPending()) {
        return false;
    }
    lf_requestGroundReplies();
    while (!gf_exitOrStopPending()) {
        // Both are needed: a ground reply must have arrived and the position must have left the
        // origin. The position is asked for again on each pass.
        if (g_userGroundKnown && !lf_userAtOrigin()) {
            break;
        }
        g_userSnapshot = gf_requestUserAircraft();
        gf_sleepFor(g_userPositionPollInterval);
    }
    if (gf_exitOrStopPending()) {
        return false;
    }
    gf_requestUserTitleAndModel();
    // The loop above ended with a position, so this one waits only if the snapshot is back at the
    // origin.
    while (lf_userAtOrigin() && !gf_exitOrStopPending()) {
        g_userSnapshot = gf_requestUserAircraft();
        gf_sleepFor(g_userOriginPollInterval);
    }
    return !gf_exitOrStopPending();
}

// Steps 1 to 25; returns early when the run was cut short before the main loop.
void lf_runSteps()
{
    ui::setTopmost(g_parAlwaysOnTop.value);
    gf_prepareSimLinkRun();
    gf_initTrafficState();
    gf_createFlightPlanFolder();
    g_window.rtAuthenticated = false;
    gf_repaintArea(WindowArea::Top);
    g_window.simConnected = false;
    gf_repaintArea(WindowArea::Top);
    gf_readParkAirports();
    g_parReRead.setEnabled(true);
    gf_applyStoredDestination();
    gf_startSimConnectThread();

    if (!lf_waitForFlight()) {
        return;
    }
    // The weather reader asks for the user's position from its first request on.
    gf_copyUserPositionForReaders();
    gf_flushLog();
    // While the range is set automatically, the control for the lateral range is locked.
    if (g_parAutoRange.value) {
        gf_autoRange();
        g_parLateralRange.setEnabled(false);
    }
    if (gf_exitOrStopPending()) {
        return;
    }
    g_window.rtNotStarted = false;
    gf_repaintArea(WindowArea::Top);
    gf_flushLog();
    if (gf_exitOrStopPending()) {
        return;
    }
    // Stays false through the login and the first waits; mainLoop sets it to true when it starts.
    gf_setMainLoopRunning(false);
    gf_updateTrafficBox();
    gf_rtLogin();
    g_window.trafficLight = g_lightIdle;
    gf_repaintArea(WindowArea::Top);
    g_window.weatherLight = g_lightIdle;
    gf_repaintArea(WindowArea::Top);
    lf_enableTimeShiftControls(g_rtProfessional);

    // The wait is bounded: if no session GUID has come after g_sessionPolls tries, the weather
    // reader is started all the same.
    for (int i = 0; i < g_sessionPolls && g_rtWeatherClient.guidCopy().empty() && !gf_exitOrStopPending(); ++i) {
        gf_sleepFor(g_sessionPollInterval);
    }
    if (gf_exitOrStopPending()) {
        return;
    }
    lf_startWeatherReader();
    // Also bounded, and a QNH still at 0 does not stop the run. Reread requests are served here
    // because the main loop, which does it later, has not started.
    for (int i = 0; i < g_qnhPolls && g_window.qnhShown == 0 && !gf_exitOrStopPending(); ++i) {
        gf_sleepFor(g_qnhPollInterval);
        gf_handleRereadRequest();
    }
    if (gf_exitOrStopPending()) {
        return;
    }
    lf_startTrafficReader();
    gf_copyUserPositionForReaders();
    if (g_rtReaderFailed) {
        gf_showError("Reader error");
        gf_requestExit(ExitReason::systemError, 0);
        // The exit has begun: no main loop may start beside it.
        return;
    }
    // A region without traffic is no error: when the polls run out, a line is logged and the run
    // goes on.
    for (int i = 0; i < g_firstTrafficPolls && lf_noTrafficYet() && !gf_exitOrStopPending(); ++i) {
        gf_sleepFor(g_firstTrafficPollInterval);
    }
    if (gf_exitOrStopPending()) {
        return;
    }
    if (lf_noTrafficYet()) {
        gf_logLine("No traffic in this region?");
    }
    // Set before the first park airport tick, because mainLoop stores the week slot only once it
    // starts.
    g_weekSlotNow = gf_currentWeekSlot().packed();
    gf_parkAirportTick(true);
    gf_flushLog();
    mainLoop();
}

}  // namespace

void gf_setRunPhaseForTest(RunPhaseBody body)
{
    g_runPhaseForTest = body;
}

void lf_runPhase()
{
    // Loaded once, so the pointer tested is the one called, even if gf_setRunPhaseForTest changes
    // it meanwhile.
    if (const RunPhaseBody body = g_runPhaseForTest.load()) {
        body();
        return;
    }
    // The traffic state is this thread's from here until the main loop has ended.
    const MainLoopSide side;
    // Refused because an exit or stop is pending: nothing has been touched yet, so there is
    // nothing to undo.
    if (!side.claimed()) {
        return;
    }
    try {
        // The hold is declared outside the try, so it lasts through the handler: the exit is
        // requested first, and the end is signalled when this function is left.
        lf_runSteps();
    } catch (const std::exception& e) {
        gf_showStatus(e.what(), true);
        g_window.rtAuthenticated = false;
        gf_repaintArea(WindowArea::Top);
        gf_requestExit(ExitReason::systemError, 0);
    }
}
