/*
 * Makes room among the static aircraft for a live one that takes a stand. The stand itself is
 * cleared first, without regard to wing spans, then each neighbour is checked for a static whose
 * wings would touch. How a static on the stand goes depends on how far its creation has got:
 * removed, dropped from the queue, or marked for removal later. The static list is shared with the
 * removal calls, which can change it, so each helper stops using its iterator or loop after such a
 * call.
 */
#include "airports/conflicts/clear_stand_for_live.h"

#include "airports/conflicts/span_overlap.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/traffic_clock.h"
#include "traffic/lists/group_removals.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/records/stand_label.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace {

// "... makes place for ..." with the static's and the live aircraft's identities.
std::string lf_makesPlaceText(const SimAircraft& s, const AircraftRecord& live, std::int32_t standNumber)
{
    // One match is enough: the same callsign under another registration still counts as the same
    // aircraft, and the other way round.
    const bool sameAircraft = s.learnCs == live.callsign || s.registration == live.registration;
    return fmt::format("{:8}: {:8} {} makes place for{} {} {} {}", gf_standLabelOf(standNumber), s.callsign,
                       s.registration, sameAircraft ? " the same live version" : "", live.callsign, live.registration,
                       gf_clockText());
}

void lf_clearStand(const AircraftRecord& live, const Stand& stand)
{
    const bool log = g_parLog.value;
    const auto onStand = std::find_if(g_staticAircraft.begin(), g_staticAircraft.end(),
                                      [&stand](const SimAircraft& s) { return s.standId == stand.number; });
    if (onStand == g_staticAircraft.end()) {
        return;
    }
    if (onStand->simStatus == SimStatus::inSim) {
        if (log) {
            gf_logLine(lf_makesPlaceText(*onStand, live, stand.number));
        }
        gf_removeAiAircraft(*onStand);
        return;
    }
    // A static that is neither in the simulator nor requested is left as it is, and no later
    // static on the stand is looked for.
    if (onStand->simStatus != SimStatus::creationRequested) {
        return;
    }
    // The drop erases records from the static list: keep what is needed of this one first.
    const SimAircraft queued = *onStand;
    // Goes by callsign, not by key. True means that the waiting request is gone and nothing is
    // left to mark.
    if (gf_dropPendingStaticCreations(queued.callsign)) {
        if (log) {
            gf_logLine("queued " + lf_makesPlaceText(queued, live, stand.number));
        }
        return;
    }
    // The request is with the simulator already.
    const auto again = std::find_if(g_staticAircraft.begin(), g_staticAircraft.end(),
                                    [&queued](const SimAircraft& s) { return s.key == queued.key; });
    // Searched again by key, because the call above may have changed the list and onStand can no
    // longer be relied on. If the record is gone there is nothing to mark.
    if (again != g_staticAircraft.end()) {
        again->removeWhenCreated = true;
    }
}

void lf_clearNeighbour(const AircraftRecord& live, const Stand& stand, std::int32_t neighbour)
{
    for (SimAircraft& s : g_staticAircraft) {
        // Unlike on the stand itself, a static here that is still waiting for its creation is
        // passed over. One whose wings fit does not end the search either.
        if (s.standId != neighbour || s.simStatus != SimStatus::inSim ||
            !gf_spansOverlap(s.type, neighbour, live.type, stand)) {
            continue;
        }
        if (g_parLog.value) {
            gf_logLine(fmt::format("{:8}: {:8} removed by adjacent parking {} at {}", gf_standLabel(s), s.callsign,
                                   live.callsign, stand.number));
        }
        gf_removeAiAircraft(s);
        // Leaves right after the removal, so the loop does not step on through a list the call may
        // have changed. This also limits the removals to one per neighbour.
        return;
    }
}

}  // namespace

void gf_clearStandForLive(const AircraftRecord& live, const Stand& stand)
{
    lf_clearStand(live, stand);
    for (const std::int32_t neighbour : stand.neighbours) {
        lf_clearNeighbour(live, stand, neighbour);
    }
}
