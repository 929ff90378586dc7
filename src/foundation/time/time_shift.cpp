/*
 * Puts one number of minutes into three settings, an offset and a flag, reports it, and may
 * restart the traffic through an installed callback. gf_setTimeShift cuts the value to its range
 * before settings, offset and status take it, so they agree. Switching simulator time off ends in
 * that same path with 0. The callbacks are held in atomics, and a null one is not called.
 */
#include "foundation/time/time_shift.h"

#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/window_reports.h"

#include <fmt/format.h>

std::atomic<std::int32_t> g_timeShiftMinutes{0};
std::atomic<std::int64_t> g_simTimeLastSeen{0};

namespace {

std::atomic<SimTimeSource> g_simTimeSource{nullptr};
std::atomic<TimeShiftTrafficRestart> g_trafficRestart{nullptr};

void lf_setSaveShow(IntBoxParameter& p, std::int64_t v)
{
    p.value = p.clamped(v);
    p.save();
    gf_reportIntParameter(p);
}

}  // namespace

void gf_setSimTimeSource(SimTimeSource source)
{
    g_simTimeSource = source;
}

void gf_setTimeShiftTrafficRestart(TimeShiftTrafficRestart restart)
{
    g_trafficRestart = restart;
}

void gf_splitTimeShift(std::int32_t minutes)
{
    lf_setSaveShow(g_parTimeShiftDays, minutes / g_minutesPerDay);
    // Needs the days stored just above: 1530 minutes give 1 day, then 1530 - 1440 = 90 minutes
    // make 1 hour, and the remainder by 60 leaves 30 minutes.
    lf_setSaveShow(g_parTimeShiftHours,
                   (static_cast<std::int64_t>(minutes) - g_parTimeShiftDays.value * g_minutesPerDay) / g_minutesPerHour);
    lf_setSaveShow(g_parTimeShiftMins, minutes % g_minutesPerHour);
}

void gf_setTimeShift(std::int32_t minutes, bool silent)
{
    // The split cannot hold a negative shift; the offset and the status must not either.
    std::int32_t m = minutes < 0 ? 0 : minutes;
    g_timeShiftActive = m > 0;
    if (m > g_timeShiftLimitMinutes) {
        gf_logLine("Time shifting is limited to 4 weeks");
        m = g_timeShiftLimitMinutes;
    }
    gf_splitTimeShift(m);
    g_timeShiftMinutes = m;
    if (m != 0) {
        if (silent) {
            return;
        }
        gf_reportStatus(fmt::format("Time shifted {} minute{}", m, m > 1 ? "s" : ""), true);
    } else {
        // A zero shift is reported and its boxes are cleared even when silent; here silent holds
        // back only the restart.
        gf_reportStatus("Time shift = 0", true);
        for (const IntBoxParameter* p : {&g_parTimeShiftDays, &g_parTimeShiftHours, &g_parTimeShiftMins}) {
            gf_reportClearedTextBox(p->controlId);
        }
        if (silent) {
            return;
        }
    }
    // Read once into a local, so the pointer tested is the pointer called.
    if (const TimeShiftTrafficRestart restart = g_trafficRestart) {
        restart();
    }
}

void gf_applySimTimeSetting()
{
    const SimTimeSource source = g_simTimeSource;
    const std::int64_t simTime = source != nullptr ? source() : 0;
    if (g_parSimTime.value) {
        // The once-a-second task sets the shift from the simulator's time at its next run.
        g_simTimeLastSeen = 0;
    } else {
        gf_splitTimeShift(0);
        gf_setTimeShift(0, false);
        g_simTimeLastSeen = simTime;
    }
    const bool enabled = !g_parSimTime.value;
    for (const IntBoxParameter* p : {&g_parTimeShiftDays, &g_parTimeShiftHours, &g_parTimeShiftMins}) {
        p->setEnabled(enabled);
    }
}

void gf_zeroTimeShift()
{
    for (IntBoxParameter* p : {&g_parTimeShiftDays, &g_parTimeShiftHours, &g_parTimeShiftMins}) {
        // Touches the settings only; g_timeShiftMinutes and g_timeShiftActive keep their values.
        p->value = p->clamped(0);
        p->save();
    }
}
