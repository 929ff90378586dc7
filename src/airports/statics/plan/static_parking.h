#pragma once
// The first static parking plan of a loaded park airport: parked traffic
// first, then, unless RT_PARKTRAFFIC_ONLY, learned options up to the wanted
// share of the stands. Static creation then works the plan off from its back,
// one aircraft every 0.5 s. Main-loop thread.

// Expects the park airport's stands loaded. Leaves g_staticPlan sorted by
// offset, largest first (the smallest offsets are created first), and the
// parking controls locked while the plan is not empty (unlocked at once when
// it is). A parked-traffic reply of status 400 or 403 throws its system error.
void gf_calculateStaticParking();

inline constexpr const char* g_staticParkingStatus =
    "Making changes to airport parking parameters is disabled while static parking takes place ...";
