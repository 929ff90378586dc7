#pragma once
// The simulator's UTC clock fields, as the user's aircraft reports them.

#include <cstdint>

namespace simconnect::standin {

// The simulator's UTC clock as the user's aircraft reports it.
struct ZuluTime {
    std::int64_t secondsOfDay = 0;
    std::int64_t dayOfYear = 1;    // 1 for 1 January
    std::int64_t year = 1970;
};

// Splits seconds since 1970-01-01 UTC into the simulator's clock fields.
ZuluTime zuluFromUnix(std::int64_t unixSeconds);
// Seconds since 1970-01-01 UTC of a day of a year and a time of that day.
std::int64_t unixFromZulu(const ZuluTime& zulu);

}  // namespace simconnect::standin
