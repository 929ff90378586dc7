// The simulator's UserCfg.opt, read to find its packages folder. A "@" in the
// input stands for an existing packages folder of the run, so the fuzzer can
// reach the path that accepts a folder.

#include "fuzz_target.h"

#include "foundation/settings/settings_catalogue.h"
#include "simlink/install/packages_folder.h"
#include "simlink/install/path_text.h"
#include "support/fixture_texts.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace zfuzz {

namespace {

const fs::path& lf_packages()
{
    static const fs::path p = [] {
        const fs::path folder = workFolder().parent_path() / "packages";
        fs::create_directories(folder / "Community");
        fs::create_directories(folder / "Official");
        return folder;
    }();
    return p;
}

// Where the Store version of MSFS 2020 keeps it (the first place looked at).
fs::path lf_userCfg()
{
    return homeFolder() / ".local" / "share" / "Packages" / "Microsoft.FlightSimulator_8wekyb3d8bbwe" / "LocalCache" /
           "UserCfg.opt";
}

}  // namespace

std::vector<Seed> seeds()
{
    return {
        {"quoted", ztest::userCfgText(ztest::installedPackagesLine("@"))},
        {"more-after", ztest::userCfgText(ztest::installedPackagesLine("@") + " # set by the installer")},
        {"no-quotes", ztest::userCfgText("InstalledPackagesPath @")},
        {"two-lines", ztest::userCfgText(ztest::installedPackagesLine("/nowhere/Packages") + "\r\n" +
                                         ztest::installedPackagesLine("@"))},
    };
}

std::vector<std::string> dictionary()
{
    return {"InstalledPackagesPath", "\"@\"", "\r\n", "\xEF\xBB\xBF", "\xFF\xFE"};
}

void readInput(std::string_view input)
{
    std::string text(input);
    const std::string folder = gf_utf8FromPath(lf_packages());
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size())) {
        text.replace(at, 1, folder);
    }
    g_parMsfs2020.value = true;
    writeInput(lf_userCfg(), text);
    try {
        (void)gf_detectPackagesPath();
    } catch (const std::runtime_error&) {
        // A folder whose state cannot be queried is the program's reported error.
    }
}

}  // namespace zfuzz
