#pragma once
// The half-hour list of a stand option in an airport parking file: the
// indices of the set bits, ascending, separated by "," ("0,1,47").

#include "airports/files/stand_option.h"

#include <string>
#include <string_view>

// Each piece is read as std::stoi reads it (leading blanks and a sign, text
// after the digits ignored). The first piece that is empty, no number, out of
// range or outside 0..47 ends the reading with the warning
// "exception {} in lf_hours2bitset"; the bits set before it are the result. A
// trailing "," adds no piece; an empty text gives the empty set.
HalfHourSet gf_hours2bitset(std::string_view text);
// "0,1,47" for bits 0, 1 and 47; "" for the empty set.
std::string gf_bitset2hours(const HalfHourSet& halfHours);
