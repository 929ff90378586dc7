#pragma once
// The aircraft that stand on the park airport's stands: live aircraft parked
// there, and the static aircraft.

#include "traffic/records/ai_aircraft.h"
#include "traffic/records/sim_aircraft.h"

// A live aircraft parked on its stand, in the simulator.
inline bool gf_isParkedLive(const AiAircraft& a)
{
    return a.motionState == MotionState::parked && a.simStatus == SimStatus::inSim;
}

// A static aircraft in the simulator, or on its way out of it.
inline bool gf_isPresentStatic(const SimAircraft& s)
{
    return s.simStatus == SimStatus::inSim || s.simStatus == SimStatus::beingRemoved;
}

// A static aircraft that has its stand: in the simulator, or on its way there
// and not marked to go as soon as it arrives.
inline bool gf_staticHoldsStand(const SimAircraft& s)
{
    return s.simStatus == SimStatus::inSim || (s.simStatus == SimStatus::creationRequested && !s.removeWhenCreated);
}
