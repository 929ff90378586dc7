#pragma once
// A window on the motion for tools and tests that measure it: which received
// points an aircraft's stream takes, and which points it reaches. Called on the
// main-loop thread; none is set in the running program.

#include "traffic/records/ai_aircraft.h"

#include <functional>

struct MotionObserver {
    // A received point appended to the stream by the intake (after its tests and re-timing).
    std::function<void(const AiAircraft&, const TrackPoint&)> taken;
    // The point the aircraft has reached at an advance, as the aircraft stands then.
    std::function<void(const AiAircraft&, const TrackPoint&)> reached;
};

// Sets the observer (main-loop thread, or before it runs); an empty one ends it.
void gf_setMotionObserver(MotionObserver observer);
// The observer in force; its functions are empty when none is set.
const MotionObserver& gf_motionObserver();
