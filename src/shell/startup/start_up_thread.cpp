#include "shell/startup/start_up_thread.h"

#include "airports/airport_list.h"
#include "foundation/time/clock.h"
#include "foundation/error_codes.h"
#include "window_state/exception_reporter.h"
#include "foundation/exceptions.h"
#include "foundation/files/folder_helpers.h"
#include "foundation/log.h"
#include "shell/startup/settings_load.h"
#include "foundation/program_identity.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/traffic_clock.h"
#include "foundation/worker_throttle.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/aircraft_types.h"
#include "liveries/type_fixes.h"
#include "foundation/exit/exit_request.h"
#include "shell/startup/airport_scan_command.h"
#include "shell/startup/file_status.h"
#include "shell/startup/livery_scan_command.h"
#include "shell/startup/folder_tree.h"
#include "window_state/main_window.h"
#include "shell/startup/my_simaddon_links.h"
#include "shell/exit/program_threads.h"
#include "shell/startup/program_update.h"
#include "shell/run/run_phase.h"
#include "shell/startup/start_up_controls.h"
#include "window_state/status_line.h"
#include "window_state/text_box_display.h"
#include "window_state/window_display.h"
#include "window_state/window_requests.h"
#include "simlink/install/packages_folder.h"
#include "simlink/install/path_text.h"
#include "simlink/user/user_type_lookup.h"
#include "traffic/realtraffic/rt_license.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

std::atomic<bool> g_dbaseLoaded{false};

namespace {

// The RealTraffic service refuses a new session within this time of the last.
constexpr std::int64_t lf_rtRevisitSeconds = 2;

std::atomic<StartUpSleep> g_sleepForTest{nullptr};

void lf_sleep(std::chrono::seconds duration)
{
    if (const StartUpSleep sleep = g_sleepForTest.load()) {
        sleep(duration);
        return;
    }
    std::this_thread::sleep_for(duration);
}

void lf_checkDocsFolder()
{
    if (!fs::is_directory(gf_statusOrRaise("status", g_docsDir()))) {
        throw zvk::UserErrorException(errc::notInProgramFolder, gf_mustRunFromFolderText());
    }
}

// The selected simulator's install path goes into ALL_INSTALL_PATH; without
// one, the packages folder is detected and stored.
// The simulator link learns the user's wing span from the data base.
void lf_giveTypesToSimLink()
{
    gf_setUserTypeLookup(UserTypeLookup{
        [](std::string_view type) { return gf_halfWingspanNm(type); },
        [](std::string_view type) { return std::string(gf_categoryName(gf_typeCategory(type))); },
        [] { return g_maxHalfWingspanNm; }});
}

void lf_takeInstallPath()
{
    StringParameter& installPath = gf_selectedInstallPathParameter();
    g_parAllInstallPath.assign(installPath.valueCopy());
    g_parAllInstallPath.setEnabled(true);
    gf_showStringParameter(g_parAllInstallPath);
    if (!g_parAllInstallPath.valueCopy().empty()) {
        return;
    }
    const fs::path detected = gf_detectPackagesPath();
    if (detected.empty()) {
        throw zvk::UserErrorException(errc::noInstallPath, errc::noInstallPathText);
    }
    installPath.set(gf_utf8FromPath(detected));
    g_parAllInstallPath.assign(installPath.valueCopy());
    gf_showStringParameter(g_parAllInstallPath);
}

// The settings and data part of the start-up; throws on every failure. False
// when the program's exit ended it: the data base never came.
bool lf_startUpBody()
{
    gf_loadParameters();  // the migration after an update runs inside
    gf_stripCommunity(gf_selectedInstallPathParameter());
    gf_createFolderTree();
    g_currentMaxLive = g_parMaxLive.value.load();
    gf_selectRtLicense();
    if (!g_restarting) {
        gf_checkProgramUpdate();
    }
    if (gf_mySimAddonMissing()) {
        gf_updateMySimAddon();
    }
    // A newer set of links is looked for at every first start with MSFS 2024.
    if (!g_restarting && !g_parMsfs2020.value) {
        gf_updateMySimAddon();
    }
    gf_enableControlsAtStart();
    g_parProgramInstallPath.set(gf_utf8FromPath(fs::current_path()));
    g_weekSlotNow = gf_currentWeekSlot().packed();
    if (!g_dbaseLoaded) {
        if (!gf_readDbase()) {
            return false;
        }
        gf_readFixes();
        lf_giveTypesToSimLink();
        g_dbaseLoaded = true;
    }
    lf_takeInstallPath();
    gf_setControlsAfterInstallPath();
    gf_readAirports();
    gf_flushLog();
    return true;
}

// A livery scan must run when its result file is gone, whatever the box says.
void lf_rescanWhenResultIsGone()
{
    const fs::path& result = g_liveriesScannedFile();
    if (fs::exists(result) || g_parScanLiveries.value) {
        return;
    }
    gf_showStatus(fmt::format("File {} is gone, rescan liveries", result.string()), true);
    g_parScanLiveries.value = true;
    g_parScanLiveries.save();
    g_parScanLiveries.setCheckMark();
    gf_repaintArea(WindowArea::Middle);
}

// The livery step: with SCAN_LIVERIES the livery scan, otherwise the reading of
// output/LiveriesScanned.xml; either way the livery index is built.
void lf_liveryStep()
{
    gf_runLiveryScan(g_parScanLiveries.value);
}

// The add-on airport scan, when SCAN_AIRPORTS is set. The counts shown until
// then may be another simulator's: they read "..." while the scan runs.
void lf_airportStep()
{
    if (g_parScanAirports.value) {
        gf_showAirportFileCounts(0, 0);
        gf_runAirportScan();
    }
}

void lf_holdForRealTraffic(std::int64_t elapsedSeconds)
{
    const std::int64_t hold = gf_startUpHoldSeconds(elapsedSeconds);
    if (hold <= 0) {
        return;
    }
    gf_showStatus(fmt::format("Holding for {} seconds... (RT API cannnot be revisited within 2 seconds)", hold),
                  true);
    lf_sleep(std::chrono::seconds(hold));
}

// The files of the selected simulator's add-on and thirdparty airport folders, for the window.
void lf_countAirportFiles()
{
    const bool msfs2020 = g_parMsfs2020.value;
    gf_showAirportFileCounts(gf_countFiles(msfs2020 ? g_mySimaddonDir() : g_mySimaddon2024Dir()),
                             gf_countFiles(msfs2020 ? g_myThirdpartyDir() : g_myThirdparty2024Dir()));
}

// The start-up is done: the run phase takes over the thread here.
void lf_handOverToRunPhase()
{
    lf_runPhase();
}

}  // namespace

std::string gf_mustRunFromFolderText()
{
    return fmt::format(fmt::runtime(errc::notInProgramFolderText), g_programName, g_programName);
}

void gf_stripCommunity(StringParameter& installPath)
{
    constexpr std::size_t minLength = 10;  // longer than 9 characters
    const std::string value = installPath.valueCopy();
    const std::string community = g_communityDirName().string();
    for (const char separator : {'\\', '/'}) {
        const std::string ending = separator + community;
        if (value.size() >= minLength && value.ends_with(ending)) {
            installPath.set(value.substr(0, value.size() - ending.size()));
            return;
        }
    }
}

std::int64_t gf_startUpHoldSeconds(std::int64_t elapsedSeconds)
{
    if (elapsedSeconds >= lf_rtRevisitSeconds) {
        return 0;
    }
    return std::min(lf_rtRevisitSeconds, lf_rtRevisitSeconds - elapsedSeconds);
}

void gf_setStartUpSleepForTest(StartUpSleep sleep)
{
    g_sleepForTest = sleep;
}

void gf_startUpZavik(std::stop_token)
{
    const ThreadCountGuard counted(g_startUpThreadName);
    try {
        lf_checkDocsFolder();
        if (!lf_startUpBody()) {
            gf_flushLog();
            return;
        }
        const std::int64_t elapsed = gf_nowUnixSeconds() - g_parLastEpochTime.value;
        fs::create_directories(g_myRegcodesDir());
        gf_storeHardwareThreads(std::thread::hardware_concurrency());
        g_activeWorkers = 0;
        lf_rescanWhenResultIsGone();
        lf_liveryStep();
        if (!gf_exitOrStopPending()) {
            lf_airportStep();
            lf_holdForRealTraffic(elapsed);
            lf_countAirportFiles();
            if (!gf_exitOrStopPending()) {
                lf_handOverToRunPhase();
            } else {
                gf_requestExit(ExitReason::userClosedSim, 1);
            }
        }
    } catch (...) {
        gf_handleException("lf_startUpZavik");
    }
    // However the start-up ended, its last line is on disk now.
    gf_flushLog();
}
