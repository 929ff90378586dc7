/*
 * Fills g_dontUseTitles from two sources: the downloaded XML file first, then the user's text
 * files. Each reader remembers the titles it has met in a set of its own per file, so a repeat
 * within one file is warned about, while the same title in two files is not. The log reports how
 * far g_dontUseTitles grew, not how many lines were read. Errors are logged per file, and titles
 * entered before an error stay.
 */
#include "liveries/regcodes/dont_use_title_reading.h"

#include "foundation/files/xml_helpers.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/text/text_encoding.h"
#include "foundation/text/text_format.h"
#include "foundation/text/text_helpers.h"
#include "liveries/regcodes/offline_regcode_files.h"
#include "liveries/regcodes/regcode_download.h"
#include "liveries/scan/dont_use_titles.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <exception>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Taking the difference in size leaves out titles that an earlier source had entered: 40 before
// and 43 after gives 3, even if 5 titles were read.
int lf_added(std::size_t before)
{
    return static_cast<int>(g_dontUseTitles.size() - before);
}

// Lines with registrations add no don't-use title, but their title goes into seen as well. The
// first line of a title in a file therefore decides: after "title;regs", a later line with the
// title alone only brings a warning. A single field of 8 characters or fewer is passed over and
// not remembered.
void lf_readOfflineDontUseLine(std::string_view line, const fs::path& file, std::set<std::string, std::less<>>& seen)
{
    const std::vector<std::string> fields = gf_splitSemicolon(line);
    if (fields.size() == 1 && fields[0].size() > g_maxIgnoredFieldLength) {
        if (seen.insert(fields[0]).second) {
            g_dontUseTitles.insert(fields[0]);
        } else {
            gf_logWarning(fmt::format("don't use title \"{}\" not unique in file {}", fields[0], file.string()));
        }
    } else if (fields.size() >= 2 && !seen.insert(fields[0]).second) {
        gf_logWarning(fmt::format("title \"{}\" not unique in file {}", fields[0], file.string()));
    }
}

}  // namespace

void gf_readDontUseTitles()
{
    // The reader is handed over as a callback because the temporary file exists only while the
    // callback runs.
    gf_readDownloadedRegcodeFile(gf_readAigDontUseTitles);
    if (gf_haveOfflineRegcodeFiles()) {
        gf_readOfflineDontUseTitles();
    }
}

void gf_readAigDontUseTitles()
{
    const std::size_t before = g_dontUseTitles.size();
    pugi::xml_document doc;
    if (!doc.load_file(g_regcodesTempFile().c_str())) {
        gf_logWarning(fmt::format("Failed to load AIG-regcodes file {}", g_regcodesTempFile().string()));
    } else {
        try {
            std::set<std::string, std::less<>> seen;
            for (const pugi::xml_node livery : doc.child("AIG-regcodes").children("livery")) {
                std::string title = gf_attrString(livery, "title");
                // A livery with registrations is one to be used; gf_readAigRegcodeTitles takes
                // those when the index is built.
                if (title.empty() || !gf_attrString(livery, "reg").empty()) {
                    continue;
                }
                // The set gets a copy, so title is still whole for the move below or for the
                // warning.
                if (seen.insert(title).second) {
                    g_dontUseTitles.insert(std::move(title));
                } else {
                    gf_logWarning(fmt::format("don't use title \"{}\" not unique in AIG-regcodes", title));
                }
            }
        } catch (const std::exception& e) {
            gf_logWarning(fmt::format("Error in reading AIG-regcodes file, what: {}", e.what()));
        }
    }
    const int added = lf_added(before);
    gf_logLine(fmt::format("{} don't use title{} read", added, gf_plural(added)));
}

void gf_readOfflineDontUseTitles()
{
    const std::size_t before = g_dontUseTitles.size();
    for (const fs::path& file : gf_offlineRegcodeFiles()) {
        // The try block lies inside the loop so that an error in one file does not keep the
        // following ones from being read.
        try {
            TextLines text;
            if (!gf_readTextFile(file, text)) {
                continue;
            }
            std::set<std::string, std::less<>> seen;
            for (const std::string_view line : text.lines) {
                if (!line.empty()) {
                    lf_readOfflineDontUseLine(line, file, seen);
                }
            }
        } catch (const std::exception& e) {
            gf_logWarning(fmt::format("Error in reading regcode file {}, what: {}", file.string(), e.what()));
        }
    }
    const int added = lf_added(before);
    gf_logLine(fmt::format("{} don't use title{} read from files in {}", added, gf_plural(added),
                           g_myRegcodesDir().string()));
}
