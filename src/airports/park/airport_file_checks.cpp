/*
 * Judges airport parking files by a few of their parameters. Each function parses a document of
 * its own and keeps nothing afterwards, so they can be called in any order. Two of them read the
 * file they are given, while the third downloads a copy, reads it and deletes it.
 */
#include "airports/park/airport_file_checks.h"

#include "airports/files/airport_file_download.h"
#include "airports/files/airport_file_names.h"
#include "foundation/files/folder_helpers.h"
#include "foundation/log.h"
#include "foundation/settings/parameters_file.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view lf_unknownPublisher = "unknown";
// A maker's name shorter than this counts as not given.
constexpr std::size_t lf_makerNameMin = 4;
// Weeks of traffic an archived file must have been learned from.
constexpr std::int32_t lf_offlineWeeksMin = 2;
constexpr std::int32_t lf_noFactor = -1;

}  // namespace

std::string gf_readApfPublisher(const fs::path& path)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        return "";
    }
    return gf_readStringParameter(doc, "publisher").value_or("");
}

std::string gf_checkApfMakerInfo(const fs::path& path)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        return fmt::format("\"{}\" not found", path.string());
    }
    // A missing publisher reads as "", which differs from "unknown", so such a file passes without
    // a look at its maker.
    if (gf_readStringParameter(doc, "publisher").value_or("") != lf_unknownPublisher) {
        return "";
    }
    const std::string manufacturer = gf_readStringParameter(doc, "manufacturer").value_or("");
    const std::string creator = gf_readStringParameter(doc, "creator").value_or("");
    // One long enough name will do: manufacturer "Ed" with creator "Anna" passes, "Ed" with "Bob"
    // does not.
    if (manufacturer.size() >= lf_makerNameMin || creator.size() >= lf_makerNameMin) {
        return "";
    }
    return fmt::format("{}={}, {}={}", "manufacturer", manufacturer, "creator", creator);
}

bool gf_offlineLearningCandidate(std::string_view icao)
{
    const fs::path copy = gf_apfFileName(icao);
    pugi::xml_document doc;
    // The order matters: an empty file name stops the chain before the download, and a failed
    // download stops it before the parse.
    const bool loaded = !copy.empty() && gf_downloadStockFile(icao, copy) && doc.load_file(copy.c_str());
    // Removal comes before the result is tested, so a copy that fails to parse goes too; the
    // parsed document stays usable in memory.
    if (!copy.empty()) {
        gf_removeIfExists(copy);
    }
    if (!loaded) {
        gf_logWarning(fmt::format("{} Not suitable for offline learning", icao));
        return false;
    }
    const std::int32_t real = gf_readIntParameter(doc, "Qf_real").value_or(lf_noFactor);
    const std::int32_t soft = gf_readIntParameter(doc, "Qf_soft").value_or(lf_noFactor);
    // One known factor is enough: real -1 with soft 0 goes on to the week test, -1 for both ends
    // here.
    if (real < 0 && soft < 0) {
        return false;
    }
    const std::optional<std::int32_t> weeks = gf_readIntParameter(doc, "WEEK");
    return weeks && *weeks >= lf_offlineWeeksMin;
}
