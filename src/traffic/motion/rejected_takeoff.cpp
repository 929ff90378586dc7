// A rejected take-off: a take-off roll whose received speeds clearly fall off
// brakes and rolls out as a landing roll does, down the runway it is on. The
// take-off roll ends, so the extra points at the end of its data slow it
// instead of speeding it up into a lift-off, and its next fast points start no
// new take-off roll; the landing roll ends as usual at the turn off the runway.

#include "foundation/log.h"
#include "foundation/time/traffic_clock.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"

#include <fmt/format.h>

#include <algorithm>

void AiAircraft::followTakeoffRoll(const TrackPoint& point)
{
    takeoffRollFastestKt = std::max(takeoffRollFastestKt, point.groundSpeed);
    // Only a point on the ground tells: a climb-out's ground speed may fall in a turn into the wind.
    if (!point.airborne && point.groundSpeed <= takeoffRollFastestKt - g_rejectedTakeoffFallKt) {
        rejectTakeoff();
    }
}

void AiAircraft::rejectTakeoff()
{
    takeoffRoll = false;
    landingRoll = true;
    touchdownHeading = heading;
    setThrottle(g_throttleIdle);
    // The spoilers come out as in a landing, where the landing roll would not take them in at once.
    if (stream.front().groundSpeed > g_rollOutKt) {
        setSpoilers(true);  // not for a rotorcraft
    }
    gf_logIndented(fmt::format("{:8} rejected take-off {}", callsign, gf_clockText()));
}
