#include "airports/park/park_file_load.h"

#include "airports/airports_error_codes.h"
#include "airports/files/airport_file_download.h"
#include "airports/files/learned_file_path.h"
#include "airports/files/learned_file_reader.h"
#include "airports/files/parking_file_reader.h"
#include "airports/files/stand_list.h"
#include "airports/park/quality_factors.h"
#include "airports/park/stand_numbering.h"
#include "airports/stands/stand_list_replace.h"
#include "foundation/exceptions.h"
#include "foundation/files/meta_block.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/settings/parameters_file.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"
#include "window_state/text_box_display.h"
#include "window_state/window_display.h"
#include "window_state/window_requests.h"
#include "traffic/decoding/live_decode_inputs.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view lf_localPrefix = "airports";
// The share of stands to fill at an airport nothing has been learned of yet.
constexpr std::int32_t lf_parkingPercentageWithoutLearnedFile = 30;
constexpr std::int32_t lf_noFactor = -1;

// What a load found; taken over only once the whole file has been read.
struct LoadedFile {
    AirportFileInfo info;
    std::vector<Stand> stands;
    QualityFactors qf;
    std::int32_t trafficWeek = 0;
    bool handmade = false;
};

void lf_logValue(std::string_view key, const std::string& value)
{
    gf_logIndented(fmt::format("{:24}: {}", key, value));
}

// The learned file, when the airport has one, replaces or extends the stands
// and gives the quality factors; without one the airport starts at 30 %.
void lf_readLearnedFile(LoadedFile& f)
{
    if (!f.info.learnedFile.empty() && fs::exists(f.info.learnedFile)) {
        f.info.learnedFileNotWhole = gf_readLearned(f.info.learnedFile, f.info, f.stands, f.handmade);
        f.qf = gf_unpackQualityFactors(gf_qualityFactorOf(f.stands));
        if (f.handmade) {
            gf_logLine("A handmade airport file overruled the archived file!");
        }
        return;
    }
    g_parParkingPercentage.value = lf_parkingPercentageWithoutLearnedFile;
    g_parParkingPercentage.setEnabled(false);
    gf_showIntParameter(g_parParkingPercentage);
    gf_logIndented(fmt::format("{:24}: {}%", g_parParkingPercentage.name, lf_parkingPercentageWithoutLearnedFile));
}

// Everything of the file the load takes; throws the user errors of a damaged file.
LoadedFile lf_readDocument(const pugi::xml_document& doc, const std::string& location)
{
    LoadedFile f;
    f.trafficWeek = gf_readIntParameter(doc, "RT_traffic_week").value_or(0);
    f.info.publisher = gf_readStringParameter(doc, "publisher").value_or("");
    const std::optional<std::int32_t> altitude = gf_readIntParameter(doc, "altitude");
    if (!altitude) {
        throw zvk::UserErrorException(errc::parameterMissing,
                                      fmt::format(fmt::runtime(errc::parameterMissingText), "altitude"));
    }
    f.info.altitude = *altitude;
    f.info.airportName = gf_readStringParameter(doc, "airport_name").value_or("");
    gf_readParkPositions(doc, f.stands, location);
    f.qf.qfReal = gf_readIntParameter(doc, "Qf_real").value_or(lf_noFactor);
    f.qf.qfSoft = gf_readIntParameter(doc, "Qf_soft").value_or(lf_noFactor);
    f.info.learnedFile = gf_learnedFilePath(location, f.info.publisher);
    lf_readLearnedFile(f);
    gf_numberStands(f.stands);
    gf_findStandNeighbours(f.stands);
    return f;
}

// The loaded file becomes the park airport's: stands and elevation under the
// stand lock, then the window, the log and the traffic client.
std::string lf_takeOver(LoadedFile f, const std::string& location, AirportFileInfo& info, QualityFactors& qf)
{
    const auto standCount = static_cast<std::int32_t>(f.stands.size());
    gf_showStandCount(standCount);
    {
        const std::lock_guard lock(g_standsMutex);
        gf_replaceStandsLocked(std::move(f.stands));
        g_parkAirport.alt = static_cast<double>(f.info.altitude);
    }
    g_apfHandmade = f.handmade;
    g_rtTrafficWeek = f.trafficWeek;
    info = std::move(f.info);
    qf = f.qf;
    gf_logLine(fmt::format("Airport file read from \"{}\" for {}",
                           f.handmade ? info.learnedFile.string() : location, info.airportName));
    gf_showParkFilePublisher(info.publisher, f.handmade);
    gf_showTrafficWeek(f.trafficWeek);
    const std::string qfText = gf_qualityFactorText(qf);
    lf_logValue("publisher", info.publisher);
    gf_logIndented(fmt::format("{:24}: {} ft", "altitude", info.altitude));
    lf_logValue("num_parkpos", std::to_string(standCount));
    lf_logValue("quality factor", qfText);
    lf_logValue("RT traffic week", std::to_string(f.trafficWeek));
    gf_showQualityText(qfText);
    g_apfLoaded = true;
    g_parFlushStatic.setEnabled(true);
    g_parkParamsChanged = false;
    // The stand lock is released: the traffic-buffer lock is never taken inside it.
    gf_setTrafficParkElevation(static_cast<double>(info.altitude));
    gf_repaintArea(WindowArea::ParkPanel);
    return standCount == 0 ? "no stands found" : "";
}

}  // namespace

std::string gf_readApf(const std::string& location, AirportFileInfo& info, QualityFactors& qf)
{
    if (g_parkAirport.code.empty()) {
        return "gf_readApf, no park airport set";
    }
    try {
        fs::path file(location);
        if (!location.starts_with(lf_localPrefix)) {
            file = g_parkAirportDownloadFile();
            std::string error = gf_downloadApf(location, file);
            if (!error.empty()) {
                return error;
            }
        }
        g_apfHandmade = false;
        pugi::xml_document doc;
        const pugi::xml_parse_result loaded = doc.load_file(file.c_str());
        if (!loaded) {
            return fmt::format("{} could not be loaded: {}", location, loaded.description());
        }
        if (!gf_checkMeta(doc)) {
            return fmt::format("{} but refused to load, copyright problem", location);
        }
        return lf_takeOver(lf_readDocument(doc, location), location, info, qf);
    } catch (const zvk::UserErrorException& e) {
        // A damaged file (no altitude, a stand id twice) is refused like an
        // unreadable one: the caller shows why and leaves the airport, and
        // the traffic goes on.
        return e.what();
    } catch (const std::exception& e) {
        return fmt::format("exception in readApf: {}", e.what());
    }
}
