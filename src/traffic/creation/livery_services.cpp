#include "traffic/creation/livery_services.h"

#include "foundation/log.h"
#include "liveries/index/livery_index.h"
#include "liveries/index/livery_views.h"
#include "shell/window/status_line.h"
#include "traffic/creation/livery_choice.h"

#include <fmt/format.h>

#include <set>
#include <string>

namespace {

// A title no installed livery has: the simulator stand-in creates it, a real simulator refuses it.
constexpr std::string_view placeholderTitle = "Zavik placeholder livery";

std::set<std::string, std::less<>> lf_failedTitles;

// The first title of the type that the simulator has not refused; empty when none.
std::string_view lf_firstUsable(const TypeTitleViews& byType, std::string_view type)
{
    const auto titles = byType.find(type);
    if (titles == byType.end()) {
        return {};
    }
    for (const std::string_view title : titles->second) {
        if (!lf_failedTitles.contains(title)) {
            return title;
        }
    }
    return {};
}

}  // namespace

void gf_matchLiveLivery(AircraftRecord& record)
{
    // Hook (liveries): AircraftRecord::matchLivery (the matching steps up to
    // MATCHING_DEPTH, similar types, registration titles, never a title in
    // g_failedLiveryTitles, the summary's counts). Until it is built: the first
    // installed livery of the airline and type, else of the type over all
    // airlines (cargo liveries for a cargo aircraft), none when the type has
    // none; without any installed livery (no index) the placeholder title. The
    // log says so once.
    static const bool warned = [] {
        gf_logWarning("livery matching is not built yet: live aircraft get the first installed livery of their "
                      "type, or none");
        return true;
    }();
    (void)warned;
    record.liveryTitle = {};
    if (g_liveryIndex.empty()) {
        if (!gf_liveryTitleFailed(placeholderTitle)) {
            record.liveryTitle = placeholderTitle;
        }
    } else {
        const int kind = record.cargo ? g_cargoLiveries : g_paxLiveries;
        const StringMap<TypeTitleViews>& byAirline = record.cargo ? g_cargoLiveriesByAirline : g_paxLiveriesByAirline;
        if (const auto airline = byAirline.find(record.airline); airline != byAirline.end()) {
            record.liveryTitle = lf_firstUsable(airline->second, record.type);
        }
        if (record.liveryTitle.empty()) {
            record.liveryTitle = lf_firstUsable(g_liveriesByType[static_cast<std::size_t>(kind)], record.type);
        }
    }
    record.reverseThrust = record.liveryTitle.find(g_reverseThrustTitleMark) != std::string_view::npos;
}

bool gf_liveryTitleFailed(std::string_view title)
{
    // Hook (liveries): g_failedLiveryTitles, the titles the matching tracks.
    return lf_failedTitles.contains(title);
}

void gf_reportCreateFailure(const AircraftRecord& record)
{
    // Hook (liveries): AircraftRecord::reportCreateFailure (the summary's list of
    // failed titles and user error 81 at the 20th). Until then the refusal is
    // shown and the title is not chosen again.
    gf_showStatus(fmt::format("{} \"{}\" could not be created by your Sim!", record.callsign, record.liveryTitle), true);
    lf_failedTitles.emplace(record.liveryTitle);
}
