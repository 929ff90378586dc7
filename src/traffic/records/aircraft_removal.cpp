#include "traffic/records/aircraft_removal.h"

#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"
#include "window_state/text_box_display.h"
#include "simlink/user/aircraft_around.h"
#include "traffic/creation/post_creation.h"
#include "traffic/lists/callsign_object_ids.h"
#include "traffic/records/held_stand.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// The window no longer shows the object id of an object that goes.
void lf_forgetShownObjectId(std::uint32_t objectId)
{
    if (g_shownObjectId == 0 || g_shownObjectId != objectId) {
        return;
    }
    g_shownObjectId = 0;
    g_window.setText(&MainWindow::objectIdText, {});
    gf_repaintArea(WindowArea::Middle);
    if (!g_parCallsign2Objectid.valueCopy().empty()) {
        g_parCallsign2Objectid.assign("");
        gf_showStringParameter(g_parCallsign2Objectid);
    }
}

}  // namespace

bool gf_withdrawWaitingCreation(const SimAircraft& aircraft)
{
    const std::int32_t key = aircraft.key;
    const auto sameKey = [key](const AiCreateRequest& r) { return r.key == key; };
    if (aircraft.key <= g_maxStaticKey) {
        return std::erase_if(g_pendingStaticCreates, sameKey) > 0;
    }
    const bool idWaiting = std::erase(g_pendingLiveIds, key) > 0;
    const bool requestWaiting = std::erase_if(g_pendingLiveCreates, sameKey) > 0;
    return idWaiting || requestWaiting;
}

void gf_removeAiAircraft(SimAircraft& aircraft)
{
    if (aircraft.erase) {
        return;  // withdrawn already
    }
    if (aircraft.simStatus == SimStatus::notInSim) {
        aircraft.erase = true;
        return;
    }
    gf_releaseHeldStand(aircraft);
    aircraft.simStatus = SimStatus::beingRemoved;
    lf_forgetShownObjectId(aircraft.objectId);
    if (aircraft.objectId == 0 && aircraft.key <= g_maxStaticKey) {
        // A static made in the simulator gets its object id only when it has settled.
        aircraft.objectId = gf_reportedStaticObject(aircraft.key);
    }
    if (aircraft.objectId == 0) {
        gf_logLine(fmt::format("removing act {} with objectId=0 ?", aircraft.reportLine()));
        // Its creation is on its way: withdrawn while it waits for the simulator
        // (the record leaves its list at the end of the tick, never in the middle
        // of a walk), else its object goes as soon as the simulator reports it.
        if (gf_withdrawWaitingCreation(aircraft)) {
            aircraft.erase = true;
        } else {
            aircraft.removeWhenCreated = true;
        }
        return;
    }
    g_removalQueue.push_back(aircraft.objectId);
}
