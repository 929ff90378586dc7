#include "liveries/scan/livery_folders.h"

#include "foundation/log.h"
#include "liveries/scan/livery_data.h"
#include "liveries/scan/livery_walk.h"
#include "foundation/exit/exit_request.h"
#include "simlink/install/path_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace fs = std::filesystem;

namespace {

bool lf_holds(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

// The package words, tested on the entry's whole path (case-sensitive).
bool lf_isAiTrafficPackage(std::string_view path)
{
    const bool oci = lf_holds(path, "aig-aitraffic-oci") && !lf_holds(path, "_CVT_");  // the "-beta" one included
    return oci || lf_holds(path, "fsltl-traffic-base") || lf_holds(path, "justflight-aircraft-traffic-fleet");
}

}  // namespace

void gf_scanLiveryFolder(LiveryFolderTally& tally, const std::string& folder)
{
    if (folder.empty()) {
        return;
    }
    const fs::path root = gf_pathFromUtf8(folder);
    if (!fs::exists(root)) {
        gf_logLine(folder + " does not exist, skipped!");
        return;
    }
    if (!fs::is_directory(root)) {
        gf_logLine(folder + " is not a folder name, skipped!");
        return;
    }
    if (tally.priority < g_lowestLiveryPriority) {
        ++tally.priority;
    }
    if (gf_exitOrStopPending()) {
        return;
    }
    gf_walkLiveryFolder(tally.priority, root);
    // A walk cut short counted only part of the folder: its result is dropped, and no count is logged.
    if (gf_exitOrStopPending()) {
        return;
    }
    const std::uint64_t size = g_scannedLiveries.size();
    if (size == 0) {
        gf_logLine(fmt::format("No liveries {}", "found in " + folder));
        return;
    }
    const std::uint64_t added = size - tally.sizeBefore;
    gf_logLine(fmt::format("{} liverie{} {}", added, added == 1 ? "" : "s", "found in " + folder));
    tally.total += added;
    tally.sizeBefore = size;
}

void gf_findAutomaticLiveryFolders(const fs::path& community, std::vector<std::string>& found)
{
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(community)) {
        paths.push_back(entry.path().string());
    }
    // Name order: the priorities follow it, whatever order the file system lists in.
    std::sort(paths.begin(), paths.end());
    for (std::string& path : paths) {
        if (lf_isAiTrafficPackage(path)) {
            gf_logLine(fmt::format("Automatic scan found: \"{}\"", path));
            found.push_back(std::move(path));
        }
    }
}
