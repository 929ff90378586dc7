// A newer record of a listed live aircraft merged into its identity; a new
// callsign or route of an aircraft in the simulator may make it be created
// again, so that its object carries the new tail number and flight plan.

#include "airports/park/park_airport_state.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"
#include "window_state/text_box_display.h"
#include "traffic/lists/callsign_object_ids.h"
#include "traffic/lists/ghosts.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/rt_live_record.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

namespace {

// Takes a non-empty received route code into an empty one (something new), or
// notes whether it differs.
struct RouteField {
    bool filled = false;
    bool differs = false;
};

RouteField lf_mergeRouteField(std::string& mine, const std::string& received)
{
    RouteField field;
    if (received.empty()) {
        return field;
    }
    if (mine.empty()) {
        mine = received;
        field.filled = true;
    } else {
        field.differs = mine != received;
    }
    return field;
}

// True when the route changed.
bool lf_mergeRoute(AiAircraft& a, const RtLiveRecord& r)
{
    const RouteField destination = lf_mergeRouteField(a.destination, r.destination);
    const RouteField origin = lf_mergeRouteField(a.origin, r.origin);
    if (!(destination.differs && origin.differs)) {
        return destination.filled || origin.filled;
    }
    // The return leg of a flight that started at the park airport is the same aircraft's turnaround.
    if (!g_parkAirport.iata.empty() && a.origin == g_parkAirport.iata && r.destination == a.origin) {
        return false;
    }
    a.origin = r.origin;
    a.destination = r.destination;
    if (a.onGround && a.motionState != MotionState::taxiToStand && a.motionState != MotionState::parked) {
        a.setMotionState(MotionState::taxi);
        a.course = a.heading;
    }
    return true;
}

// The re-creation: the object is removed and created again from the present position.
void lf_recreate(AiAircraft& a)
{
    if (g_parLog.value) {
        gf_logLine(fmt::format("          {}", a.reportLine()));
    }
    a.prepareRecreation();
    // The removal report creates the aircraft again only in this state.
    a.simStatus = SimStatus::recreating;
    a.savedHeading = a.heading;
    a.hasSavedHeading = true;
    if (g_shownObjectId != 0 && g_shownObjectId == a.objectId) {
        g_shownObjectId = 0;
        g_window.setText(&MainWindow::objectIdText, {});
        gf_repaintArea(WindowArea::Middle);
        g_parCallsign2Objectid.assign(a.callsign);
        gf_showStringParameter(g_parCallsign2Objectid);
    }
    g_removalQueue.push_back(a.objectId);
}

}  // namespace

bool AiAircraft::mergeRecord(const RtLiveRecord& r)
{
    if (takeoffRoll || approach) {
        return true;
    }
    if (simStatus == SimStatus::notInSim) {
        if (!r.destination.empty()) {
            destination = r.destination;
        }
        if (!r.origin.empty()) {
            origin = r.origin;
        }
        if (registration.empty()) {
            registration = r.registration;
        }
        if (callsign.empty()) {
            callsign = r.callsign;
        }
        return true;
    }
    if (simStatus != SimStatus::inSim || motionState == MotionState::pushBack ||
        motionState == MotionState::pushedBack) {
        return true;
    }
    const bool routeChanged = lf_mergeRoute(*this, r);
    bool callsignChanged = false;
    if (!r.callsign.empty() && r.callsign != callsign && r.callsign != registration) {
        callsign = r.callsign;
        learnCs = r.callsign;
        coupledCs.clear();
        callsignChanged = true;
        if (callsign.ends_with(g_ghostMark)) {
            if (gf_ghostBaseAlive(callsign)) {
                return false;
            }
        } else {
            gf_removeGhostOf(callsign);
        }
    }
    if (!callsignChanged && !routeChanged) {
        return true;
    }
    if (!g_parGuidChanges.value) {
        return true;
    }
    lf_recreate(*this);
    return false;
}
