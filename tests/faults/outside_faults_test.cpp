// Faults of the outside world against the real program: the RealTraffic
// service down, refusing, failing, stalling, sending broken or huge replies at
// the login and to the weather reader, asking for a long wait after the login;
// the simulator quitting or losing the connection in the middle of a flight; a
// Community folder with link loops and files that cannot be read; the download
// server sending an airport file without end or so slowly that it never ends. In every case the program either keeps
// working until the user closes it or ends by itself, and then ends cleanly
// within 30 s, with every stored file whole.
//
// Each case runs the built program on an Xvfb display of the case's own (the
// program needs one for its window), so the cases run side by side; the close
// is SIGTERM, which takes the close box's path.

#include "display/program_run_test.h"
#include "own_x_display.h"
#include "support/bgl_fixtures.h"
#include "support/test_env.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace x = ztest::x;
using namespace std::chrono_literals;

constexpr int startDeadlineMs = 30000;           // the sanitized program may be slow to start
constexpr auto closeToEndLimit = 30s;            // from the close (or the fault) to the program's end
constexpr auto keepsWorkingFor = 2s;             // how long a program that copes is watched before the close

enum class Outcome {
    keepsWorking,   // runs on until the close
    endsByItself,   // ends on its own (a refused login ends the program)
};

// What a case sees of the run while it waits for the fault to be met.
struct World {
    standin::StandinServer& server;
    standin::RtService& rt;
    const std::vector<std::string>& log;
    standin::StandinServer& downloads;
};

struct OutsideFault {
    const char* name;
    std::function<void(standin::StandinServer&, standin::RtService&)> arrange;  // before the start
    std::string simulatorSteps;             // more steps of the simulator's timeline
    std::function<bool(const World&)> met;  // the program has met the fault
    Outcome outcome;
    std::function<void(const fs::path& packages)> folders = {};  // the simulator's folders, before the start
    std::function<void(const World&)> afterTheEnd = {};          // more checks once the program has ended
    // The download server's files (below its folder) and knobs, before the start.
    std::function<void(standin::StandinServer& downloads, const fs::path& files)> downloads = {};
};

bool lf_logged(const World& w, const std::string& part)
{
    return std::any_of(w.log.begin(), w.log.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

std::function<bool(const World&)> lf_logs(std::string part)
{
    return [part = std::move(part)](const World& w) { return lf_logged(w, part); };
}

// The fault has been met when the program has asked this often.
std::function<bool(const World&)> lf_asked(std::string path, std::size_t times)
{
    return [path = std::move(path), times](const World& w) { return w.rt.requestsTo(path).size() >= times; };
}

// Arranges a fault of the server's replies.
std::function<void(standin::StandinServer&, standin::RtService&)> lf_knob(standin::ReplyFault fault)
{
    return [fault = std::move(fault)](standin::StandinServer& server, standin::RtService&) {
        server.knobs().add(fault);
    };
}

const std::size_t hugeBytes = std::size_t{256} << 20;
const std::int32_t loginWaitMs = 40000;  // the wait the login's reply asks for

// The service opened a session: the program ended it, once.
void lf_sessionEndedOnce(const World& w)
{
    const auto logouts = w.rt.requestsTo("/v4/deauth");
    ASSERT_EQ(logouts.size(), 1U);
    EXPECT_FALSE(logouts[0].fields.at("GUID").empty());
    EXPECT_EQ(w.rt.activeSessions(), 0U);
}

// The user stands at Schiphol, which has no airport file of its own: the main
// loop asks the server for the stock one, which comes with the fault.
std::function<void(standin::StandinServer&, const fs::path&)> lf_stockAirportFile(standin::ReplyFault fault)
{
    return [fault = std::move(fault)](standin::StandinServer& downloads, const fs::path& files) {
        ztest::writeFile(files / "MSFS" / "archive" / "stock" / "EHAM.xml", "<parkpositions/>");
        downloads.knobs().add(fault);
    };
}

std::function<bool(const World&)> lf_downloadAsked(std::string path)
{
    return [path = std::move(path)](const World& w) {
        const auto seen = w.downloads.requests();
        return std::any_of(seen.begin(), seen.end(), [&](const auto& r) { return r.path == path; });
    };
}

const char* const stockFilePath = "/downloads/MSFS/archive/stock/EHAM.xml";

// A Community folder as users break it: links back into it (followed blindly,
// every level doubles the walk), a package linked in twice, and scenery files
// that cannot be read (no rights, a pipe, a dangling link, a folder); one good
// airport package among them. The start-up's add-on airport scan walks it.
void lf_brokenCommunity(const fs::path& packages)
{
    const fs::path community = packages / "Community";
    const auto bgl = [](const fs::path& path, const std::string& icao) {
        fs::create_directories(path.parent_path());
        datagen::gf_writeBytes(datagen::gf_bglBytes(ztest::bglFileOf({ztest::bglAirport(
                                   icao, {}, {ztest::bglSpot(0, 1, 1, 20.0f, 50.0, 8.5, 90.0f),
                                              ztest::bglSpot(0, 2, 1, 20.0f, 50.0005, 8.5, 90.0f)})})),
                               path.string());
    };
    bgl(community / "pkg-good" / "scenery" / "airport.bgl", "KAAA");
    fs::create_directory_symlink(community, community / "pkg-good" / "community");
    fs::create_directories(community / "pkg-other" / "scenery");
    fs::create_directory_symlink(community, community / "pkg-other" / "scenery" / "back");
    fs::create_directory_symlink(packages, community / "pkg-other" / "packages");
    fs::create_directory_symlink(community / "pkg-good", community / "pkg-good-again");
    bgl(community / "pkg-locked" / "scenery" / "airport.bgl", "KAAB");
    fs::permissions(community / "pkg-locked" / "scenery" / "airport.bgl", fs::perms::none);
    ASSERT_EQ(::mkfifo((community / "pkg-other" / "scenery" / "pipe.bgl").c_str(), 0644), 0);
    fs::create_symlink(community / "gone.bgl", community / "pkg-other" / "scenery" / "dangling.bgl");
    fs::create_directories(community / "pkg-other" / "scenery" / "folder.bgl");
}

const OutsideFault faults[] = {
    // At the login: no session, so the readers fail and the program ends with a system error.
    {"RealTrafficDown", [](auto& server, auto&) { server.stop(); }, "", lf_logs("Authentication code: "),
     Outcome::endsByItself},
    {"LoginRefusedWith401", [](auto&, auto& rt) { rt.forceStatus("/v4/auth", 401, -1); }, "",
     lf_logs("RealTraffic login failed, status: 401"), Outcome::endsByItself},
    {"LoginFailsWith500", [](auto&, auto& rt) { rt.forceStatus("/v4/auth", 500, -1); }, "",
     lf_logs("No RT database connection"), Outcome::endsByItself},
    {"LoginGets503WithoutABody", lf_knob({.pathPrefix = "/v4/auth", .status = 503}), "",
     lf_logs("authentication exception"), Outcome::endsByItself},
    {"LoginStalls", lf_knob({.pathPrefix = "/v4/auth", .stall = true}), "", lf_asked("/v4/auth", 1),
     Outcome::keepsWorking},
    // The close comes while the session is open at the service and its reply is still on the way.
    {"LoginReplyHeldBackAtTheClose", lf_knob({.pathPrefix = "/v4/auth", .delay = 6s, .count = 1}), "",
     lf_asked("/v4/auth", 1), Outcome::keepsWorking, {}, lf_sessionEndedOnce},
    // The close comes while the login waits out a wait the service asked for, longer than the exit waits.
    {"LongWaitAfterTheLoginAtTheClose", [](auto&, auto& rt) { rt.setWaits(x::g_runWaitMs, loginWaitMs); }, "",
     lf_asked("/v4/auth", 1), Outcome::keepsWorking, {},
     [](const World& w) {
         EXPECT_TRUE(w.rt.requestsTo("/v4/weather").empty()) << "the close came in the login's wait";
         lf_sessionEndedOnce(w);
     }},
    {"LoginReplyIsNoJson", [](auto&, auto& rt) { rt.breakBody("/v4/auth", standin::RtMalformed::notJson, -1); }, "",
     lf_logs("authentication exception"), Outcome::endsByItself},
    {"LoginReplyIsHuge", lf_knob({.pathPrefix = "/v4/auth", .padToBytes = hugeBytes}), "",
     lf_logs("Authentication code: reply larger than"), Outcome::endsByItself},
    // The weather reader: a 401 asks for a restart, anything else is logged and it goes on.
    {"WeatherSays401", [](auto&, auto& rt) { rt.forceStatus("/v4/weather", 401, -1); }, "",
     lf_logs("Restarting after 15 seconds"), Outcome::keepsWorking},
    {"WeatherFailsWith500", [](auto&, auto& rt) { rt.forceStatus("/v4/weather", 500, -1); }, "",
     lf_asked("/v4/weather", 3), Outcome::keepsWorking},
    {"WeatherGets503WithoutABody", lf_knob({.pathPrefix = "/v4/weather", .status = 503}), "",
     lf_asked("/v4/weather", 3), Outcome::keepsWorking},
    {"WeatherStalls", lf_knob({.pathPrefix = "/v4/weather", .stall = true}), "", lf_asked("/v4/weather", 1),
     Outcome::keepsWorking},
    {"WeatherReplyIsNoJson", [](auto&, auto& rt) { rt.breakBody("/v4/weather", standin::RtMalformed::notJson, -1); },
     "", lf_asked("/v4/weather", 3), Outcome::keepsWorking},
    {"WeatherReplyIsHuge", lf_knob({.pathPrefix = "/v4/weather", .padToBytes = hugeBytes}), "",
     lf_logs("weather code_w: reply larger than"), Outcome::keepsWorking},
    // The simulator, once the program runs beside the flight.
    {"SimulatorQuits", [](auto&, auto&) {}, R"(, {"at": 6, "do": "quit"})", lf_logs("Flight not running"),
     Outcome::keepsWorking},
    {"SimulatorConnectionBreaks", [](auto&, auto&) {}, R"(, {"at": 6, "do": "loseConnections"})",
     lf_logs("SimConnect connection lost"), Outcome::keepsWorking},
    // The simulator's folders, scanned for add-on airports at the start.
    {"CommunityFolderWithLinkLoopsAndUnreadableFiles", [](auto&, auto&) {}, "", lf_logs("Airports scan successful"),
     Outcome::keepsWorking, lf_brokenCommunity},
    // The main loop's airport file: refused at its size; a slow one ends at the close.
    {"AirportFileWithoutEnd", [](auto&, auto&) {}, "", lf_logs("refused: larger than 16777216 bytes"),
     Outcome::keepsWorking, {}, {}, lf_stockAirportFile({.pathPrefix = stockFilePath, .endless = true})},
    {"AirportFileTricklesWithoutEnd", [](auto&, auto&) {}, "", lf_downloadAsked(stockFilePath), Outcome::keepsWorking,
     {}, {},
     lf_stockAirportFile({.pathPrefix = stockFilePath, .endless = true, .trickleBytes = 100,
                          .trickleInterval = std::chrono::milliseconds(50)})},
};

// gtest names a case by its name (not by its bytes).
void PrintTo(const OutsideFault& fault, std::ostream* out)
{
    *out << fault.name;
}

class OutsideFaults : public x::ProgramRunTest, public ::testing::WithParamInterface<OutsideFault> {
protected:
    void SetUp() override
    {
        if (!display.ready()) {
            GTEST_SKIP() << "Xvfb could not be started";
        }
        ProgramRunTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const fs::path& f : storedFiles()) {
            before[f] = ztest::readFile(f);
        }
    }
    std::string simulatorSteps() const override { return GetParam().simulatorSteps; }

    // The files the program keeps and never rewrites.
    std::vector<fs::path> storedFiles() const
    {
        return {work() / "RealTraffic.lic", work() / "input" / "fixes.xml", work() / "input" / "airports_msfs.xml"};
    }

    // Every stored file is as it was, and the settings file is whole and still holds what was stored.
    void expectNothingLost() const
    {
        for (const auto& [file, content] : before) {
            EXPECT_EQ(ztest::readFile(file), content) << file;
        }
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(settingsFile().c_str())) << "parameters.xml is whole";
        std::map<std::string, std::string> stored;
        for (pugi::xml_node e : doc.child("parameters").children("parameter")) {
            stored[e.attribute("name").as_string()] = e.attribute("value").as_string();
        }
        for (const auto& [name, value] : storedSettings) {
            EXPECT_EQ(stored[name], value) << name;
        }
        for (const fs::directory_entry& e : fs::directory_iterator(settingsFile().parent_path())) {
            EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
        }
    }

    ztest::OwnXDisplay display;  // ends after TearDown has ended the program
    std::map<fs::path, std::string> before;
};

TEST_P(OutsideFaults, TheProgramCopesAndEndsCleanly)
{
    const OutsideFault& fault = GetParam();
    fault.arrange(rtServer, rt->service());
    if (fault.folders) {
        fault.folders(root() / "msfs" / "Packages");
    }
    if (fault.downloads) {
        fault.downloads(folder->server, root() / "server");
    }
    ASSERT_TRUE(program.start(work()));

    std::vector<std::string> lines;
    const World world{rtServer, rt->service(), lines, folder->server};
    int code = -1;
    ASSERT_TRUE(x::waitFor(
        [&] {
            lines = log();
            code = program.waitForExit(0);
            return code != -1 || fault.met(world);
        },
        startDeadlineMs))
        << "the program never met the fault";
    ASSERT_EQ(code, -1) << "the program ended before it met the fault";
    const auto metAt = std::chrono::steady_clock::now();

    if (fault.outcome == Outcome::keepsWorking) {
        std::this_thread::sleep_for(keepsWorkingFor);
        ASSERT_EQ(program.waitForExit(0), -1) << "the program ended by itself";
        ASSERT_TRUE(program.signal(SIGTERM));
    }
    code = program.waitForExit(static_cast<int>(std::chrono::milliseconds(closeToEndLimit).count()) + 1000);
    const auto took = std::chrono::steady_clock::now() - metAt -
                      (fault.outcome == Outcome::keepsWorking ? keepsWorkingFor : 0s);
    EXPECT_EQ(code, 0) << "a clean end";
    EXPECT_LE(took, closeToEndLimit);

    lines = log();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().size(), 24U) << "the exit ran to its last line, the UTC time: " << lines.back();
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(x::g_runLicenceKey), std::string::npos) << "the licence key never reaches the log";
    }
    expectNothingLost();
    if (fault.afterTheEnd) {
        fault.afterTheEnd(world);
    }
}

INSTANTIATE_TEST_SUITE_P(, OutsideFaults, ::testing::ValuesIn(faults),
                         [](const ::testing::TestParamInfo<OutsideFault>& info) { return std::string(info.param.name); });

}  // namespace
