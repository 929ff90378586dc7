/*
 * Enables and disables groups of controls and asks for a repaint of the area they are in. Locking
 * disables ten parking controls; unlocking enables four directly and leaves the other six to
 * gf_enableParkingControls, which follows RT_PARKTRAFFIC_ONLY. A control added to the lock list
 * therefore needs a counterpart on the unlock side.
 */
#include "window_state/control_groups.h"

#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "window_state/text_box_display.h"
#include "window_state/window_requests.h"

#include <initializer_list>

namespace {

constexpr int minutesToRenewalAfterUnlock = 19;

}  // namespace

void gf_enableParkingControls()
{
    const bool enabled = !g_parRtParktrafficOnly.value;
    g_parParkingPercentage.setEnabled(enabled);
    g_parMaxFitFl.setEnabled(enabled);
    for (const CheckBoxParameter* p : {&g_parInitialLoadOnly, &g_parParkSoft, &g_parParkFake, &g_parWeek}) {
        p->setEnabled(enabled);
    }
    // The boxes may have been emptied earlier, so the values are written back from the parameters.
    if (enabled) {
        gf_showIntParameter(g_parParkingPercentage);
        gf_showFloatParameter(g_parMaxFitFl);
    } else {
        gf_clearTextBox(g_parParkingPercentage.controlId);
        gf_clearTextBox(g_parMaxFitFl.controlId);
    }
    gf_repaintArea(WindowArea::Middle);
}

void gf_lockParkingControls()
{
    g_parkingControlsLocked = true;
    // The element type is spelled out because the controls have different classes, from which a
    // braced list could not deduce one.
    for (const Control* c : std::initializer_list<const Control*>{
             &g_parParkingPercentage, &g_parInitialLoadOnly, &g_parParkFake, &g_parParkSoft, &g_parCustomMaxPark,
             &g_parRtParktrafficOnly, &g_parMaxFitFl, &g_parWeek, &g_parFlushStatic, &g_parReRead}) {
        c->setEnabled(false);
    }
    gf_clearStatus();
    gf_repaintArea(WindowArea::Middle);
}

void gf_unlockParkingControls()
{
    g_parkingControlsLocked = false;
    g_window.minutesToRenewal = minutesToRenewalAfterUnlock;
    gf_repaintArea(WindowArea::Middle);
    g_parCustomMaxPark.setEnabled(true);
    g_parRtParktrafficOnly.setEnabled(true);
    // With RT_PARKTRAFFIC_ONLY on, this leaves its six controls disabled even after the unlock.
    gf_enableParkingControls();
    g_parFlushStatic.setEnabled(true);
    g_parReRead.setEnabled(true);
    gf_clearStatus();
    gf_repaintArea(WindowArea::Middle);
}

void gf_enableTimeShiftControls(bool enabled)
{
    // While the simulator's clock decides the shift, nothing may be typed into its boxes.
    const bool boxes = enabled && !g_parSimTime.value;
    for (const Control* c : std::initializer_list<const Control*>{&g_parTimeShiftDays, &g_parTimeShiftHours,
                                                                  &g_parTimeShiftMins}) {
        // With enabled true and SIM_TIME on, the three boxes are disabled while the two check
        // boxes below stay usable.
        c->setEnabled(boxes);
    }
    for (const Control* c : std::initializer_list<const Control*>{&g_parSimTime, &g_parKeepSimTimePar}) {
        c->setEnabled(enabled);
    }
    if (!enabled) {
        // This function only lowers the flag; MainWindow::resetForRestart raises it again.
        g_window.timeShiftControlsEnabled = false;
        gf_repaintArea(WindowArea::Top);
    }
}
