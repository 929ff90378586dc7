/*
 * Types texts into the edit boxes of a headless window, presses Enter and checks what follows: the
 * parameter's value, the entry in the parameters file, the status, the log and the text the box
 * shows afterwards. An accepted value may also raise flags such as g_parkParamsChanged and
 * g_reloadRequested or hand work over to the main loop, and the tests read those instead of
 * running that loop. Parameters, flags and file outlive a single Enter, so table tests put back
 * what the next case depends on. Other tests cover refused input, text set by the program and the
 * countdown in the reload notice.
 */
#include "foundation/settings/lateral_range.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "foundation/exit/exit_request.h"
#include "shell/exit/exit_sequence_start.h"
#include "window_state/gui_hand_over.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "window_state/text_box_display.h"
#include "window_state/text_box_reading.h"
#include "shell/window/text_boxes.h"
#include "shell/window/window_commands.h"
#include "shell/window_fixture.h"
#include "window_state/window_requests.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace headless = ui::headless;
namespace fs = std::filesystem;

class TextBoxesTest : public ztest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        openWindow();
    }
};

struct IntCase {
    std::string typed;
    std::int32_t valueAfter;
    std::optional<std::string> storedAfter;  // parameters.xml's LATERAL_RANGE
    std::string status;
    std::optional<std::string> logLine;  // a line the Enter must have logged
};

// Leading blanks and trailing letters are tolerated, as std::stoi does, so "12abc" gives 12. An
// empty text takes the default 40 and counts as a change even though the value is already 40,
// whereas a typed "40" counts as none. "12345678901" does not fit 32 bits: it is logged and leaves
// the status empty, unlike "abc", which is reported there.
TEST_F(TextBoxesTest, TheLateralRangeBoxTakesValidClampsAndRefusesTheRest)
{
    const IntCase cases[] = {
        {"42", 42, "42", "The new LATERAL_RANGE is 42", std::nullopt},
        {"500", 100, "100", "The new LATERAL_RANGE is 100", std::nullopt},
        {"-5", 2, "2", "The new LATERAL_RANGE is 2", std::nullopt},
        {"12abc", 12, "12", "The new LATERAL_RANGE is 12", std::nullopt},
        {" 7", 7, "7", "The new LATERAL_RANGE is 7", std::nullopt},
        {"", 40, "40", "The new LATERAL_RANGE is 40", std::nullopt},
        {"40", 40, std::nullopt, "Same LATERAL_RANGE value 40, no changes made",
         "Same LATERAL_RANGE value 40, no changes made"},
        {"abc", 40, std::nullopt, "invalid input: abc", "invalid input: abc"},
        {"12345678901", 40, std::nullopt, "", "===> procesTbInt exception stoi, h=12345678901 "},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.typed);
        fs::remove(parametersFile());
        gf_setLateralRange(40);
        // A case that changed the range leaves this flag up, so it is lowered before the next
        // Enter.
        g_parkParamsChanged = false;
        enter(g_parLateralRange, c.typed);
        EXPECT_EQ(g_parLateralRange.value, c.valueAfter);
        EXPECT_EQ(storedValue("LATERAL_RANGE"), c.storedAfter);
        EXPECT_EQ(statusText(), c.status);
        EXPECT_EQ(boxText(g_parLateralRange), std::to_string(c.valueAfter)) << "the box shows the stored value";
        if (c.logLine) {
            EXPECT_TRUE(logHas(*c.logLine));
        }
        const bool changed = c.storedAfter.has_value();
        EXPECT_EQ(g_parkParamsChanged.load(), changed);
        EXPECT_EQ(g_lateralRangeNm, static_cast<double>(c.valueAfter));
        // The radius is in metres: the range in nautical miles at 1852 m each plus 10000 m, so 42
        // gives 87784.
        EXPECT_EQ(g_requestRadiusM, c.valueAfter * 1852 + 10000);
    }
}

struct BoxCase {
    IntBoxParameter* box;
    std::int32_t valid;  // in range, not the default
    bool stored;         // saved into parameters.xml by its Enter
    bool ownStatus;      // the box's own "The new"/"Same" status stays (the time shift shows its own)
};

// The four Enters build on one another: a valid value, one above the maximum, the maximum again
// and a malformed text. The second leaves p.max in the parameter, which makes the third a repeat
// and is what the refused fourth must keep.
TEST_F(TextBoxesTest, EveryIntBoxTakesValidClampsOutOfRangeKeepsSameAndRefusesMalformed)
{
    const BoxCase cases[] = {
        {&g_parMatchingDepth, 2, true, true},       {&g_parLateralRange, 60, true, true},
        {&g_parAutoRangeAboveHeight, 250, true, true}, {&g_parTimeShiftDays, 3, true, false},
        {&g_parTimeShiftHours, 5, true, false},     {&g_parTimeShiftMins, 30, true, false},
        {&g_parCustomMaxPark, 80, true, true},      {&g_parMaxLive, 120, true, true},
        {&g_parAirportRange, 12, true, true},       {&g_parAirportHeight, 9000, true, true},
        {&g_parParkingPercentage, 45, false, true},
    };
    for (const BoxCase& c : cases) {
        IntBoxParameter& p = *c.box;
        SCOPED_TRACE(p.name);
        fs::remove(parametersFile());
        const auto stored = [&] { return storedValue(p.name); };
        const auto expectedStored = [&](std::int32_t v) {
            return c.stored ? std::optional<std::string>(std::to_string(v)) : std::nullopt;
        };

        enter(p, std::to_string(c.valid));
        EXPECT_EQ(p.value, c.valid);
        EXPECT_EQ(stored(), expectedStored(c.valid));
        if (c.ownStatus) {
            EXPECT_EQ(statusText(), fmt::format("The new {} is {}", p.name, c.valid));
        }

        // Widened to 64 bits before adding, so a maximum near the 32-bit limit cannot overflow.
        // For the lateral range this types 1100, which is clamped to 100.
        enter(p, std::to_string(static_cast<std::int64_t>(p.max) + 1000));
        EXPECT_EQ(p.value, p.max);
        EXPECT_EQ(stored(), expectedStored(p.max));
        EXPECT_EQ(boxText(p), std::to_string(p.max));

        // For a box that is saved, the clamped Enter above wrote the maximum; with that file left
        // in place the check for nothing saved could not hold.
        fs::remove(parametersFile());
        enter(p, std::to_string(p.max));
        EXPECT_EQ(statusText(), fmt::format("Same {} value {}, no changes made", p.name, p.max));
        EXPECT_EQ(stored(), std::nullopt) << "nothing saved for no change";

        enter(p, "x1");
        EXPECT_EQ(statusText(), "invalid input: x1");
        EXPECT_EQ(p.value, p.max);
        EXPECT_EQ(boxText(p), std::to_string(p.max)) << "the box shows the stored value again";
        // The parameters are globals, and the time shift is worked out from three of them, so a
        // maximum left behind would reach into the next case. Plain assignment saves nothing and
        // shows nothing.
        p.value = p.defaultValue;
    }
}

// The comparison with the current value comes after the clamping: 500 becomes 100, which the range
// already is. Comparing the typed number instead would save, raise the flag and, for MAX_LIVE,
// queue an enforcement for nothing.
TEST_F(TextBoxesTest, AValueBeyondTheRangeThatClampsToTheCurrentOneIsNoChange)
{
    gf_setLateralRange(100);
    g_parkParamsChanged = false;
    enter(g_parLateralRange, "500");
    EXPECT_EQ(statusText(), "Same LATERAL_RANGE value 100, no changes made");
    EXPECT_FALSE(g_parkParamsChanged);
    EXPECT_EQ(storedValue("LATERAL_RANGE"), std::nullopt);

    g_parMaxLive.value = 300;
    enter(g_parMaxLive, "301");
    EXPECT_TRUE(gf_handedOverWorkNames().empty()) << "no enforcement for a change that did not happen";
}

TEST_F(TextBoxesTest, EachIntBoxReactsToANewValue)
{
    // parking_percentage: emptied it is 0 and never stored.
    enter(g_parParkingPercentage, "");
    EXPECT_EQ(g_parParkingPercentage.value, 0);
    EXPECT_EQ(storedValue("parking_percentage"), std::nullopt);
    enter(g_parParkingPercentage, "55");
    EXPECT_EQ(g_parParkingPercentage.value, 55);
    EXPECT_EQ(storedValue("parking_percentage"), std::nullopt);

    // MATCHING_DEPTH: only a raise forgets the aircraft without a livery.
    g_parMatchingDepth.value = 3;
    // 3 to 2 is a reduction and leaves the flag down; the emptied box then takes the default 4, a
    // raise from 2, and sets it.
    enter(g_parMatchingDepth, "2");
    EXPECT_FALSE(g_matchingDepthChanged);
    enter(g_parMatchingDepth, "");
    EXPECT_EQ(g_parMatchingDepth.value, 4);
    EXPECT_EQ(storedValue("MATCHING_DEPTH"), "4");
    EXPECT_TRUE(g_matchingDepthChanged);

    // MAX_LIVE: the working copy, or the airport's learned settings; the enforcement goes to the main loop.
    enter(g_parMaxLive, "20");
    EXPECT_EQ(g_currentMaxLive, 20);
    EXPECT_FALSE(g_parkParamsChanged);
    g_apfLoaded = true;
    enter(g_parMaxLive, "30");
    EXPECT_EQ(g_currentMaxLive, 20);
    EXPECT_TRUE(g_parkParamsChanged.exchange(false));
    // Nothing has run the queue, so both Enters are still in it: equal work is not merged into one
    // entry.
    EXPECT_EQ(gf_handedOverWorkNames(), (std::vector<std::string>{"gf_enforceMaxLive", "gf_enforceMaxLive"}));
    EXPECT_EQ(storedValue("MAX_LIVE"), "30");

    // CUSTOM_MAX_PARK: the reload notice.
    g_loopSeconds = 44;
    enter(g_parCustomMaxPark, "12");
    EXPECT_EQ(statusText(), "Zavik will respond in 1 second ...");
    EXPECT_TRUE(g_reloadRequested);

    // The other boxes only store their value.
    enter(g_parAirportHeight, "99999");
    EXPECT_EQ(storedValue("AIRPORT_HEIGHT"), "45000");
}

TEST_F(TextBoxesTest, TheTimeShiftBoxesSetTheShiftFromAllThree)
{
    enter(g_parTimeShiftHours, "2");
    EXPECT_EQ(g_timeShiftMinutes, 120);
    EXPECT_EQ(statusText(), "Time shifted 120 minutes");
    enter(g_parTimeShiftDays, "1");
    EXPECT_EQ(g_timeShiftMinutes, 1440 + 120);
    EXPECT_EQ(storedValue("TIME_SHIFT_DAYS"), "1");
    EXPECT_EQ(storedValue("TIME_SHIFT_HOURS"), "2");
    // Nothing was entered in the minutes box, yet its 0 is saved: an Enter in one of the three
    // stores them together.
    EXPECT_EQ(storedValue("TIME_SHIFT_MINS"), "0");
    EXPECT_EQ(boxText(g_parTimeShiftMins), "0");
}

struct FloatCase {
    std::string typed;
    std::int32_t maxFit;
    std::string boxAfter;
    bool changed;  // a change announces the reload (which replaces the "The new" status)
};

// Stored value n stands for 0.5 * n + 0.5 hours, so 0 is half an hour and 47 is 24 hours. Typed
// hours go to the nearest half hour: 3.3 becomes 3.5, stored as 6, and the tie 12.25 goes up to
// 12.5, stored as 24. The order of the cases matters, because 12.5 and 12.4 repeat the value left
// by the case before.
TEST_F(TextBoxesTest, MaxFitIsTypedInHoursAndStoredInHalfHours)
{
    g_apfLoaded = true;
    g_loopSeconds = 0;
    const FloatCase cases[] = {
        {"3.3", 6, "3.5", true},
        {"0.7", 0, "0.5", true},
        {"30", 47, "24", true},
        {"  12.25abc", 24, "12.5", true},
        {"12.5", 24, "12.5", false},
        {"12.4", 24, "12.5", false},  // the same half hour
        {"", 47, "24", true},
        {"abc", 47, "24", false},
        {"nan", 47, "24", false},
    };
    g_parMaxFit.value = 20;
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.typed);
        g_reloadRequested = false;
        enter(g_parMaxFitFl, c.typed);
        EXPECT_EQ(g_parMaxFit.value, c.maxFit);
        EXPECT_EQ(boxText(g_parMaxFitFl), c.boxAfter);
        EXPECT_EQ(g_reloadRequested.load(), c.changed);
        // Halves are exact in binary floating point, so an exact comparison works here.
        EXPECT_EQ(g_parMaxFitFl.value, static_cast<float>(c.maxFit) * 0.5F + 0.5F);
        if (c.changed) {
            EXPECT_EQ(statusText(), "Zavik will respond in 15 seconds ...");
        }
    }
    EXPECT_EQ(storedValue("MAX_FIT"), "47");
    EXPECT_TRUE(logHas("Same MAX_FIT_FL value 12.5, no changes made"));
    EXPECT_TRUE(logHas("===> procesTbFloat exception stof, h=abc "));
    // std::stof reads "nan" as a number without throwing, so its refusal does not come for free
    // like that of "abc".
    EXPECT_TRUE(logHas("===> procesTbFloat exception stof, h=nan "));
}

// With an airport file loaded, 3.3 would be stored as 6 and shown as 3.5. Here neither happens, so
// the box keeps a text that the parameter does not have.
TEST_F(TextBoxesTest, MaxFitWithoutAnAirportFileChangesNothing)
{
    enter(g_parMaxFitFl, "3.3");
    EXPECT_EQ(g_parMaxFit.value, 47);
    EXPECT_EQ(boxText(g_parMaxFitFl), "3.3") << "the typed text stays";
    EXPECT_FALSE(fs::exists(parametersFile()));
}

// The text is trimmed and upper-cased, and the request flag goes up when something is left to look
// up. exchange(false) reads and lowers the flag, so the last check is about the empty Enter alone.
TEST_F(TextBoxesTest, TheObjectIdQueryIsUpperCasedAndAskedForNotSaved)
{
    enter(g_parCallsign2Objectid, "  klm123\t");
    EXPECT_EQ(g_parCallsign2Objectid.valueCopy(), "KLM123");
    EXPECT_EQ(boxText(g_parCallsign2Objectid), "KLM123");
    EXPECT_TRUE(g_showObjectIdRequest.exchange(false));
    // The escape \xA9 ends at the l; a hex digit such as a or e in that place would be taken into
    // the escape.
    enter(g_parCallsign2Objectid, "\xC3\xA9lan1");  // é stays as typed
    EXPECT_EQ(g_parCallsign2Objectid.valueCopy(), "\xC3\xA9LAN1");
    EXPECT_TRUE(g_showObjectIdRequest.exchange(false));
    enter(g_parCallsign2Objectid, "");
    EXPECT_EQ(g_parCallsign2Objectid.valueCopy(), "");
    EXPECT_FALSE(g_showObjectIdRequest);
    EXPECT_FALSE(fs::exists(parametersFile()));
}

TEST_F(TextBoxesTest, BlockAndDestinationGoToTheMainLoop)
{
    gf_showStatus("old", false);
    enter(g_parBlockCallsign, "abc123");
    EXPECT_EQ(statusText(), "") << "Enter clears the status first";
    enter(g_parDestination, "eham");
    EXPECT_EQ(gf_handedOverWorkNames(), (std::vector<std::string>{"gf_blockCallsign", "gf_checkDestination"}));
}

struct PathCase {
    const char* name;
    std::string typed;  // relative to the test's working folder
    bool msfs2020;
    std::optional<std::string> stored;  // the install-path setting afterwards (nullopt: never saved)
    std::string status;
    bool restart;
};

// Both accepted spellings end up as the packages folder: a path to Community itself is stored
// without its last part. The refused paths leave no entry and set no exit reason, but their status
// is logged like that of the accepted ones.
TEST_F(TextBoxesTest, EnterInTheCommunityPathBoxStoresThePackagesFolderAndRestarts)
{
    fs::create_directories("sim/packages/Community");
    fs::create_directories("other");
    const PathCase cases[] = {
        {"the packages folder", "sim/packages", true, "sim/packages", "Community path found, Zavik will restart ...",
         true},
        {"its Community folder", "sim/packages/Community", false, "sim/packages",
         "Community path found, Zavik will restart ...", true},
        {"a trailing separator", "sim/packages/Community/", true, std::nullopt,
         "This path exists but is not a path to Community ...", false},
        {"a folder without Community", "other", true, std::nullopt,
         "This path exists but is not a path to Community ...", false},
        {"no such folder", "nowhere", true, std::nullopt, "This install path does not exist: nowhere", false},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(parametersFile());
        // A restart case leaves restartIpp behind, which would fail the refused paths that expect
        // notYetSet.
        gf_resetExitForTest();
        g_parMsfs2020.value = c.msfs2020;
        enter(g_parAllInstallPath, c.typed);
        const char* key = c.msfs2020 ? "MSFS_INSTALL_PATH" : "MSFS_2024_INSTALL_PATH";
        EXPECT_EQ(storedValue(key), c.stored);
        EXPECT_EQ(statusText(), c.status);
        EXPECT_TRUE(logHas(c.status));
        EXPECT_EQ(g_exitReason.load(), c.restart ? ExitReason::restartIpp : ExitReason::notYetSet);
        if (c.restart) {
            EXPECT_EQ(g_exitDelaySeconds, 3);
        }
    }
}

// Blanks are trimmed to an empty text, and that is saved: the entry is there and empty, not absent
// as after a refused path. The standing error ends as well; left in force, it would keep new
// statuses from showing.
TEST_F(TextBoxesTest, AnEmptiedCommunityPathEmptiesTheStoredOneWithoutARestart)
{
    g_parMsfsInstallPath.assign("/old/packages");
    gf_showError("150: No install path detected");
    enter(g_parAllInstallPath, "  ");
    EXPECT_EQ(storedValue("MSFS_INSTALL_PATH"), "");
    EXPECT_EQ(errorText(), "") << "the error is over";
    EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet);
}

TEST_F(TextBoxesTest, OnlyEnterIsTakenAndTextSetByTheProgramIsNoTyping)
{
    ui::setEnabled(g_parLateralRange.controlId, true);
    EXPECT_EQ(headless::pressKey(g_parLateralRange.controlId, ui::Key::other, "7"), std::optional<bool>(true));
    EXPECT_EQ(boxText(g_parLateralRange), "7") << "other keys reach the box's own editing";
    EXPECT_EQ(g_parLateralRange.value, 40);

    // Showing a value writes into the box much as typing does. If that were taken for input, it
    // would save the value and queue the destination's work.
    g_parLateralRange.value = 55;
    gf_showIntParameter(g_parLateralRange);
    gf_showStringParameter(g_parDestination);
    EXPECT_EQ(boxText(g_parLateralRange), "55");
    EXPECT_EQ(statusText(), "");
    EXPECT_FALSE(fs::exists(parametersFile()));
    EXPECT_FALSE(g_parkParamsChanged);
    EXPECT_TRUE(gf_handedOverWorkNames().empty());
}

// The notice shows 15 - seconds % 15: at 29 one second is left, at 16 fourteen. On a step itself,
// at 0 or 30, it counts a full 15 rather than 0.
TEST_F(TextBoxesTest, TheReloadNoticeCountsToTheNextFifteenSecondStep)
{
    gf_noticeWillRespond();
    EXPECT_FALSE(g_parkParamsChanged) << "nothing without an airport parking file";
    g_apfLoaded = true;
    const std::pair<std::int32_t, const char*> cases[] = {
        {29, "Zavik will respond in 1 second ..."},
        {30, "Zavik will respond in 15 seconds ..."},
        {0, "Zavik will respond in 15 seconds ..."},
        {16, "Zavik will respond in 14 seconds ..."},
    };
    for (const auto& [seconds, status] : cases) {
        g_loopSeconds = seconds;
        g_reloadRequested = false;
        gf_noticeWillRespond();
        EXPECT_EQ(statusText(), status);
        EXPECT_TRUE(g_reloadRequested);
    }
}

TEST_F(TextBoxesTest, ReadingABoxTrimsIt)
{
    ui::setText(g_parBlockCallsign.controlId, " \tKLM1\r\n");
    EXPECT_EQ(gf_readTextBox(g_parBlockCallsign.controlId), "KLM1");
}

}  // namespace
