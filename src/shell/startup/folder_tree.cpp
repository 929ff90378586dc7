/*
 * Brings the folder tree to its expected state in two passes: missing folders are made first, then
 * leftovers of older releases are deleted. Each step asks the disk beforehand, so a second run
 * over a finished tree changes nothing. The helpers turn a failed call into a filesystem_error,
 * which ends the run there and keeps what earlier steps did.
 */
#include "shell/startup/folder_tree.h"

#include "foundation/files/folder_helpers.h"
#include "foundation/program_paths.h"
#include "shell/startup/file_status.h"

#include <array>
#include <filesystem>
#include <functional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Left by older releases in the input folder.
const fs::path& lf_oldRegcodesAigDir()
{
    // Joined on the first call and then kept, so a later change of g_inputDir() would not show
    // here.
    static const fs::path p = g_inputDir() / "regcodesAIG";
    return p;
}

const fs::path& lf_oldAigRegcodesXml()
{
    static const fs::path p = g_inputDir() / g_oldAigRegcodesFile();
    return p;
}

const fs::path& lf_oldDbaseXml()
{
    static const fs::path p = g_inputDir() / "dbase.xml";
    return p;
}

[[noreturn]] void lf_raise(const char* operation, const fs::path& path, std::error_code ec)
{
    throw fs::filesystem_error(operation, path, ec);
}

bool lf_exists(const fs::path& path)
{
    return fs::exists(gf_statusOrRaise("exists", path));
}

void lf_createFolder(const fs::path& path)
{
    std::error_code ec;
    // Makes one level only: a missing parent is an error, hence the order of the list in
    // gf_createFolderTree.
    fs::create_directory(path, ec);
    if (ec) {
        lf_raise("create_directory", path, ec);
    }
}

void lf_remove(const fs::path& path)
{
    std::error_code ec;
    // A path already gone sets no error, but a folder that still holds something does, since
    // nothing is deleted recursively.
    fs::remove(path, ec);
    if (ec) {
        lf_raise("remove", path, ec);
    }
}

// Empties the folder (with `empty`) and removes it, when it exists.
void lf_removeOldFolder(const fs::path& folder, const std::function<void()>& empty)
{
    if (lf_exists(folder)) {
        empty();
        lf_remove(folder);
    }
}

void lf_removeOldFile(const fs::path& file)
{
    if (lf_exists(file)) {
        lf_remove(file);
    }
}

}  // namespace

void gf_createFolderTree()
{
    // Parents before their sub-folders.
    const std::array<const fs::path*, 12> outputAndLearned{
        &g_outputDir(),
        &g_outputInfoDir(),
        &g_outputErrorsDir(),
        &g_airportsDir(),
        &g_learnedDir(),
        &g_learned2024Dir(),
        &g_learnedStockDir(),
        &g_learned2024StockDir(),
        &g_learnedSimaddonDir(),
        &g_learned2024SimaddonDir(),
        &g_learnedThirdpartyDir(),
        &g_learned2024ThirdpartyDir(),
    };
    for (const fs::path* folder : outputAndLearned) {
        if (!lf_exists(*folder)) {
            lf_createFolder(*folder);
        }
    }
    // my_simaddon2024 is made by the download of its links, not here.
    const std::array<const fs::path*, 3> userAirports{&g_mySimaddonDir(), &g_myThirdpartyDir(),
                                                      &g_myThirdparty2024Dir()};
    for (const fs::path* folder : userAirports) {
        // Only a directory counts here, while in the loop above anything that exists under the
        // name is enough.
        if (!fs::is_directory(gf_statusOrRaise("status", *folder))) {
            lf_createFolder(*folder);
        }
    }

    // These three folders go before g_archiveDir() itself, because lf_remove takes only an empty
    // folder; anything else left inside makes it raise.
    if (lf_exists(g_archiveDir())) {
        lf_removeOldFolder(g_archiveStockDir(), [] { gf_removeFilesInFolder(g_archiveStockDir()); });
        lf_removeOldFolder(g_archiveSimaddonDir(), [] { gf_removeFilesInFolder(g_archiveSimaddonDir()); });
        lf_removeOldFolder(g_archiveThirdpartyDir(), [] { gf_clearThirdpartyArchive(); });
        lf_remove(g_archiveDir());
    }
    lf_removeOldFolder(lf_oldRegcodesAigDir(), [] { gf_removeFilesInFolder(lf_oldRegcodesAigDir()); });
    lf_removeOldFile(lf_oldAigRegcodesXml());
    lf_removeOldFile(lf_oldDbaseXml());
}
