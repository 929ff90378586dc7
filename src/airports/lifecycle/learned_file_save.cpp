/*
 * Turns the stands held in memory into the content of a learned file, has it written and reports
 * the outcome on the status line. The save first turns away a file that was only partly read;
 * otherwise it makes the folder, builds the content and hands it to the parking file writer in
 * learned mode. The content comes from the global park airport state, so the save must run while
 * that state still describes the airport being left. The change count and the parameter mark are
 * cleared last, because the status texts read them.
 */
#include "airports/lifecycle/learned_file_save.h"

#include "airports/files/parking_file_writer.h"
#include "airports/files/stand_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/park/quality_factors.h"
#include "foundation/log.h"
#include "foundation/time/utc_time.h"
#include "window_state/status_line.h"
#include "window_state/window_requests.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Expects a copy already stripped of its unlearned options: a stand with three archived options
// and no marks arrives with an empty list and is dropped, whereas the untouched stand would pass.
bool lf_keptInLearnedFile(const Stand& stand)
{
    return stand.manual || stand.radiusChanged || stand.cargoChanged || !stand.options.empty();
}

// Writes the file; the reason of a failure in why.
bool lf_write(const fs::path& path, std::string& why)
{
    if (path.empty()) {
        why = fmt::format("the location of the airport file of {} gives no place in the learned folder",
                          g_parkAirport.code);
        return false;
    }
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        why = fmt::format("create_directory {}: {}", path.parent_path().string(), ec.message());
        return false;
    }
    return gf_writeAirportFile(gf_learnedAirportFile(), path, true, &why);
}

}  // namespace

AirportFile gf_learnedAirportFile()
{
    AirportFile file;
    file.icao = g_parkAirport.code;
    file.airportName = g_parkAirportFile.airportName;
    file.publisher = g_parkAirportFile.publisher;
    file.altitude = g_parkAirportFile.altitude;
    file.qfReal = 0;
    file.qfSoft = 0;
    if (g_apfHandmade) {
        file.stands = g_stands;
        const QualityFactors qf = gf_unpackQualityFactors(gf_qualityFactor());
        file.qfReal = qf.qfReal;
        file.qfSoft = qf.qfSoft;
        return file;
    }
    for (const Stand& stand : g_stands) {
        // Works on a copy, since erasing in g_stands would take the archived options from the live
        // stand. Only the learned mark decides, so a learned option the plan disabled (id 0) is
        // kept.
        Stand kept = stand;
        std::erase_if(kept.options, [](const StandOption& o) { return !o.learned; });
        if (lf_keptInLearnedFile(kept)) {
            file.stands.push_back(std::move(kept));
        }
    }
    return file;
}

std::string gf_learnedFileSavedText(const std::string& time, bool handmade, const fs::path& path,
                                    std::int32_t updates, bool parameterChanges)
{
    // Gives "1 update", "0 updates" and "3 updates"; a negative count also goes without the "s".
    return fmt::format("{}{} \"{}\" saved with {} update{} {}", time, handmade ? " handmade" : "", path.string(),
                       updates, updates == 1 || updates < 0 ? "" : "s",
                       parameterChanges ? "and one or more parameter changes" : "");
}

std::string gf_learnedFileLeftText(const std::string& time, bool handmade, const fs::path& path,
                                   const std::string& notWhole, std::int32_t updates, bool parameterChanges)
{
    return fmt::format("{}{} \"{}\" left as it was, not read whole ({}): {} update{}{} not saved", time,
                       handmade ? " handmade" : "", path.string(), notWhole, updates,
                       updates == 1 || updates < 0 ? "" : "s",
                       parameterChanges ? " and one or more parameter changes" : "");
}

bool gf_saveLearnedAirportFile()
{
    const fs::path path = g_parkAirportFile.learnedFile;
    if (const std::string& notWhole = g_parkAirportFile.learnedFileNotWhole; !notWhole.empty()) {
        // Written from what was read, the file would lose what was not: the
        // stands after a failure, or those the reader passed over.
        gf_showStatus(gf_learnedFileLeftText(gf_utcClock(), g_apfHandmade, path, notWhole, g_learnChanges,
                                             g_parkParamsChanged),
                      true);
        g_learnChanges = 0;
        g_parkParamsChanged = false;
        return false;
    }
    std::string why;
    bool saved = false;
    // Building the content can throw as well as writing it; saved then stays false and the failure
    // is reported below like any other.
    try {
        saved = lf_write(path, why);
    } catch (const std::exception& e) {
        why = e.what();
    }
    const std::string time = gf_utcClock();
    if (saved) {
        gf_showStatus(gf_learnedFileSavedText(time, g_apfHandmade, path, g_learnChanges, g_parkParamsChanged), true);
    } else {
        // With an empty path there is nothing to quote, so the airport's code names the file; the
        // reason goes only to the log.
        const std::string what = path.empty() ? fmt::format("the learned file of {}", g_parkAirport.code)
                                              : fmt::format("\"{}\"", path.string());
        gf_showStatus(fmt::format("{} saving {} did not succeed", time, what), true);
        gf_logWarning(fmt::format("learned file of {} not saved: {}", g_parkAirport.code, why));
    }
    g_learnChanges = 0;
    g_parkParamsChanged = false;
    return saved;
}
