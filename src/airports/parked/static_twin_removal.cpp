/*
 * Matches one live aircraft against the static list by name or registration and removes the first
 * match in the simulator.
 */
#include "airports/parked/static_twin_removal.h"

#include "traffic/records/aircraft_removal.h"
#include "traffic/tick/traffic_state.h"

#include <string>

namespace {

constexpr char lf_staticMark = '*';

}  // namespace

void gf_removeStaticTwinOfLive(const AiAircraft& live)
{
    if (!live.onGround || live.simStatus != SimStatus::inSim) {
        return;
    }
    const std::string twinName = live.callsign + lf_staticMark;
    for (SimAircraft& s : g_staticAircraft) {
        // For "ABC12" the name sought is "ABC12*". Without the empty check, a live aircraft
        // lacking a registration would match every static that lacks one too.
        const bool twin = s.callsign == twinName || (!live.registration.empty() && s.registration == live.registration);
        if (twin && s.simStatus == SimStatus::inSim) {
            gf_removeAiAircraft(s);
            return;
        }
    }
}
