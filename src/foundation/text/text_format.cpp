/*
 * Formats numbers and positions through fmt for display; no function keeps state between calls.
 */
#include "foundation/text/text_format.h"

#include <cmath>
#include <fmt/format.h>

std::string_view gf_plural(int n)
{
    return (n < 0 || n == 1) ? "" : "s";
}

std::string gf_formatDecimal(float x)
{
    // NaN differs from itself, so it takes this branch; infinity equals its own truncation and
    // takes the other.
    if (std::trunc(x) != x) {
        return fmt::format("{:.1F}", x);
    }
    return fmt::format("{:.0f}", x);
}

std::string gf_formatDouble(std::string_view format, double value)
{
    return fmt::format(fmt::runtime(format), value);
}

std::string gf_latLonText(const LatLon& position)
{
    return gf_latLonText(position.lat, position.lon);
}

std::string gf_latLonText(double lat, double lon)
{
    return fmt::format("{:.6f},{:.6f}", lat, lon);
}
