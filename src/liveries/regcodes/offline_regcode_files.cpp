/*
 * Finds the user's text files and enters their registrations into g_regcodeTitles.
 * gf_readOfflineRegcodeFiles takes the files in name order, splits them into lines and passes each
 * non-empty one to lf_readOfflineRegcodeLine, which resolves the title and hands every
 * registration to lf_addOfflineRegcode. Counts are kept per file and end in one summary line.
 * Since a later mapping replaces an earlier one, the last file in name order wins.
 */
#include "liveries/regcodes/offline_regcode_files.h"

#include "foundation/files/folder_helpers.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/text/text_encoding.h"
#include "foundation/text/text_format.h"
#include "foundation/text/text_helpers.h"
#include "liveries/index/livery_index.h"
#include "liveries/regcodes/regcode_report.h"
#include "liveries/regcodes/regcode_titles.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace fs = std::filesystem;

namespace {

void lf_addOfflineRegcode(const std::string& registration, std::string_view title, bool special,
                          const fs::path& file, RegcodeCounts& counts)
{
    if (registration.empty() || registration.size() > g_maxRegcodeLength) {
        g_offlineRegcodeReport.push_back(
            gf_formatPrefixed("{}wrong regcode length \"{}\" in {}", registration, file.string()));
        return;
    }
    // The returned view refers to the title's text and not to the table's value, so it can still
    // be printed after the mapping has been overwritten.
    const std::string_view replaced = gf_enterRegcode(registration, title, special, counts);
    if (!replaced.empty()) {
        g_offlineRegcodeReport.push_back(
            fmt::format("   regcode {} for \"{}\", instead of the same for \"{}\"", registration, title, replaced));
    }
}

void lf_readOfflineRegcodeLine(std::string_view line, const fs::path& file, RegcodeCounts& counts)
{
    const std::vector<std::string> fields = gf_splitSemicolon(line);
    // One field is left to the don't-use reader. Three fields with another mark than "#" also fail
    // this test and fall through to the end without a report.
    const bool registrations = fields.size() == 2 || (fields.size() == 3 && fields[2] == g_allSpecialMark);
    if (registrations) {
        const std::string_view title = gf_findLiveryTitle(fields[0]);
        // A title that is not installed is passed over in silence, so a user's file may name
        // liveries that are not there.
        if (title.empty()) {
            return;
        }
        const std::vector<std::string> regs = gf_splitComma(fields[1]);
        // "title;R1" is special and "title;R1,R2" is not, while "title;R1,R2;#" marks both. Three
        // fields can only mean the "#" form here, as the test above let no other through.
        const bool special = fields.size() == 3 || regs.size() == 1;
        for (const std::string& reg : regs) {
            lf_addOfflineRegcode(reg, title, special, file, counts);
        }
        return;
    }
    if (fields.size() >= 4) {
        g_offlineRegcodeReport.push_back(gf_formatPrefixed("{}{} wrong format: {}", file.string(), line));
        gf_logWarning(fmt::format("{} wrong format: {}", file.string(), line));
    }
}

}  // namespace

std::vector<fs::path> gf_offlineRegcodeFiles()
{
    std::vector<fs::path> files;
    std::error_code ec;
    // The overload with an error code makes a missing folder come back as false instead of
    // throwing; the iterator below would throw for it.
    if (!fs::is_directory(g_myRegcodesDir(), ec)) {
        return files;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(g_myRegcodesDir())) {
        if (entry.is_regular_file() && gf_asciiUpper(entry.path().extension().string()) == ".TXT") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool gf_haveOfflineRegcodeFiles()
{
    // This can be true when no file has the extension .txt; the list of files is then empty and
    // the readers have nothing to loop over.
    return gf_countFiles(g_myRegcodesDir()) > 0;
}

void gf_readOfflineRegcodeFiles()
{
    g_offlineRegcodeReport.push_back("Processing files in " + g_myRegcodesDir().string());
    for (const fs::path& file : gf_offlineRegcodeFiles()) {
        try {
            TextLines text;
            if (!gf_readTextFile(file, text) || text.lines.empty()) {
                continue;
            }
            // Fresh for each file, so that a summary does not include the numbers of the files
            // before it.
            RegcodeCounts counts;
            for (const std::string_view line : text.lines) {
                if (!line.empty()) {
                    lf_readOfflineRegcodeLine(line, file, counts);
                }
            }
            g_offlineRegcodeReport.push_back(fmt::format("{}: {} new regcode{} added", file.string(), counts.added,
                                                         gf_plural(counts.added)) +
                                             gf_regcodeCountsTail(counts));
        } catch (const std::exception& e) {
            // Stands in place of the summary line. Registrations entered before the error stay in
            // the table, and the next file is still read.
            g_offlineRegcodeReport.push_back(
                gf_formatPrefixed("{} Error in reading regcode file {}, what: {}", file.string(), e.what()));
        }
    }
}
