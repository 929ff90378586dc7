/*
 * Decides from a few parameters of airport XML files whether a generated file suits off-line
 * learning. Each check parses its file into a pugixml document of its own and reports a load
 * failure in its return value. One check judges the server's stock file, the other two a file on
 * disk, and nothing is kept between calls.
 */
#include "airports/scan/offline_learning_checks.h"

#include "foundation/files/download.h"
#include "foundation/files/folder_helpers.h"
#include "foundation/log.h"
#include "foundation/settings/parameters_file.h"
#include "shell/startup/airport_files_url.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t lf_makerTextMinimum = 4;  // characters of a manufacturer or creator that name a maker
constexpr std::int32_t lf_candidateWeeks = 2;

bool lf_load(pugi::xml_document& doc, const fs::path& path)
{
    // The parse result converts to true only when the whole file parsed, so a missing file and
    // malformed XML both give false.
    return static_cast<bool>(doc.load_file(path.c_str()));
}

}  // namespace

std::string gf_readApfPublisher(const fs::path& path)
{
    pugi::xml_document doc;
    if (!lf_load(doc, path)) {
        return {};
    }
    return gf_readStringParameter(doc, "publisher").value_or("");
}

std::string gf_checkApfMakerInfo(const fs::path& path)
{
    pugi::xml_document doc;
    if (!lf_load(doc, path)) {
        return fmt::format("\"{}\" not found", path.string());
    }
    // A missing parameter is an empty optional, which is unequal to any text, so a file without a
    // publisher passes here too.
    if (gf_readStringParameter(doc, "publisher") != "unknown") {
        return {};
    }
    const std::string manufacturer = gf_readStringParameter(doc, "manufacturer").value_or("");
    const std::string creator = gf_readStringParameter(doc, "creator").value_or("");
    // One long enough text is sufficient: "abc" and "abcd" pass through the second, "abc" and ""
    // do not.
    if (manufacturer.size() >= lf_makerTextMinimum || creator.size() >= lf_makerTextMinimum) {
        return {};
    }
    return fmt::format("{}={}, {}={}", "manufacturer", manufacturer, "creator", creator);
}

bool gf_offlineLearningCandidate(std::string_view icao)
{
    const fs::path local = std::string(icao) + ".xml";
    const std::string url = gf_airportFilesUrl(true) + "archive/stock/" + std::string(icao) + ".xml";
    const CurlHandle handle = gf_newCurlHandle();
    pugi::xml_document doc;
    const bool loaded = handle && gf_downloadToFile(handle.get(), url, local, false) && lf_load(doc, local);
    // Removed whether or not the steps above succeeded; the parameters below are read from the
    // document in memory.
    gf_removeIfExists(local);
    if (!loaded) {
        gf_logWarning(fmt::format("{} Not suitable for offline learning", icao));
        return false;
    }
    // -1 stands for a missing factor, so a factor of 0 still counts as present.
    const std::int32_t qfReal = gf_readIntParameter(doc, "Qf_real").value_or(-1);
    const std::int32_t qfSoft = gf_readIntParameter(doc, "Qf_soft").value_or(-1);
    if (qfReal < 0 && qfSoft < 0) {
        return false;
    }
    const std::optional<std::int32_t> weeks = gf_readIntParameter(doc, "WEEK");
    return weeks && *weeks >= lf_candidateWeeks;
}
