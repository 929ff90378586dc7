#pragma once
// The attitude a live aircraft is created with, from the first point of its stream.

#include "traffic/records/track_point.h"

// On the ground (radians, negative nose up): a slight nose-down 0.6 degree.
inline constexpr double g_groundCreationPitchRad = 0.010471975511965976;

// Radians, the simulator's sign: on the ground 0.6 degree; in the air
// -(3 + v / 600 x 2.2) degrees with v the vertical rate (feet per minute) at
// most 2400 climbing, and at least -3000 and then halved descending.
double gf_creationPitch(const TrackPoint& first);
// A heading brought into [0, 2pi] by adding or taking 2pi once.
double gf_creationHeading(double headingRad);
