#pragma once
// Whether a RealTraffic record's ground speed can be used at all.

#include <cmath>
#include <optional>

// No aircraft flies faster than this over the ground (knots); a faster record
// is a fault of the data, and timing its segments would put its points out of
// reach.
inline constexpr double g_fastestGroundSpeedKt = 1000.0;

// The ground speed as the motion takes it (knots): none for one that is not
// finite or faster than any aircraft (the record is then unusable, as one
// without a position); a negative one is standing, 0.
inline std::optional<double> gf_usableGroundSpeed(double kt)
{
    if (!std::isfinite(kt) || kt > g_fastestGroundSpeedKt) {
        return std::nullopt;
    }
    return kt < 0 ? 0.0 : kt;
}
