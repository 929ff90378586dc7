/*
 * Runs the livery part of the start-up, by reading back the last result or by a new scan. A scan
 * collects everything in g_scannedLiveries, and each later step changes that same list:
 * correction, removal by priority, sorting, writing and building the index. The order matters,
 * because each step works on what the one before it left.
 */
#include "liveries/scan/livery_scan.h"

#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "liveries/index/livery_processing.h"
#include "liveries/liveries_error_codes.h"
#include "liveries/regcodes/dont_use_title_reading.h"
#include "liveries/scan/dbase_correction.h"
#include "liveries/scan/liveries_file.h"
#include "liveries/scan/livery_data.h"
#include "liveries/scan/livery_folders.h"
#include "liveries/scan/scan_report_files.h"
#include "liveries/scan/scan_reports.h"
#include "foundation/exit/exit_request.h"
#include "window_state/status_line.h"
#include "window_state/window_display.h"
#include "simlink/install/packages_folder.h"

#include <fmt/format.h>

#include <filesystem>

namespace {

// The packages go behind the user's folders and so come later in priority. When no package is
// recognised, the Community folder itself is scanned as one folder.
void lf_appendAutomaticFolders(std::vector<std::string>& folders)
{
    const std::filesystem::path community = gf_installSubPath(g_communityDirName());
    if (community.empty()) {
        return;
    }
    std::vector<std::string> found;
    gf_findAutomaticLiveryFolders(community, found);
    if (found.empty()) {
        gf_logLine(fmt::format("Automatic scan found folder: \"{}\"", community.string()));
        folders.push_back(community.string());
        return;
    }
    folders.insert(folders.end(), found.begin(), found.end());
}

// A scan cut short by an exit or stop leaves nothing behind.
bool lf_dropCutShortScan()
{
    gf_clearScanReports();
    g_scannedLiveries.clear();
    return false;
}

}  // namespace

bool gf_scanLiveries(bool scan, bool automatic, bool prioritize, std::vector<std::string>& folders)
{
    if (!scan) {
        gf_readBackLiveries();
        return true;
    }
    // The tally starts with a previous size of 0, so liveries left in the list would be counted as
    // found in the first folder.
    g_scannedLiveries.clear();
    gf_deleteScanReports();
    gf_readDontUseTitles();
    if (automatic) {
        lf_appendAutomaticFolders(folders);
    }
    // One tally serves all folders, as it carries the priority on: of three folders with the
    // second missing, the first gets 1 and the third 2.
    LiveryFolderTally tally;
    for (const std::string& folder : folders) {
        gf_scanLiveryFolder(tally, folder);
    }
    // Tested before the empty list, or a scan stopped early would be raised as one that found no
    // liveries.
    if (gf_exitOrStopPending()) {
        return lf_dropCutShortScan();
    }
    if (g_scannedLiveries.empty()) {
        gf_showLiveryCount(0);
        gf_clearScanReports();
        gf_clearStatus();
        throw zvk::UserErrorException(errc::noLiveries, errc::noLiveriesFoundText);
    }
    if (folders.size() > 1) {
        gf_logLine(fmt::format("{} in total", tally.total));
    }
    for (LiveryData& livery : g_scannedLiveries) {
        gf_applyDbaseToLivery(livery);
    }
    if (prioritize) {
        // Groups by airline and type, so it runs after the correction, and it adds report lines,
        // so it runs before the reports are written. With DLH A320 at priorities 1 and 3, those of
        // 3 go.
        gf_removeLowerPriorityLiveries();
    }
    gf_writeScanReports();
    // The walk added the files' liveries in walk order; the stable sort puts
    // them in the file's order, and a livery equal to the one before it goes.
    g_scannedLiveries.sort();
    // Equality also compares cargo, so two liveries that differ in cargo alone both stay.
    g_scannedLiveries.unique();
    gf_clearScanReports();
    gf_clearStatus();
    gf_writeLiveriesXml();
    gf_processScannedLiveries();
    g_scannedLiveries.clear();
    return true;
}
