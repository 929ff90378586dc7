/*
 * Clicks check boxes and buttons of a headless window and verifies what the click does: the
 * setting and its saved entry, the status, the areas asked to repaint, and the controls it enables
 * or greys. Work meant for the main loop is looked up by name in the hand-over queue, and the auto
 * range tests also run that queue to see its result. Flags are often read with exchange(false), so
 * that the next click has to raise them again. The last tests call the lock, time shift and
 * counter functions directly, without a click.
 */
#include "foundation/settings/lateral_range.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/exit/exit_request.h"
#include "shell/exit/exit_sequence_start.h"
#include "window_state/gui_hand_over.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "shell/window/window_commands.h"
#include "window_state/control_groups.h"
#include "window_state/window_display.h"
#include "shell/window_fixture.h"
#include "window_state/window_requests.h"
#include "simlink/user/user_aircraft.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace headless = ui::headless;

// Differs from an empty status, so a click that leaves the line alone can be told from one that
// clears it.
constexpr const char* untouched = "the status before the click";

class WindowCommandsTest : public ztest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        openWindow();
        // Clicks are handled on the test's own thread, which therefore has to count as the GUI
        // thread.
        gf_markGuiThread();
    }
    static bool enabled(const Control& c) { return ui::isEnabled(c.controlId); }
    // Looks for the area's exact rectangle; one that merely covers or overlaps it does not count.
    // Requests pile up until the next paint, so a test paints first if it wants to see just its
    // own.
    static bool areaAsked(WindowArea area)
    {
        const ui::Rect r = gf_windowAreaRect(area);
        for (const ui::Rect& a : headless::invalidatedAreas()) {
            if (a.left == r.left && a.top == r.top && a.right == r.right && a.bottom == r.bottom) {
                return true;
            }
        }
        return false;
    }
};

// What a click leaves on the status line: nullopt = the status is untouched, "" = cleared.
struct CheckBoxCase {
    CheckBoxParameter* box;
    std::optional<std::string> statusWhenOn;
    std::optional<std::string> statusWhenOff;
};

// Two clicks take each box to the opposite setting and back, so the test needs no knowledge of the
// defaults and covers both directions. The rows show which direction speaks up: the collision
// boxes when switched off, the scan boxes when switched on.
TEST_F(WindowCommandsTest, EachCheckBoxClickSavesOnceAndShowsItsStatus)
{
    const std::string never;
    const CheckBoxCase cases[] = {
        {&g_parScanLiveries,
         "Your liveries will be scanned at the next start of Zavik, recommended after you have add/removed AI "
         "aircraft models/liveries",
         ""},
        {&g_parScanAirports,
         "Your airports will be scanned at the next start of Zavik, recommended after you have add/removed airports",
         ""},
        {&g_parLigAutomatic, "", "The liveries defined by your lfolder parameters will be scanned"},
        {&g_parLigPrioritize, "Liveries in lower lfolders that are already available will be skipped", ""},
        {&g_parInitialLoadOnly,
         "Initial Load Only: static parked aircraft are generated once, no renewal every 20 minutes", ""},
        {&g_parCollisionLiveParkedGnd, "",
         "Be aware, no collision avoidance with live aircraft vs parked static on the ground"},
        {&g_parCollisionUserGnd, "", "Be aware, no collision avoidance with user aircraft on the ground"},
        {&g_parCollisionUserAir, "", "Be aware, no collision avoidance with user aircraft in the air"},
        {&g_parSuppressStub, "Exclude FSLTL-liveries titles ending with _STUB from scan", ""},
        {&g_parAlwaysOnTop, "Zavik's window will remain visible", ""},
        {&g_parGuidChanges, "",
         "Be aware, no more livery updates: you miss correct data for Learn, LittleNavMap, etc.."},
        {&g_parLog, std::nullopt, std::nullopt},
        {&g_parLightAircraft, std::nullopt, std::nullopt},
        {&g_parHelicopters, std::nullopt, std::nullopt},
        {&g_parHighPerfAircraft, std::nullopt, std::nullopt},
        {&g_parKeepSimTimePar, std::nullopt, std::nullopt},
        {&g_parCallsignObjectids, std::nullopt, std::nullopt},
        // Without an airport parking file these change nothing but the setting.
        {&g_parLearnSoft, std::nullopt, std::nullopt},
        {&g_parParkSoft, std::nullopt, std::nullopt},
        {&g_parParkFake, std::nullopt, std::nullopt},
        {&g_parWeek, std::nullopt, std::nullopt},
    };
    for (const CheckBoxCase& c : cases) {
        SCOPED_TRACE(c.box->name);
        for (int click = 0; click < 2; ++click) {
            gf_showStatus(untouched, false);
            // Empties the list of invalidated areas; otherwise the second click would pass on the
            // first one's request.
            headless::paint();
            const bool expected = !c.box->value;
            const std::string line = c.box->name + (expected ? "=true" : "=false");
            // Counted as a difference, because the same line may be in the log already; exactly
            // one more means the click was handled once.
            const int linesBefore = logCount(line);
            ASSERT_TRUE(headless::click(c.box->controlId));
            EXPECT_EQ(c.box->value, expected);
            EXPECT_EQ(ui::isChecked(c.box->controlId), expected);
            EXPECT_EQ(storedValue(c.box->name), expected ? "true" : "false");
            EXPECT_EQ(logCount(line), linesBefore + 1);
            const std::optional<std::string>& status = expected ? c.statusWhenOn : c.statusWhenOff;
            EXPECT_EQ(statusText(), status.value_or(untouched));
            EXPECT_TRUE(areaAsked(WindowArea::Middle));
        }
        EXPECT_TRUE(gf_handedOverWorkNames().empty());
    }
    EXPECT_FALSE(g_parkParamsChanged) << "no airport parking file is loaded";
    EXPECT_FALSE(g_reloadRequested);
    EXPECT_EQ(logCount("Your liveries will be scanned at the next start of Zavik, recommended after you have "
                       "add/removed AI aircraft models/liveries"),
              0)
        << "the statuses are not logged";
}

TEST_F(WindowCommandsTest, StayOnTopFollowsItsBox)
{
    ASSERT_TRUE(headless::click(g_parAlwaysOnTop.controlId));
    EXPECT_TRUE(headless::window().topmost);
    ASSERT_TRUE(headless::click(g_parAlwaysOnTop.controlId));
    EXPECT_FALSE(headless::window().topmost);
}

// The countdown runs to the next 15-second step: 1 second at 29, a full 15 at 30. With
// g_parInitialLoadOnly on, a parking box still raises g_parkParamsChanged but asks for no reload
// and clears the status.
TEST_F(WindowCommandsTest, ParkingSettingsWithAnAirportFileAnnounceTheReload)
{
    g_apfLoaded = true;
    g_loopSeconds = 29;
    ASSERT_TRUE(headless::click(g_parParkSoft.controlId));
    EXPECT_EQ(statusText(), "Zavik will respond in 1 second ...");
    EXPECT_TRUE(g_parkParamsChanged.exchange(false));
    EXPECT_TRUE(g_reloadRequested.exchange(false));

    g_loopSeconds = 30;
    ASSERT_TRUE(headless::click(g_parWeek.controlId));
    EXPECT_EQ(statusText(), "Zavik will respond in 15 seconds ...");
    EXPECT_TRUE(g_reloadRequested.exchange(false));

    // Initial load only: the static parking is built once, nothing to re-plan.
    ASSERT_TRUE(headless::click(g_parInitialLoadOnly.controlId));
    EXPECT_TRUE(g_parkParamsChanged.exchange(false));
    ASSERT_TRUE(headless::click(g_parParkFake.controlId));
    EXPECT_EQ(statusText(), "");
    EXPECT_TRUE(g_parkParamsChanged.exchange(false));
    EXPECT_FALSE(g_reloadRequested);

    ASSERT_TRUE(headless::click(g_parLearnSoft.controlId));
    EXPECT_TRUE(g_parkParamsChanged);
}

// The boxes lose their text but the parameters keep their values: the second click brings back 30
// and 24 without typing. The 24 is the stored 47 shown in hours.
TEST_F(WindowCommandsTest, ParkTrafficOnlyEmptiesAndDisablesThePlanControlsAndBack)
{
    g_parParkingPercentage.value = 30;
    // Shows the values and enables the controls, so that the click below has something to empty
    // and grey.
    gf_enableParkingControls();
    EXPECT_EQ(boxText(g_parParkingPercentage), "30");
    EXPECT_EQ(boxText(g_parMaxFitFl), "24");
    headless::paint();

    ASSERT_TRUE(headless::click(g_parRtParktrafficOnly.controlId));
    EXPECT_TRUE(g_parkTrafficOnlySwitched);
    EXPECT_TRUE(g_parkParamsChanged.exchange(false));
    EXPECT_EQ(boxText(g_parParkingPercentage), "");
    EXPECT_EQ(boxText(g_parMaxFitFl), "");
    // The type is spelled out because the list mixes pointers to different control types, from
    // which no common element type can be deduced.
    for (const Control* c : std::initializer_list<const Control*>{&g_parParkingPercentage, &g_parMaxFitFl,
                                                                  &g_parInitialLoadOnly, &g_parParkSoft,
                                                                  &g_parParkFake, &g_parWeek}) {
        EXPECT_FALSE(enabled(*c)) << c->controlId;
    }
    EXPECT_TRUE(areaAsked(WindowArea::ParkPanel));

    ASSERT_TRUE(headless::click(g_parRtParktrafficOnly.controlId));
    EXPECT_FALSE(g_parkTrafficOnlySwitched);
    EXPECT_EQ(boxText(g_parParkingPercentage), "30");
    EXPECT_EQ(boxText(g_parMaxFitFl), "24");
    EXPECT_TRUE(enabled(g_parWeek));
    EXPECT_TRUE(enabled(g_parMaxFitFl));
}

// Switching on puts the current range, 25, aside in g_manualLateralRange and leaves the automatic
// range to the main loop; switching off puts 25 back at once, without waiting for the queue. The
// request radius follows both times: 10 nm gives 28520 m and 25 nm gives 56300 m.
TEST_F(WindowCommandsTest, AutoRangeOffRestoresTheRangeThatWasThereWhenItWentOn)
{
    g_parAutoRange.value = false;
    // The value is assigned directly, so the check mark has to be brought in line before the
    // click.
    g_parAutoRange.setCheckMark();
    g_parLateralRange.value = 25;
    g_userOnGround = true;
    ASSERT_TRUE(headless::click(g_parAutoRange.controlId));
    EXPECT_EQ(g_manualLateralRange, 25);
    EXPECT_FALSE(enabled(g_parLateralRange));
    EXPECT_TRUE(enabled(g_parAutoRangeAboveHeight));
    EXPECT_EQ(g_parLateralRange.value, 25) << "the automatic range runs on the main loop";
    // Runs the queued work on this thread in place of the main loop.
    gf_runHandedOverWork();
    // On the ground: 10 nm.
    EXPECT_EQ(g_parLateralRange.value, 10);
    EXPECT_EQ(g_requestRadiusM, 10 * 1852 + 10000);
    EXPECT_EQ(boxText(g_parLateralRange), "10");
    EXPECT_TRUE(g_autoRangeAt10);
    g_parkParamsChanged = false;
    ASSERT_TRUE(headless::click(g_parAutoRange.controlId));
    EXPECT_EQ(g_parLateralRange.value, 25);
    EXPECT_EQ(g_lateralRangeNm, 25.0);
    EXPECT_EQ(g_requestRadiusM, 25 * 1852 + 10000);
    EXPECT_FALSE(g_autoRangeAt10);
    EXPECT_EQ(boxText(g_parLateralRange), "25");
    EXPECT_TRUE(enabled(g_parLateralRange));
    EXPECT_FALSE(enabled(g_parAutoRangeAboveHeight));
    EXPECT_TRUE(g_parkParamsChanged);
    EXPECT_EQ(statusText(), "");
    EXPECT_EQ(storedValue("AUTO_RANGE"), "false");
}

// Both clicks happen before the queue is run, so it holds the automatic range first and the manual
// one second. Run in that order, the manual range has the last word and the 100 set in between is
// overwritten: 30 nm, or 65560 m. Without the second entry, a range applied by the main loop after
// the click could stay.
TEST_F(WindowCommandsTest, AutoRangeOnThenOffWithinOneCycleLeavesTheManualRange)
{
    g_parAutoRange.value = false;
    g_parAutoRange.setCheckMark();
    g_parLateralRange.value = 30;
    gf_setLateralRange(30);
    ASSERT_TRUE(headless::click(g_parAutoRange.controlId));
    ASSERT_TRUE(headless::click(g_parAutoRange.controlId));
    // The main loop's 30-second task applied an automatic range just before the cycle starts.
    gf_setLateralRange(100);
    EXPECT_EQ(gf_handedOverWorkNames(), (std::vector<std::string>{"gf_autoRange", "manual range"}));
    gf_runHandedOverWork();
    EXPECT_EQ(g_parLateralRange.value, 30);
    EXPECT_EQ(g_lateralRangeNm, 30.0);
    EXPECT_EQ(g_requestRadiusM, 30 * 1852 + 10000);
}

// The light setting is saved at the click, while the lights themselves are left to the queued
// work. Sim time acts on the controls directly: the first click greys the shift boxes, the second
// enables them and shows the shift in force, 0 here.
TEST_F(WindowCommandsTest, NavigationLightsAndSimTimeHandOverOrApplyTheirSetting)
{
    ASSERT_TRUE(headless::click(g_parNavLightsWhileParked.controlId));
    EXPECT_EQ(gf_handedOverWorkNames(), (std::vector<std::string>{"gf_queueNavLights off"}));
    EXPECT_EQ(storedValue("NAV_LIGHTS_WHILE_PARKED"), "false");

    ASSERT_TRUE(headless::click(g_parSimTime.controlId));
    EXPECT_FALSE(enabled(g_parTimeShiftDays));
    EXPECT_FALSE(enabled(g_parTimeShiftMins));
    ASSERT_TRUE(headless::click(g_parSimTime.controlId));
    EXPECT_TRUE(enabled(g_parTimeShiftHours));
    EXPECT_EQ(statusText(), "Time shift = 0");
}

struct SwitchCase {
    bool liveriesFileThere;
    bool msfs2020Before;
    std::string status;
};

// A switch makes the next start scan airports and liveries: both boxes are ticked and saved, and
// the file of scanned liveries is removed. The install path is emptied as well, and a restart with
// a delay of 3 seconds is requested. The second round covers a liveries file that is already gone,
// which the first round made sure of.
TEST_F(WindowCommandsTest, TheSimulatorSwitchPreparesBothScansAndRestarts)
{
    const SwitchCase cases[] = {
        {true, true, "Switching Simulator to MSFS 2024"},
        {false, false, "Switching Simulator to MSFS 2020"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.status);
        // The first round leaves restartIpp set; without the reset the second would pass even if
        // its click requested nothing.
        gf_resetExitForTest();
        g_liveryResetPending = false;
        g_parMsfs2020.value = c.msfs2020Before;
        g_parMsfs2020.setCheckMark();
        // Unticked first, so a tick seen afterwards comes from the switch.
        for (CheckBoxParameter* p : {&g_parScanAirports, &g_parScanLiveries}) {
            p->value = false;
            p->setCheckMark();
        }
        // Value and shown text are set separately, because the switch has to empty both.
        g_parAllInstallPath.assign("/sim/packages");
        ui::setText(g_parAllInstallPath.controlId, "/sim/packages");
        if (c.liveriesFileThere) {
            ztest::writeFile(g_liveriesScannedFile(), "<liveries/>");
        }
        ASSERT_TRUE(headless::click(g_parMsfs2020.controlId));
        EXPECT_FALSE(std::filesystem::exists(g_liveriesScannedFile()));
        EXPECT_TRUE(g_liveryResetPending);
        for (CheckBoxParameter* p : {&g_parScanAirports, &g_parScanLiveries}) {
            EXPECT_TRUE(p->value);
            EXPECT_TRUE(ui::isChecked(p->controlId));
            EXPECT_EQ(storedValue(p->name), "true");
        }
        EXPECT_EQ(storedValue("MSFS_2020"), c.msfs2020Before ? "false" : "true");
        EXPECT_EQ(statusText(), c.status);
        EXPECT_TRUE(logHas(c.status)) << "this status is logged";
        EXPECT_EQ(g_parAllInstallPath.valueCopy(), "");
        EXPECT_EQ(boxText(g_parAllInstallPath), "");
        EXPECT_EQ(storedValue("ALL_INSTALL_PATH"), std::nullopt);
        EXPECT_EQ(g_exitReason.load(), ExitReason::restartIpp);
        EXPECT_EQ(g_exitDelaySeconds.load(), 3);
    }
}

// The re-read and flush buttons raise a request and grey themselves, which keeps a second click
// out. Unblocking needs a callsign: without one it stops at the status and queues nothing.
TEST_F(WindowCommandsTest, TheButtons)
{
    click(g_parUnblock);
    EXPECT_EQ(statusText(), "Nothing to block or unblock...");
    EXPECT_TRUE(gf_handedOverWorkNames().empty());
    g_parBlockCallsign.assign("KLM123");
    click(g_parUnblock);
    EXPECT_EQ(gf_handedOverWorkNames(), (std::vector<std::string>{"gf_unblockCallsign"}));

    click(g_parReRead);
    EXPECT_TRUE(g_rereadRequest);
    EXPECT_FALSE(enabled(g_parReRead));
    EXPECT_FALSE(enabled(g_parDestination));
    EXPECT_FALSE(headless::click(g_parReRead.controlId)) << "no second request before it was served";

    click(g_parFlushStatic);
    EXPECT_EQ(statusText(), "All static parked aircraft will be removed ...");
    EXPECT_TRUE(g_flushStaticRequest);
    EXPECT_FALSE(enabled(g_parFlushStatic));
}

// Returning false reports that the command was not handled here; it must also have no side effect,
// neither a saved setting nor a repaint.
TEST_F(WindowCommandsTest, ACommandOfAnEditBoxOrNoControlIsIgnored)
{
    headless::paint();
    EXPECT_FALSE(gf_onCommand(g_parLateralRange.controlId));
    EXPECT_FALSE(gf_onCommand(4711));
    EXPECT_FALSE(std::filesystem::exists(parametersFile()));
    EXPECT_TRUE(headless::invalidatedAreas().empty());
}

TEST_F(WindowCommandsTest, LockingAndUnlockingTheParkingControls)
{
    // Enabled first, as a control that was grey from the start would pass the lock check
    // unnoticed.
    for (const Control* c : std::initializer_list<const Control*>{&g_parCustomMaxPark, &g_parFlushStatic,
                                                                  &g_parReRead, &g_parParkingPercentage}) {
        c->setEnabled(true);
    }
    gf_showStatus("something", false);
    gf_lockParkingControls();
    EXPECT_TRUE(g_parkingControlsLocked);
    EXPECT_EQ(statusText(), "");
    for (const Control* c : std::initializer_list<const Control*>{
             &g_parParkingPercentage, &g_parInitialLoadOnly, &g_parParkFake, &g_parParkSoft, &g_parCustomMaxPark,
             &g_parRtParktrafficOnly, &g_parMaxFitFl, &g_parWeek, &g_parFlushStatic, &g_parReRead}) {
        EXPECT_FALSE(enabled(*c)) << c->controlId;
    }
    // The counter-check: the lock covers the parking controls and leaves this setting usable.
    EXPECT_TRUE(enabled(g_parLog));

    gf_unlockParkingControls();
    EXPECT_FALSE(g_parkingControlsLocked);
    EXPECT_EQ(g_window.minutesToRenewal, 19);
    for (const Control* c : std::initializer_list<const Control*>{
             &g_parParkingPercentage, &g_parInitialLoadOnly, &g_parParkFake, &g_parParkSoft, &g_parCustomMaxPark,
             &g_parRtParktrafficOnly, &g_parMaxFitFl, &g_parWeek, &g_parFlushStatic, &g_parReRead}) {
        EXPECT_TRUE(enabled(*c)) << c->controlId;
    }
}

// The flag in g_window works one way: passing false lowers it along with the controls, but passing
// true enables the controls and leaves the flag down. So the flag can be false while the boxes are
// usable, and one must not be taken for the other.
TEST_F(WindowCommandsTest, TimeShiftControlsFollowTheSessionType)
{
    gf_enableTimeShiftControls(true);
    EXPECT_TRUE(enabled(g_parTimeShiftDays));
    EXPECT_TRUE(g_window.timeShiftControlsEnabled);
    headless::paint();
    gf_enableTimeShiftControls(false);
    for (const Control* c : std::initializer_list<const Control*>{&g_parTimeShiftDays, &g_parTimeShiftHours,
                                                                  &g_parTimeShiftMins, &g_parSimTime,
                                                                  &g_parKeepSimTimePar}) {
        EXPECT_FALSE(enabled(*c)) << c->controlId;
    }
    EXPECT_FALSE(g_window.timeShiftControlsEnabled);
    EXPECT_TRUE(areaAsked(WindowArea::Top));
    gf_enableTimeShiftControls(true);
    EXPECT_TRUE(enabled(g_parSimTime));
    EXPECT_FALSE(g_window.timeShiftControlsEnabled) << "only a restart greys them back in";
}

// New counts are compared with the current ones: 0, 0, 0 equals the start and repaints nothing.
// The first count belongs to the top area and the third to the park panel, so 5, 0, 2 after 5, 0,
// 0 asks for the panel alone. The paint between the calls drops the earlier request for the top
// area.
TEST_F(WindowCommandsTest, CountersRepaintOnlyWhatChanged)
{
    headless::paint();
    gf_showAircraftCounts(0, 0, 0);
    EXPECT_TRUE(headless::invalidatedAreas().empty());
    gf_showAircraftCounts(5, 0, 0);
    EXPECT_TRUE(areaAsked(WindowArea::Top));
    EXPECT_FALSE(areaAsked(WindowArea::ParkPanel));
    headless::paint();
    gf_showAircraftCounts(5, 0, 2);
    EXPECT_FALSE(areaAsked(WindowArea::Top));
    EXPECT_TRUE(areaAsked(WindowArea::ParkPanel));
    EXPECT_EQ(g_window.parkedStaticCount, 2);
}

}  // namespace
