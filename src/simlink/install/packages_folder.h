#pragma once
// The simulator's packages folder: the folder holding "Community" (add-ons) and
// "Official" (MSFS 2020) or "Official2024" (MSFS 2024), for the simulator the
// MSFS_2020 check box selects. Found from the Steam default folder or from the
// InstalledPackagesPath line of the simulator's UserCfg.opt (Store, Steam, boxed).

#include "foundation/settings/parameter.h"

#include <filesystem>

// The detected packages folder, or empty. Start-up thread; writes no setting.
std::filesystem::path gf_detectPackagesPath();

// The setting that stores the packages folder of the selected simulator.
StringParameter& gf_selectedInstallPathParameter();
// The stored packages folder of the selected simulator joined with the sub-path.
std::filesystem::path gf_installSubPath(const std::filesystem::path& subPath);
