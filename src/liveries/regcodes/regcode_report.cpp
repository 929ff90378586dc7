/*
 * Holds the report lines that the registration readers append and writes them to disk in one go.
 * gf_writeOfflineRegcodeReport has to run after all of the readers, since lines added later would
 * not reach the file.
 */
#include "liveries/regcodes/regcode_report.h"

#include "foundation/files/folder_helpers.h"
#include "foundation/files/text_files.h"
#include "foundation/program_paths.h"
#include "liveries/regcodes/regcode_titles.h"

#include <filesystem>

std::vector<std::string> g_offlineRegcodeReport;

void gf_writeOfflineRegcodeReport()
{
    const std::filesystem::path& file = g_offlineRegcodesFile();
    // Removed before the test for an empty report, so that a build with nothing to report does not
    // leave the previous one's file behind.
    gf_removeIfExists(file);
    if (g_offlineRegcodeReport.empty()) {
        return;
    }
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!gf_writeLines(g_offlineRegcodeReport, file, &error)) {
        gf_logWarning(fmt::format("could not write {}: {}", file.string(), error));
        return;
    }
    gf_logLine(fmt::format("Offline regcode files processed, results can be found in \"{}\"", file.string()));
    if (!g_specialLiveryTitles.empty()) {
        gf_logLine(fmt::format("{} special liveries", g_specialLiveryTitles.size()));
    }
}
