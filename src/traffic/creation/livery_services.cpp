#include "traffic/creation/livery_services.h"

#include "foundation/log.h"
#include "shell/window/status_line.h"

#include <fmt/format.h>

#include <set>
#include <string>

namespace {

// A title no installed livery has: the simulator stand-in creates it, a real simulator refuses it.
constexpr std::string_view placeholderTitle = "Zavik placeholder livery";

std::set<std::string, std::less<>> lf_failedTitles;

}  // namespace

void gf_matchLiveLivery(AircraftRecord& record)
{
    // Hook (liveries): AircraftRecord::matchLivery (the matching steps up to
    // MATCHING_DEPTH, never a title in g_failedLiveryTitles, reverseThrust for an
    // "FSLTL_" title, the summary's counts). Until it is built every aircraft gets
    // the placeholder title, and the log says so once.
    static const bool warned = [] {
        gf_logWarning(fmt::format("livery matching is not built yet: live aircraft get the title \"{}\"",
                                  placeholderTitle));
        return true;
    }();
    (void)warned;
    record.reverseThrust = false;
    record.liveryTitle = gf_liveryTitleFailed(placeholderTitle) ? std::string_view{} : placeholderTitle;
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
