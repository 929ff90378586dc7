#pragma once
// The motion of one aircraft in the simulator in one traffic tick.

#include "traffic/records/ai_aircraft.h"

#include <cstdint>

// At tick t: advances the stream when its front point is due (the sent speeds follow
// the new segment), then moves the aircraft one tick unless it is removed or its
// front point is a stop.
void gf_advanceAndMove(AiAircraft& aircraft, std::int32_t t);
