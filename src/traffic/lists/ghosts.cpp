/*
 * Matches a ghost with its plain twin by adding or cutting one trailing mark and looks for either
 * in g_liveAircraft. gf_removeGhostOf starts from the plain callsign and removes the ghost, while
 * gf_ghostBaseAlive starts from the ghost and looks for the plain one. Both pass over aircraft
 * already being removed.
 */
#include "traffic/lists/ghosts.h"

#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/records/stand_label.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>

std::vector<std::string> g_removedGhosts;

std::string gf_withoutGhostMark(std::string_view callsign)
{
    if (callsign.ends_with(g_ghostMark)) {
        // Just one mark is cut: "AB12__" becomes "AB12_".
        callsign.remove_suffix(1);
    }
    return std::string(callsign);
}

void gf_removeGhostOf(std::string_view callsign)
{
    const std::string ghost = std::string(callsign) + g_ghostMark;
    const auto it = std::find_if(g_liveAircraft.begin(), g_liveAircraft.end(), [&](const AiAircraft& a) {
        return a.callsign == ghost && a.simStatus != SimStatus::beingRemoved;
    });
    if (it == g_liveAircraft.end()) {
        return;
    }
    if (g_parLog.value) {
        if (it->motionState == MotionState::parked) {
            gf_logLine(fmt::format("{:8}: {:8} is a ghost and will be removed, continue with {}", gf_standLabel(*it),
                                   ghost, callsign));
        } else {
            gf_logLine(fmt::format("          {:8} is a ghost and will be removed, continue with {}", ghost, callsign));
        }
    }
    // Recorded whether or not logging is on, and as a string of its own that does not depend on
    // the aircraft removed next.
    g_removedGhosts.push_back(ghost);
    gf_removeAiAircraft(*it);
}

bool gf_ghostBaseAlive(std::string_view ghostCallsign)
{
    if (ghostCallsign.empty()) {
        return false;
    }
    // Cuts the last character without testing that it is the mark, so the caller must pass a ghost
    // callsign. The empty check above keeps size() - 1 from wrapping round.
    const std::string_view base = ghostCallsign.substr(0, ghostCallsign.size() - 1);
    return std::any_of(g_liveAircraft.begin(), g_liveAircraft.end(), [&](const AiAircraft& a) {
        return a.callsign == base && a.simStatus != SimStatus::beingRemoved;
    });
}
