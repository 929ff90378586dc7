// The real program under X: it opens its window with every control, a click on
// a check box changes the setting in parameters.xml exactly once, a screenshot
// is kept as a test artefact, and the close box ends the program cleanly.

#include "foundation/settings/settings_catalogue.h"
#include "start_up_working_folder.h"
#include "support/test_env.h"
#include "program_display_test.h"
#include "x_screen.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace x = ztest::x;

constexpr int xDeadlineMs = 15000;  // the X server and the sanitized program may be slow
constexpr int settleMs = 700;       // time for an unwanted second change to show up
constexpr ui::Colour black = 0x000000;
constexpr ui::Colour red = 0x0000FF;
constexpr ui::Colour yellow = 0x00FFFF;
constexpr ui::Colour lime = 0x32CD32;
constexpr ui::Colour lightBlue = 0xFFCC99;

struct Placed {
    const Control* control;
    int x;
    int width;  // 0: a check box
    int height;
};

std::vector<Placed> lf_everyControl()
{
    std::vector<Placed> all;
    for (const auto& [box, x] : std::initializer_list<std::pair<const CheckBoxParameter*, int>>{
             {&g_parMsfs2020, 5},          {&g_parScanLiveries, 5},      {&g_parLigAutomatic, 217},
             {&g_parLigPrioritize, 323},   {&g_parSuppressStub, 430},    {&g_parLog, 652},
             {&g_parAlwaysOnTop, 748},     {&g_parScanAirports, 5},      {&g_parNavLightsWhileParked, 652},
             {&g_parLearnSoft, 748},       {&g_parLightAircraft, 323},   {&g_parHelicopters, 430},
             {&g_parHighPerfAircraft, 536}, {&g_parGuidChanges, 748},    {&g_parAutoRange, 323},
             {&g_parCallsignObjectids, 652}, {&g_parCollisionUserGnd, 217}, {&g_parCollisionUserAir, 323},
             {&g_parCollisionLiveParkedGnd, 430}, {&g_parSimTime, 652}, {&g_parKeepSimTimePar, 652},
             {&g_parParkFake, 5},          {&g_parWeek, 71},             {&g_parParkSoft, 151},
             {&g_parInitialLoadOnly, 430}, {&g_parRtParktrafficOnly, 642}}) {
        all.push_back(Placed{box, x, 0, 12});
    }
    for (const auto& [box, x, w] : std::initializer_list<std::tuple<const Control*, int, int>>{
             {&g_parAllInstallPath, 111, 1200}, {&g_parMatchingDepth, 217, 24}, {&g_parLateralRange, 217, 34},
             {&g_parAutoRangeAboveHeight, 455, 34}, {&g_parTimeShiftDays, 748, 30}, {&g_parTimeShiftHours, 748, 30},
             {&g_parBlockCallsign, 217, 100}, {&g_parCallsign2Objectid, 475, 100}, {&g_parTimeShiftMins, 748, 30},
             {&g_parCustomMaxPark, 353, 34}, {&g_parMaxLive, 601, 34}, {&g_parDestination, 217, 50},
             {&g_parAirportRange, 353, 34}, {&g_parAirportHeight, 566, 50}, {&g_parParkingPercentage, 323, 34},
             {&g_parMaxFitFl, 566, 24}}) {
        all.push_back(Placed{box, x, w, 16});
    }
    for (const auto& [button, x, w] : std::initializer_list<std::tuple<const Control*, int, int>>{
             {&g_parUnblock, 323, 70}, {&g_parReRead, 758, 90}, {&g_parFlushStatic, 758, 90}}) {
        all.push_back(Placed{button, x, w, 20});
    }
    return all;
}

ui::Rect lf_rectOf(const Placed& p)
{
    if (p.width == 0) {
        return ui::Rect{p.x, p.control->y + 2, p.x + 12, p.control->y + 14};
    }
    return ui::Rect{p.x, p.control->y, p.x + p.width, p.control->y + p.height};
}

class ZavikWindowDisplay : public x::ProgramDisplayTest {
protected:



    fs::path parametersFile() const { return roamingAppData() / "Zavik" / "parameters.xml"; }

    int count(const std::vector<std::string>& lines, const std::string& line) const
    {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

};

TEST_F(ZavikWindowDisplay, TheProgramShowsItsWindowTakesOneClickAndClosesCleanly)
{
    ASSERT_TRUE(program.start(work()));
    const std::string wid = x::programWindowId(xDeadlineMs);
    ASSERT_FALSE(wid.empty()) << "the window never showed";

    // Painted once the status line is lime and the livery scan of the start-up has counted the liveries
    // and then switched "Scan for liveries" off (its box yellow while it is on).
    const ui::Rect liveryCount{5, 91, 130, 106};
    const ui::Rect scanLiveriesBox{25, 147, 140, 164};
    x::Picture before;
    ASSERT_TRUE(x::waitFor(
        [&] {
            before = x::screenshot(wid);
            return before.width > 0 && before.at(800, 470) == lime &&
                   before.any(liveryCount, [](ui::Colour c) { return c == lime; }) &&
                   !before.any(scanLiveriesBox, [](ui::Colour c) { return c == yellow; });
        },
        xDeadlineMs))
        << "the scan never counted the liveries and switched itself off";
    ASSERT_EQ(before.width, 880);
    ASSERT_EQ(before.height, 476);
    EXPECT_EQ(before.at(200, 50), black) << "the top panel";
    EXPECT_EQ(before.at(410, 40), red) << "the simulator light: not connected";
    EXPECT_EQ(before.at(439, 40), black) << "the RealTraffic light: not started";
    EXPECT_EQ(before.at(620, 160), lightBlue) << "the settings area";
    EXPECT_EQ(before.at(440, 420), black) << "the park panel without a park airport";
    EXPECT_TRUE(before.any(ui::Rect{3, 7, 120, 24}, [](ui::Colour c) { return c == lime; })) << "Version 10.4.3";
    for (const Placed& p : lf_everyControl()) {
        EXPECT_TRUE(before.any(lf_rectOf(p), [](ui::Colour c) { return c != lightBlue; }))
            << "control " << p.control->controlId << " is not drawn";
    }

    // The click comes once the start-up has loaded the settings, so the load
    // cannot log it again: the working folder it records later is flushed at
    // the end of its data part.
    const std::string installPathLine = "PROGRAM_INSTALL_PATH=" + work().string();
    ASSERT_TRUE(
        x::waitFor([&] { return count(ztest::readLines(work() / "Log.txt"), installPathLine) == 1; }, xDeadlineMs));

    // One click on LIG_PRIORITIZE (off), in the middle of its box. The log is
    // read once the program has ended.
    const ui::Rect prioritize{323, g_parLigPrioritize.y + 2, 335, g_parLigPrioritize.y + 14};
    x::run(fmt::format("xdotool mousemove --window {} {} {} click 1", wid, (prioritize.left + prioritize.right) / 2,
                       (prioritize.top + prioritize.bottom) / 2));
    ASSERT_TRUE(x::waitFor([&] { return fs::exists(parametersFile()); }, xDeadlineMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const std::string file = ztest::readFile(parametersFile());
    EXPECT_NE(file.find("<parameter name=\"LIG_PRIORITIZE\" value=\"true\" />"), std::string::npos) << file;

    // What the user sees now: the mark and the status, kept as an artefact.
    const x::Picture after = x::screenshot(wid);
    ASSERT_EQ(after.width, 880);
    EXPECT_TRUE(after.any(prioritize, [](ui::Colour c) { return c == black; })) << "the check mark";
    EXPECT_TRUE(after.any(ui::Rect{3, 455, 400, 471}, [](ui::Colour c) { return c == yellow; }))
        << "the status text on the status line";
    const fs::path artefacts = fs::path(ZAVIK_BIN_DIR).parent_path() / "artefacts";
    fs::create_directories(artefacts);
    const fs::path shot = artefacts / "zavik_window.png";
    EXPECT_EQ(x::run(fmt::format("xwd -silent -id {} | xwdtopnm 2>/dev/null | pnmtopng > '{}'", wid, shot.string()))
                  .exitCode,
              0);
    EXPECT_GT(fs::file_size(shot), 1000U);

    // The close box: the exit is asked for, and the final close ends the program.
    ASSERT_TRUE(x::sendCloseBox(std::stoul(wid)));
    EXPECT_EQ(program.waitForExit(xDeadlineMs), 0);
    const std::vector<std::string> end = ztest::readLines(work() / "Log.txt");
    EXPECT_EQ(count(end, "Exiting: USER CLOSED SIM"), 1);
    EXPECT_EQ(count(end, "User closed Zavik"), 1);
    EXPECT_EQ(count(end, "LIG_PRIORITIZE=true"), 1) << "one click, one change";
    EXPECT_EQ(count(end, "LIG_PRIORITIZE=false"), 1) << "only the start-up's load, before the click";
    EXPECT_LT(std::find(end.begin(), end.end(), "LIG_PRIORITIZE=false"),
              std::find(end.begin(), end.end(), "LIG_PRIORITIZE=true"));
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(end.back().size(), 24U) << "the last line is the UTC time: " << end.back();
    const std::string saved = ztest::readFile(parametersFile());
    EXPECT_NE(saved.find("MAIN_WINDOW_X"), std::string::npos);
    EXPECT_NE(saved.find("MAIN_WINDOW_Y"), std::string::npos);
}

}  // namespace
