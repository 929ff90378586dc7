/*
 * Drives the traffic from one endless loop on one thread. A cycle runs the handed-over work and
 * then one round: the idle branch while no flight runs, otherwise the traffic tick and, if
 * g_secondTick was raised, the one-second work. That work raises g_loopSeconds, and the new value
 * picks the longer tasks run in the same round, so their timing follows the simulator's ticks and
 * not the 10 ms cycles. Requests such as g_showObjectIdRequest arrive as atomic flags that are
 * taken and cleared here.
 */
#include "shell/run/main_loop.h"

#include "airports/files/stand_list.h"
#include "airports/lifecycle/park_airport_tick.h"
#include "airports/statics/adjustments/parking_adjustments.h"
#include "airports/park/park_airport_state.h"
#include "airports/park/park_list_reread.h"
#include "airports/parked/reserved_stand_occupant.h"
#include "airports/parked/static_twin_removal.h"
#include "foundation/time/clock.h"
#include "window_state/exception_reporter.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "foundation/time/traffic_clock.h"
#include "foundation/time/utc_time.h"
#include "foundation/time/week_slot.h"
#include "liveries/matching/matching_summary.h"
#include "platform/os/timer_resolution.h"
#include "foundation/exit/exit_request.h"
#include "window_state/gui_hand_over.h"
#include "shell/run/loop_schedule.h"
#include "window_state/main_window.h"
#include "foundation/time/steady_sleep.h"
#include "window_state/status_line.h"
#include "window_state/control_groups.h"
#include "window_state/window_requests.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_queues.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/handover/traffic_handover.h"
#include "traffic/parked/parked_traffic.h"
#include "traffic/reader/traffic_box.h"
#include "traffic/realtraffic/reader_stopped.h"
#include "traffic/realtraffic/reader_user_position.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/rt_lights.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"
#include "traffic/creation/livery_choice.h"
#include "traffic/events/collision_avoidance.h"
#include "traffic/events/sim_message_handler.h"
#include "traffic/handover/traffic_handover.h"
#include "traffic/lists/aircraft_counts.h"
#include "traffic/lists/auto_range.h"
#include "traffic/lists/callsign_block.h"
#include "traffic/lists/callsign_object_ids.h"
#include "traffic/lists/coupled_check.h"
#include "traffic/lists/group_removals.h"
#include "traffic/tick/traffic_state.h"
#include "traffic/tick/traffic_tick.h"

#include <fmt/format.h>

#include <mutex>

std::atomic<bool> g_flightPaused{false};
std::atomic<bool> g_reloadHalfDone{false};

namespace {

constexpr int timerResolutionMs = 1;

// Main-loop thread only.
std::int32_t g_pausedCycles = g_pausedRefreshCycles;

void lf_storeWeekSlot()
{
    g_weekSlotNow = gf_currentWeekSlot().packed();
}

void lf_flightNotRunning()
{
    // g_flightPaused lets this block run once per pause, on the first idle round; lf_everySecond
    // clears it again.
    if (!g_flightPaused) {
        gf_setMainLoopRunning(false);
        g_flightPaused = true;
        g_pausedCycles = g_pausedRefreshCycles;
        {
            // Positions batched before the pause are dropped under the lock rather than left for
            // the resumed flight.
            const std::lock_guard lock(g_simConnectMutex);
            for (auto& batch : g_positionBatches) {
                batch.clear();
            }
        }
        gf_logLine(fmt::format("{} Flight not running", gf_utcClock()));
        gf_flushLog();
    }
    gf_handleSimMessages();
    gf_takeDelayedTraffic();
    // No seconds are counted while paused, so the countdown of cycles stands in for the tick. It
    // also serves reread requests and the traffic box, which the 15-second task handles during a
    // flight.
    if (--g_pausedCycles == 0) {
        gf_handleRereadRequest();
        gf_updateTrafficBox();
        g_pausedCycles = g_pausedRefreshCycles;
        gf_updateAircraftCounts();
        lf_storeWeekSlot();
    }
}

// A jump of the simulator's clock re-aligns the traffic with the simulator's time.
void lf_followSimTime()
{
    if (!g_rtProfessional || !g_parSimTime.value) {
        return;
    }
    const std::int64_t sim = g_simTimeUnix.load();
    const std::int64_t seen = g_simTimeLastSeen.load();
    // The comparison is with the previous tick, as the last seen time moves on every time this
    // line is reached. Going from 1000 to 1029 in one tick is ignored, 1030 or 970 re-aligns, and
    // a slow drift never does.
    if (sim - seen >= g_simTimeJumpSeconds || seen - sim >= g_simTimeJumpSeconds) {
        gf_setTimeShift(gf_simTimeShiftMinutes(gf_nowUnixSeconds(), sim), false);
    }
    g_simTimeLastSeen = sim;
}

void lf_everySecond()
{
    // The first tick after a pause ends it. Until that tick comes, gf_trafficTick already runs
    // although g_flightPaused is still set.
    if (g_flightPaused) {
        g_flightPaused = false;
        gf_logLine(fmt::format("{} Flight resumed", gf_utcClock()));
        gf_setMainLoopRunning(true);
    }
    gf_ageStatus();
    gf_updateAircraftCounts();
    lf_storeWeekSlot();
    lf_followSimTime();
    ++g_loopSeconds;
    gf_coupledCheck();
    // The exchange reads and clears in one step, so a request made while this one is being served
    // stays set for the next second.
    if (g_showObjectIdRequest.exchange(false)) {
        gf_showObjectIdOfCallsign();
    }
    if (g_flushStaticRequest.exchange(false)) {
        gf_flushStatics();
    }
    gf_collisionAvoidance();
    gf_serveBlockCallsignRequest();
}

// The two 15-second steps of a static-parking reload.
void lf_reloadStep()
{
    if (!g_reloadRequested) {
        return;
    }
    // The first step leaves g_reloadRequested set, which is what brings the next 15-second task
    // back here for the second step.
    if (!g_reloadHalfDone) {
        g_reloadHalfDone = true;
        gf_lockParkingControls();
        g_rtTrafficClient.collectIds = true;
        // The plan of the second step takes the parked traffic fetched meanwhile.
        gf_askParkedTraffic();
        return;
    }
    g_reloadHalfDone = false;
    gf_clearError();
    // Without a park airport or stands there is nothing to plan, but the request is still cleared
    // below, so the reload ends either way.
    if (!g_parkAirport.code.empty() && !g_stands.empty()) {
        gf_parkingAdjustments(g_parkTrafficOnlySwitched.load());
        g_parkTrafficOnlySwitched = false;
    }
    g_reloadRequested = false;
}

void lf_every15Seconds()
{
    gf_updateRtLights();
    gf_copyUserPositionForReaders();
    gf_updateTrafficBox();
    // The main loop's own read of the reserved stand needs no lock.
    if (!g_reservedStand.empty()) {
        gf_removeReservedStandOccupant();
    }
    gf_handleRereadRequest();
    lf_reloadStep();
}

void lf_every30Seconds()
{
    if (g_matchingDepthChanged.exchange(false)) {
        g_noMatchKeys.clear();
    }
    if (g_parAutoRange.value) {
        gf_autoRange();
    }
    if (g_rtReaderFailed) {
        gf_showError("1001: RT error");
        gf_requestExit(ExitReason::systemError, 0);
    }
    gf_flushLog();
}

void lf_every60Seconds(std::int32_t n)
{
    g_window.minutesToRenewal = gf_minutesToRenewal(n);
    gf_repaintArea(WindowArea::Middle);
}

void lf_every20Minutes()
{
    gf_logNoMatch();
    // The 15-second task has already run in this round, so a request made at 1200 gets its first
    // step at 1215 and its second at 1230. The test of g_reloadRequested leaves a reload already
    // waiting or half done as it is.
    if (g_apfLoaded && (!g_parInitialLoadOnly.value || g_parRtParktrafficOnly.value) && !g_reloadRequested) {
        g_reloadRequested = true;
    }
}

void lf_every24Hours()
{
    // The count restarts here, but lf_mainRound still holds n = 86400 for this round. The next
    // tick makes it 1.
    g_loopSeconds = 0;
    gf_logLiveryMatchingSummary();
    g_liveryTitleCache.clear();
}

void lf_runTask(LoopTask task, std::int32_t n)
{
    switch (task) {
    case LoopTask::every15Seconds: lf_every15Seconds(); break;
    case LoopTask::every30Seconds: lf_every30Seconds(); break;
    case LoopTask::every60Seconds: lf_every60Seconds(n); break;
    case LoopTask::every20Minutes: lf_every20Minutes(); break;
    case LoopTask::every24Hours: lf_every24Hours(); break;
    case LoopTask::parkAirport16:
        // The park airport stays untouched between the two reload steps: with steps at 1215 and
        // 1230, the run due at 1216 is skipped.
        if (!g_reloadHalfDone) {
            gf_parkAirportTick(false);
        }
        break;
    case LoopTask::staticTwins61:
        if (!g_staticAircraft.empty()) {
            for (const AiAircraft& live : g_liveAircraft) {
                gf_removeStaticTwinOfLive(live);
            }
        }
        break;
    case LoopTask::callsignObjectIds62:
        if (g_parCallsignObjectids.value && g_parMsfs2020.value) {
            // Only an aid for the user's tools: a failed write is left unreported.
            gf_writeCallsignObjectIds();
        }
        break;
    }
}

void lf_mainRound()
{
    if (!g_flightRunning) {
        lf_flightNotRunning();
        return;
    }
    gf_trafficTick();
    bool tick = true;
    // Takes the tick by turning true into false; without one the round ends here. The flag does
    // not count, so two ticks raised before one round are served as one second.
    if (!g_secondTick.compare_exchange_strong(tick, false)) {
        return;
    }
    lf_everySecond();
    // Read once, so all tasks of this round work with the same n.
    const std::int32_t n = g_loopSeconds.load();
    for (const LoopTask task : gf_loopTasksAt(n)) {
        lf_runTask(task, n);
    }
}

}  // namespace

std::int32_t gf_simTimeShiftMinutes(std::int64_t nowUnix, std::int64_t simUnix)
{
    // A simulator 5400 s behind gives 90 minutes; 59 s behind gives 0, and so does a simulator
    // that is ahead. The upper limit is tested before the cast, so a huge difference cannot
    // overflow the 32-bit result.
    const std::int64_t minutes = (nowUnix - simUnix) / 60;
    if (minutes <= 0) {
        return 0;
    }
    return minutes > g_timeShiftLimitMinutes ? g_timeShiftLimitMinutes : static_cast<std::int32_t>(minutes);
}

std::int32_t gf_minutesToRenewal(std::int32_t n)
{
    // The result runs from 20 down to 1 and is never 0: n = 60 gives 19, n = 1199 gives 1 and n =
    // 1200 gives 20 again.
    return g_renewalMinutes - ((n / 60) % g_renewalMinutes);
}

void mainLoop()
{
    try {
        gf_updateRtLights();
        gf_flushLog();
        g_loopSeconds = 0;
        SteadyTime deadline = gf_steadyNow() + g_mainLoopCycle;
        lf_storeWeekSlot();
        gf_setMainLoopRunning(true);
        g_parCallsign2Objectid.setEnabled(true);
        // A named object, so that it lasts as long as the loop below and is destroyed on return or
        // exception.
        const os::TimerResolution resolution(timerResolutionMs);
        for (;;) {
            gf_runHandedOverWork();
            lf_mainRound();
            // Cut to whole milliseconds: with 0.7 ms left, or with the deadline already passed,
            // the cycle goes on without sleeping.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - gf_steadyNow());
            if (left.count() >= 1) {
                gf_sleepUntil(deadline);
            }
            // A tick re-bases the deadline, so a long stall never turns into a burst of cycles.
            deadline = g_secondTick.load() ? gf_steadyNow() + g_mainLoopCycle : deadline + g_mainLoopCycle;
            if (gf_exitOrStopPending()) {
                return;
            }
        }
    } catch (...) {
        // The try encloses the whole loop, so an exception in one cycle ends the loop instead of
        // skipping to the next cycle.
        gf_handleException("mainLoop");
    }
}
