// The whole run of the real program under X, beside the free-running simulator
// stand-in and the local stand-in services: it starts, logs in to RealTraffic,
// reads the weather and the traffic, runs its main loop, and on a window close
// ends the session, stops its threads and exits with the UTC time as its log's
// last line.

#include "program_run_test.h"
#include "x_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace x = ztest::x;

constexpr int xDeadlineMs = 20000;    // the X server and the sanitized program may be slow
constexpr int firstTrafficWaitMs = 15000;  // the run phase's wait for a first traffic record
constexpr int mainLoopMs = 3000;      // how long the main loop runs before the close
constexpr ui::Colour lime = 0x32CD32;
const ui::Rect trafficLightRect{458, 91, 520, 106};  // "Traffic", lime while records arrive

class ZavikRunDisplay : public x::ProgramRunTest {
protected:
    bool logHas(const std::string& line) const
    {
        const auto lines = log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool logHasPrefix(const std::string& prefix) const
    {
        const auto lines = log();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    }
    std::ptrdiff_t logIndex(const std::string& line) const
    {
        const auto lines = log();
        const auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : it - lines.begin();
    }

    // Starts the program and waits until it is logged in and has read the weather
    // once: the session its exit must end exists.
    void startUntilLoggedIn()
    {
        ASSERT_TRUE(program.start(work()));
        ASSERT_FALSE(x::programWindowId(xDeadlineMs).empty()) << "the window never showed";
        ASSERT_TRUE(x::waitFor([&] { return !rt->service().requestsTo("/v4/weather").empty(); }, xDeadlineMs))
            << "no weather request";
    }
};

TEST_F(ZavikRunDisplay, ARunFromStartToTheWindowsClose)
{
    ASSERT_TRUE(program.start(work()));
    const std::string wid = x::programWindowId(xDeadlineMs);
    ASSERT_FALSE(wid.empty()) << "the window never showed";

    // Logged in, and the weather reader has asked for the nearest station and its weather.
    ASSERT_TRUE(x::waitFor([&] { return !rt->service().requestsTo("/v4/weather").empty(); }, xDeadlineMs))
        << "no weather request";
    EXPECT_EQ(rt->service().requestsTo("/v4/auth").size(), 1U);
    EXPECT_FALSE(rt->service().requestsTo("/v4/nearestmetar").empty());
    // The traffic reader reads the history, accepts the airborne traffic around Schiphol and polls on.
    ASSERT_TRUE(x::waitFor([&] { return logHasPrefix("          Traffic history: "); }, firstTrafficWaitMs + xDeadlineMs));
    EXPECT_FALSE(logHas("          Traffic history: 0 live records accepted"));
    ASSERT_TRUE(x::waitFor([&] { return rt->service().requestsTo("/v4/traffic").size() >= 3; }, xDeadlineMs));
    x::Picture shown;
    EXPECT_TRUE(x::waitFor(
        [&] {
            shown = x::screenshot(wid);
            return shown.width > 0 && shown.any(trafficLightRect, [](ui::Colour c) { return c == lime; });
        },
        xDeadlineMs))
        << "the traffic light";
    // The traffic in range is created in the simulator with the liveries the start-up scanned in the
    // demo's AI packages: its trace lists the AI aircraft once a second.
    const fs::path trace = localAppData() / "Packages" / "Microsoft.FlightSimulator_8wekyb3d8bbwe" / "LocalCache" /
                           "traffic-trace.csv";
    EXPECT_TRUE(x::waitFor(
        [&] {
            const auto rows = ztest::readLines(trace);
            return std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
                return row.find(",\"AIG ") != std::string::npos || row.find(",\"FSLTL_") != std::string::npos;
            });
        },
        firstTrafficWaitMs + xDeadlineMs))
        << "no AI aircraft in the simulator";
    std::this_thread::sleep_for(std::chrono::milliseconds(mainLoopMs));
    EXPECT_EQ(rt->service().activeSessions(), 1U);

    ASSERT_TRUE(x::sendCloseBox(std::stoul(wid)));
    EXPECT_EQ(program.waitForExit(xDeadlineMs), 0);
    // The run's log, kept as an artefact beside the screenshots.
    const fs::path artefacts = fs::path(ZAVIK_BIN_DIR).parent_path() / "artefacts";
    fs::create_directories(artefacts);
    fs::copy_file(work() / "Log.txt", artefacts / "zavik_run_log.txt", fs::copy_options::overwrite_existing);

    EXPECT_EQ(rt->service().requestsTo("/v4/deauth").size(), 1U) << "the session was ended";
    EXPECT_EQ(rt->service().activeSessions(), 0U);
    const std::vector<std::string> lines = log();
    EXPECT_NE(logIndex("Authenticated at RT server \"standin-rt01\""), -1) << "logged in";
    EXPECT_NE(logIndex("          Weather Reader connected"), -1);
    const std::ptrdiff_t exiting = logIndex("Exiting: USER CLOSED SIM");
    EXPECT_GT(exiting, logIndex("          Traffic Reader connected"));
    EXPECT_EQ(logIndex("No traffic in this region?"), -1) << "the first-traffic wait ended with traffic";
    const auto traffic = rt->service().requestsTo("/v4/traffic");
    EXPECT_EQ(std::count_if(traffic.begin(), traffic.end(),
                            [](const standin::RtRequestRecord& r) { return r.fields.count("buffercount") == 1; }),
              1)
        << "the history is read once";
    EXPECT_GT(logIndex("User closed Zavik"), exiting);
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.starts_with("Error ")) << line;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().size(), 24U) << "the last line is the UTC time: " << lines.back();
}

TEST_F(ZavikRunDisplay, SigtermTakesTheCloseBoxsPath)
{
    ASSERT_NO_FATAL_FAILURE(startUntilLoggedIn());
    // What the window shows is in Log.txt while the program runs, with no close to flush it.
    ASSERT_TRUE(x::waitFor([&] { return logHas("          Weather Reader connected"); }, xDeadlineMs));
    EXPECT_NE(logIndex("Authenticated at RT server \"standin-rt01\""), -1);

    ASSERT_TRUE(program.signal(SIGTERM));
    EXPECT_EQ(program.waitForExit(xDeadlineMs), 0) << "the exit sequence ran to its final close";
    EXPECT_EQ(rt->service().requestsTo("/v4/deauth").size(), 1U) << "the session was ended";
    EXPECT_EQ(rt->service().activeSessions(), 0U);
    EXPECT_GT(logIndex("User closed Zavik"), logIndex("Exiting: USER CLOSED SIM"));
    EXPECT_NE(logIndex("Exiting: USER CLOSED SIM"), -1);
    const std::vector<std::string> lines = log();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().size(), 24U) << "the last line is the UTC time: " << lines.back();
    EXPECT_NE(ztest::readFile(roamingAppData() / "Zavik" / "parameters.xml").find("MAIN_WINDOW_X"),
              std::string::npos)
        << "the window position was saved";
}

TEST_F(ZavikRunDisplay, ASecondSignalDuringTheExitEndsTheProgramAtOnce)
{
    // Ending at once means leaving without joining the program's threads: under
    // ThreadSanitizer that alone would be reported as their leak.
    const char* tsan = std::getenv("TSAN_OPTIONS");
    setenv("TSAN_OPTIONS", (std::string(tsan != nullptr ? tsan : "") + ":report_thread_leaks=0").c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(startUntilLoggedIn());
    ASSERT_TRUE(program.signal(SIGINT));  // Ctrl-C in the terminal
    // The exit waits for the readers before it ends the session: the second request comes meanwhile.
    ASSERT_TRUE(x::waitFor([&] { return logHas("Exiting: USER CLOSED SIM"); }, xDeadlineMs));
    ASSERT_TRUE(program.signal(SIGHUP));
    EXPECT_EQ(program.waitForExit(xDeadlineMs), 128 + SIGHUP);
    EXPECT_EQ(logIndex("User closed Zavik"), -1) << "the exit sequence was cut short";
}

}  // namespace
