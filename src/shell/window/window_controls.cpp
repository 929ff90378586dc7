/*
 * Creates the main window's check boxes, edit boxes and buttons in one pass. The calls give the x
 * position, plus a width for edit boxes and buttons; the row is the y held by the parameter
 * itself, which the painting code also uses for the labels. Edit boxes additionally receive a key
 * procedure bound to their own setting.
 */
#include "shell/window/window_controls.h"

#include "foundation/settings/settings_catalogue.h"
#include "shell/window/text_boxes.h"
#include "window_state/main_window.h"

void gf_createControls()
{
    // A check box's label is painted separately, 20 pixels to the right: this box at 5 has its
    // text at 25. Moving a box means moving that text in window_painting.cpp too.
    g_parMsfs2020.createWindow(5);
    // Wider than the window on purpose: a long path runs past the right edge, which clips it.
    g_parAllInstallPath.createEditWindow(111, 1200, gf_stringBoxProcedure(g_parAllInstallPath));
    g_parScanLiveries.createWindow(5);
    g_parLigAutomatic.createWindow(217);
    g_parLigPrioritize.createWindow(323);
    g_parSuppressStub.createWindow(430);
    g_parLog.createWindow(652);
    g_parAlwaysOnTop.createWindow(748);
    g_parScanAirports.createWindow(5);
    g_parNavLightsWhileParked.createWindow(652);
    g_parLearnSoft.createWindow(748);
    g_parMatchingDepth.createEditWindow(217, 24, gf_intBoxProcedure(g_parMatchingDepth));
    g_parLightAircraft.createWindow(323);
    g_parHelicopters.createWindow(430);
    g_parHighPerfAircraft.createWindow(536);
    g_parGuidChanges.createWindow(748);
    g_parLateralRange.createEditWindow(217, 34, gf_intBoxProcedure(g_parLateralRange));
    g_parAutoRange.createWindow(323);
    g_parAutoRangeAboveHeight.createEditWindow(455, 34, gf_intBoxProcedure(g_parAutoRangeAboveHeight));
    g_parCallsignObjectids.createWindow(652);
    g_parTimeShiftDays.createEditWindow(748, 30, gf_intBoxProcedure(g_parTimeShiftDays));
    g_parCollisionUserGnd.createWindow(217);
    g_parCollisionUserAir.createWindow(323);
    g_parCollisionLiveParkedGnd.createWindow(430);
    g_parSimTime.createWindow(652);
    g_parTimeShiftHours.createEditWindow(748, 30, gf_intBoxProcedure(g_parTimeShiftHours));
    g_parBlockCallsign.createEditWindow(217, 100, gf_stringBoxProcedure(g_parBlockCallsign));
    // The box before it covers 217 to 317, which leaves 6 pixels up to this button.
    g_parUnblock.createWindow(323, 70);
    // Ends at 575; the painted object-id answer starts at 580, so a wider box would cover it.
    g_parCallsign2Objectid.createEditWindow(475, 100, gf_stringBoxProcedure(g_parCallsign2Objectid));
    g_parKeepSimTimePar.createWindow(652);
    g_parTimeShiftMins.createEditWindow(748, 30, gf_intBoxProcedure(g_parTimeShiftMins));
    g_parCustomMaxPark.createEditWindow(353, 34, gf_intBoxProcedure(g_parCustomMaxPark));
    g_parMaxLive.createEditWindow(601, 34, gf_intBoxProcedure(g_parMaxLive));
    g_parDestination.createEditWindow(217, 50, gf_stringBoxProcedure(g_parDestination));
    g_parAirportRange.createEditWindow(353, 34, gf_intBoxProcedure(g_parAirportRange));
    g_parAirportHeight.createEditWindow(566, 50, gf_intBoxProcedure(g_parAirportHeight));
    g_parParkFake.createWindow(5);
    g_parWeek.createWindow(71);
    g_parParkSoft.createWindow(151);
    g_parParkingPercentage.createEditWindow(323, 34, gf_intBoxProcedure(g_parParkingPercentage));
    g_parInitialLoadOnly.createWindow(430);
    // The decimal setting needs its own key procedure; the whole-number one takes an
    // IntBoxParameter.
    g_parMaxFitFl.createEditWindow(566, 24, gf_maxFitBoxProcedure(g_parMaxFitFl));
    g_parRtParktrafficOnly.createWindow(642);
    g_parReRead.createWindow(758, 90);
    g_parFlushStatic.createWindow(758, 90);
    // Comes after the last control because some labels take their colour from ui::isEnabled, which
    // needs the control to exist.
    gf_repaintArea(WindowArea::Middle);
}
