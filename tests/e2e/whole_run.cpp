#include "whole_run.h"

#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/clock.h"
#include "platform/simconnect/standin/scenario.h"
#include "platform/simconnect/standin/standin.h"
#include "platform/ui/headless/headless_ui.h"
#include "rt_endpoints.h"
#include "foundation/exit/exit_request.h"
#include "shell/exit/final_exit.h"
#include "shell/process_entry.h"
#include "foundation/time/steady_sleep.h"
#include "standin_server.h"
#include "support/drawn_texts.h"
#include "support/test_env.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

namespace ztest::e2e {

namespace {

namespace fs = std::filesystem;
namespace si = simconnect::standin;

const fs::path lf_demoData = fs::path(ZAVIK_BIN_DIR).parent_path() / "demo";
constexpr double g_simulatorRunsOnS = 2;
const fs::path lf_layOutScript = fs::path(ZAVIK_SOURCE_DIR) / "tools" / "demo" / "lay_out.sh";

// The fields of one CSV line; quoted fields may hold commas and doubled quotes.
std::vector<std::string> lf_csvFields(const std::string& line)
{
    // Starts with one empty field, so a line has one field more than its separating commas and an
    // empty line still gives one. For example a,"b ""c"", d",e gives three fields: a, then b "c",
    // d, then e.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Must be tested before the closing quote: the first of two quotes would otherwise end
            // the quoted part, and a later comma would split the field.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Row 0 is skipped as the heading. A line with fewer than 13 fields is dropped because index 12 is
// read below; a non-numeric value in a number column throws from the std::sto functions.
std::vector<TraceRow> lf_readTrace(const fs::path& file)
{
    std::vector<TraceRow> rows;
    const std::vector<std::string> lines = readLines(file);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = lf_csvFields(lines[i]);
        if (f.size() < 13) {
            continue;
        }
        TraceRow r;
        r.second = std::stoll(f[0]);
        r.object = static_cast<std::uint32_t>(std::stoul(f[2]));
        r.tail = f[4];
        r.title = f[5];
        r.lat = std::stod(f[6]);
        r.lon = std::stod(f[7]);
        r.altitudeFt = std::stod(f[8]);
        r.aboveGroundFt = std::stod(f[9]);
        r.onGround = f[11] == "1";
        r.headingDeg = std::stod(f[12]);
        rows.push_back(std::move(r));
    }
    return rows;
}

// A file that cannot be loaded gives an empty list, not a failure.
std::vector<InstalledLivery> lf_readLiveries(const fs::path& file)
{
    std::vector<InstalledLivery> liveries;
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) {
        return liveries;
    }
    for (pugi::xml_node l : doc.child("liveries").children("liv")) {
        liveries.push_back({l.attribute("airl").as_string(), l.attribute("type").as_string(),
                            l.attribute("title").as_string()});
    }
    return liveries;
}

// Counts just the objects a client created, leaving out those the simulator holds by itself.
std::size_t lf_programObjects()
{
    std::size_t n = 0;
    for (const si::ObjectState& o : si::objects()) {
        n += o.createdByClient ? 1U : 0U;
    }
    return n;
}

// Sets the environment a test's WorkDirTest would: HOME, the runtime folder
// and the working folder below the run's root.
void lf_enterRoot(const fs::path& root)
{
    fs::create_directories(root / "home");
    fs::create_directories(root / "run");
    fs::create_directories(root / "work" / "docs");
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    // With these unset, XDG lookups fall back to folders below HOME, so the run's configuration is
    // found in home/.config, where startSimulator reads its scenario.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    fs::current_path(root / "work");
}

// Carries one run from set-up to evaluation. It writes through a reference, so the RunResult must
// outlive it.
class Run {
public:
    explicit Run(RunResult& result) : r_(result) {}

    // The order matters: the clock is set before the server, whose endpoints read it; the lay-out
    // needs the server's addresses; the simulator's scenario is read from the home folder given to
    // the lay-out. An early return leaves ran unset and gives the reason in failure.
    void make()
    {
        r_.root = dir_.path();
        r_.work = r_.root / "work";
        lf_enterRoot(r_.root);
        if (!fs::exists(lf_demoData / "downloads" / "dbase" / "dbase.zip")) {
            r_.failure = "no demo data in " + lf_demoData.string();
            return;
        }
        gf_setTestClock(std::chrono::system_clock::time_point(std::chrono::seconds(g_startUnix)));
        startServer();
        if (!layOut()) {
            return;
        }
        r_.liveries = lf_readLiveries(r_.work / "output" / "LiveriesScanned.xml");
        startSimulator();
        startClocks();
        ui::headless::reset();
        watchPaints();
        r_.exitCode = gf_processEntry();
        // Taken before the extra simulator time, so the end time is that of the program's exit.
        r_.endSimSeconds = si::simSeconds();
        // The simulator runs on after the program: what it was asked last takes effect on its next frames.
        si::stepSeconds(g_simulatorRunsOnS);
        // Has to come before finish(), which stops the server and shuts the simulator down.
        r_.atEnd = snapshot();
        finish();
        r_.ran = true;
    }

private:
    void startServer()
    {
        const fs::path downloads = r_.root / "downloads";
        fs::copy(lf_demoData / "downloads", downloads, fs::copy_options::recursive);
        // Written into the run's own copy, so the demo data stays unchanged.
        writeFile(downloads / "release" / "version.json", R"({"major": 10, "minor": 4, "patch": 3})");
        server_.serveDownloads(downloads);
        standin::RtScenario scenario = standin::gf_defaultRtScenario();
        // The service's waits are real time to the readers: scaled, so they poll as often in simulated time.
        scenario.rrlMs = static_cast<std::int32_t>(scenario.rrlMs / g_speedUp);
        scenario.wrrlMs = static_cast<std::int32_t>(scenario.wrrlMs / g_speedUp);
        // The endpoints ask gf_systemNow for the time, in milliseconds since the epoch, and so
        // follow the clock that make() has set.
        rt_ = std::make_unique<standin::RtEndpoints>(server_, scenario, [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(gf_systemNow().time_since_epoch()).count();
        });
        r_.receivedFile = r_.root / "received-traffic.csv";
        rt_->service().recordServedPositions(r_.receivedFile);
        server_.start();
    }

    bool layOut()
    {
        const int code = runProgram("/bin/bash",
                                    {lf_layOutScript.string(), lf_demoData.string(), (r_.root / "home").string(),
                                     r_.work.string(), server_.downloadBaseUrl(), server_.baseUrl()},
                                    r_.work);
        if (code != 0) {
            r_.failure = "lay_out.sh ended with " + std::to_string(code);
            return false;
        }
        return true;
    }

    // The demo's own scenario, stepped here; the simulator's clock starts with the program's.
    void startSimulator()
    {
        const fs::path simFolder = r_.root / "home" / ".config" / "Microsoft Flight Simulator";
        si::Scenario scenario = si::loadScenarioFile(simFolder / "SimulatorStandin.json");
        // The same start second as the test clock, so that simulator and program agree on the time
        // of day.
        scenario.zuluStartUnix = g_startUnix;
        r_.traceFile = scenario.trace ? scenario.trace->file : fs::path();
        si::startStepped(scenario);
    }

    void startClocks()
    {
        gf_setTestSleeper(TestSleeper{[this](SteadyTime now, SteadyTime deadline) { onSleep(now, deadline); },
                                      g_speedUp});
        // The origin for onSleep, which turns deadlines into simulator seconds; it must be set
        // before the program's threads begin to sleep.
        steadyStart_ = gf_steadyNow();
    }

    // Any program thread's sleep: the simulator catches up with the clock, and
    // the user acts when the time has come.
    void onSleep(SteadyTime now, SteadyTime deadline)
    {
        // Several threads may sleep at once; the lock keeps reading the simulator's time and
        // stepping it together, and guards the flags below.
        const std::lock_guard lock(mutex_);
        // The target is the sleep's end, not its start. With the simulator at 10 s, a deadline at
        // 10.25 s steps it by 0.25 s; another thread's deadline at 10.1 s then steps nothing, so
        // the time never runs back.
        const double target = std::chrono::duration<double>(deadline - steadyStart_).count();
        if (si::simSeconds() < target) {
            si::stepSeconds(target - si::simSeconds());
        }
        const double t = si::simSeconds();
        // One step can jump past the exact second, hence the comparison with >=, and the flag
        // makes it happen once. The snapshot comes before the action is posted, so it shows the
        // state ahead of the restart.
        if (!restartAsked_ && t >= g_restartAtS) {
            restartAsked_ = true;
            r_.beforeRestart = snapshot();
            ui::headless::postAction([] {
                // Relies on the working folder being the run's work folder when the action runs:
                // its parent is the run's root, which holds the simulator folder.
                const std::string community = (fs::current_path().parent_path() / "simulator" / "Packages" /
                                               "Community").string();
                ui::headless::typeText(g_parAllInstallPath.controlId, community);
                ui::headless::pressEnter(g_parAllInstallPath.controlId);
            });
        }
        // The restart countdown is recognised by a sleep of exactly its step length while
        // g_restarting is set. Only the first such sleep is recorded.
        if (restartAsked_ && !r_.atRestart.taken && g_restarting && deadline - now == g_restartCountdownStep) {
            r_.atRestart = snapshot();
        }
        if (!closeAsked_ && t >= g_closeAtS) {
            closeAsked_ = true;
            ui::headless::postAction([] { ui::headless::clickCloseBox(); });
        }
    }

    // Every paint of the window, on the thread that paints (this one, in the program's message loop).
    void watchPaints()
    {
        ui::headless::setPaintObserver([this](const std::vector<ui::headless::PaintOp>& ops) {
            ++r_.paints;
            for (std::string& fault : drawnTextFaults(ops)) {
                // The same fault tends to return with each repaint, so it is kept once; paints
                // counts every repaint regardless.
                if (std::find(r_.paintFaults.begin(), r_.paintFaults.end(), fault) == r_.paintFaults.end()) {
                    r_.paintFaults.push_back(std::move(fault));
                }
            }
        });
    }

    // Takes no lock itself: onSleep calls it while holding mutex_, and locking that again would
    // deadlock.
    Snapshot snapshot()
    {
        return {true, si::simSeconds(), lf_programObjects(), rt_->service().activeSessions()};
    }

    void finish()
    {
        // Removed first, so that no later sleep steps a simulator that is being shut down.
        gf_setTestSleeper(std::nullopt);
        r_.logins = rt_->service().requestsTo("/v4/auth").size();
        r_.logouts = rt_->service().requestsTo("/v4/deauth").size();
        r_.served = rt_->service().servedPositions();
        server_.stop();
        si::shutdown();
        gf_setTestClock(std::nullopt);
        r_.trace = lf_readTrace(r_.traceFile);
        r_.log = readLines(r_.work / "Log.txt");
        // A rescan at the restart may have found more.
        for (InstalledLivery& l : lf_readLiveries(r_.work / "output" / "LiveriesScanned.xml")) {
            // Liveries are matched by title alone. Those known before the run keep their place and
            // new ones are appended, so a title repeated in the later file is added once.
            if (std::none_of(r_.liveries.begin(), r_.liveries.end(),
                             [&](const InstalledLivery& known) { return known.title == l.title; })) {
                r_.liveries.push_back(std::move(l));
            }
        }
        keepArtefacts();
    }

    // The run's files beside the display tests' screenshots, for a person to look at.
    void keepArtefacts() const
    {
        const fs::path artefacts = fs::path(ZAVIK_BIN_DIR).parent_path() / "artefacts" / "whole-run";
        // Errors go into ec and are ignored: a missing file or an unwritable folder costs an
        // artefact, not the run.
        std::error_code ec;
        fs::create_directories(artefacts, ec);
        for (const auto& [from, name] : {std::pair{r_.traceFile, "traffic-trace.csv"},
                                         std::pair{r_.receivedFile, "received-traffic.csv"},
                                         std::pair{r_.work / "Log.txt", "Log.txt"}}) {
            fs::copy_file(from, artefacts / name, fs::copy_options::overwrite_existing, ec);
        }
    }

    RunResult& r_;
    // Declared before the server and its endpoints, so it is destroyed after them; the served
    // downloads lie in this folder.
    TempDir dir_;
    standin::StandinServer server_;
    std::unique_ptr<standin::RtEndpoints> rt_;
    std::mutex mutex_;
    SteadyTime steadyStart_{};
    bool restartAsked_ = false;
    bool closeAsked_ = false;
};

}  // namespace

// The first caller waits through the whole run, and callers arriving meanwhile block until it is
// done. The reference stays valid until static objects are destroyed.
const RunResult& gf_wholeRun()
{
    // Constructed before the static Run that refers to it, and therefore destroyed after it.
    static RunResult result;
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept to the process's end: the checks read its files.
        static Run run(result);
        run.make();
    });
    return result;
}

}  // namespace ztest::e2e
