/*
 * Saves the scanned liveries as XML and restores them at a start without a scan. Both directions
 * work on g_scannedLiveries and the same path, and they share the element constants, while the
 * attribute names are spelled out in each function and must be changed in both. The reader empties
 * the list first and then either fills it or throws a user error.
 */
#include "liveries/scan/liveries_file.h"

#include "foundation/exceptions.h"
#include "foundation/files/meta_block.h"
#include "foundation/files/xml_helpers.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/liveries_error_codes.h"
#include "liveries/scan/livery_data.h"

#include <fmt/format.h>
#include <pugixml.hpp>

namespace {

constexpr const char* lf_liveriesElement = "liveries";
constexpr const char* lf_liveryElement = "liv";

}  // namespace

void gf_writeLiveriesXml()
{
    // An empty list leaves the file of an earlier scan untouched.
    if (g_scannedLiveries.empty()) {
        return;
    }
    pugi::xml_document doc;
    gf_addMeta(doc, g_metaCopyright.valueCopy(), g_parMsfs2020.value);
    pugi::xml_node liveries = doc.append_child(lf_liveriesElement);
    for (const LiveryData& livery : g_scannedLiveries) {
        pugi::xml_node liv = liveries.append_child(lf_liveryElement);
        liv.append_attribute("airl").set_value(livery.airline.c_str());
        liv.append_attribute("type").set_value(livery.type.c_str());
        if (livery.cargo) {
            liv.append_attribute("cargo").set_value("true");
        }
        liv.append_attribute("title").set_value(livery.title.c_str());
        liv.append_attribute("atcid").set_value(livery.atcId.c_str());
    }
    const auto& path = g_liveriesScannedFile();
    if (gf_saveXml(doc, path)) {
        gf_logLine(fmt::format("{} liveries in {}", g_scannedLiveries.size(), path.string()));
    }
}

void gf_readLiveriesXml()
{
    // Cleared before anything can fail, so a failed read never leaves older liveries that look
    // like the file's.
    g_scannedLiveries.clear();
    const auto& path = g_liveriesScannedFile();
    pugi::xml_document doc;
    // The result is false both for a file that cannot be opened and for one that does not parse,
    // hence one error for both.
    if (!doc.load_file(path.c_str())) {
        throw zvk::UserErrorException(errc::liveriesFileNotFound,
                                      fmt::format(fmt::runtime(errc::liveriesFileNotFoundText), path.string()));
    }
    gf_checkMeta(doc);
    const pugi::xml_node liveries = doc.child(lf_liveriesElement);
    if (!liveries) {
        throw zvk::UserErrorException(errc::liveriesFileWithoutSection,
                                      fmt::format(fmt::runtime(errc::liveriesFileWithoutSectionText), path.string()));
    }
    for (const pugi::xml_node liv : liveries.children(lf_liveryElement)) {
        // With the last argument false the titles are not registered, so a title that occurs twice
        // in the file gives two full records; with true the second would come out empty.
        g_scannedLiveries.emplace_back(0, gf_attrString(liv, "airl"), gf_attrString(liv, "type"),
                                       gf_attrBool(liv, "cargo"), gf_attrString(liv, "title"),
                                       gf_attrString(liv, "atcid"), false);
    }
    // Reached with an empty list when the element exists but has no "liv" child; children of other
    // names are passed over by the loop.
    if (g_scannedLiveries.empty()) {
        throw zvk::UserErrorException(errc::noLiveries, path.string() + errc::liveriesFileEmptyText);
    }
    gf_logLine(fmt::format("No scan done, {} liveries read from {}", g_scannedLiveries.size(), path.string()));
}
