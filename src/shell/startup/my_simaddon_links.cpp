#include "shell/startup/my_simaddon_links.h"

#include "foundation/files/download.h"
#include "foundation/files/folder_helpers.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/settings/server_addresses.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/files/text_files.h"
#include "foundation/version.h"
#include "foundation/files/zip_archive.h"
#include "window_state/status_line.h"
#include "shell/startup/zip_entry_names.h"

#include <fmt/format.h>

#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* lf_serverFolder = "mysimaddon24";
constexpr const char* lf_linkExtension = ".txt";

struct Link {
    fs::path file;  // inside the folder
    std::string text;
};

// Every link of the archive, read before anything on disk changes; nothing
// when the archive cannot be opened, an entry cannot be read, or it holds no
// link (an empty set would wipe the user's links).
std::optional<std::vector<Link>> lf_readLinks(const fs::path& archivePath)
{
    ZipArchive archive(archivePath);
    if (!archive.open()) {
        gf_logWarning(fmt::format("could not open {}", archivePath.string()));
        return std::nullopt;
    }
    std::vector<Link> links;
    for (const ZipEntry& entry : archive.entries()) {
        if (entry.isFolder()) {
            continue;
        }
        const std::optional<fs::path> file = gf_mySimAddonLinkFile(entry.name);
        if (!file) {
            gf_logWarning(fmt::format("{}: entry \"{}\" skipped", archivePath.string(), entry.name));
            continue;
        }
        std::optional<std::string> text = archive.readAsText(entry);
        if (!text) {
            gf_logWarning(fmt::format("{}: entry \"{}\" could not be read", archivePath.string(), entry.name));
            return std::nullopt;
        }
        links.push_back({*file, std::move(*text)});
    }
    if (links.empty()) {
        gf_logWarning(fmt::format("{} holds no links", archivePath.string()));
        return std::nullopt;
    }
    return links;
}

// The new set is written beside the folder first, so a write that fails half
// way (a full disk) leaves the installed links as they are.
fs::path lf_stagingFolder()
{
    fs::path staging = g_mySimaddon2024Dir();
    staging += ".part";
    return staging;
}

void lf_removeStaging()
{
    std::error_code ec;
    fs::remove_all(lf_stagingFolder(), ec);
}

// Every link written whole into the staging folder; false (logged) when one is not.
bool lf_stageLinks(const std::vector<Link>& links)
{
    lf_removeStaging();  // what an earlier failure left
    fs::create_directory(lf_stagingFolder());
    for (const Link& link : links) {
        std::string error;
        if (!gf_writeTextFile(link.text, lf_stagingFolder() / link.file, false, &error)) {
            gf_logWarning(fmt::format("could not write {}: {}", (g_mySimaddon2024Dir() / link.file).string(), error));
            lf_removeStaging();
            return false;
        }
    }
    return true;
}

// An empty airports/my_simaddon2024 (emptied when it is there, else made),
// then the staged links moved into it.
void lf_installStaged()
{
    const fs::path& folder = g_mySimaddon2024Dir();
    if (fs::exists(folder)) {
        gf_removeFilesInFolder(folder);
    } else {
        fs::create_directory(folder);
    }
    for (const auto& entry : fs::directory_iterator(lf_stagingFolder())) {
        fs::rename(entry.path(), folder / entry.path().filename());
    }
    fs::remove(lf_stagingFolder());
}

}  // namespace

std::optional<fs::path> gf_mySimAddonLinkFile(std::string_view entryName)
{
    std::string_view name = gf_zipEntryFileName(entryName);
    // The last extension goes; a name that is nothing but one (".xml") stays whole.
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    return fs::path(std::string(name) + lf_linkExtension);
}

bool gf_mySimAddonMissing()
{
    return !fs::exists(g_mySimaddon2024Dir());
}

bool gf_updateMySimAddon()
{
    const std::string base = gf_downloadBaseUrl() + lf_serverFolder;
    Version online;
    {
        const CurlHandle handle = gf_newCurlHandle();
        online = gf_getOnlineVersion(handle.get(), base + "/version.json");
    }
    if (online == Version{}) {
        gf_logWarning("No mysimaddon version info found at the Zavik server?");
        return false;
    }
    const Version local = Version::parse(g_parMysimaddon24Version.valueCopy());
    if (online <= local && !gf_mySimAddonMissing()) {
        return false;
    }
    const fs::path& archivePath = g_mySimaddon2024Zip();
    {
        const CurlHandle handle = gf_newCurlHandle();
        if (!gf_downloadToFile(handle.get(), base + "/" + archivePath.string(), archivePath, true,
                               gf_downloadLimits(DownloadKind::addonAirportLinks))) {
            return false;
        }
    }
    // The archive stays on disk when it fails; the next download replaces it.
    const std::optional<std::vector<Link>> links = lf_readLinks(archivePath);
    if (!links) {
        return false;
    }
    if (!lf_stageLinks(*links)) {
        // The installed links and their version stay, so the next start tries again.
        return false;
    }
    lf_installStaged();
    gf_showStatus(fmt::format("{} extracted {} files", archivePath.string(), links->size()), true);
    if (fs::exists(archivePath)) {
        fs::remove(archivePath);
    }
    g_parMysimaddon24Version.set(online.toString());
    gf_showStatus(fmt::format("MySimadon2024 has been updated to version {}", online.toString()), true);
    return true;
}
