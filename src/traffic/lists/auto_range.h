#pragma once
// AUTO_RANGE: the lateral range of the live traffic follows the phase of the
// user's flight. Runs on the main-loop thread and on the start-up thread,
// which becomes the main-loop thread.

#include <cstdint>
#include <optional>

struct AutoRangeInput {
    bool onGround = false;
    double altitudeFt = 0;  // the user's altitude
    // From the user to the first park airport; empty when the park-airport list is empty.
    std::optional<double> parkAirportDistanceNm;
    std::int32_t aboveHeightHundredsFt = 0;  // AUTO_RANGE_ABOVE_HEIGHT
    std::int32_t airportHeightFt = 0;        // AIRPORT_HEIGHT
};

// On the ground 10 nm; high above (AUTO_RANGE_ABOVE_HEIGHT) 100; above
// AIRPORT_HEIGHT 40; lower, by the distance d to the first park airport: 10 up
// to 7 nm, round(d) + 3 below 37 nm, else 40.
std::int32_t gf_autoRangeNm(const AutoRangeInput& input);

// LATERAL_RANGE (not saved) and the range and request radius from the user's
// state; the box shows a changed value; g_autoRangeAt10 follows.
void gf_autoRange();
