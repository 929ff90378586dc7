// The resident size of the program while it runs with a large installation:
// the aircraft data base (100,000 registrations) and the registration-code
// file downloaded and read, a livery index of 50,000 liveries read back from
// output/LiveriesScanned.xml and processed, and 300 live aircraft taken in
// from their records, each with a position stream. Everything is built by the
// program's own start-up and intake code; the floor is the same process's
// resident size before it built anything.
//
// The data files are made in a child process, so that the generator's own
// allocations do not count, and each start-up runs in a child process of its
// own, as the program starts once: the figure holds no earlier build's freed
// memory.
//
// Beside it, the peak resident size during the livery scan of a large package
// tree with its texture files, against the same scan without them.

#include "cfg_tree.h"
#include "data_files.h"
#include "floor_ratio.h"
#include "realistic_dbase.h"
#include "standin_server.h"

#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/worker_throttle.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/index/livery_index.h"
#include "liveries/index/livery_processing.h"
#include "liveries/regcodes/regcode_titles.h"
#include "liveries/scan/livery_data.h"
#include "liveries/scan/livery_folders.h"
#include "shell/startup/folder_tree.h"
#include "traffic/intake/live_intake.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/tick/traffic_state.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int lf_registrationCount = 100000;
constexpr int lf_liveryCount = 50000;
constexpr int lf_liveryAirlineCount = 1200;   // airlines with liveries installed
constexpr int lf_liveryTypesPerAirline = 12;  // types an airline has liveries of
constexpr int lf_regcodeEvery = 3;            // every third livery has registrations in the code file
constexpr int lf_cargoLiveryEvery = 25;
constexpr int lf_liveAircraftCount = 300;
constexpr int lf_positionsPerAircraft = 60;  // two minutes of positions, 2 s apart
constexpr double lf_positionStepS = 2.0;
constexpr double lf_firstDataTime = 1748779200.0;  // seconds since 1970
constexpr double lf_goalBytes = 150.0 * 1024 * 1024;

// Types the program flies as airliners and business jets (categories 1 to 3
// of the data base's types, type i having category i % 6).
std::string lf_flownType(int n)
{
    const int block = n / 3;
    const int category = 1 + n % 3;
    return zbench::base36((block * 6 + category) % zbench::g_dbaseTypeCount, 4);
}

// The registration of the data base's registration i (as realisticDbaseSource names it).
std::string lf_registration(int i)
{
    static const char* const prefixes[] = {"D-", "PH-", "G-", "F-", "N", "EI-", "HB-", "OE-", "9H-", "C-"};
    return std::string(prefixes[i % 10]) + zbench::base36(i / 10, 4);
}

// The liveries of a large add-on installation, sorted as a scan leaves them,
// and the registration-code file's entries for every third of them.
void lf_addLiveries(datagen::DataSource& source)
{
    for (int i = 0; i < lf_liveryCount; ++i) {
        const int airline = i % lf_liveryAirlineCount;
        const int type = (airline * 7 + (i / lf_liveryAirlineCount) % lf_liveryTypesPerAirline) % 150;
        datagen::LiverySource livery;
        livery.airline = zbench::base36(airline, 3);
        livery.type = lf_flownType(type);
        livery.cargo = i % lf_cargoLiveryEvery == 0;
        livery.atcId = i % 2 == 0 ? lf_registration(i % lf_registrationCount) : std::string();
        livery.title = fmt::format("AI Traffic {} {} {} livery {} ({})", livery.airline, livery.type,
                                   livery.cargo ? "Freighter" : "Passenger", i, livery.atcId.empty() ? "fleet" : livery.atcId);
        source.liveries.push_back(livery);
        if (i % lf_regcodeEvery == 0) {
            source.regcodes.push_back({false, {lf_registration((i * 7) % lf_registrationCount),
                                              lf_registration((i * 7 + 1) % lf_registrationCount)},
                                       livery.title});
        }
    }
    std::sort(source.liveries.begin(), source.liveries.end(),
              [](const datagen::LiverySource& a, const datagen::LiverySource& b) {
                  return std::tie(a.airline, a.type, a.atcId, a.title) < std::tie(b.airline, b.type, b.atcId, b.title);
              });
}

// The process's own figure from /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 when missing.
double lf_statusBytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::strtod(line.c_str() + key.size() + 1, nullptr) * 1024.0;  // the file gives kB
        }
    }
    return 0;
}

// The program's folders (home and working folder) below a temporary root, the
// download server's files, and the stand-in server that serves them.
class ProgramSetting {
public:
    ProgramSetting()
    {
        root_ = fs::temp_directory_path() / fmt::format("zavik-bench-memory-{}", ::getpid());
        fs::create_directories(root_ / "home");
        fs::create_directories(work() / "docs");
        fs::create_directories(work() / "input");  // installed with the program
        fs::create_directories(serverRoot() / "dbase");
        fs::create_directories(serverRoot() / "aig");
        ::setenv("HOME", (root_ / "home").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
        fs::current_path(work());
        makeDataFiles();
        gf_openLog();  // as the program: its lines are read back when a run fails
    }
    ~ProgramSetting()
    {
        std::error_code ec;
        fs::current_path(root_.parent_path(), ec);
        fs::remove_all(root_, ec);
    }

    fs::path work() const { return root_ / "work"; }
    fs::path serverRoot() const { return root_ / "server"; }
    double residentAtStart() const { return residentAtStart_; }

private:
    // The child writes the files and ends; the parent's heap never holds the generator's data.
    void makeDataFiles()
    {
        const pid_t child = ::fork();
        if (child == 0) {
            int code = 0;
            try {
                datagen::DataSource source = zbench::realisticDbaseSource(lf_registrationCount);
                lf_addLiveries(source);
                datagen::gf_writeDbaseZip(source, serverRoot() / "dbase" / "dbase.zip");
                datagen::gf_writeRegcodesZip(source, serverRoot() / "aig" / "AIG-regcodes.zip");
                fs::create_directories(work() / "output");
                std::ofstream(work() / "output" / "LiveriesScanned.xml", std::ios::binary)
                    << datagen::gf_liveriesScannedXml(source);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "making the data files failed: %s\n", e.what());
                code = 1;
            }
            std::fflush(nullptr);
            ::_exit(code);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            throw std::runtime_error("the data files could not be made");
        }
        residentAtStart_ = lf_statusBytes("VmRSS");
    }

    fs::path root_;
    double residentAtStart_ = 0;
};

// One live record of aircraft n at its position number k: airliners in
// cruise, turning a little between records so that every record is taken.
RtLiveRecord lf_liveRecord(int n, int k)
{
    RtLiveRecord r;
    const int registration = n * 37 % lf_registrationCount;
    r.hexid = static_cast<std::uint32_t>(0x400000 + n);
    r.callsign = fmt::format("{}{}", zbench::base36(n % zbench::g_dbaseAirlineCount, 3), 100 + n);
    r.airline = zbench::base36(n % zbench::g_dbaseAirlineCount, 3);
    r.type = lf_flownType(n % 150);
    r.registration = lf_registration(registration);
    r.origin = "EGLL";
    r.destination = "EHAM";
    r.dataTime = lf_firstDataTime + k * lf_positionStepS;
    TrackPoint& p = r.point;
    p.lat = 50.0 + (n % 30) * 0.1 + k * 0.002;
    p.lon = 3.0 + (n / 30) * 0.1 + k * 0.001;
    p.altitude = 12000 + (n % 20) * 1000;
    p.groundSpeed = 300;
    p.track = 60 + (k % 2) * 3;
    p.trueHeading = p.track * 3.14159265358979 / 180;
    p.headingValid = p.headingPresent = true;
    p.airborne = true;
    p.ias = 250;
    p.dueTick = 100 + k * 20;
    return r;
}

std::size_t lf_streamPoints()
{
    std::size_t points = 0;
    for (const AiAircraft& a : g_liveAircraft) {
        points += a.stream.size();
    }
    return points;
}

// What one start-up leaves, as the process that ran it measured it.
struct StartUpFigures {
    double residentAtStart = 0;  // bytes
    double resident = 0;
    double peak = 0;
    double seconds = 0;  // the start-up's reads and the intake
    std::size_t registrations = 0;
    std::size_t liveries = 0;
    std::size_t regcodeTitles = 0;
    std::size_t aircraft = 0;
    std::size_t positions = 0;
    bool failed = false;
};

std::size_t lf_indexLiveries()
{
    std::size_t liveries = 0;
    for (const auto& [airline, types] : g_liveryIndex) {
        for (const auto& [type, list] : types) {
            liveries += list.size();
        }
    }
    return liveries;
}

// The start-up's reads from the download server, then the live records of two minutes.
StartUpFigures lf_startUp(const ProgramSetting& setting)
{
    StartUpFigures figures;
    figures.residentAtStart = lf_statusBytes("VmRSS");
    try {
        standin::StandinServer server;
        server.serveDownloads(setting.serverRoot());
        server.start();
        g_parDownloadBaseUrl.assign(server.downloadBaseUrl());
        const auto started = std::chrono::steady_clock::now();
        gf_createFolderTree();
        gf_readDbase();
        gf_readBackLiveries();
        for (int k = 0; k < lf_positionsPerAircraft; ++k) {
            for (int n = 0; n < lf_liveAircraftCount; ++n) {
                gf_intakeRecord(lf_liveRecord(n, k));
            }
        }
        figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        server.stop();  // the program has no server of its own
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the start-up failed: %s\n", e.what());
        figures.failed = true;
    }
    figures.resident = lf_statusBytes("VmRSS");
    figures.peak = lf_statusBytes("VmHWM");
    figures.registrations = g_regcodeTable.size();
    figures.liveries = lf_indexLiveries();
    figures.regcodeTitles = g_regcodeTitles.size();
    figures.aircraft = g_liveAircraft.size();
    figures.positions = lf_streamPoints();
    return figures;
}

// Runs measure in a child process, as the program runs its start-up once: no
// earlier build's freed memory lies in its heap. False when the child failed.
template <typename Figures, typename Measure>
bool lf_inChild(Measure measure, Figures& figures)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const Figures measured = measure();
        const bool written = ::write(fds[1], &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    const bool read = child > 0 && ::read(fds[0], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
    ::close(fds[0]);
    int status = 0;
    const bool ended = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                       WEXITSTATUS(status) == 0;
    return read && ended && !figures.failed;
}

void BM_ProgramResidentSize(benchmark::State& state)
{
    static ProgramSetting setting;
    StartUpFigures figures;
    for (auto _ : state) {
        if (!lf_inChild([&] { return lf_startUp(setting); }, figures)) {
            state.SkipWithError("the start-up failed");
            return;
        }
        state.SetIterationTime(figures.seconds);
    }
    state.counters[zbench::g_residentCounter] = figures.resident;
    state.counters[zbench::g_residentAtStartCounter] = figures.residentAtStart;
    state.counters["peak_bytes"] = figures.peak;
    state.counters["registrations"] = static_cast<double>(figures.registrations);
    state.counters["liveries"] = static_cast<double>(figures.liveries);
    state.counters["regcode_titles"] = static_cast<double>(figures.regcodeTitles);
    state.counters["aircraft"] = static_cast<double>(figures.aircraft);
    state.counters["positions"] = static_cast<double>(figures.positions);
    if (figures.registrations != static_cast<std::size_t>(lf_registrationCount) ||
        figures.liveries != static_cast<std::size_t>(lf_liveryCount) ||
        figures.aircraft != static_cast<std::size_t>(lf_liveAircraftCount) ||
        figures.positions != static_cast<std::size_t>(lf_liveAircraftCount * lf_positionsPerAircraft)) {
        state.SkipWithError("the program did not hold the whole installation and traffic");
    }
}

// The livery scan of a large installation: 5,000 aircraft.cfg files of 10
// liveries each (cfg_tree.h), once with every livery's texture folder (4
// files each, 200,000 files in 50,000 folders) and once without. What the scan
// keeps of the tree must not grow with the entries it passes over, so the two
// peaks should lie close together.

constexpr double lf_textureMarginBytes = 10.0 * 1024 * 1024;

// The working folder the scans run in.
class ScanSetting {
public:
    ScanSetting() : root_(fs::temp_directory_path() / fmt::format("zavik-bench-scan-{}", ::getpid()))
    {
        fs::create_directories(work());
    }
    ~ScanSetting()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    ScanSetting(const ScanSetting&) = delete;
    ScanSetting& operator=(const ScanSetting&) = delete;

    fs::path work() const { return root_ / "work"; }

private:
    fs::path root_;
};

struct ScanFigures {
    double residentAtStart = 0;  // bytes, when the scan starts
    double peak = 0;             // the largest resident size during the scan
    double seconds = 0;
    std::size_t liveries = 0;  // found by the scan
    bool failed = false;
};

// Lets VmHWM start again from the present resident size; false where the
// system cannot (VmHWM then also holds what the process reached before).
bool lf_resetPeak()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

// The start-up's walk of the tree as one livery folder, with one worker per
// hardware thread; its liveries stay in g_scannedLiveries. (The reports and the
// index that follow are the same with or without the textures.)
ScanFigures lf_scanTree(const ScanSetting& setting, const fs::path& root)
{
    ScanFigures figures;
    try {
        fs::current_path(setting.work());
        cfgtree::fillTables();
        gf_storeHardwareThreads(std::thread::hardware_concurrency());
        figures.residentAtStart = lf_statusBytes("VmRSS");
        if (!lf_resetPeak()) {
            std::fprintf(stderr, "the peak cannot be reset: it holds the process before the scan\n");
        }
        const auto started = std::chrono::steady_clock::now();
        LiveryFolderTally tally;
        gf_scanLiveryFolder(tally, root.string());
        figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the livery scan failed: %s\n", e.what());
        figures.failed = true;
    }
    figures.peak = lf_statusBytes("VmHWM");
    figures.liveries = g_scannedLiveries.size();
    return figures;
}

void BM_LiveryScanPeak(benchmark::State& state)
{
    static const ScanSetting setting;
    static const cfgtree::CfgTree plain;
    static const cfgtree::CfgTree textured(true);
    const bool textures = state.range(0) != 0;
    const cfgtree::CfgTree& tree = textures ? textured : plain;
    ScanFigures figures;
    for (auto _ : state) {
        if (!lf_inChild([&] { return lf_scanTree(setting, tree.root()); }, figures)) {
            state.SkipWithError("the livery scan failed");
            return;
        }
        state.SetIterationTime(figures.seconds);
    }
    state.counters[zbench::g_residentCounter] = figures.peak;
    state.counters[zbench::g_residentAtStartCounter] = figures.residentAtStart;
    state.counters["files"] = static_cast<double>(tree.files().size());
    state.counters["texture_files"] = tree.textureFileCount();
    state.counters["liveries"] = static_cast<double>(figures.liveries);
    if (figures.liveries != static_cast<std::size_t>(cfgtree::fileCount * cfgtree::sectionsPerFile)) {
        state.SkipWithError("the scan did not find every livery");
    }
}

}  // namespace

// One start-up per repetition: the figure is the resident size it leaves; the
// time is that of the start-up's reads and the intake.
BENCHMARK(BM_ProgramResidentSize)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// One scan per repetition: the figure is the peak resident size during the scan.
BENCHMARK(BM_LiveryScanPeak)->ArgName("textures")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

static const bool lf_goals = zbench::memoryGoal("BM_ProgramResidentSize/iterations:1/manual_time", lf_goalBytes) &&
                             zbench::memoryMarginGoal("BM_LiveryScanPeak/textures:1/iterations:1/manual_time",
                                                      "BM_LiveryScanPeak/textures:0/iterations:1/manual_time",
                                                      lf_textureMarginBytes);

ZAVIK_BENCHMARK_MAIN()
