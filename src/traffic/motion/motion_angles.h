#pragma once
// Angle arithmetic of the motion. Headings in radians, longitudes in degrees.

// The turn from direction from to direction to, wrapped into (-pi, pi].
double gf_turnRad(double from, double to);
// A heading brought into [0, 2pi).
double gf_wrapHeading(double heading);
// The longitude difference to - from the short way, in (-180, 180]: a step across
// the 180th meridian goes across it, not round the earth.
double gf_lonDeltaDeg(double from, double to);
// A longitude brought back into [-180, 180] after a step left it.
double gf_wrapLongitude(double lon);
