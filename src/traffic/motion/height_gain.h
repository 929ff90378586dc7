#pragma once
// Climbing points without a vertical rate: the data reads a missing rate as 0,
// so a climb then shows only in the height its airborne points gain.

#include "traffic/records/track_point.h"

#include <deque>

// True when an altitude (feet) lies clearly above the lowest of the airborne
// points that end the stream (well beyond the data's 25 ft altitude steps and
// their jitter); false when the stream's last point is not airborne.
bool gf_clearlyAboveAirborneEnd(const std::deque<TrackPoint>& stream, double altitudeFt);
