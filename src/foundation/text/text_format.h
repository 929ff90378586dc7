#pragma once
// Number and position texts of the log and the window.

#include "foundation/geo.h"

#include <string>
#include <string_view>

// "" when n < 0 or n == 1, otherwise "s" (so 0 gives "s").
std::string_view gf_plural(int n);
// "{:.1F}" when x has a fractional part (NaN included), else "{:.0f}": 2.5, 3.
std::string gf_formatDecimal(float x);
// The format text filled with the one value; a bad format text raises fmt::format_error.
std::string gf_formatDouble(std::string_view format, double value);
// "52.308600,4.763900".
std::string gf_latLonText(const LatLon& position);
std::string gf_latLonText(double lat, double lon);
