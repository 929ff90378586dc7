// The real program under X against the local stand-in server: its start-up
// runs to its end and the window shows it (the final status on a lime status
// line, no error), then the close box ends it. A screenshot is kept as a test
// artefact.

#include "bgl_builder.h"
#include "start_up_working_folder.h"
#include "support/test_env.h"
#include "program_display_test.h"
#include "x_screen.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr int xDeadlineMs = 20000;  // the X server and the sanitized program may be slow
constexpr ui::Colour red = 0x0000FF;
constexpr ui::Colour yellow = 0x00FFFF;
constexpr ui::Colour lime = 0x32CD32;
const ui::Rect statusTextRect{3, 455, 600, 471};
const ui::Rect simaddonCountRect{141, 91, 270, 106};  // "# simaddon: 1", lime once counted
const ui::Rect liveryCountRect{5, 91, 135, 106};      // "# liveries: 16", lime once the index is built

class ZavikStartUpDisplay : public x::ProgramDisplayTest {
protected:
    bool logHas(const std::string& line) const
    {
        const auto lines = ztest::readLines(work() / "Log.txt");
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

};

TEST_F(ZavikStartUpDisplay, TheStartUpRunsToItsEndAgainstTheLocalServer)
{
    // An add-on airport of the simulator's maker that the server does not keep:
    // the start-up's airport scan generates its file, which the window counts.
    const fs::path scenery = root() / "msfs" / "Packages" / "Community" / "asobo-airport-eham" / "scenery";
    fs::create_directories(scenery);
    datagen::BglAirport eham;
    eham.icao = "EHAM";
    eham.subRecords.emplace_back(datagen::BglParkingList{{datagen::BglSpot{0, 1, 1, 20.0f, 0.0f, 52.3, 4.76, 0}}, {}});
    datagen::BglFile file;
    file.records.emplace_back(eham);
    datagen::gf_writeBytes(datagen::gf_bglBytes(file), (scenery / "EHAM.bgl").string());
    folder->readLiveriesBack();
    ASSERT_TRUE(program.start(work()));
    const std::string wid = x::programWindowId(xDeadlineMs);
    ASSERT_FALSE(wid.empty()) << "the window never showed";

    // The airport files are counted for the window just before the hand-over.
    x::Picture shown;
    ASSERT_TRUE(x::waitFor(
        [&] {
            shown = x::screenshot(wid);
            return shown.width > 0 && shown.any(simaddonCountRect, [](ui::Colour c) { return c == lime; }) &&
                   shown.any(statusTextRect, [](ui::Colour c) { return c == yellow; });
        },
        xDeadlineMs))
        << "the start-up never counted the airport files, or no status shows";
    EXPECT_EQ(shown.at(800, 470), lime) << "the status line";
    EXPECT_TRUE(shown.any(liveryCountRect, [](ui::Colour c) { return c == lime; })) << "the livery count";
    EXPECT_FALSE(shown.any(ui::Rect{0, 449, 880, 476}, [](ui::Colour c) { return c == red; })) << "an error shows";
    EXPECT_TRUE(shown.any(ui::Rect{115, 120, 400, 134}, [](ui::Colour c) { return c == 0x000000; }))
        << "the install path in its box";
    const fs::path artefacts = fs::path(ZAVIK_BIN_DIR).parent_path() / "artefacts";
    fs::create_directories(artefacts);
    const fs::path shot = artefacts / "zavik_start_up.png";
    EXPECT_EQ(x::run(fmt::format("xwd -silent -id {} | xwdtopnm 2>/dev/null | pnmtopng > '{}'", wid, shot.string()))
                  .exitCode,
              0);

    ASSERT_TRUE(x::sendCloseBox(std::stoul(wid)));
    EXPECT_EQ(program.waitForExit(xDeadlineMs), 0);

    const std::vector<std::string> log = ztest::readLines(work() / "Log.txt");
    EXPECT_TRUE(logHas(ztest::StartUpWorkingFolder::runPhaseText)) << "the start-up handed over to the run phase";
    EXPECT_TRUE(fs::exists(work() / "airports" / "my_simaddon" / "EHAM.xml"));
    for (const std::string& line : log) {
        EXPECT_FALSE(line.starts_with("Error ")) << line;
    }
    EXPECT_TRUE(logHas("PROGRAM_INSTALL_PATH=" + work().string()));
    EXPECT_TRUE(logHas("No scan done, 16 liveries read from output/LiveriesScanned.xml"));
    EXPECT_TRUE(logHas("11 registration codes"));
    EXPECT_EQ(ztest::readFile(work() / "airports" / "my_simaddon2024" / "EGLL.txt"), "<egll/>");
    EXPECT_FALSE(fs::exists(work() / "dbase.zip"));
    const auto requests = folder->server.requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const auto& r) { return r.path == "/downloads/dbase/dbase.zip"; }));
}

TEST_F(ZavikStartUpDisplay, TheLogHoldsWhatTheWindowShowsWhileTheProgramRuns)
{
    // No licence: the start-up ends with user error 899 on the window's error line and the program waits.
    fs::remove(work() / "RealTraffic.lic");
    ASSERT_TRUE(program.start(work()));
    const std::string wid = x::programWindowId(xDeadlineMs);
    ASSERT_FALSE(wid.empty()) << "the window never showed";
    const std::string error = "Error 899: No RealTraffic license found, note that no license usage of Zavik has "
                              "been discontinued ...";
    // Read from disk while the program still runs: nothing has closed the log.
    ASSERT_TRUE(x::waitFor([&] { return logHas(error); }, xDeadlineMs)) << "the error is not in Log.txt";
    const std::vector<std::string> running = ztest::readLines(work() / "Log.txt");
    EXPECT_TRUE(std::find(running.begin(), running.end(), std::string(80, '*')) != running.end())
        << "the settings' closing banner";
    EXPECT_TRUE(x::waitFor(
        [&] {
            const x::Picture shown = x::screenshot(wid);
            return shown.width > 0 && shown.any(ui::Rect{0, 449, 880, 476}, [](ui::Colour c) { return c == red; });
        },
        xDeadlineMs))
        << "the error shows on the window";

    ASSERT_TRUE(x::sendCloseBox(std::stoul(wid)));
    EXPECT_EQ(program.waitForExit(xDeadlineMs), 0);
}

}  // namespace
