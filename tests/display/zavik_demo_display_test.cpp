// The real program under X on the demo's embedded default (tools/demo/lay_out.sh
// with the local stand-in server in this process and the free-running
// simulator stand-in): the window shows the traffic, and the live count it
// shows, read from a screenshot, is the number of live AI aircraft in the
// simulator's trace. The screenshot is kept as a test artefact.

// The server's HTTP header comes before X's, whose macros it cannot stand.
#include "rt_endpoints.h"
#include "standin_server.h"

#include "platform/ui/fltk/text_pixels.h"
#include "running_program.h"
#include "support/test_env.h"
#include "x_screen.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace x = ztest::x;

constexpr int xDeadlineMs = 20000;        // the X server and the sanitized program may be slow
constexpr int trafficDeadlineMs = 90000;  // the run phase's waits, then a creation every half second
constexpr int shownLiveAtLeast = 2;
constexpr int largestCountRead = 200;
constexpr ui::Point liveCountAt{642, 91};  // where the window draws "live: {:3}"
constexpr ui::Colour lime = 0x32CD32;
// Share of the text box's pixels that may differ from the off-screen drawing
// (the window's own drawing goes through the same font, so nearly none do).
constexpr double mismatchShareAllowed = 0.02;

// The most frequent colour of the box: the background the text is drawn on.
ui::Colour lf_background(const x::Picture& p, const ui::Rect& r)
{
    std::map<ui::Colour, int> counts;
    for (int y = r.top; y < r.bottom && y < p.height; ++y) {
        for (int xx = r.left; xx < r.right && xx < p.width; ++xx) {
            ++counts[p.at(xx, y)];
        }
    }
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
               return a.second < b.second;
           })->first;
}

// The live count the screenshot shows: the number whose text, drawn off the
// screen as the window draws it, matches the screenshot best; empty when none
// matches well.
std::optional<int> lf_shownLiveCount(const x::Picture& shot)
{
    const ui::fltk::TextPixels probe = ui::fltk::drawTextOffScreen("live:   0", lime, 0);
    if (probe.width == 0) {
        return std::nullopt;
    }
    const ui::Rect box{liveCountAt.x, liveCountAt.y, liveCountAt.x + probe.width, liveCountAt.y + probe.height};
    const ui::Colour background = lf_background(shot, box);
    std::optional<int> best;
    int bestMismatches = 0;
    for (int n = 0; n <= largestCountRead; ++n) {
        const ui::fltk::TextPixels text = ui::fltk::drawTextOffScreen(fmt::format("live: {:3}", n), lime, background);
        int mismatches = 0;
        for (int y = 0; y < text.height; ++y) {
            for (int xx = 0; xx < text.width; ++xx) {
                const int sx = liveCountAt.x + xx;
                const int sy = liveCountAt.y + y;
                mismatches += sx >= shot.width || sy >= shot.height || shot.at(sx, sy) != text.at(xx, y) ? 1 : 0;
            }
        }
        if (!best || mismatches < bestMismatches) {
            best = n;
            bestMismatches = mismatches;
        }
    }
    if (!best || bestMismatches > static_cast<int>(mismatchShareAllowed * probe.width * probe.height)) {
        return std::nullopt;
    }
    return best;
}

// The live AI aircraft in the trace's last second that the window counts as
// live: tail numbers without the statics' "*", and the beacon on (lights
// "NBLTSGC", upper case when on), which a live aircraft parked on a stand and
// one in its first two seconds have off.
int lf_tracedLiveAircraft(const fs::path& trace)
{
    const std::vector<std::string> rows = ztest::readLines(trace);
    std::string lastSecond;
    std::set<std::string> objects;
    for (std::size_t i = rows.size(); i-- > 1;) {
        const std::string& row = rows[i];
        const std::string second = row.substr(0, row.find(','));
        if (lastSecond.empty()) {
            lastSecond = second;
        }
        if (second != lastSecond) {
            break;
        }
        // second,zulu,object,type,"tail",...
        std::size_t at = 0;
        for (int field = 0; field < 2; ++field) {
            at = row.find(',', at) + 1;
        }
        const std::string object = row.substr(at, row.find(',', at) - at);
        const std::size_t tailStart = row.find('"', at);
        const std::size_t tailEnd = row.find('"', tailStart + 1);
        const std::string lights = row.substr(row.rfind(',') + 1);
        if (tailStart != std::string::npos && tailEnd != std::string::npos && tailEnd > tailStart + 1 &&
            row[tailEnd - 1] != '*' && lights.size() > 1 && lights[1] == 'B') {
            objects.insert(object);
        }
    }
    return static_cast<int>(objects.size());
}

class ZavikDemoDisplay : public ztest::WorkDirTest {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display (tools/test.sh starts Xvfb)";
        }
        WorkDirTest::SetUp();
        const fs::path demo = fs::path(ZAVIK_BIN_DIR).parent_path() / "demo";
        const fs::path downloads = root() / "downloads";
        fs::copy(demo / "downloads", downloads, fs::copy_options::recursive);
        ztest::writeFile(downloads / "release" / "version.json", R"({"major": 10, "minor": 4, "patch": 3})");
        server.serveDownloads(downloads);
        rt = std::make_unique<standin::RtEndpoints>(server, standin::gf_defaultRtScenario());
        server.start();
        ASSERT_EQ(ztest::runProgram("/bin/bash",
                                    {(fs::path(ZAVIK_SOURCE_DIR) / "tools" / "demo" / "lay_out.sh").string(),
                                     demo.string(), home().string(), work().string(), server.downloadBaseUrl(),
                                     server.baseUrl()},
                                    work()),
                  0);
    }
    void TearDown() override
    {
        program.kill();
        if (std::getenv("DISPLAY") != nullptr) {
            server.stop();
            WorkDirTest::TearDown();
        }
    }

    standin::StandinServer server;
    std::unique_ptr<standin::RtEndpoints> rt;
    x::RunningProgram program;
};

TEST_F(ZavikDemoDisplay, TheWindowShowsTheLiveCountOfTheTrafficInTheSimulator)
{
    ASSERT_TRUE(program.start(work()));
    const std::string wid = x::programWindowId(xDeadlineMs);
    ASSERT_FALSE(wid.empty()) << "the window never showed";
    const fs::path trace = roamingAppData() / "Microsoft Flight Simulator" / "traffic-trace.csv";

    x::Picture shown;
    std::optional<int> count;
    int traced = 0;
    // Both the window's count and the trace move once a second: they meet within a few tries.
    const bool met = x::waitFor(
        [&] {
            shown = x::screenshot(wid);
            count = shown.width > 0 ? lf_shownLiveCount(shown) : std::nullopt;
            traced = lf_tracedLiveAircraft(trace);
            return count && *count >= shownLiveAtLeast && *count == traced;
        },
        trafficDeadlineMs);
    const fs::path artefacts = fs::path(ZAVIK_BIN_DIR).parent_path() / "artefacts";
    fs::create_directories(artefacts);
    const fs::path shot = artefacts / "zavik_demo_traffic.png";
    EXPECT_EQ(x::run(fmt::format("xwd -silent -id {} | xwdtopnm 2>/dev/null | pnmtopng > '{}'", wid, shot.string()))
                  .exitCode,
              0);
    EXPECT_TRUE(met) << "the window shows " << (count ? std::to_string(*count) : std::string("no readable count"))
                     << " live, the simulator holds " << traced;

    ASSERT_TRUE(x::sendCloseBox(std::stoul(wid)));
    EXPECT_EQ(program.waitForExit(xDeadlineMs), 0);
    EXPECT_EQ(rt->service().activeSessions(), 0U) << "the session was ended";
    for (const std::string& line : ztest::readLines(work() / "Log.txt")) {
        EXPECT_FALSE(line.starts_with("Error ")) << line;
    }
}

}  // namespace
