/*
 * Passes the third party folder's airport files through the server and maker checks and copies
 * those that pass into a freshly made folder. A file that fails a check or is not copied is
 * skipped and the walk goes on, while an error raised by the file system ends it. A run that
 * copies nothing removes the folder again.
 */
#include "airports/scan/tblo_copies.h"

#include "airports/files/airport_file_names.h"
#include "airports/park/airport_file_checks.h"
#include "foundation/files/folder_helpers.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

std::atomic<std::int32_t> g_tbloCopyCount{0};

void gf_copyForOfflineLearning()
{
    const fs::path thirdparty = gf_thirdpartyFolder();
    const std::vector<std::string> icaos = gf_listIcaoXmlFiles(thirdparty);
    const fs::path tblo = gf_tbloFolder();
    // Done before the test for an empty list, so copies of an earlier run go even when there are
    // no files now. A folder that does not exist is no error.
    fs::remove_all(tblo);
    if (icaos.empty()) {
        return;
    }
    fs::create_directory(tblo);
    std::int32_t copied = 0;
    for (const std::string& icao : icaos) {
        const fs::path source = thirdparty / gf_apfFileName(icao);
        // This publisher's KMCI is known not to be learnable.
        if (icao == "KMCI" && gf_readApfPublisher(source) == "TropicalSim") {
            gf_removeIfExists(source);
            continue;
        }
        // An empty text from the maker check means the file passed. The server check comes first
        // and costs a download for each airport.
        if (!gf_offlineLearningCandidate(icao) || !gf_checkApfMakerInfo(source).empty()) {
            continue;
        }
        const fs::path target = tblo / gf_apfFileName(icao);
        if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing)) {
            gf_logWarning(fmt::format("\"{}\" failed to copy \"{}\"", source.string(), target.string()));
            continue;
        }
        gf_logLine(fmt::format("{} copied to {}", icao, target.string()));
        ++copied;
        // Reached only after a successful copy, so the source is not deleted without a copy in the
        // folder. Without a link file the source stays.
        if (fs::exists(thirdparty / gf_linkFileName(icao))) {
            fs::remove(source);  // the link serves the airport; the copy waits in the folder
        }
    }
    if (copied == 0) {
        gf_logLine("All your third party airports are done, no off line learning needed.");
        fs::remove_all(tblo);
        return;
    }
    g_tbloCopyCount += copied;
    gf_logLine("");
    const std::string folder = fs::absolute(tblo).string();
    const std::string contact = g_parTbloContact.valueCopy();
    // Without an address there is nobody to send the folder to: only say where it is.
    gf_logWarning(contact.empty()
                      ? fmt::format("Airport files for off-line learning are in \"{}\"", folder)
                      : fmt::format("zip folder \"{}\", and mail to \"{}\" please!\\n", folder, contact));
}
