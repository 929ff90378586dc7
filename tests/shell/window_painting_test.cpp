/*
 * Sets display fields and settings, paints the main window once on the headless layer and checks
 * the recorded paint operations: texts with place and colour, box fills, band order and line
 * counts. The two table-driven tests open the window once and then, for each case, reset the
 * state, apply the case's changes, paint and compare. The state lives in globals such as g_window
 * and the settings, so whatever one case changes stays until the next reset. The other two tests
 * paint a single state each, one for the background bands and lines, one for a text that cannot be
 * converted.
 */
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "window_state/window_display.h"
#include "shell/window_fixture.h"
#include "window_state/window_requests.h"
#include "support/drawn_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace headless = ui::headless;
using headless::PaintOp;

// The low byte is red and the high byte blue, as in a Windows COLORREF: lightBlue 0xFFCC99 is blue
// FF, green CC, red 99.
constexpr ui::Colour black = 0x000000;
constexpr ui::Colour grey = 0xA0A0A0;
constexpr ui::Colour red = 0x0000FF;
constexpr ui::Colour yellow = 0x00FFFF;
constexpr ui::Colour lime = 0x32CD32;
constexpr ui::Colour lightBlue = 0xFFCC99;

// One text expected in a paint, with the point it is drawn at and its text colour. The test also
// demands a transparent background for it, so that needs no field here.
struct Shown {
    std::string text;
    int x;
    int y;
    ui::Colour colour;
};

// One window state and what it must paint. setUp runs straight after resetState, so it states only
// what differs from the start state. A box left at nullopt is not checked in that case.
struct PaintCase {
    const char* name;
    std::function<void()> setUp;
    std::vector<Shown> shown;
    std::vector<std::string> absent;
    // The fill of these boxes: Sim light, RT light, status line.
    std::optional<ui::Colour> simBox;
    std::optional<ui::Colour> rtBox;
    std::optional<ui::Colour> statusLine;
};

// The colour of the last fill of exactly this rectangle.
std::optional<ui::Colour> lf_fillOf(const std::vector<PaintOp>& ops, const ui::Rect& r)
{
    // Stays empty when no fill matches, so a comparison with an expected colour fails instead of
    // passing by accident.
    std::optional<ui::Colour> colour;
    for (const PaintOp& op : ops) {
        if (op.kind == PaintOp::Kind::fillRect && op.rect.left == r.left && op.rect.top == r.top &&
            op.rect.right == r.right && op.rect.bottom == r.bottom) {
            // No early return: a later fill covers an earlier one of the same rectangle, so the
            // last one is what the user sees.
            colour = op.colour;
        }
    }
    return colour;
}

// Shared start of the park airport cases. The same texts and counts are set whether or not the
// file is valid, so the failed-file case proves that the flag withholds them, not that they are
// missing. Name, publisher, handmade mark and week join into " Schiphol, Pub (h), wk=3".
void lf_parkAirport(bool valid)
{
    gf_showParkAirport("EHAM (AMS)");
    g_window.parkFileValid = valid;
    g_window.setText(&MainWindow::parkAirportName, "Schiphol");
    g_window.setText(&MainWindow::parkAirportPublisher, "Pub");
    g_window.setText(&MainWindow::qualityText, "87%");
    g_window.handmadeFile = true;
    gf_showTrafficWeek(3);
    g_window.standCount = 120;
    g_window.parkedLiveCount = 7;
    g_window.learnUpdates = 12;
}

// Built once, on the first call. The entries follow the member order of PaintCase, and their
// lambdas capture nothing: they work on the globals, and only when the test calls setUp.
const std::vector<PaintCase>& lf_cases()
{
    // The first case changes nothing, so it pins the state resetState leaves: a livery count of -1
    // and airport file counts of 0 all paint as "...", the liveries in red and the other two in
    // yellow.
    static const std::vector<PaintCase> cases = {
        {"before anything ran",
         [] {},
         {{"Version 10.4.3", 3, 7, lime},
          {"Zavik", 390, 7, lime},
          {"Sim", 398, 63, black},
          {"RT", 430, 63, black},
          {"# liveries: ...", 5, 91, red},
          {"# simaddon: ...", 141, 91, yellow},
          {"# thirdp: ...", 278, 91, yellow},
          {"Install path:", 25, 119, black},
          {"Scan for liveries", 25, 147, yellow},
          {"Time shift:", 652, 259, black},
          {"days", 788, 259, black},
          {"generic max park:", 217, 315, grey},
          {"Airport parking", 5, 315, black},
          {"ILO", 450, 371, black},
          {"Light aircraft", 343, 203, black}},
         {"Weather", "Traffic", "EHAM (AMS)"},
         red,
         black,
         lime},
        {"a failed RealTraffic login, counts known",
         [] {
             // Started but not authenticated turns the RT light from black to red. A third-party
             // count of 0 still paints as "..." in yellow, while the known counts turn lime.
             g_window.rtNotStarted = false;
             gf_showLiveryCount(812);
             gf_showAirportFileCounts(4, 0);
         },
         {{"# liveries: 812", 5, 91, lime}, {"# simaddon: 4", 141, 91, lime}, {"# thirdp: ...", 278, 91, yellow}},
         {"Weather"},
         std::nullopt,
         red,
         std::nullopt},
        {"authenticated, weather receiving, traffic idle",
         [] {
             g_window.rtNotStarted = false;
             g_window.rtAuthenticated = true;
             g_window.setText(&MainWindow::rtLicenseText, "RT professional license, 12 days left");
             // The light's state picks the label colour: running gives lime, idle yellow. An idle
             // traffic light still lets the live count be drawn.
             g_window.weatherLight = g_lightRunning;
             g_window.trafficLight = g_lightIdle;
             g_window.qnhShown = 1013;
             g_window.liveCount = 5;
             // Zero liveries paint like an unknown count, "..." in red, just as -1 does.
             gf_showLiveryCount(0);
         },
         {{"RT professional license, 12 days left", 458, 35, lime},
          {"Weather", 458, 63, lime},
          {"Traffic", 458, 91, yellow},
          {"qnh: 1013", 642, 63, lime},
          {"live:   5", 642, 91, lime},
          {"# liveries: ...", 5, 91, red}},
         {},
         std::nullopt,
         lime,
         std::nullopt},
        {"stopped readers show no light, no QNH and no count",
         [] {
             g_window.rtNotStarted = false;
             g_window.rtAuthenticated = true;
             // A QNH value is there, but the weather light was not set after the reset, so the
             // text must stay away: the light decides, not the value.
             g_window.qnhShown = 1013;
         },
         {},
         {"Weather", "Traffic", "qnh: 1013", "live:   0"},
         std::nullopt,
         lime,
         std::nullopt},
        {"simulator connected with a flight and the user on a stand",
         [] {
             // Connected with a running flight gives the lime Sim light; the next case leaves
             // simRunning unset and gets yellow. The stand is appended to the simulator name only
             // when there is one.
             g_window.simConnected = true;
             g_window.simRunning = true;
             g_window.setText(&MainWindow::simName, "MSFS 2020");
             g_window.setText(&MainWindow::userStand, "G7");
             g_window.setText(&MainWindow::userTitle, "Airliner 320");
         },
         {{"MSFS 2020, user stand G7", 5, 35, lime}, {"Airliner 320", 5, 63, lime}},
         {},
         lime,
         std::nullopt,
         std::nullopt},
        {"simulator connected, no flight, unknown user type",
         [] {
             g_window.simConnected = true;
             g_window.userTypeKnown = false;
             g_window.setText(&MainWindow::simName, "MSFS 2024");
             g_window.setText(&MainWindow::userTitle, "Odd Plane");
         },
         {{"MSFS 2024", 5, 35, yellow}, {"Odd Plane", 5, 63, yellow}},
         {},
         yellow,
         std::nullopt,
         std::nullopt},
        {"a park airport whose file failed shows only its name",
         [] { lf_parkAirport(false); },
         {{"EHAM (AMS)", 5, 399, yellow}},
         {" Schiphol, Pub (h), wk=3", "# stands: 120", "no max park live"},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"a park airport with its file, no max park",
         [] {
             lf_parkAirport(true);
             gf_showReservedStand("B12");
             // Whole hours lose their decimals, 2.0 becoming "2", while 1.5 in the next case keeps
             // them. maxPark is not set here, so "no max park live" takes the place of the static
             // count and the limit.
             g_window.meanLiveParkHours = 2.0F;
         },
         {{"EHAM (AMS)", 5, 399, lime},
          {" Schiphol, Pub (h), wk=3", 85, 399, lime},
          {"qf: 87%", 430, 399, lime},
          {"reserved stand: B12", 571, 399, red},
          {"# updates:   12", 748, 399, lime},
          {"# stands: 120", 5, 427, lime},
          {"parked live:   7", 111, 427, lime},
          {"average fit: 2", 249, 427, lime},
          {"no max park live", 708, 427, lime}},
         {"*S*", "parked static:   0"},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"a park airport with a max park",
         [] {
             lf_parkAirport(true);
             gf_showReservedStand("B12");
             // Finding the stand turns its text from red to lime; the case above paints the same
             // stand without this flag.
             g_window.reservedStandFound = true;
             g_window.softOptionsUsed = true;
             // A limit above zero brings in the static count, its average and the percentage: 10
             // and 50 give "max park:  10 (=50 %)".
             g_window.maxPark = 10;
             g_window.maxParkPercent = 50;
             g_window.parkedStaticCount = 4;
             g_window.meanStaticHours = 1.5F;
         },
         {{"reserved stand: B12", 571, 399, lime},
          {"*S*", 370, 399, lime},
          {"parked static:   4", 430, 427, lime},
          {"average fit: 1.5", 571, 427, lime},
          {"max park:  10 (=50 %)", 708, 427, lime}},
         {"no max park live"},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"PT only hides the quality and max park and greys the parking labels",
         [] {
             lf_parkAirport(true);
             // The limit is set so that its text would be drawn without the PT only setting. The
             // percentage is 0 after the reset, hence "(=0 %)" in the absent text, which must
             // match what would otherwise appear.
             g_window.maxPark = 10;
             g_parRtParktrafficOnly.value = true;
         },
         {{"Fake", 25, 371, grey},
          {"Week", 91, 371, grey},
          {"Soft", 171, 371, grey},
          {"wanted: ", 264, 371, grey},
          {"%", 363, 371, grey},
          {"ILO", 450, 371, grey},
          {"Max fit:", 506, 371, grey},
          {"PT only", 662, 371, black}},
         {"qf: 87%", "max park:  10 (=0 %)"},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"settings colour their labels",
         [] {
             g_parAlwaysOnTop.value = true;
             g_parGuidChanges.value = false;
             g_parScanLiveries.value = false;
             g_parMsfs2020.value = false;
             g_parInitialLoadOnly.value = true;
             g_parAutoRange.value = false;
             g_parMaxLive.value = 50;
             // Checks the unit labels too: 1 day gives "day", 2 hours give "hours", and the
             // untouched minutes stay "minutes". The single airport below likewise gives "1
             // airport".
             g_parTimeShiftDays.value = 1;
             g_parTimeShiftHours.value = 2;
             // Disabled controls turn the time shift label and its three units grey; in the first
             // case "Time shift:" and "days" are black.
             g_window.timeShiftControlsEnabled = false;
             gf_showTbloAirports(1, "TBLO2024");
         },
         {{"Stay on top", 768, 147, yellow},
          {"GUID changes", 768, 203, yellow},
          {"Scan for liveries", 25, 147, black},
          {"Install path:", 25, 119, grey},
          {"objectids", 672, 203, grey},
          {"ILO", 450, 371, yellow},
          {"ah:", 430, 231, grey},
          {"max live:", 536, 315, yellow},
          {"day", 788, 259, grey},
          {"hours", 788, 231, grey},
          {"minutes", 788, 287, grey},
          {"Time shift:", 652, 259, grey},
          {"1 airport in TBLO2024 folder", 217, 175, yellow}},
         {"days"},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"the parking controls locked",
         [] {
             // The loaded flag and the 5 minutes are the same as in the next case, so the lock
             // alone must account for the missing renewal text and the yellow "active" label.
             g_parkingControlsLocked = true;
             g_apfLoaded = true;
             g_window.minutesToRenewal = 5;
         },
         {{"Airport parking active", 5, 315, yellow}},
         {"(next in 5 min)"},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"the next renewal",
         [] {
             g_apfLoaded = true;
             g_window.minutesToRenewal = 5;
         },
         {{"(next in 5 min)", 5, 343, black}},
         {},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"the object id beside its box",
         [] {
             // The object id is painted only while a callsign query is set; the next case sets the
             // same id without the query and expects nothing.
             g_parCallsign2Objectid.assign("KLM123");
             g_window.setText(&MainWindow::objectIdText, "= 42");
         },
         {{"= 42", 580, 259, black}},
         {},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"no object id without a query",
         [] { g_window.setText(&MainWindow::objectIdText, "= 42"); },
         {},
         {"= 42"},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"a status",
         [] { gf_showStatus("The new LATERAL_RANGE is 42", false); },
         {{"The new LATERAL_RANGE is 42", 3, 455, yellow}},
         {},
         std::nullopt,
         std::nullopt,
         lime},
        {"an error overrides the status",
         [] {
             // One status comes before the error and one after it: the first must be hidden and
             // the second must not replace the error. The status line turns red as well.
             gf_showStatus("hidden", false);
             gf_showError("150: No install path detected");
             gf_showStatus("dropped", false);
         },
         {{"150: No install path detected", 3, 455, yellow}},
         {"hidden", "dropped"},
         std::nullopt,
         std::nullopt,
         red},
    };
    return cases;
}

// Adds the reset that lets one open window serve a whole table of cases.
class WindowPaintingTest : public ztest::WindowTest {
protected:
    // Every display field and setting back to how the program starts.
    static void resetState()
    {
        // Restores the fields not listed below, such as the lights: the stopped-readers case
        // follows one that sets them and would otherwise paint their labels.
        g_window.resetForRestart();
        // An error hides statuses until it is cleared, so one left standing would spoil the status
        // line of a later case.
        gf_clearError();
        for (std::string MainWindow::*t : {&MainWindow::objectIdText, &MainWindow::parkAirportDisplayName,
                                           &MainWindow::reservedStand, &MainWindow::tbloFolder}) {
            g_window.setText(t, "");
        }
        g_window.liveryCount = -1;
        g_window.simaddonCount = 0;
        g_window.thirdpartyCount = 0;
        g_window.tbloAirportCount = 0;
        g_window.minutesToRenewal = 0;
        g_window.maxParkPercent = 0;
        g_window.reservedStandFound = false;
        g_parkingControlsLocked = false;
        g_apfLoaded = false;
        // Settings are globals and keep a case's value. A case that changes another setting needs
        // it added to these lists, or the cases after it paint with the changed value.
        for (CheckBoxParameter* p : {&g_parAlwaysOnTop, &g_parGuidChanges, &g_parScanLiveries, &g_parMsfs2020,
                                     &g_parInitialLoadOnly, &g_parAutoRange, &g_parRtParktrafficOnly}) {
            p->value = p->defaultValue;
        }
        for (IntBoxParameter* p : {&g_parMaxLive, &g_parTimeShiftDays, &g_parTimeShiftHours}) {
            p->value = p->defaultValue;
        }
        g_parCallsign2Objectid.assign("");
    }
};

TEST_F(WindowPaintingTest, KnownStatesPaintTheirTextsAndLights)
{
    openWindow();
    for (const PaintCase& c : lf_cases()) {
        SCOPED_TRACE(c.name);
        // Must come before setUp, which builds on the start state.
        resetState();
        c.setUp();
        // findText returns pointers into this list, so it has to live until the checks of the case
        // are done.
        const std::vector<PaintOp> ops = headless::paint();
        for (const Shown& s : c.shown) {
            const PaintOp* op = headless::findText(ops, s.text);
            // A missing text ends the whole test here, because the lines below dereference the
            // pointer; the remaining cases then do not run.
            ASSERT_NE(op, nullptr) << s.text;
            EXPECT_EQ(op->at.x, s.x) << s.text;
            EXPECT_EQ(op->at.y, s.y) << s.text;
            EXPECT_EQ(op->colour, s.colour) << s.text;
            // An opaque background would paint a block over the band or light beneath the text.
            EXPECT_EQ(op->backgroundMode, ui::BackgroundMode::transparent) << s.text;
        }
        for (const std::string& text : c.absent) {
            EXPECT_EQ(headless::findText(ops, text), nullptr) << text;
        }
        if (c.simBox) {
            // The two lights stand side by side, 28 wide, sharing the edge at 425. If the box was
            // not filled at all, the empty result differs from the expected colour and the check
            // fails.
            EXPECT_EQ(lf_fillOf(ops, ui::Rect{397, 30, 425, 112}), c.simBox);
        }
        if (c.rtBox) {
            EXPECT_EQ(lf_fillOf(ops, ui::Rect{425, 30, 453, 112}), c.rtBox);
        }
        if (c.statusLine) {
            EXPECT_EQ(lf_fillOf(ops, gf_windowAreaRect(WindowArea::StatusLine)), c.statusLine);
        }
    }
}

TEST_F(WindowPaintingTest, BandsAndLinesComeFirstInTheirColours)
{
    openWindow();
    const std::vector<PaintOp> ops = headless::paint();
    // Guards the indexing of the first five operations below.
    ASSERT_GE(ops.size(), 9U);
    // The bands abut from 0 to 476, each starting where the one above ends. They must be the first
    // operations, since anything drawn before a band would be covered by it.
    const ui::Rect bands[] = {{0, 0, 880, 28}, {0, 28, 880, 112}, {0, 112, 880, 392}, {0, 392, 880, 448},
                              {0, 448, 880, 476}};
    const ui::Colour colours[] = {black, black, lightBlue, black, lime};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(ops[i].kind, PaintOp::Kind::fillRect);
        EXPECT_EQ(ops[i].rect.top, bands[i].top);
        EXPECT_EQ(ops[i].rect.bottom, bands[i].bottom);
        EXPECT_EQ(ops[i].colour, colours[i]);
    }
    int whiteLines = 0;
    int blackLines = 0;
    // Any polyline that is not white counts as black, so a line in a third colour would also show
    // up in the second total.
    for (const PaintOp& op : ops) {
        if (op.kind == PaintOp::Kind::polyline) {
            (op.colour == 0xFFFFFF ? whiteLines : blackLines) += 1;
        }
    }
    EXPECT_EQ(whiteLines, 4);
    EXPECT_EQ(blackLines, 9) << "seven separators, the vertical one and the one between the lights";
}

TEST_F(WindowPaintingTest, ATextThatCannotBeConvertedIsLoggedAndLeftOut)
{
    openWindow();
    // 0xC3 opens a two-byte UTF-8 sequence, but "(" (0x28) is no continuation byte, so the text is
    // invalid.
    const std::string bad = "bad \xC3(";
    g_window.setText(&MainWindow::userTitle, bad);
    g_window.simConnected = true;
    // A valid text in the same paint shows that one failed conversion does not stop the rest from
    // being drawn.
    gf_showStatus("still painted", false);
    const std::vector<PaintOp> ops = headless::paint();
    EXPECT_EQ(headless::findText(ops, bad), nullptr);
    EXPECT_NE(headless::findText(ops, "still painted"), nullptr);
    bool logged = false;
    for (const std::string& line : logLines()) {
        // Only the start and end of the log line are compared; the wording between them is left
        // open. 1113 is the Windows error for a character with no Unicode mapping.
        logged = logged || (line.starts_with(bad + " conversion exception ") && line.ends_with("error code: 1113"));
    }
    EXPECT_TRUE(logged);
}

// What the window shows beside the demo's flight, and a park airport whose
// name is too long for its place: every text is drawn without its control
// characters, and none runs into the next text of its line, which cuts it.
TEST_F(WindowPaintingTest, NoTextHoldsAControlCharacterOrRunsIntoTheNextOfItsLine)
{
    // Long enough to need cutting in any of the three places below. The accented letters take two
    // bytes each in UTF-8, so the byte length is more than the number of letters.
    const std::string longName = "Aeropuerto Internacional de la Ciudad de México Benito Juárez";
    const struct {
        const char* name;
        std::string airportName;
        std::string publisher;
        std::function<void()> setUp;
        int nextTextX;  // where the next text of the name's line begins
    } cases[] = {
        {"the demo's airport", "Amsterdam Airport Schiphol", "Northwind Scenery", [] {}, 430},
        {"a long name before the quality", longName, "Northwind Scenery", [] {}, 430},
        {"a long name before the soft options", longName, "Pub", [] { g_window.softOptionsUsed = true; }, 370},
        {"a long name with park traffic only", longName, "Pub",
         [] {
             // PT only hides the quality at 430, so the next text on the line is the reserved
             // stand at 571. That leaves the name 571 - 85 = 486 of width, against 345 before the
             // quality and 285 before the soft options.
             g_parRtParktrafficOnly.value = true;
             g_window.setText(&MainWindow::reservedStand, "G3");
         },
         571},
    };
    openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetState();
        g_window.simConnected = true;
        g_window.simRunning = true;
        g_window.setText(&MainWindow::simName, "KittyHawk");
        g_window.setText(&MainWindow::userStand, "G3");
        g_window.setText(&MainWindow::userTitle, "Standin Airliner KLM");
        g_window.rtNotStarted = false;
        g_window.rtAuthenticated = true;
        g_window.setText(&MainWindow::rtLicenseText, "RT standard license, 30 days left");
        g_window.weatherLight = g_lightRunning;
        g_window.trafficLight = g_lightRunning;
        g_window.qnhShown = 1013;
        g_window.liveCount = 12;
        gf_showLiveryCount(9);
        gf_showAirportFileCounts(1, 1);
        gf_showParkAirport("EHAM (AMS)");
        g_window.parkFileValid = true;
        g_window.setText(&MainWindow::parkAirportName, c.airportName);
        g_window.setText(&MainWindow::parkAirportPublisher, c.publisher);
        g_window.setText(&MainWindow::qualityText, "87%");
        gf_showTrafficWeek(0);
        g_window.standCount = 44;
        g_window.parkedLiveCount = 3;
        g_window.meanLiveParkHours = 2.5f;
        g_window.maxPark = 40;
        g_window.maxParkPercent = 90;
        g_window.parkedStaticCount = 5;
        // The trailing newline is deliberate input: the text is expected in the paint without it.
        gf_showStatus("Parking adjustments: 0 to be removed, 5 to be added\n", false);
        // Runs after the common values, so a case can override them.
        c.setUp();

        const std::vector<PaintOp> ops = headless::paint();
        // Comparing with an empty list, rather than asking whether it is empty, makes a failure
        // print the faults found.
        EXPECT_EQ(ztest::drawnTextFaults(ops), std::vector<std::string>{});
        EXPECT_NE(headless::findText(ops, "Parking adjustments: 0 to be removed, 5 to be added"), nullptr);
        // The name line as it would read uncut. There is no "(h)" because handmadeFile is not set
        // here, and week 0 gives "wk=0".
        const std::string full = " " + c.airportName + ", " + c.publisher + ", wk=0";
        const PaintOp* name = nullptr;
        for (const PaintOp& op : ops) {
            // Looks the name up by its place, as its text may have been cut and is not known in
            // advance. The last text drawn at that point wins.
            name = op.kind == PaintOp::Kind::text && op.at.x == 85 && op.at.y == 399 ? &op : name;
        }
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(full.starts_with(name->text)) << name->text;
        EXPECT_GT(name->text.size(), 20U) << "cut where the next text begins, not before";
        // The name starts at 85, so before the quality at 430 it may be at most 345 wide; touching
        // the next text's start is still allowed.
        EXPECT_LE(85 + headless::textWidth(name->text), c.nextTextX) << name->text;
    }
}

}  // namespace
