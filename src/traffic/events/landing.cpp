// The touchdown of a live aircraft, as the simulator reports it for an
// aircraft near the user: spoilers out, thrust reversed or full, the nose
// lowered to its static pitch.

#include "airports/park/park_airport_state.h"
#include "foundation/log.h"
#include "foundation/time/traffic_clock.h"
#include "liveries/aircraft_types.h"
#include "platform/simconnect/client.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/lists/coupled_check.h"
#include "traffic/records/ai_aircraft.h"

#include <fmt/format.h>

#include <array>
#include <mutex>

namespace sc = simconnect;

namespace {

// Spoilers handle and the two throttle levers, percent.
constexpr double fullPercent = 100.0;
constexpr std::uint32_t aiControlsBytes = 3 * sizeof(double);

void lf_brakeOnTheGround(const AiAircraft& a)
{
    const double throttle = a.reverseThrust ? -fullPercent : fullPercent;
    const std::array<double, 3> controls{fullPercent, throttle, throttle};
    const std::lock_guard lock(g_simConnectMutex);
    sc::setDataOnSimObject(g_simConnect.load(), gf_simId(SimDefinitionId::aiControls), a.objectId, 0, 0,
                           aiControlsBytes, controls.data());
}

std::string lf_fromText(const AiAircraft& a)
{
    const bool arrivingHere = !a.origin.empty() && !a.destination.empty() && !g_parkAirport.iata.empty() &&
                              a.destination == g_parkAirport.iata;
    return arrivingHere ? " from " + a.origin : std::string{};
}

}  // namespace

void AiAircraft::landed()
{
    if (simStatus == SimStatus::beingRemoved || motionState == MotionState::takeOff) {
        return;
    }
    // Every touchdown rolls out as a landing, wherever it is: without the roll the
    // roll-out's speeds would be taken for a take-off. A take-off roll left set by a
    // circuit flown too low to clear it ends here.
    landingRoll = true;
    takeoffRoll = false;
    touchdownHeading = heading;
    gf_logIndented(fmt::format("{:8} landed{} {}", callsign, lf_fromText(*this), gf_clockText()));
    setSpoilers(true);  // not for a rotorcraft
    if (category != g_categoryLight) {
        lf_brakeOnTheGround(*this);
    }
    g_coupledCheckIds.push_back(key);
    if (flarePhase != 0 || approach) {
        // Only an approach lands at the park airport, and only its flare raised the nose to
        // come down again: without one the ground levels the nose at once (a de-rotation
        // then would never end, as the ground segment zeroes its step).
        derotating = true;
        approach = false;
        landedHere = true;
        if (touchdownTicks > 0) {
            pitchStep = (staticPitch - pitch) / touchdownTicks;
            bankStep = (0 - bank) / touchdownTicks;
        } else {
            gf_logLine(fmt::format("{} ! onGround slots {:.1F}", callsign, static_cast<double>(touchdownTicks)));
            pitchStep = staticPitch;
            bankStep = 0;
        }
    }
    onGround = true;
    altitudeStep = 0;
    takeoffRunTicks = 1;
}
