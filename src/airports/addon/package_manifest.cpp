/*
 * Finds the manifest.json that belongs to a scenery file and takes the maker's texts from it.
 * gf_searchManifest is the entry that catches: the functions below it let listing and JSON errors
 * pass, and it turns them into a log line and an empty result. lf_search first tries the package
 * folder below "Community", then the folders from the root down. Each manifest found goes through
 * lf_readFound, which logs it and has gf_readManifest parse it.
 */
#include "airports/addon/package_manifest.h"

#include "airports/scan/scan_log.h"
#include "foundation/files/text_files.h"
#include "foundation/program_paths.h"
#include "simlink/install/path_text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int lf_manifestReserveLines = 48;

std::string lf_makerText(const nlohmann::json& manifest, const char* key)
{
    const auto value = manifest.find(key);
    if (value == manifest.end() || value->is_null() || ((value->is_object() || value->is_array()) && value->empty())) {
        return {};
    }
    return value->get<std::string>();  // any other kind throws
}

// The package folder of a file below "Community": the folder after the first
// path component that holds the word, when the file lies below that folder.
fs::path lf_packageFolder(const fs::path& bglPath)
{
    const std::string community = g_communityDirName().string();
    fs::path folder;
    bool communitySeen = false;
    for (auto part = bglPath.begin(); part != bglPath.end(); ++part) {
        folder /= *part;
        // Tested before communitySeen is updated, so the component after the match is taken:
        // "/sim/Community/pkg/a.bgl" gives "/sim/Community/pkg". For "/sim/Community/a.bgl" that
        // component is the file itself, and the result is empty.
        if (communitySeen) {
            return std::next(part) != bglPath.end() ? folder : fs::path();
        }
        communitySeen = part->string().find(community) != std::string::npos;
    }
    return {};
}

std::optional<ManifestInfo> lf_readFound(const fs::path& manifest)
{
    gf_addScanLogLine(gf_utf8FromPath(manifest) + " found");
    return gf_readManifest(manifest);
}

std::optional<ManifestInfo> lf_search(const fs::path& bglPath)
{
    const fs::path package = lf_packageFolder(bglPath);
    if (!package.empty() && fs::is_directory(package)) {
        const fs::path manifest = gf_findManifestIn(package);
        if (!manifest.empty()) {
            // Returned even when the file could not be read; the folders above are then not tried.
            return lf_readFound(manifest);
        }
    }
    // From the root down: an outer manifest comes before the package's own.
    std::vector<fs::path> folders;
    for (fs::path folder = bglPath.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        folders.push_back(folder);
        // The parent of a root is the root itself, so without this break the loop would never end.
        // A relative path ends at the empty parent instead.
        if (folder == folder.parent_path()) {
            break;
        }
    }
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        const fs::path manifest = gf_findManifestIn(*folder);
        if (manifest.empty()) {
            continue;
        }
        // An unreadable manifest lets the search go on to the next folder. One without maker texts
        // still counts as a result and ends it, and a parse error leaves the loop as an exception.
        if (auto info = lf_readFound(manifest)) {
            return info;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ManifestInfo> gf_searchManifest(const fs::path& bglPath)
{
    gf_addScanLogLine("Searching for the manifest file ... ");
    try {
        return lf_search(bglPath);
    } catch (const std::exception& e) {
        gf_addScanLogLine(fmt::format("exception in lf_searchManifest: {}", e.what()));
    }
    return std::nullopt;
}

fs::path gf_findManifestIn(const fs::path& folder)
{
    if (!fs::is_directory(folder)) {
        return {};
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const fs::path& path = entry.path();
        if (path.stem() == "manifest" && path.extension() == ".json" && entry.is_regular_file()) {
            return path;
        }
    }
    return {};
}

std::optional<ManifestInfo> gf_readManifest(const fs::path& path)
{
    TextFile file{path, {}};
    const std::vector<std::string>* lines = file.readLines(lf_manifestReserveLines);
    if (lines == nullptr) {
        return std::nullopt;
    }
    // Joining the lines without breaks is harmless, since JSON needs none between its tokens.
    std::string text;
    for (const std::string& line : *lines) {
        text += line;
    }
    const nlohmann::json manifest = nlohmann::json::parse(text);
    // Valid JSON that is no object, such as "[]", gives empty texts and not nothing, so it ends
    // the search too.
    if (!manifest.is_object()) {
        return ManifestInfo{};
    }
    return ManifestInfo{lf_makerText(manifest, "manufacturer"), lf_makerText(manifest, "creator")};
}
