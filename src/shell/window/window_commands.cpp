/*
 * Maps the command id of a click to a reaction through two tables, check boxes first and buttons
 * second, and repaints the settings area when an entry answered. A check box has already taken its
 * new state when its reaction runs, so reactions read the setting instead of toggling it. They run
 * on the GUI thread and may change controls and the status line directly; work on the aircraft
 * lists goes through gf_handToMainLoop or a request flag. Between the click and that later run the
 * setting can change again, which the automatic-range code allows for.
 */
#include "shell/window/window_commands.h"

#include "foundation/settings/lateral_range.h"
#include "foundation/program_identity.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "liveries/index/livery_index_reset.h"
#include "foundation/exit/exit_request.h"
#include "window_state/gui_hand_over.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "window_state/text_box_display.h"
#include "shell/window/text_boxes.h"
#include "window_state/control_groups.h"
#include "window_state/window_requests.h"
#include "traffic/lists/auto_range.h"
#include "traffic/lists/callsign_block.h"
#include "traffic/lists/parked_nav_lights.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace {

// Cuts off whatever stands above bit 15 before the comparison with a button's id: 0x00010065
// becomes 0x0065.
constexpr std::uint64_t controlIdMask = 0xFFFF;
constexpr int simulatorSwitchRestartDelaySeconds = 3;

// A status (not logged) for a non-empty text; the empty text clears the status.
void lf_showOrClear(std::string_view text)
{
    if (text.empty()) {
        gf_clearStatus();
    } else {
        gf_showStatus(text, false);
    }
}

// Switching the box off clears the status line, whichever text stood there. Callers may pass a
// temporary from fmt::format: it lives until this call returns, so the view must not be kept
// longer.
void lf_whenOn(const BoolParameter& p, std::string_view text)
{
    lf_showOrClear(p.value ? text : std::string_view());
}

void lf_whenOff(const BoolParameter& p, std::string_view text)
{
    lf_showOrClear(p.value ? std::string_view() : text);
}

// Without a loaded parking file the flag keeps its value; it is not reset.
void lf_parkParamsChangedWhenFileLoaded()
{
    if (g_apfLoaded) {
        g_parkParamsChanged = true;
    }
}

// LATERAL_RANGE back to the range remembered when the automatic range was switched on.
void lf_applyManualRange()
{
    g_autoRangeAt10 = false;
    gf_setLateralRange(g_manualLateralRange);
    gf_showIntParameter(g_parLateralRange);
}

// Keeps just one of the two boxes usable: the radius while the automatic range is off, the height
// while it is on.
void lf_autoRangeClicked()
{
    const bool on = g_parAutoRange.value;
    g_parkParamsChanged = true;
    g_parLateralRange.setEnabled(!on);
    g_parAutoRangeAboveHeight.setEnabled(on);
    if (on) {
        // Must be stored before the automatic range can overwrite the setting: with 40 in the box,
        // switching on and later off brings 40 back.
        g_manualLateralRange = g_parLateralRange.value.load();
        // The automatic range reads the park-airport list and the user's position: main loop only.
        // Switched off again before it ran, it must not run.
        gf_handToMainLoop("gf_autoRange", [] {
            if (g_parAutoRange.value) {
                gf_autoRange();
            }
        });
        return;
    }
    lf_applyManualRange();
    gf_clearStatus();
    // An automatic range the main loop was computing meanwhile must not stay:
    // the manual one is applied there once more, after it.
    gf_handToMainLoop("manual range", [] {
        // If the box was switched on again before this runs, the automatic range is in charge and
        // the manual one must not replace it.
        if (!g_parAutoRange.value) {
            lf_applyManualRange();
        }
    });
}

void lf_navLightsClicked()
{
    // Walks the aircraft lists: main loop only.
    const bool on = g_parNavLightsWhileParked.value;
    // The lambda carries the state at the time of the click, by value; the automatic range's
    // lambdas read their setting when they run.
    gf_handToMainLoop(on ? "gf_queueNavLights on" : "gf_queueNavLights off", [on] { gf_setParkedNavLights(on); });
}

void lf_parkTrafficOnlyClicked()
{
    gf_enableParkingControls();
    g_parkParamsChanged = true;
    // Takes the box's new state, not a plain true, so a click back to off resets it.
    g_parkTrafficOnlySwitched = g_parRtParktrafficOnly.value.load();
    gf_noticeWillRespond();
    // gf_onCommand repaints the middle area alone, but the park panel also depends on this
    // setting: it leaves out the quality and max park texts while the setting is on.
    gf_repaintArea(WindowArea::ParkPanel);
}

void lf_switchSimulator()
{
    // The next start scans the other simulator's liveries; the restart empties the index.
    gf_requestLiveryIndexReset();
    // Sets the values directly instead of going through onClick: a box that is already on stays
    // on, and the scan boxes' own reactions do not put their texts in the status line.
    for (CheckBoxParameter* p : {&g_parScanAirports, &g_parScanLiveries}) {
        p->value = true;
        p->save();
        p->setCheckMark();
    }
    // The setting already holds the new choice here, so its value names the simulator being
    // switched to.
    gf_showStatus(fmt::format("Switching Simulator to {}", g_parMsfs2020.value ? "MSFS 2020" : "MSFS 2024"), true);
    // It only mirrors the selected simulator's stored path.
    g_parAllInstallPath.assign("");
    gf_clearTextBox(g_parAllInstallPath.controlId);
    // Asked for last, once both scan settings are saved.
    gf_requestExit(ExitReason::restartIpp, simulatorSwitchRestartDelaySeconds);
}

struct CheckBoxReaction {
    CheckBoxParameter* box;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work on
    // the global settings.
    void (*reaction)();
};

// For boxes that need no more than the toggle and the save. The table needs an entry even then,
// because lf_runReaction calls the pointer without a null check.
void lf_none() {}

// The click handling knows a check box through this table alone: without an entry its onClick is
// not called here and gf_onCommand returns false.
const CheckBoxReaction g_checkBoxReactions[] = {
    {&g_parRtParktrafficOnly, &lf_parkTrafficOnlyClicked},
    {&g_parKeepSimTimePar, &lf_none},
    {&g_parSimTime, &gf_applySimTimeSetting},
    {&g_parNavLightsWhileParked, &lf_navLightsClicked},
    {&g_parAutoRange, &lf_autoRangeClicked},
    {&g_parMsfs2020, &lf_switchSimulator},
    {&g_parCallsignObjectids, &lf_none},
    {&g_parScanLiveries,
     [] {
         lf_whenOn(g_parScanLiveries,
                   fmt::format("Your liveries will be scanned at the next start of {}, recommended after you have "
                               "add/removed AI aircraft models/liveries",
                               g_programName));
     }},
    {&g_parScanAirports,
     [] {
         lf_whenOn(g_parScanAirports, fmt::format("Your airports will be scanned at the next start of {}, "
                                                  "recommended after you have add/removed airports",
                                                  g_programName));
     }},
    {&g_parLigAutomatic,
     [] { lf_whenOff(g_parLigAutomatic, "The liveries defined by your lfolder parameters will be scanned"); }},
    {&g_parLigPrioritize,
     [] { lf_whenOn(g_parLigPrioritize, "Liveries in lower lfolders that are already available will be skipped"); }},
    {&g_parParkSoft, &gf_noticeWillRespond},
    {&g_parParkFake, &gf_noticeWillRespond},
    {&g_parWeek, &gf_noticeWillRespond},
    {&g_parInitialLoadOnly,
     [] {
         lf_whenOn(g_parInitialLoadOnly,
                   "Initial Load Only: static parked aircraft are generated once, no renewal every 20 minutes");
         lf_parkParamsChangedWhenFileLoaded();
     }},
    {&g_parCollisionLiveParkedGnd,
     [] {
         lf_whenOff(g_parCollisionLiveParkedGnd,
                    "Be aware, no collision avoidance with live aircraft vs parked static on the ground");
     }},
    {&g_parCollisionUserGnd,
     [] { lf_whenOff(g_parCollisionUserGnd, "Be aware, no collision avoidance with user aircraft on the ground"); }},
    {&g_parCollisionUserAir,
     [] { lf_whenOff(g_parCollisionUserAir, "Be aware, no collision avoidance with user aircraft in the air"); }},
    {&g_parSuppressStub,
     [] { lf_whenOn(g_parSuppressStub, "Exclude FSLTL-liveries titles ending with _STUB from scan"); }},
    {&g_parLog, &lf_none},
    {&g_parLightAircraft, &lf_none},
    {&g_parHelicopters, &lf_none},
    {&g_parHighPerfAircraft, &lf_none},
    {&g_parAlwaysOnTop,
     [] {
         lf_whenOn(g_parAlwaysOnTop, fmt::format("{}'s window will remain visible", g_programName));
         // Runs for both states, while the status text appears for the on state only.
         ui::setTopmost(g_parAlwaysOnTop.value);
     }},
    {&g_parLearnSoft, &lf_parkParamsChangedWhenFileLoaded},
    {&g_parGuidChanges,
     [] {
         lf_whenOff(g_parGuidChanges,
                    "Be aware, no more livery updates: you miss correct data for Learn, LittleNavMap, etc..");
     }},
};

void lf_unblockClicked()
{
    // Tests the setting, not the typing: a callsign not yet confirmed with Enter does not count.
    if (g_parBlockCallsign.valueCopy().empty()) {
        gf_showStatus("Nothing to block or unblock...", false);
        return;
    }
    gf_handToMainLoop("gf_unblockCallsign", &gf_unblockCallsign);
}

void lf_reReadClicked()
{
    // Both stay disabled until the main loop has served the request, so a second one cannot be made meanwhile.
    g_rereadRequest = true;
    g_parReRead.setEnabled(false);
    g_parDestination.setEnabled(false);
}

void lf_flushStaticClicked()
{
    gf_showStatus("All static parked aircraft will be removed ...", false);
    g_flushStaticRequest = true;
    g_parFlushStatic.setEnabled(false);
}

struct ButtonReaction {
    ButtonControl* button;
    void (*reaction)();
};

const ButtonReaction g_buttonReactions[] = {
    {&g_parUnblock, &lf_unblockClicked},
    {&g_parReRead, &lf_reReadClicked},
    {&g_parFlushStatic, &lf_flushStaticClicked},
};

bool lf_runReaction(std::uint64_t commandId)
{
    for (const CheckBoxReaction& r : g_checkBoxReactions) {
        // onClick recognises the id and also performs the toggle, so it must come before the
        // reaction. It gets the whole command; the buttons below are compared with the masked id.
        if (r.box->onClick(commandId)) {
            r.reaction();
            return true;
        }
    }
    const std::uint64_t id = commandId & controlIdMask;
    for (const ButtonReaction& r : g_buttonReactions) {
        if (id == r.button->controlId) {
            r.reaction();
            return true;
        }
    }
    return false;
}

}  // namespace

bool gf_onCommand(std::uint64_t commandId)
{
    if (!lf_runReaction(commandId)) {
        return false;
    }
    // Label colours follow the settings, for instance "Scan for liveries" turns yellow when its
    // box is switched on.
    gf_repaintArea(WindowArea::Middle);
    return true;
}
