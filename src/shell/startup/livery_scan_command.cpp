/*
 * Frames gf_scanLiveries with log banners, picks its folder list and clears the scan setting
 * afterwards. The call is made even when scan is false, but then without status text, folder list
 * or change of setting. An exception from the folder check or the scan skips both the setting
 * change and the closing banner.
 */
#include "shell/startup/livery_scan_command.h"

#include "foundation/error_codes.h"
#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/scan/livery_scan.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t lf_liveryFolderSettings = 10;

// The non-empty lfolder0 to lfolder9, in key order.
std::vector<std::string> lf_userLiveryFolders()
{
    std::vector<std::string> folders;
    folders.reserve(lf_liveryFolderSettings);
    for (const StringParameter* folder : g_parLfolders) {
        // Empty settings close up: with only lfolder0 and lfolder3 filled, the list has two
        // elements.
        std::string value = folder->valueCopy();
        if (!value.empty()) {
            folders.push_back(std::move(value));
        }
    }
    return folders;
}

}  // namespace

void gf_runLiveryScan(bool scan)
{
    const bool automatic = g_parLigAutomatic.value;
    const bool prioritize = g_parLigPrioritize.value;
    if (scan) {
        // "prioritized " brings its own trailing blank, so the text reads correctly with or
        // without it.
        gf_showStatus(fmt::format("Scanning {}for liveries ...", prioritize && !automatic ? "prioritized " : ""),
                      false);
        gf_logLine(fmt::format("\n++++++++++++++++++++++++ liveries scan {} starts ++++++++++++++++++++++++++++++++",
                               automatic ? "automatic" : "manual"));
    } else {
        gf_logLine("\n++++++++++++++++++++++++ liveries scan starts ++++++++++++++++++++++++++++++++");
    }
    std::vector<std::string> folders;
    // An automatic scan passes the list on empty, so only a manual one can fail for lack of
    // folders.
    if (scan && !automatic) {
        folders = lf_userLiveryFolders();
        if (folders.empty()) {
            throw zvk::UserErrorException(errc::noLiveryFolders, errc::noLiveryFoldersText);
        }
    }
    const bool completed = gf_scanLiveries(scan, automatic, prioritize, folders);
    if (completed && scan) {
        g_parScanLiveries.value = false;
        g_parScanLiveries.save();
        g_parScanLiveries.setCheckMark();
        gf_repaintArea(WindowArea::Middle);
    }
    gf_logLine("-------------------------- liveries scan ends   --------------------------------\n");
}
