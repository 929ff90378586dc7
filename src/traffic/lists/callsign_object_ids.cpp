/*
 * Pairs callsigns with object ids for live aircraft in the simulator, once as sorted lines for a
 * file and once as a lookup for the window. Both ways walk g_liveAircraft and pass over aircraft
 * in another simStatus, and the file gets its lines from gf_callsignObjectIdLine. A successful
 * lookup also keeps the id in g_shownObjectId.
 */
#include "traffic/lists/callsign_object_ids.h"

#include "foundation/files/text_files.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "traffic/records/stand_label.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

std::uint32_t g_shownObjectId = 0;

std::string gf_callsignObjectIdLine(const AiAircraft& aircraft)
{
    const std::string parked =
        aircraft.motionState == MotionState::parked ? fmt::format("Parked at {}", gf_standLabel(aircraft)) : "";
    // The width 9 pads "ABC12" with four blanks but does not cut a longer callsign, which shifts
    // the columns after it.
    return fmt::format("{} {:9} {} {}: {} {}", aircraft.onGround ? "Gnd" : "Air", aircraft.callsign,
                       aircraft.airline, aircraft.type, aircraft.objectId, parked);
}

bool gf_writeCallsignObjectIds()
{
    std::vector<std::string> lines;
    for (const AiAircraft& a : g_liveAircraft) {
        if (a.simStatus == SimStatus::inSim) {
            lines.push_back(gf_callsignObjectIdLine(a));
        }
    }
    // std::string compares byte by byte, whatever the locale.
    std::sort(lines.begin(), lines.end());
    return gf_writeLines(lines, g_callsign2ObjectIdFile());
}

void gf_showObjectIdOfCallsign()
{
    const std::string callsign = g_parCallsign2Objectid.valueCopy();
    const auto it = std::find_if(g_liveAircraft.begin(), g_liveAircraft.end(), [&](const AiAircraft& a) {
        // The match is exact, case included, and the first such aircraft in list order is taken.
        return a.callsign == callsign && a.simStatus == SimStatus::inSim;
    });
    if (it != g_liveAircraft.end()) {
        g_shownObjectId = it->objectId;
        g_window.setText(&MainWindow::objectIdText, fmt::format("= {}", it->objectId));
        gf_repaintArea(WindowArea::Middle);
        return;
    }
    // Empties the text so that the id of an earlier lookup does not stand beside a callsign that
    // was not found.
    g_window.setText(&MainWindow::objectIdText, {});
    gf_repaintArea(WindowArea::Middle);
    gf_showStatus(fmt::format("callsign \"{}\" is unknown", callsign), true);
}
