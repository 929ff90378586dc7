/*
 * Names an airport's files and picks the local folders for the selected simulator. The setting is
 * read at each call, so a folder kept from before a switch belongs to the other simulator.
 */
#include "airports/files/airport_file_names.h"

#include "airports/files/safe_path_names.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"

#include <string>

namespace fs = std::filesystem;

namespace {

fs::path lf_fileName(std::string_view icao, const char* extension)
{
    // The one gate for both names: callers have to test for an empty path, since joining it to a
    // folder would give the folder itself.
    if (!gf_isSafeNamePart(icao)) {
        return {};
    }
    return fs::path(std::string(icao) + extension);
}

}  // namespace

fs::path gf_apfFileName(std::string_view icao)
{
    return lf_fileName(icao, ".xml");
}

fs::path gf_linkFileName(std::string_view icao)
{
    return lf_fileName(icao, ".txt");
}

fs::path gf_thirdpartyFolder()
{
    return g_parMsfs2020.value ? g_myThirdpartyDir() : g_myThirdparty2024Dir();
}

fs::path gf_simaddonFolder()
{
    return g_parMsfs2020.value ? g_mySimaddonDir() : g_mySimaddon2024Dir();
}

fs::path gf_learnedFolder()
{
    return g_parMsfs2020.value ? g_learnedDir() : g_learned2024Dir();
}

fs::path gf_tbloFolder()
{
    return g_parMsfs2020.value ? g_tbloDirName() : g_tblo2024DirName();
}
