/*
 * Keeps the stored callsign in step with its text box and the unblock button, and has a blocked
 * aircraft removed. Blocking and unblocking both store the new value first and then raise
 * g_blockCallsignRequest. gf_serveBlockCallsignRequest takes that flag later and acts on the value
 * it finds then, so after an unblock it meets an empty callsign and removes nothing.
 */
#include "traffic/lists/callsign_block.h"

#include "foundation/settings/settings_catalogue.h"
#include "foundation/text/text_helpers.h"
#include "window_state/status_line.h"
#include "window_state/text_box_display.h"
#include "window_state/text_box_reading.h"
#include "window_state/window_requests.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace {
// Lengths in bytes of the UTF-8 text.
constexpr std::size_t callsignMinBytes = 4;
constexpr std::size_t callsignMaxBytes = 8;
}  // namespace

void gf_blockCallsign()
{
    gf_clearStatus();
    const std::string typed = gf_readTextBox(g_parBlockCallsign.controlId);
    if (typed.empty()) {
        // An emptied box with no block set ends here without a status text.
        if (!g_parBlockCallsign.valueCopy().empty()) {
            gf_unblockCallsign();
        }
        return;
    }
    if (typed.size() < callsignMinBytes || typed.size() > callsignMaxBytes) {
        gf_showStatus(fmt::format("callsign \"{}\" is not valid", typed), true);
        // Replaces the refused text in the box with the callsign still in force.
        gf_showStringParameter(g_parBlockCallsign);
        return;
    }
    const std::string callsign = gf_asciiUpper(typed);
    // Compared after upper-casing, so typing "abc12" while "ABC12" is stored counts as already
    // set.
    if (callsign == g_parBlockCallsign.valueCopy()) {
        gf_showStatus(fmt::format("callsign \"{}\" was already set ...", callsign), true);
        gf_showStringParameter(g_parBlockCallsign);
        return;
    }
    g_parBlockCallsign.set(callsign);
    gf_showStringParameter(g_parBlockCallsign);
    g_parUnblock.setEnabled(true);
    gf_showStatus(fmt::format("live aircraft with callsign \"{}\" will be blocked", callsign), true);
    g_blockCallsignRequest = true;
}

void gf_unblockCallsign()
{
    // Copied before the value is emptied, because the status below still names it.
    const std::string blocked = g_parBlockCallsign.valueCopy();
    if (blocked.empty()) {
        return;
    }
    g_parBlockCallsign.set("");
    gf_showStringParameter(g_parBlockCallsign);
    g_parUnblock.setEnabled(false);
    gf_showStatus(fmt::format("no more blocking of live aircraft \"{}\"", blocked), true);
    g_blockCallsignRequest = true;
}

void gf_serveBlockCallsignRequest()
{
    // Reads and clears the flag in one step, so a request raised while this one is served stays
    // for the next call.
    if (!g_blockCallsignRequest.exchange(false)) {
        return;
    }
    const std::string blocked = g_parBlockCallsign.valueCopy();
    if (blocked.empty()) {
        return;
    }
    const auto it = std::find_if(g_liveAircraft.begin(), g_liveAircraft.end(), [&](const AiAircraft& a) {
        return a.simStatus == SimStatus::inSim && a.callsign == blocked;
    });
    if (it != g_liveAircraft.end()) {
        gf_removeAiAircraft(*it);
    }
}
