#pragma once
// UTC texts of the log and the window.

#include <cstdint>
#include <string>

// The 24-character asctime form of a UTC moment, e.g. "Tue Dec 15 05:47:06 2026"
// (days below 10 are padded with a blank, as asctime does).
std::string gf_utcTimeString(std::int64_t unixSeconds);
// The present UTC time of day, "hh:mm:ss".
std::string gf_utcClock();
// Today's UTC date, e.g. "Dec 15, 2026" (two-digit day: "Dec 05, 2026").
std::string gf_dateString();
