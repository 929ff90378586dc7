#include "airports/scan/addon_airport_scan.h"

#include "airports/addon/addon_links.h"
#include "airports/files/airport_file_names.h"
#include "airports/scan/bgl_file_checks.h"
#include "airports/scan/bgl_scan_task.h"
#include "airports/scan/scan_log.h"
#include "airports/scan/tblo_copies.h"
#include "foundation/files/file_replace.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/worker_throttle.h"
#include "foundation/exit/exit_request.h"
#include "window_state/status_line.h"
#include "window_state/window_display.h"
#include "simlink/install/packages_folder.h"
#include "simlink/install/path_text.h"

#include <fmt/format.h>

#include <array>
#include <deque>
#include <future>
#include <ostream>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char* lf_warning = "===> ";

std::atomic<AirportScanTask> g_taskForTest{nullptr};

// Packages of aircraft, tutorials, missions and ground services hold no
// airports worth a stand list (case-sensitive, in this order).
constexpr std::array<std::string_view, 14> lf_skippedFolderWords{
    "fs-base",       "tutorials",  "aircraft",           "bushtrip", "discovery", "point-of-interest", "simobjects",
    "vcockpits",     "aig-aitraffic", "justflight-aicraft", "fsltl", "gsx-pro",   "gsx-world",         "landingchallenge"};
// Scenery files of these kinds place objects or heliports, not an airport's stands.
constexpr std::array<std::string_view, 3> lf_skippedFileWords{"statics", "AFCAD Updates", "_heliports"};

// The length of UTF-8 text in UTF-16 units, as the simulator's platform counts path lengths.
std::size_t lf_utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1;  // a four-byte sequence needs a surrogate pair
        }
    }
    return units;
}

using TaskError = std::optional<std::string>;  // the task's error text, if any

// The error text of the exception being handled, taken on the task's own thread:
// an exception handed to another thread through a future is freed there, which
// ThreadSanitizer cannot follow into the uninstrumented run-time library.
std::string lf_currentErrorText()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Whether a scenery file is worth a task: its extension, no skipped word, an airport section.
bool lf_usableBgl(const fs::directory_entry& entry, const std::string& pathText)
{
    if (!entry.is_regular_file() || !gf_isBglExtension(entry.path().extension().string())) {
        return false;
    }
    for (const std::string_view word : lf_skippedFileWords) {
        if (pathText.find(word) != std::string::npos) {
            return false;
        }
    }
    return gf_bglHasAirportSection(entry.path());
}

// The task's slot is taken before its thread starts (and given back if it does
// not start); the future reports the task's end with its error text, if any.
// Nothing starts when an exit or stop came while the walk waited for a slot.
std::optional<std::future<TaskError>> lf_startTask(const fs::path& path)
{
    gf_waitForWorkerSlot();
    if (gf_exitOrStopPending()) {
        return std::nullopt;
    }
    std::promise<TaskError> done;
    std::future<TaskError> future = done.get_future();
    std::thread([slot = WorkerSlot(), path, done = std::move(done)]() mutable {
        try {
            const AirportScanTask task = g_taskForTest.load();
            (task != nullptr ? task : gf_toParkingPositions)(path, std::move(slot));
            done.set_value(std::nullopt);
        } catch (...) {
            done.set_value(lf_currentErrorText());
        }
    }).detach();
    return future;
}

// Waits for the task; its error, if any.
TaskError lf_wait(std::future<TaskError>& task)
{
    return task.get();
}

void lf_searchAirportsInFolder(const fs::path& folder)
{
    const std::string root = gf_utf8FromPath(folder);
    gf_addScanLogLine("Scanning for addon airports in " + root);
    std::deque<std::future<TaskError>> pending;
    const auto options = fs::directory_options::follow_directory_symlink | fs::directory_options::skip_permission_denied;
    std::error_code ec;
    // Links are followed (packages are often linked in), each folder once: a
    // link back into the walk, or a package linked in twice, is not walked again.
    std::set<fs::path> walkedFolders{fs::canonical(folder, ec)};
    fs::recursive_directory_iterator it(folder, options, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string pathText;
        try {
            const fs::directory_entry& entry = *it;
            pathText = gf_utf8FromPath(entry.path());
            if (gf_skipScanPath(pathText, root)) {
                if (entry.is_directory()) {
                    it.disable_recursion_pending();
                }
                continue;
            }
            if (entry.is_directory()) {
                std::error_code linkError;
                const fs::path walked = fs::canonical(entry.path(), linkError);
                if (linkError || !walkedFolders.insert(walked).second) {
                    it.disable_recursion_pending();
                }
                continue;
            }
            if (!lf_usableBgl(entry, pathText)) {
                continue;
            }
            std::optional<std::future<TaskError>> task;
            if (!gf_exitOrStopPending()) {
                task = lf_startTask(entry.path());
            }
            if (!task) {
                break;  // the tasks already running are still waited for
            }
            pending.push_back(std::move(*task));
            if (pending.size() > static_cast<std::size_t>(std::max(g_hardwareThreads.load(), 1))) {
                const std::size_t count = pending.size();
                const std::optional<std::string> error = lf_wait(pending.front());
                pending.pop_front();
                if (error) {
                    gf_addScanLogLine(fmt::format("{} airports search aborted, futs inner, \n{}\n{}\n{}", lf_warning,
                                                  *error, count, pathText));
                }
            }
        } catch (const std::exception& e) {
            gf_addScanLogLine(
                fmt::format("{} airports search in folder {} aborted, cause: {}", lf_warning, root, e.what()));
        }
    }
    if (ec) {
        gf_addScanLogLine(fmt::format("{} airports search in folder {} aborted because of iterator problem: {}",
                                      lf_warning, root, ec.message()));
    }
    for (std::future<TaskError>& task : pending) {
        if (const std::optional<std::string> error = lf_wait(task)) {
            gf_addScanLogLine(
                fmt::format("{} airports search in {} aborted, futs outer error: {}", lf_warning, root, *error));
        }
    }
}

void lf_writeReport()
{
    const fs::path& report = g_airportsScanLogFile();
    std::string error;
    const bool written = gf_replaceFileFrom(
        report,
        [](std::ostream& out) {
            for (const std::string& line : g_scanLogLines) {
                out << line << '\n';
            }
        },
        &error);
    if (written) {
        gf_logLine(report.string() + " written");
    } else {
        gf_logWarning(fmt::format("{} could not be written: {}", report.string(), error));
    }
}

}  // namespace

void gf_setAirportScanTaskForTest(AirportScanTask task)
{
    g_taskForTest = task;
}

bool gf_skipScanPath(std::string_view path, std::string_view rootFolder)
{
    if (lf_utf16Length(path) >= g_scanPathLengthLimit) {
        return true;
    }
    // Only the part below the root: the user's own folders above it may hold any word.
    const std::string_view below = path.starts_with(rootFolder) ? path.substr(rootFolder.size()) : path;
    for (const std::string_view word : lf_skippedFolderWords) {
        if (below.find(word) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

void gf_scanAirportFolder(const std::string& folder)
{
    if (folder.empty()) {
        return;
    }
    const fs::path path = gf_pathFromUtf8(folder);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        throw fs::filesystem_error("status", path, ec);
    }
    if (!fs::exists(status)) {
        gf_showStatus(folder + " does not exist, skipped!", true);
    } else if (!fs::is_directory(status)) {
        gf_showStatus(folder + " is not a folder name, skipped!", true);
    } else {
        lf_searchAirportsInFolder(path);
    }
}

bool gf_scanAddonAirports(std::vector<std::string>& folders)
{
    std::error_code ec;
    const fs::path& report = g_airportsScanLogFile();
    if (fs::exists(report, ec) && !fs::remove(report, ec)) {
        gf_logLine("problems with removing previous files (maybe still open?)");
    }
    g_tbloCopyCount = 0;
    g_addonAirportsFound = false;  // this scan's result, not an earlier one's
    {
        const std::lock_guard lock(g_scanLogMutex);
        g_scanLogLines.clear();
        g_scanLogLines.reserve(g_scanLogReserveLines);
    }
    if (g_parMsfs2020.value) {
        folders.push_back(gf_utf8FromPath(gf_installSubPath(g_officialDirName())));
    }
    folders.push_back(gf_utf8FromPath(gf_installSubPath(g_communityDirName())));
    for (const std::string& folder : folders) {
        gf_scanAirportFolder(folder);
    }
    // Every task has ended: the report and the airport folders are complete.
    lf_writeReport();
    gf_clearStatus();
    g_scanLogLines.clear();
    gf_copyForOfflineLearning();
    gf_showTbloAirports(g_tbloCopyCount, gf_utf8FromPath(gf_tbloFolder()));
    if (g_addonAirportsFound) {
        gf_logLine("Airports scan successful");
    }
    return g_addonAirportsFound;
}
