/*
 * Converts between Unix seconds and a year, day of year and second of day, by walking whole years
 * from 1970 in either direction and counting leap days by the Gregorian rule.
 */
#include "platform/simconnect/standin/zulu_time.h"

namespace simconnect::standin {

namespace {
constexpr std::int64_t lf_secondsPerDay = 86400;

bool lf_isLeap(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int64_t lf_daysInYear(std::int64_t year)
{
    return lf_isLeap(year) ? 366 : 365;
}

// Floor division, so that moments before 1970 fall into the right day.
std::int64_t lf_floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
}  // namespace

ZuluTime zuluFromUnix(std::int64_t unixSeconds)
{
    // For -1 this gives day -1 and second 86399; the loop below then steps back to 1969 and ends
    // at day 365.
    std::int64_t days = lf_floorDiv(unixSeconds, lf_secondsPerDay);
    ZuluTime zulu;
    zulu.secondsOfDay = unixSeconds - days * lf_secondsPerDay;
    std::int64_t year = 1970;
    while (days < 0) {
        --year;
        days += lf_daysInYear(year);
    }
    while (days >= lf_daysInYear(year)) {
        days -= lf_daysInYear(year);
        ++year;
    }
    zulu.year = year;
    zulu.dayOfYear = days + 1;
    return zulu;
}

std::int64_t unixFromZulu(const ZuluTime& zulu)
{
    // Day 1 is offset 0. At most one of the two loops runs, depending on the side of 1970.
    std::int64_t days = zulu.dayOfYear - 1;
    for (std::int64_t y = 1970; y < zulu.year; ++y) {
        days += lf_daysInYear(y);
    }
    for (std::int64_t y = zulu.year; y < 1970; ++y) {
        days -= lf_daysInYear(y);
    }
    return days * lf_secondsPerDay + zulu.secondsOfDay;
}

}  // namespace simconnect::standin
