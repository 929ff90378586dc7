#include "shell/startup/airport_scan_command.h"

#include "airports/airport_names.h"
#include "airports/scan/addon_airport_scan.h"
#include "foundation/files/folder_helpers.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/exit/exit_request.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"

#include <string>
#include <vector>

namespace {

constexpr std::size_t lf_folderListReserve = 10;

}  // namespace

void gf_runAirportScan()
{
    gf_showStatus("Scanning for addon airports ...", false);
    gf_logLine(std::string("\n++++++++++++++++++++++++ airports scan ") + "starts +++++++++++++++++++++++++++++");
    gf_readAirportNames();
    const bool msfs2020 = g_parMsfs2020.value;
    // MSFS 2024's simaddon folder holds the server's links; only a scan for MSFS 2020 refills it.
    if (msfs2020) {
        gf_removeFilesInFolder(g_mySimaddonDir());
    }
    gf_removeFilesInFolder(msfs2020 ? g_myThirdpartyDir() : g_myThirdparty2024Dir());
    std::vector<std::string> folders;
    folders.reserve(lf_folderListReserve);
    if (!gf_scanAddonAirports(folders)) {
        gf_showStatus("Warning: Scan has not found any add-on airports", true);
    }
    // A scan cut short by an exit or stop is not done: the next start scans again.
    if (!gf_exitOrStopPending()) {
        g_parScanAirports.value = false;
        g_parScanAirports.save();
        g_parScanAirports.setCheckMark();
        gf_repaintArea(WindowArea::Middle);
    }
    g_airportNames.clear();
    gf_logLine("-------------------------- airports scan ends    ----------------------------\n");
}
