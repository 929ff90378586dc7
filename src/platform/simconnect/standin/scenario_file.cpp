/*
 * Builds a fixed list of possible scenario paths from two per-user folders and returns the first
 * that is a regular file, touching the disk only in that last step.
 */
#include "platform/simconnect/standin/scenario_file.h"

#include "platform/os/known_folders.h"

#include <system_error>

namespace simconnect::standin {

std::vector<std::filesystem::path> scenarioFileCandidates()
{
    const std::filesystem::path local = os::knownFolderPath(os::KnownFolder::localAppData);
    const std::filesystem::path roaming = os::knownFolderPath(os::KnownFolder::roamingAppData);
    const std::filesystem::path packages = local / "Packages";
    std::vector<std::filesystem::path> folders;
    // With local empty, packages is just the relative path "Packages" and would be looked up in
    // the working directory, so these entries are left out.
    if (!local.empty()) {
        folders.push_back(packages / "Microsoft.FlightSimulator_8wekyb3d8bbwe" / "LocalCache");  // Store 2020
        folders.push_back(packages / "Microsoft.Limitless_8wekyb3d8bbwe" / "LocalCache");        // Store 2024
    }
    if (!roaming.empty()) {
        folders.push_back(roaming / "Microsoft Flight Simulator");       // Steam 2020
        folders.push_back(roaming / "Microsoft Flight Simulator 2024");  // Steam 2024
    }
    // A second block for the same folder, because the list order is the search order and these two
    // come after the roaming ones.
    if (!local.empty()) {
        folders.push_back(packages / "Microsoft.FlightDashboard_8wekyb3d8bbwe" / "LocalCache");  // Steam, other layout
        folders.push_back(local / "MSFSPackages");                                               // boxed
    }
    std::vector<std::filesystem::path> files;
    for (const auto& folder : folders) {
        files.push_back(folder / scenarioFileName);
    }
    return files;
}

std::filesystem::path findScenarioFile()
{
    for (const auto& file : scenarioFileCandidates()) {
        // With the error code overload a path that can't be queried counts as no match instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            return file;
        }
    }
    return {};
}

}  // namespace simconnect::standin
