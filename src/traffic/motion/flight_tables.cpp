/*
 * Holds the per-category flight limits, written in degrees and converted to radians at compile
 * time, and hands them out by category number after a range check.
 */
#include "traffic/motion/flight_tables.h"

#include "foundation/geo.h"

#include <array>
#include <stdexcept>

namespace {

// Angles here are in degrees, and changes are per 10 ms tick: a Light at 0.035 needs about 1143
// ticks, or 11.4 s, to reach its 40 degree bank.
struct FlightRow {
    double rotationSpeedKt;
    double mostBankDeg;
    double bankChangePerTickDeg;
    double pitchChangePerTickDeg;
};

// Light, Buzjets, Large, Heavy, HighPerf, Rotorcraft.
constexpr std::array<FlightRow, 6> lf_rows{{
    {90, 40, 0.035, 0.01},
    {110, 35, 0.0275, 0.0085},
    {140, 30, 0.02, 0.0075},
    {150, 20, 0.015, 0.005},
    {220, 90, 0.1, 0.03},
    {0, 75, 0.06, 0.03},
}};

// The category number is the row index, so reordering rows would give aircraft another category's
// limits.
constexpr std::array<FlightValues, 6> lf_values = [] {
    std::array<FlightValues, 6> values{};
    for (std::size_t i = 0; i < lf_rows.size(); ++i) {
        values[i] = FlightValues{lf_rows[i].rotationSpeedKt, lf_rows[i].mostBankDeg * g_degToRad,
                                 lf_rows[i].bankChangePerTickDeg * g_degToRad,
                                 lf_rows[i].pitchChangePerTickDeg * g_degToRad};
    }
    return values;
}();

}  // namespace

const FlightValues& gf_flightValues(std::int32_t category)
{
    if (category < 0 || static_cast<std::size_t>(category) >= lf_values.size()) {
        throw std::out_of_range("aircraft category");
    }
    return lf_values[static_cast<std::size_t>(category)];
}
