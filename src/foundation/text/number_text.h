#pragma once
// Numbers read from text the same way whatever the process locale is.

#include <cstdint>
#include <optional>
#include <string_view>

// The leading number of the text as the C library's strtod reads it in the "C"
// locale: leading white space, a sign, decimal or 0x hexadecimal digits with
// an exponent, inf and nan; 0 when the text starts with no number. Out of
// range gives +-HUGE_VAL, or 0 for a value too small.
double gf_leadingDouble(std::string_view text);
// The whole text as a decimal 32-bit integer (digits with an optional '-');
// nullopt when it is not one or out of range.
std::optional<std::int32_t> gf_parseInt32(std::string_view text);
