/*
 * Finds the packages folder of the selected simulator and builds paths below the stored one.
 * Detection tries the default Steam folder first and then the path named in UserCfg.opt, and
 * accepts a candidate only when lf_isPackagesFolder finds both expected subfolders in it. The
 * simulator setting is read afresh whenever a name depends on it, so it must not change during a
 * detection. A search without success gives an empty path, not an error.
 */
#include "simlink/install/packages_folder.h"

#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/files/text_files.h"
#include "simlink/install/path_text.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view lf_userCfgName = "UserCfg.opt";
constexpr std::string_view lf_installedPackagesKey = "InstalledPackagesPath";
constexpr std::string_view lf_steamDashboardFamily = "Microsoft.FlightDashboard_8wekyb3d8bbwe";

bool lf_msfs2020()
{
    return g_parMsfs2020.value.load();
}

fs::path lf_storePackageFamily()
{
    return lf_msfs2020() ? "Microsoft.FlightSimulator_8wekyb3d8bbwe" : "Microsoft.Limitless_8wekyb3d8bbwe";
}

fs::path lf_simFolderName()
{
    return lf_msfs2020() ? "Microsoft Flight Simulator" : "Microsoft Flight Simulator 2024";
}

const fs::path& lf_officialDirName()
{
    return lf_msfs2020() ? g_officialDirName() : g_official2024DirName();
}

// Takes the first of the four places where the file exists and logs each miss. When none has it,
// the last candidate is returned all the same, so the caller must check the file again.
fs::path lf_findUserCfg()
{
    const fs::path roaming = gf_knownFolderPath(os::KnownFolder::roamingAppData);
    const fs::path local = gf_knownFolderPath(os::KnownFolder::localAppData);
    const std::array<std::pair<std::string_view, fs::path>, 4> candidates{{
        {"Store", local / "Packages" / lf_storePackageFamily() / "LocalCache" / lf_userCfgName},
        {"Steam1", roaming / lf_simFolderName() / lf_userCfgName},
        {"Steam2", local / "Packages" / lf_steamDashboardFamily / "LocalCache" / lf_userCfgName},
        {"Boxed", local / "MSFSPackages" / lf_userCfgName},
    }};
    for (const auto& [label, file] : candidates) {
        if (gf_pathExists(file)) {
            return file;
        }
        gf_logLine(fmt::format("MSFS detection, no {}:{}", label, gf_utf8FromPath(file)));
    }
    return candidates.back().second;
}

fs::path lf_steamPackagesPath()
{
    const fs::path packages = gf_knownFolderPath(os::KnownFolder::roamingAppData) / lf_simFolderName() / "Packages";
    if (!gf_pathExists(packages)) {
        return {};
    }
    gf_logLine(fmt::format("Steam packages:{}", gf_utf8FromPath(packages)));
    return packages;
}

// True when the line holds the key; result := the folder between its first two
// double quotes (the whole line without quotes), or empty when that is not an
// existing path.
bool lf_quotedPath(fs::path& result, const std::string& line)
{
    if (line.find(lf_installedPackagesKey) == std::string::npos) {
        return false;
    }
    // With InstalledPackagesPath "D:\Sim" the quotes are at 22 and 29, so the 6 characters from 23
    // on are taken. A lone quote or an empty pair leaves value empty.
    std::string value;
    if (const std::size_t first = line.find('"'); first == std::string::npos) {
        value = line;
    } else if (const std::size_t second = line.find('"', first + 1);
               second != std::string::npos && second > first + 1) {
        value = line.substr(first + 1, second - first - 1);
    }
    result = gf_pathFromUtf8(value);
    if (!gf_pathExists(result)) {
        result.clear();
    }
    return true;
}

fs::path lf_installedPackagesPath()
{
    const fs::path userCfg = lf_findUserCfg();
    if (!gf_pathExists(userCfg)) {
        gf_logLine("No UserCfg.opt found?");
        return {};
    }
    fs::path result;
    TextFile file{userCfg, {}};
    if (const std::vector<std::string>* lines = file.readLines(0); lines != nullptr) {
        for (const std::string& line : *lines) {
            // The first line with the key ends the search, even when its path does not exist and
            // result stays empty.
            if (lf_quotedPath(result, line)) {
                break;
            }
        }
    }
    gf_logLine(fmt::format("UserCfg.opt: InstalledPackagesPath={}", result.empty() ? "???" : gf_utf8FromPath(result)));
    return result;
}

bool lf_isPackagesFolder(const fs::path& path)
{
    // The empty test comes first because a name joined to an empty path is relative and would be
    // looked up in the current directory.
    return !path.empty() && gf_pathExists(path) && gf_pathExists(path / g_communityDirName()) &&
           gf_pathExists(path / lf_officialDirName());
}

}  // namespace

fs::path gf_detectPackagesPath()
{
    // When the Steam folder passes the test, UserCfg.opt is not read at all.
    if (fs::path steam = lf_steamPackagesPath(); lf_isPackagesFolder(steam)) {
        return steam;
    }
    if (fs::path installed = lf_installedPackagesPath(); lf_isPackagesFolder(installed)) {
        return installed;
    }
    return {};
}

StringParameter& gf_selectedInstallPathParameter()
{
    return lf_msfs2020() ? g_parMsfsInstallPath : g_parMsfs2024InstallPath;
}

fs::path gf_installSubPath(const fs::path& subPath)
{
    // An absolute subPath would replace the stored folder in this join, and an empty setting gives
    // subPath alone, so subPath should be relative and the setting filled.
    return gf_pathFromUtf8(gf_selectedInstallPathParameter().valueCopy()) / subPath;
}
