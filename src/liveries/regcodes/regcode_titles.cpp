/*
 * Owns the table from registration to livery title and fills it from the download and the offline
 * files. gf_readRegcodeTitles sets the order: clear the report, read the download, read the
 * offline files, write the report. Both readers resolve titles through gf_findLiveryTitle, so the
 * livery index must hold its titles beforehand, and both enter mappings through gf_enterRegcode,
 * which decides between adding and replacing. The table is not cleared here, so mappings made
 * earlier stay unless they are replaced.
 */
#include "liveries/regcodes/regcode_titles.h"

#include "foundation/files/xml_helpers.h"
#include "foundation/program_paths.h"
#include "foundation/text/text_format.h"
#include "foundation/text/text_helpers.h"
#include "liveries/code_scrambling.h"
#include "liveries/index/livery_index.h"
#include "liveries/regcodes/offline_regcode_files.h"
#include "liveries/regcodes/regcode_download.h"
#include "liveries/regcodes/regcode_report.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <exception>

StringMap<std::string_view> g_regcodeTitles;
std::vector<std::string_view> g_specialLiveryTitles;

namespace {

// A stored registration outside 1 to 12 characters is passed over without a word.
void lf_addAigRegcode(const std::string& stored, std::string_view title, bool special, RegcodeCounts& counts)
{
    // The limit is applied to the stored form, before it is decrypted.
    if (stored.empty() || stored.size() > g_maxRegcodeLength) {
        return;
    }
    // Decrypted first so that the key is plain, as with the other sources. The replaced title is
    // dropped: replacements from this file are counted but not listed one by one.
    gf_enterRegcode(gf_decryptRegcode(stored), title, special, counts);
}

}  // namespace

std::string_view gf_enterRegcode(const std::string& registration, std::string_view title, bool special,
                                 RegcodeCounts& counts)
{
    std::string_view replaced;
    // try_emplace leaves an existing mapping alone, so the old title can still be compared and
    // returned. For a new registration, title A counts as added; B after it counts as replaced and
    // returns A; B once more counts as added and returns an empty view.
    const auto [it, inserted] = g_regcodeTitles.try_emplace(registration, title);
    if (!inserted && it->second != title) {
        replaced = it->second;
        it->second = title;
        ++counts.replaced;
    } else {
        ++counts.added;
    }
    if (special) {
        // Appended whether the mapping was new, replaced or the same, once for each special
        // registration.
        g_specialLiveryTitles.push_back(title);
        ++counts.special;
    }
    return replaced;
}

std::string gf_regcodeCountsTail(const RegcodeCounts& counts)
{
    // Each part begins with a comma so that the result can follow a summary directly. With 2
    // replaced and 0 special only the first part appears; with both at 0 the tail is empty.
    std::string tail;
    if (counts.replaced >= 1) {
        tail += fmt::format(", {} regcode{} replaced", counts.replaced, gf_plural(counts.replaced));
    }
    if (counts.special >= 1) {
        tail += fmt::format(", {} regcode{} defined as special", counts.special, gf_plural(counts.special));
    }
    return tail;
}

void gf_readAigRegcodeTitles()
{
    pugi::xml_document doc;
    if (!doc.load_file(g_regcodesTempFile().c_str())) {
        g_offlineRegcodeReport.push_back(gf_formatPrefixed("{} Failed to load AIG-regcodes file"));
        return;
    }
    RegcodeCounts counts;
    try {
        for (const pugi::xml_node livery : doc.child("AIG-regcodes").children("livery")) {
            const std::string_view title = gf_findLiveryTitle(gf_attrString(livery, "title"));
            // Covers liveries that are not installed; their registrations would have no title to
            // point to.
            if (title.empty()) {
                continue;
            }
            const std::vector<std::string> regs = gf_splitComma(gf_attrString(livery, "reg"));
            const bool special = gf_attrBool(livery, "special");
            for (const std::string& reg : regs) {
                lf_addAigRegcode(reg, title, special, counts);
            }
        }
    } catch (const std::exception& e) {
        g_offlineRegcodeReport.push_back(gf_formatPrefixed("{} Error in reading AIG-regcodes file, what: {}", e.what()));
        // Leaves without the summary line, but the mappings entered before the error remain in the
        // table.
        return;
    }
    g_offlineRegcodeReport.push_back(fmt::format("{} new regcode{} added from on-line AIG-regcodes data", counts.added,
                                                 gf_plural(counts.added)) +
                                     gf_regcodeCountsTail(counts));
}

void gf_readRegcodeTitles()
{
    // The readers only append, so lines from an earlier build would otherwise be written again.
    g_offlineRegcodeReport.clear();
    // Must come before the offline files, because the later source wins and the user's own entries
    // are meant to replace downloaded ones.
    gf_readDownloadedRegcodeFile(gf_readAigRegcodeTitles);
    if (gf_haveOfflineRegcodeFiles()) {
        gf_readOfflineRegcodeFiles();
    }
    gf_writeOfflineRegcodeReport();
}
