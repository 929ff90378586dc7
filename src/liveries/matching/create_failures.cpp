/*
 * Remembers the titles the simulator refused. reportCreateFailure feeds two lists: the titles,
 * which matching asks about through gf_isFailedLiveryTitle, and the type texts, which the summary
 * prints. The number of titles also decides when the run is ended.
 */
#include "liveries/matching/create_failures.h"

#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "liveries/liveries_error_codes.h"
#include "window_state/status_line.h"
#include "traffic/records/aircraft_record.h"

#include <fmt/format.h>

#include <algorithm>

std::vector<std::string> g_failedLiveryTitles;
std::list<std::string> g_failedLiveryTypes;

bool gf_isFailedLiveryTitle(std::string_view title)
{
    return std::find(g_failedLiveryTitles.begin(), g_failedLiveryTitles.end(), title) != g_failedLiveryTitles.end();
}

std::vector<std::string> gf_failedLiveryTypeLines()
{
    // unique drops only neighbouring repeats, so the sort has to come first.
    g_failedLiveryTypes.sort();
    g_failedLiveryTypes.unique();
    std::vector<std::string> lines;
    lines.reserve(g_failedLiveryTypes.size());
    for (const std::string& text : g_failedLiveryTypes) {
        lines.push_back("  " + text);
    }
    return lines;
}

void AircraftRecord::reportCreateFailure() const
{
    gf_showStatus(fmt::format("{} \"{}\" could not be created by your Sim!", callsign, liveryTitle), true);
    // Both entries are stored before the limit is checked, so the 20th failure is already in the
    // lists when it throws. A title that fails twice counts twice.
    g_failedLiveryTitles.emplace_back(liveryTitle);
    g_failedLiveryTypes.push_back(type + " " + airline);
    if (g_failedLiveryTitles.size() >= g_failedLiveryLimit) {
        const std::string message = fmt::format(fmt::runtime(errc::tooManyFailedLiveriesText), g_simulatorShortName);
        gf_logLine(fmt::format("\n{}Error {}, {}\n", g_warningPrefix, errc::tooManyFailedLiveries, message));
        throw zvk::UserErrorException(errc::tooManyFailedLiveries, message + ", see Log.txt");
    }
}
