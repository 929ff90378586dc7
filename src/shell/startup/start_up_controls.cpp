/*
 * Puts the window's controls into their start state in two calls, both of which read settings and
 * so need them loaded first. The first call also sets the working parking percentage and brings
 * back the saved time shift. The second derives MAX_FIT_FL from MAX_FIT and notes the lateral
 * range as the manual one.
 */
#include "shell/startup/start_up_controls.h"

#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "window_state/main_window.h"
#include "window_state/control_groups.h"
#include "window_state/window_requests.h"
#include "window_state/text_box_display.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace {

// parking_percentage's working value at every start; the box stays empty.
constexpr std::int32_t lf_startParkingPercentage = 30;
constexpr std::int32_t lf_hoursPerDay = 24;

void lf_enable(std::initializer_list<const Control*> controls)
{
    for (const Control* control : controls) {
        control->setEnabled(true);
    }
}

// Only the text goes: the parking percentage and MAX_FIT_FL keep their values behind the empty
// boxes.
void lf_disableAndEmpty(const Control& control)
{
    control.setEnabled(false);
    gf_clearTextBox(control.controlId);
}

// A shift stored by the last run is put into force again, without restarting
// traffic that does not exist yet; with SIM_TIME the simulator's time decides.
void lf_applySavedTimeShift()
{
    // Tested first, so a saved manual shift is ignored while SIM_TIME is on.
    if (g_parSimTime.value) {
        gf_applySimTimeSetting();
        return;
    }
    const std::int32_t days = g_parTimeShiftDays.value;
    const std::int32_t hours = g_parTimeShiftHours.value;
    const std::int32_t minutes = g_parTimeShiftMins.value;
    // All three at their defaults count as no shift: the boxes are emptied and gf_setTimeShift is
    // not called.
    if (days == g_parTimeShiftDays.defaultValue && hours == g_parTimeShiftHours.defaultValue &&
        minutes == g_parTimeShiftMins.defaultValue) {
        for (const Control* box : {static_cast<const Control*>(&g_parTimeShiftDays),
                                   static_cast<const Control*>(&g_parTimeShiftHours),
                                   static_cast<const Control*>(&g_parTimeShiftMins)}) {
            gf_clearTextBox(box->controlId);
        }
        return;
    }
    // The shift is handed over in minutes: 1 day, 2 hours and 30 minutes give (1 x 24 + 2) x 60 +
    // 30 = 1590.
    gf_setTimeShift((days * lf_hoursPerDay + hours) * g_minutesPerHour + minutes, true);
}

}  // namespace

void gf_enableControlsAtStart()
{
    // Read once, so the two boxes that depend on it get opposite states: with automatic range on,
    // the lateral range box is closed and the height box open.
    const bool autoRange = g_parAutoRange.value;
    g_parRtParktrafficOnly.setEnabled(true);
    gf_enableParkingControls();
    g_parCustomMaxPark.setEnabled(true);
    // The box shows this 30 until gf_setControlsAfterInstallPath empties it.
    g_parParkingPercentage.value = lf_startParkingPercentage;
    gf_showIntParameter(g_parParkingPercentage);
    g_parAutoRange.setEnabled(true);
    g_parLateralRange.setEnabled(!autoRange);
    lf_enable({&g_parCollisionUserAir, &g_parCollisionLiveParkedGnd, &g_parGuidChanges});
    g_parLearnSoft.setEnabled(false);
    g_parBlockCallsign.setEnabled(true);
    g_parAutoRangeAboveHeight.setEnabled(autoRange);
    g_parMaxLive.setEnabled(true);
    // An empty block text leaves nothing to unblock, so the control stays closed.
    g_parUnblock.setEnabled(!g_parBlockCallsign.valueCopy().empty());
    // The main loop enables the query box once there is traffic to ask about.
    g_parCallsign2Objectid.setEnabled(false);
    g_parKeepSimTimePar.setEnabled(true);
    lf_applySavedTimeShift();
    gf_enableTimeShiftControls(true);
}

void gf_setControlsAfterInstallPath()
{
    gf_repaintArea(WindowArea::Middle);
    g_parLigPrioritize.setEnabled(true);
    lf_disableAndEmpty(g_parParkingPercentage);
    // MAX_FIT 3 becomes 3 x 0.5 + 0.5 = 2.0, the inverse of the 2 x hours - 1 used when a value is
    // typed into the box.
    g_parMaxFitFl.value = static_cast<float>(g_parMaxFit.value) * 0.5F + 0.5F;
    lf_disableAndEmpty(g_parMaxFitFl);
    lf_enable({&g_parScanLiveries, &g_parLigAutomatic, &g_parMsfs2020});
    g_parCallsignObjectids.setEnabled(g_parMsfs2020.value);
    lf_enable({&g_parScanAirports, &g_parLightAircraft, &g_parHelicopters, &g_parHighPerfAircraft});
    lf_enable({&g_parDestination, &g_parAirportRange, &g_parAirportHeight});
    g_manualLateralRange = g_parLateralRange.value.load();
    lf_enable({&g_parInitialLoadOnly, &g_parParkSoft, &g_parParkFake, &g_parWeek});
    g_parFlushStatic.setEnabled(false);
    g_parNavLightsWhileParked.setEnabled(true);
    g_parMatchingDepth.setEnabled(true);
    g_parCollisionUserGnd.setEnabled(true);
}
