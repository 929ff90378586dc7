/*
 * Paints the window's background, labels and live figures from the shared window record and the
 * settings. A paint first copies the record's texts under the status lock, then five helpers add
 * their fills, lines and texts to a PaintList, and that list is finally drawn on the canvas.
 * Numbers and flags are not part of the locked copy; they are read one by one while the list is
 * built, so they can be slightly newer than the texts. The order of the helpers matters, since the
 * bands have to lie beneath what is written on them.
 */
#include "shell/window/window_painting.h"

#include "foundation/program_identity.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/text/text_format.h"
#include "foundation/version.h"
#include "window_state/main_window.h"
#include "shell/window/paint_list.h"
#include "window_state/window_requests.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace {

// The texts of the record, copied at once under the status lock.
struct ShownTexts {
    // Shown only while errorText is empty.
    std::string statusText;
    std::string errorText;
    // While this is empty the Sim light stays yellow at best, even with the simulator running.
    std::string userTitle;
    std::string parkAirportName;
    std::string parkAirportPublisher;
    std::string qualityText;
    std::string simName;
    std::string rtLicenseText;
    std::string userStand;
    std::string objectIdText;
    // Empty means that the whole park panel stays blank.
    std::string parkAirportDisplayName;
    std::string reservedStand;
    // Used only when the count of airports in that folder is above zero.
    std::string tbloFolder;
};

// The initialisers follow the member order of ShownTexts. All of them are strings, so a swapped
// pair would still compile and show texts in the wrong places; a new member has to be added at the
// same position in both. The lock ends with the return, so nothing is drawn while it is held.
ShownTexts lf_copyTexts()
{
    const std::lock_guard lock(g_window.statusMutex);
    return ShownTexts{g_window.statusText,    g_window.errorText,   g_window.userTitle,
                      g_window.parkAirportName, g_window.parkAirportPublisher, g_window.qualityText,
                      g_window.simName,       g_window.rtLicenseText, g_window.userStand,
                      g_window.objectIdText,  g_window.parkAirportDisplayName, g_window.reservedStand,
                      g_window.tbloFolder};
}

// Where the object-id answer stands: right of the CALLSIGN_2_OBJECTID box (x 475, 100 wide), not under it.
constexpr int objectIdTextX = 580;
constexpr int statusTextX = 3;
// Six pixels below the white line at y 449 that borders the status area.
constexpr int statusTextY = 455;
constexpr int parkPanelLineStepPx = 28;
// The renewal hint appears for 1 to 19 minutes; 0 and 20 show nothing.
constexpr int renewalMinutesMax = 19;
// States of the weather and traffic lights: receiving paints the word lime, idle yellow, and
// stopped leaves it out. Another value, such as 0, would still paint the word yellow, but without
// the qnh or live figure.
constexpr std::int32_t lightReceiving = 1;
constexpr std::int32_t lightIdle = 2;
constexpr std::int32_t lightStopped = 3;

// The text with its top-left corner at (x, y); a text that cannot be drawn is
// logged and left out when the list is drawn.
void lf_drawText(PaintList& canvas, int x, int y, std::string_view text, ui::Colour colour)
{
    canvas.text(x, y, text, colour);
}

// Black when the condition holds, grey when not.
void lf_drawLabel(PaintList& canvas, int x, int y, std::string_view text, bool black)
{
    lf_drawText(canvas, x, y, text, black ? g_colourBlack : g_colourGrey);
}

void lf_line(PaintList& canvas, int x1, int y1, int x2, int y2, ui::Colour pen)
{
    canvas.line({x1, y1}, {x2, y2}, pen);
}

// Has to be the first helper: its fills cover whole areas and would hide texts added before them.
// Within it the fills precede the lines for the same reason, as the white lines run along the
// edges of the bands.
void lf_paintBandsAndLines(PaintList& canvas)
{
    canvas.fillRect(ui::Rect{0, 0, 880, 28}, g_window.blackBrush);
    canvas.fillRect(gf_windowAreaRect(WindowArea::Top), g_window.blackBrush);
    canvas.fillRect(gf_windowAreaRect(WindowArea::Middle), g_window.lightBlueBrush);
    canvas.fillRect(gf_windowAreaRect(WindowArea::ParkPanel), g_window.blackBrush);
    canvas.fillRect(gf_windowAreaRect(WindowArea::StatusLine), g_window.limeBrush);
    lf_line(canvas, 0, 28, 880, 28, g_window.whitePen);
    lf_line(canvas, 0, 113, 880, 113, g_window.whitePen);
    lf_line(canvas, 0, 449, 880, 449, g_window.whitePen);
    lf_line(canvas, 0, 392, 880, 392, g_window.whitePen);

    lf_drawText(canvas, 3, 7, fmt::format("Version {}", g_programVersion.toString()), g_colourLime);
    lf_drawText(canvas, 390, 7, g_programName, g_colourLime);
    lf_drawText(canvas, 632, 7, fmt::format("real traffic for {}", g_simulatorsServed), g_colourLime);

    for (const auto& [from, to] : g_window.separatorLines) {
        lf_line(canvas, from.x, from.y, to.x, to.y, g_window.blackPen);
    }
    lf_line(canvas, 642, 140, 642, 308, g_window.blackPen);
}

// Paints the upper panel: the simulator at the left, the RT connection at the right, each with a
// 28 pixel wide light. The simulator's name and title need a connection, the RT texts an
// authenticated one; the three counts in the bottom row are painted in either case.
void lf_paintSimAndRtPanel(PaintList& canvas, const ShownTexts& t)
{
    const bool connected = g_window.simConnected;
    ui::Colour simColour = g_colourRed;
    if (connected) {
        // Red means not connected. Connected gives lime only when the simulator runs and a user
        // aircraft title is known; with one of the two missing it is yellow.
        simColour = g_window.simRunning && !t.userTitle.empty() ? g_colourLime : g_colourYellow;
    }
    canvas.fillRect(ui::Rect{397, 30, 425, 112}, simColour);
    lf_drawText(canvas, 398, 63, "Sim", g_colourBlack);
    if (connected) {
        std::string simLine = t.simName;
        if (!t.userStand.empty()) {
            simLine += ", user stand " + t.userStand;
        }
        lf_drawText(canvas, 5, 35, simLine, simColour);
        // The title has its own condition: with an unknown user type it is yellow even while the
        // light is lime.
        lf_drawText(canvas, 5, 63, t.userTitle, g_window.userTypeKnown ? simColour : g_colourYellow);
    }

    // Read once into a local, so the test and the printed number agree even if the count changes
    // during the paint. The other counts below are handled the same way.
    const std::int64_t liveries = g_window.liveryCount;
    if (liveries > 0) {
        lf_drawText(canvas, 5, 91, fmt::format("# liveries: {}", liveries), g_colourLime);
    } else {
        // No liveries is shown in red, while a zero in the two counts after it is only yellow.
        lf_drawText(canvas, 5, 91, "# liveries: ...", g_colourRed);
    }
    const std::int32_t simaddon = g_window.simaddonCount;
    if (simaddon > 0) {
        lf_drawText(canvas, 141, 91, fmt::format("# {}: {}", "simaddon", simaddon), g_colourLime);
    } else {
        lf_drawText(canvas, 141, 91, std::string("# ") + "simaddon" + ": ...", g_colourYellow);
    }
    const std::int32_t thirdparty = g_window.thirdpartyCount;
    if (thirdparty > 0) {
        lf_drawText(canvas, 278, 91, fmt::format("# thirdp: {}", thirdparty), g_colourLime);
    } else {
        lf_drawText(canvas, 278, 91, "# thirdp: ...", g_colourYellow);
    }

    const bool authenticated = g_window.rtAuthenticated;
    ui::Colour rtColour = g_colourRed;
    // Not started wins over authenticated. The field is then black, and the black "RT" caption
    // cannot be seen on it.
    if (g_window.rtNotStarted) {
        rtColour = g_colourBlack;
    } else if (authenticated) {
        rtColour = g_colourLime;
    }
    canvas.fillRect(ui::Rect{425, 30, 453, 112}, rtColour);
    lf_drawText(canvas, 430, 63, "RT", g_colourBlack);
    // Both lights are read once, because each decides about its word here and about its figure
    // further down.
    const std::int32_t weather = g_window.weatherLight;
    const std::int32_t traffic = g_window.trafficLight;
    if (authenticated) {
        lf_drawText(canvas, 458, 35, t.rtLicenseText, g_colourLime);
        if (weather != lightStopped) {
            lf_drawText(canvas, 458, 63, "Weather", weather == lightReceiving ? g_colourLime : g_colourYellow);
        }
        if (traffic != lightStopped) {
            lf_drawText(canvas, 458, 91, "Traffic", traffic == lightReceiving ? g_colourLime : g_colourYellow);
        }
    }
    // Drawn after both fills, because the RT field starts at x 425 and would cover the dividing
    // line.
    lf_line(canvas, 425, 29, 425, 112, g_window.blackPen);

    if (authenticated) {
        const std::int32_t qnh = g_window.qnhShown;
        // A qnh of 0 or less is left out. The width of 4 pads shorter values, so 998 takes as much
        // room as 1013.
        if ((weather == lightReceiving || weather == lightIdle) && qnh > 0) {
            lf_drawText(canvas, 642, 63, fmt::format("qnh: {:4}", qnh), g_colourLime);
        }
        if (traffic == lightReceiving || traffic == lightIdle) {
            lf_drawText(canvas, 642, 91, fmt::format("live: {:3}", g_window.liveCount.load()), g_colourLime);
        }
    }
}

ui::Colour lf_yellowWhen(bool condition)
{
    return condition ? g_colourYellow : g_colourBlack;
}

// Grey while the int setting holds its default, yellow otherwise.
ui::Colour lf_yellowUnlessDefault(const IntParameter& p)
{
    return p.value == p.defaultValue ? g_colourGrey : g_colourYellow;
}

// Writes the labels beside the controls. Each takes its y from a parameter, so it follows that
// control's row, while x is fixed here and has to match the placement in window_controls.cpp. The
// colour carries the state: grey for not applicable or, with two number settings, still at the
// default; yellow for a setting worth noticing.
void lf_paintLabels(PaintList& canvas, const ShownTexts& t)
{
    // The settings used by several labels are read once, so that one paint does not mix two
    // states.
    const bool timeShift = g_window.timeShiftControlsEnabled;
    const bool msfs2020 = g_parMsfs2020.value;
    const bool parkTrafficOnly = g_parRtParktrafficOnly.value;
    const bool notParkTrafficOnly = !parkTrafficOnly;
    const bool locked = g_parkingControlsLocked;

    lf_drawLabel(canvas, 652, g_parTimeShiftDays.y, "Time shift:", timeShift);
    lf_drawLabel(canvas, 672, g_parKeepSimTimePar.y, "Save", timeShift);
    lf_drawLabel(canvas, 672, g_parTimeShiftHours.y, "Sim Time", timeShift);
    lf_drawText(canvas, 672, g_parLog.y, "Log", g_colourBlack);
    lf_drawText(canvas, 768, g_parAlwaysOnTop.y, "Stay on top", lf_yellowWhen(g_parAlwaysOnTop.value));
    lf_drawText(canvas, 768, g_parLearnSoft.y, "Learn Soft", g_colourBlack);
    lf_drawText(canvas, 672, g_parNavLightsWhileParked.y, "Nav lights", g_colourBlack);
    // Yellow marks the off state here, the one its click reaction warns about; for "Stay on top"
    // it marks the on state.
    lf_drawText(canvas, 768, g_parGuidChanges.y, "GUID changes", lf_yellowWhen(!g_parGuidChanges.value));
    lf_drawLabel(canvas, 672, g_parCallsignObjectids.y, "objectids", msfs2020);
    lf_drawLabel(canvas, 788, g_parTimeShiftDays.y, fmt::format("day{}", gf_plural(g_parTimeShiftDays.value)),
                 timeShift);
    lf_drawLabel(canvas, 788, g_parTimeShiftHours.y, fmt::format("hour{}", gf_plural(g_parTimeShiftHours.value)),
                 timeShift);
    lf_drawLabel(canvas, 788, g_parTimeShiftMins.y, fmt::format("minute{}", gf_plural(g_parTimeShiftMins.value)),
                 timeShift);
    lf_drawLabel(canvas, 25, g_parAllInstallPath.y, "Install path:", msfs2020);
    // The row comes from g_parLigAutomatic although the colour follows g_parScanLiveries; the two
    // labels after it use the same y.
    lf_drawText(canvas, 25, g_parLigAutomatic.y, "Scan for liveries", lf_yellowWhen(g_parScanLiveries.value));
    lf_drawText(canvas, 237, g_parLigAutomatic.y, "Automatic", g_colourBlack);
    lf_drawText(canvas, 343, g_parLigAutomatic.y, "Prioritize", g_colourBlack);
    lf_drawLabel(canvas, 450, g_parSuppressStub.y, "STUB", g_parSuppressStub.value);
    lf_drawText(canvas, 25, g_parScanAirports.y, "Scan for addon airports", lf_yellowWhen(g_parScanAirports.value));
    const std::int32_t tbloCount = g_window.tbloAirportCount;
    if (tbloCount > 0) {
        lf_drawText(canvas, 217, g_parScanAirports.y,
                    fmt::format("{} airport{} in {} folder", tbloCount, gf_plural(tbloCount), t.tbloFolder),
                    g_colourYellow);
    }
    lf_drawText(canvas, 5, g_parMatchingDepth.y, "Max aircraft matching depth", g_colourBlack);
    lf_drawText(canvas, 253, g_parLightAircraft.y, "Optional:", g_colourBlack);
    // Follows the control's real enabled state rather than a setting, so enabling or disabling the
    // box needs a repaint before the label changes.
    lf_drawLabel(canvas, 343, g_parLightAircraft.y, "Light aircraft", ui::isEnabled(g_parLightAircraft.controlId));
    lf_drawLabel(canvas, 450, g_parHelicopters.y, "Helicopters", ui::isEnabled(g_parHelicopters.controlId));
    lf_drawLabel(canvas, 556, g_parHighPerfAircraft.y, "FighterJets", ui::isEnabled(g_parHighPerfAircraft.controlId));
    lf_drawText(canvas, 5, g_parLateralRange.y, "Traffic injection", g_colourBlack);
    lf_drawText(canvas, 167, g_parLateralRange.y, "radius:", g_colourBlack);
    lf_drawText(canvas, 260, g_parLateralRange.y, "nm,  or", g_colourBlack);
    lf_drawText(canvas, 343, g_parAutoRange.y, "auto range", g_colourBlack);
    lf_drawLabel(canvas, 430, g_parAutoRangeAboveHeight.y, "ah:", g_parAutoRange.value);
    lf_drawLabel(canvas, 495, g_parAutoRangeAboveHeight.y, "* 100 ft", g_parAutoRange.value);
    lf_drawText(canvas, 5, g_parBlockCallsign.y, "Callsigns", g_colourBlack);
    lf_drawText(canvas, 172, g_parBlockCallsign.y, "block:", g_colourBlack);
    lf_drawText(canvas, 440, g_parCallsign2Objectid.y, "oid:", g_colourBlack);
    // The second test hides an answer that is still in the record after the box has been emptied.
    if (!t.objectIdText.empty() && !g_parCallsign2Objectid.valueCopy().empty()) {
        lf_drawText(canvas, objectIdTextX, g_parCallsign2Objectid.y, t.objectIdText, g_colourBlack);
    }
    lf_drawText(canvas, 5, g_parCollisionUserGnd.y, "Collision avoidance", g_colourBlack);
    lf_drawText(canvas, 237, g_parCollisionUserGnd.y, "User ground", g_colourBlack);
    lf_drawText(canvas, 343, g_parCollisionUserAir.y, "User air", g_colourBlack);
    lf_drawText(canvas, 450, g_parCollisionLiveParkedGnd.y, "Live X parked", g_colourBlack);
    lf_drawText(canvas, 5, g_parCustomMaxPark.y, fmt::format("Airport parking{}", locked ? " active" : ""),
                lf_yellowWhen(locked));
    // With the limit at its default the label is grey; one changed by the user turns it yellow.
    lf_drawText(canvas, 217, g_parCustomMaxPark.y, "generic max park:", lf_yellowUnlessDefault(g_parCustomMaxPark));
    lf_drawText(canvas, 536, g_parMaxLive.y, "max live:", lf_yellowUnlessDefault(g_parMaxLive));
    lf_drawText(canvas, 139, g_parDestination.y, "destination:", g_colourBlack);
    lf_drawText(canvas, 303, g_parAirportRange.y, "range:", g_colourBlack);
    lf_drawText(canvas, 393, g_parAirportRange.y, "nm", g_colourBlack);
    lf_drawText(canvas, 440, g_parAirportHeight.y, "height above gnd:", g_colourBlack);
    lf_drawText(canvas, 621, g_parAirportHeight.y, "ft", g_colourBlack);
    const std::int32_t minutes = g_window.minutesToRenewal;
    // The hint needs a coming renewal: a loaded file, unlocked controls, and either Initial Load
    // Only off or parking traffic only on. With 7 minutes left, Initial Load Only alone hides it;
    // with parking traffic only also on, "(next in 7 min)" appears.
    if (g_apfLoaded && !locked && (!g_parInitialLoadOnly.value || parkTrafficOnly) && minutes >= 1 &&
        minutes <= renewalMinutesMax) {
        lf_drawText(canvas, 5, g_parAirportRange.y, fmt::format("(next in {} min)", minutes), g_colourBlack);
    }
    lf_drawLabel(canvas, 25, g_parParkFake.y, "Fake", notParkTrafficOnly);
    lf_drawLabel(canvas, 91, g_parWeek.y, "Week", notParkTrafficOnly);
    lf_drawLabel(canvas, 171, g_parParkSoft.y, "Soft", notParkTrafficOnly);
    lf_drawLabel(canvas, 264, g_parParkingPercentage.y, "wanted: ", notParkTrafficOnly);
    lf_drawLabel(canvas, 363, g_parParkingPercentage.y, "%", notParkTrafficOnly);
    // Three states: grey while parking traffic only is on, whatever the box holds; otherwise
    // yellow for on and black for off.
    ui::Colour iloColour = g_colourGrey;
    if (!parkTrafficOnly) {
        iloColour = lf_yellowWhen(g_parInitialLoadOnly.value);
    }
    lf_drawText(canvas, 450, g_parInitialLoadOnly.y, "ILO", iloColour);
    lf_drawLabel(canvas, 506, g_parMaxFitFl.y, "Max fit:", notParkTrafficOnly);
    lf_drawText(canvas, 662, g_parRtParktrafficOnly.y, "PT only", g_colourBlack);
}

// Paints in three stages: nothing without a display name, the name alone in yellow when the
// parking file is not valid, and otherwise two full lines in lime. The early returns keep figures
// from showing beside an airport whose file is not valid.
void lf_paintParkPanel(PaintList& canvas, const ShownTexts& t)
{
    if (t.parkAirportDisplayName.empty()) {
        return;
    }
    const int y1 = g_window.parkPanelY;
    // The second line of the panel: a y1 of 400 puts it at 428.
    const int y2 = y1 + parkPanelLineStepPx;
    const bool valid = g_window.parkFileValid;
    lf_drawText(canvas, 5, y1, t.parkAirportDisplayName, valid ? g_colourLime : g_colourYellow);
    if (!valid) {
        return;
    }
    const bool parkTrafficOnly = g_parRtParktrafficOnly.value;
    lf_drawText(canvas, 85, y1,
                fmt::format(" {}, {}{}, wk={}", t.parkAirportName, t.parkAirportPublisher,
                            g_window.handmadeFile ? " (h)" : "", g_window.trafficWeek.load()),
                g_colourLime);
    if (g_window.softOptionsUsed) {
        lf_drawText(canvas, 370, y1, "*S*", g_colourLime);
    }
    // The quality figure is left out while only parking traffic is wanted, as is the max park text
    // at the end.
    if (!parkTrafficOnly) {
        lf_drawText(canvas, 430, y1, fmt::format("qf: {}", t.qualityText), g_colourLime);
    }
    // The colour tells whether the reserved stand was found: lime if so, red if not.
    if (!t.reservedStand.empty()) {
        lf_drawText(canvas, 571, y1, fmt::format("reserved stand: {}", t.reservedStand),
                    g_window.reservedStandFound ? g_colourLime : g_colourRed);
    }
    lf_drawText(canvas, 748, y1, fmt::format("# updates: {:4}", g_window.learnUpdates.load()), g_colourLime);

    lf_drawText(canvas, 5, y2, fmt::format("# stands: {:3}", g_window.standCount.load()), g_colourLime);
    lf_drawText(canvas, 111, y2, fmt::format("parked live: {:3}", g_window.parkedLiveCount.load()), g_colourLime);
    const float liveHours = g_window.meanLiveParkHours;
    // A mean of 0 is treated as no value, so no "average fit: 0" is painted.
    if (liveHours > 0) {
        lf_drawText(canvas, 249, y2, fmt::format("average fit: {}", gf_formatDecimal(liveHours)), g_colourLime);
    }
    // Tested in two ways: above 0 adds the static count, and anything but 0 prints the maximum
    // with its percentage. Exactly 0 gives "no max park live" and no static count.
    const std::int32_t maxPark = g_window.maxPark;
    if (maxPark > 0) {
        lf_drawText(canvas, 430, y2, fmt::format("parked static: {:3}", g_window.parkedStaticCount.load()),
                    g_colourLime);
        const float staticHours = g_window.meanStaticHours;
        // The mean for static aircraft is also dropped while the Week setting is on, even when a
        // value exists.
        if (!g_parWeek.value && staticHours > 0) {
            lf_drawText(canvas, 571, y2, fmt::format("average fit: {}", gf_formatDecimal(staticHours)),
                        g_colourLime);
        }
    }
    if (!parkTrafficOnly) {
        if (maxPark != 0) {
            lf_drawText(canvas, 708, y2,
                        fmt::format("max park: {:3} (={} %)", maxPark, g_window.maxParkPercent.load()), g_colourLime);
        } else {
            lf_drawText(canvas, 708, y2, "no max park live", g_colourLime);
        }
    }
}

// An error takes the whole line, yellow on red, and the return keeps the status text from being
// written over it. The status is only hidden: once errorText is empty, the next paint shows it
// again.
void lf_paintStatusLine(PaintList& canvas, const ShownTexts& t)
{
    const ui::Rect line = gf_windowAreaRect(WindowArea::StatusLine);
    if (!t.errorText.empty()) {
        canvas.fillRect(line, g_window.redBrush);
        lf_drawText(canvas, statusTextX, statusTextY, t.errorText, g_colourYellow);
        return;
    }
    // The band was already filled lime with the background; filling it here as well lets this
    // helper set the line's colour in both cases.
    canvas.fillRect(line, g_window.limeBrush);
    if (!t.statusText.empty()) {
        lf_drawText(canvas, statusTextX, statusTextY, t.statusText, g_colourYellow);
    }
}

}  // namespace

void gf_paint(ui::Canvas& canvas)
{
    // Taken once for the whole paint, so all helpers see the same texts even if another thread
    // changes the record meanwhile.
    const ShownTexts texts = lf_copyTexts();
    PaintList list;
    lf_paintBandsAndLines(list);
    lf_paintSimAndRtPanel(list, texts);
    lf_paintLabels(list, texts);
    lf_paintParkPanel(list, texts);
    lf_paintStatusLine(list, texts);
    // Set before the list is drawn: with a transparent background the letters leave the colour of
    // the band beneath them visible instead of standing in filled boxes.
    canvas.setBackgroundMode(ui::BackgroundMode::transparent);
    list.drawOn(canvas);
}
