/*
 * Fills three global correction tables from one XML document, dropping entries that contradict the
 * known aircraft types and airlines. gf_readFixes parses the file and hands the document to one
 * reader for types and to a shared reader for both operator sets. A rejected entry costs only a
 * warning, while a file that cannot be loaded ends in an exception before any table is touched.
 * The readers add to what the tables already hold, so a second read without gf_clearFixes reports
 * the earlier entries as duplicates.
 */
#include "liveries/type_fixes.h"

#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/files/xml_helpers.h"
#include "liveries/aircraft_types.h"
#include "liveries/liveries_error_codes.h"

#include <fmt/format.h>
#include <pugixml.hpp>

namespace fs = std::filesystem;

std::unordered_map<std::string, std::string> g_typeFixes;
std::set<std::string, std::less<>> g_pvtFixes;
std::set<std::string, std::less<>> g_govFixes;

const fs::path& g_fixesFile()
{
    static const fs::path p = g_inputDir() / "fixes.xml";
    return p;
}

namespace {

void lf_readTypeFixes(const pugi::xml_document& doc)
{
    for (const pugi::xml_node fix : doc.child("fixes").children("fix")) {
        std::string wrong = gf_attrString(fix, "wrong");
        std::string correct = gf_attrString(fix, "correct");
        // Only the replacement is checked; the wrong side is taken as a key whatever it says.
        if (!gf_isKnownType(correct)) {
            gf_logWarning(fmt::format("wrong fix {}->{}, the latter is not a valid model", wrong, correct));
            continue;
        }
        // The first entry for a key wins. try_emplace does not move from its arguments when the
        // key exists, and the warning reads the stored key, not the moved string.
        const auto [it, inserted] = g_typeFixes.try_emplace(std::move(wrong), std::move(correct));
        if (!inserted) {
            gf_logWarning(fmt::format("wrong part of fix: {}, already exists, skipped", it->first));
        }
    }
}

// "PVT_fixes" and "GOV_fixes": a real ICAO airline code is refused.
void lf_readOperatorFixes(const pugi::xml_document& doc, const char* section, const char* refusedText,
                          std::set<std::string, std::less<>>& target)
{
    // A missing section yields a null node and no iterations, so the target stays as it was.
    for (const pugi::xml_node fix : doc.child(section).children("fix")) {
        std::string wrong = gf_attrString(fix, "wrong");
        if (gf_isKnownAirline(wrong)) {
            // The text arrives as a parameter, so fmt cannot check it at compile time and needs
            // the runtime wrapper.
            gf_logWarning(fmt::format(fmt::runtime(refusedText), wrong));
            continue;
        }
        const auto [it, inserted] = target.insert(std::move(wrong));
        if (!inserted) {
            gf_logWarning(fmt::format("wrong: {}, already exists, skipped", *it));
        }
    }
}

}  // namespace

bool gf_readFixes()
{
    const fs::path& path = g_fixesFile();
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        throw zvk::UserErrorException(errc::fixesNotFound, path.string() + errc::fixesNotFoundText);
    }
    lf_readTypeFixes(doc);
    lf_readOperatorFixes(doc, "PVT_fixes", "PVT fix {} is an ICAO airline code? ", g_pvtFixes);
    lf_readOperatorFixes(doc, "GOV_fixes", "GOV fix {} is an ICAO airline code? ", g_govFixes);
    gf_logLine(fmt::format("\"{}\" read", path.string()));
    return !g_typeFixes.empty() && !g_pvtFixes.empty() && !g_govFixes.empty();
}

void gf_clearFixes()
{
    g_typeFixes.clear();
    g_pvtFixes.clear();
    g_govFixes.clear();
}
