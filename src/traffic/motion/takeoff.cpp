// The take-off: the roll seen in the data (throttle by speed), the start of the
// take-off run once the points ahead fly, and each tick of the run, the rotation
// and the first climb until the aircraft is 800 ft above the ground.

#include "airports/learning/soft_learning.h"
#include "airports/park/park_airport_state.h"
#include "foundation/log.h"
#include "foundation/time/traffic_clock.h"
#include "liveries/aircraft_types.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/motion/flight_tables.h"
#include "traffic/motion/height_gain.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr AiLights lf_takeoffLights{1, 1, 1, 1, 1, 1, 0};
constexpr std::int32_t lf_rollFlaps = 1;
// The climb of the first seconds after lift-off, as a share of the altitude step.
constexpr std::int32_t lf_firstClimbEndTick = -100;
constexpr std::int32_t lf_secondClimbEndTick = -200;
constexpr double lf_firstClimbShare = 1.0 / 10;
constexpr double lf_secondClimbShare = 1.0 / 5;
constexpr double lf_thirdClimbShare = 1.0 / 2;

}  // namespace

// The settings of a roll for take-off, from a stand-still or a touch and go.
void AiAircraft::rollForTakeoff(std::int32_t throttle)
{
    takeoffRoll = true;
    takeoffRollFastestKt = 0;
    setThrottle(throttle);
    setSpoilers(false);
    setFlaps(lf_rollFlaps);
    approach = false;
    landedHere = false;
    climbOut = false;
    gf_queueLights(objectId, lf_takeoffLights);
    windowAfter = g_takeoffWindowAfterTicks;
    windowBefore = g_openWindowBeforeTicks;
}

void AiAircraft::startTakeoffRoll()
{
    if (towed) {
        gf_logWarning("towed aircraft takes-off?");
    }
    rollForTakeoff(g_throttleIdle);
    if (gf_isKnownAirline(airline)) {
        gf_learnSoftOption(*this);
    }
}

// The throttle of a ground segment in the take-off roll: gently up while slow, then full.
void AiAircraft::takeoffThrottle()
{
    const double front = stream[0].groundSpeed;
    const double next = stream[1].groundSpeed;
    std::int32_t index = g_throttleFull;
    if (!isRotorcraft() && front < g_rollSlowFrontKt && next < g_rollSlowNextKt) {
        if (front >= 20 || next >= 25) {
            index = 2;
        } else if (front >= 15 || next >= 20) {
            index = 1;
        } else {
            index = 0;
        }
    }
    setThrottle(index);
}

bool AiAircraft::allAheadAirborne() const
{
    return std::all_of(stream.begin() + 1, stream.end(), [](const TrackPoint& p) { return p.airborne; });
}

bool AiAircraft::allAheadAtRotationSpeed() const
{
    const double rotationKt = gf_flightValues(category).rotationSpeedKt;
    return std::all_of(stream.begin() + 1, stream.end(),
                       [rotationKt](const TrackPoint& p) { return p.groundSpeed >= rotationKt; });
}

// The run starts once every point ahead flies (or climbs): the roll's data is used up.
void AiAircraft::takeoffStartTest()
{
    const bool someNotClimbing = std::any_of(stream.begin() + 1, stream.end(), [](const TrackPoint& p) {
        return p.verticalRate <= g_climbingRateFpm;
    });
    // Without received rates the airborne points ahead climb by the height they gain.
    const bool gainingHeight = allAheadAirborne() && gf_clearlyAboveAirborneEnd(stream, stream.back().altitude);
    if (someNotClimbing && !gainingHeight) {
        if (!allAheadAtRotationSpeed() || !allAheadAirborne()) {
            return;
        }
        altitudeStep = climbStep;
    } else if (allAheadAirborne()) {
        altitudeStep = std::max(stream[1].altitude - altitude, g_smallestTakeoffClimbFt) / ticksToNext();
    } else {
        altitudeStep = climbStep;
    }
    startTakeoff();
}

void AiAircraft::startTakeoff()
{
    takeoffRunTicks = runTicks;
    pitchStep = (rotationPitch - pitch) / std::max(1, runTicks);
    bank = 0;
    bankStep = 0;
    if (!takeoffRoll) {
        startTakeoffRoll();
    }
    setMotionState(MotionState::takeOff);
    const bool fromHere = !origin.empty() && !destination.empty() && origin == g_parkAirport.iata;
    gf_logIndented(fmt::format("{:8} took-off{} {}", callsign, fromHere ? " to " + destination : std::string(),
                               gf_clockText()));
    curve.clear();
    headingStep = 0;
    // Nothing left of a landing may hold the climb: a de-rotation skips the altitude
    // steps, and a flare phase the air segments' altitude.
    derotating = false;
    flarePhase = 0;
    if (landingRoll) {
        // The climb-out of a touch and go: the landing's spoilers go in again.
        landingRoll = false;
        approach = false;
        landedHere = false;
        setThrottle(g_throttleFull);
        setSpoilers(false);
        setFlaps(lf_rollFlaps);
    }
}

void AiAircraft::takeoffTick()
{
    --takeoffRunTicks;
    if (takeoffRunTicks >= 1) {
        // The run: the nose comes up to the rotation pitch.
        onGround = false;
        if (pitch > rotationPitch) {
            pitch += pitchStep;
        }
        return;
    }
    bank += bankStep;
    if (pitch > climbPitch) {
        pitch += (climbPitch - rotationPitch) / std::max(1, rotationTicks);
    }
    if (takeoffRunTicks == 0) {
        return;
    }
    if (takeoffRunTicks > lf_firstClimbEndTick) {
        altitude += altitudeStep * lf_firstClimbShare;
    } else if (takeoffRunTicks > lf_secondClimbEndTick) {
        altitude += altitudeStep * lf_secondClimbShare;
    } else if (takeoffRunTicks > g_gearUpTakeoffTick) {
        altitude += altitudeStep * lf_thirdClimbShare;
    } else if (takeoffRunTicks == g_gearUpTakeoffTick) {
        setGear(0);
        altitude += altitudeStep;
    } else {
        altitude += altitudeStep;
        if (pitch <= climbPitch) {
            pitchStep = 0;
            if (agl >= g_takeoffDoneAglFt) {
                setThrottle(isRotorcraft() ? g_throttleFull : g_throttleClimb);
                setMotionState(MotionState::airborne);
                takeoffRunTicks = 1;
            }
        }
    }
}
