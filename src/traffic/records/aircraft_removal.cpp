#include "traffic/records/aircraft_removal.h"

#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "shell/window/main_window.h"
#include "shell/window/text_box_display.h"
#include "traffic/lists/callsign_object_ids.h"
#include "traffic/records/held_stand.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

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

void gf_removeAiAircraft(SimAircraft& aircraft)
{
    if (aircraft.simStatus == SimStatus::notInSim) {
        aircraft.erase = true;
        return;
    }
    gf_releaseHeldStand(aircraft);
    aircraft.simStatus = SimStatus::beingRemoved;
    lf_forgetShownObjectId(aircraft.objectId);
    if (aircraft.objectId == 0) {
        gf_logLine(fmt::format("removing act {} with objectId=0 ?", aircraft.reportLine()));
        return;
    }
    g_removalQueue.push_back(aircraft.objectId);
}
