/*
 * Turns Unix seconds into UTC texts by way of gmtime_r and fmt. The two texts of the present
 * moment take their time from gf_nowUnixSeconds, and the time of day is cut out of the asctime
 * form.
 */
#include "foundation/time/utc_time.h"

#include "foundation/time/clock.h"

#include <ctime>
#include <fmt/format.h>

namespace {
constexpr const char* weekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::tm utcCalendar(std::int64_t unixSeconds)
{
    // gmtime_r: the log header, the readers and the window ask from several threads.
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}
}  // namespace

std::string gf_utcTimeString(std::int64_t unixSeconds)
{
    const std::tm tm = utcCalendar(unixSeconds);
    // The width of 3 right-aligns the day and so also supplies the blank after the month: day 5
    // gives two blanks and "5". This keeps the later columns fixed.
    return fmt::format("{} {}{:3} {:02}:{:02}:{:02} {}", weekdayNames[tm.tm_wday % 7], monthNames[tm.tm_mon % 12],
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
}

std::string gf_utcClock()
{
    // The time starts at character 11: "Tue Dec 15 05:47:06 2026" gives "05:47:06". A change of
    // the format above moves it.
    return gf_utcTimeString(gf_nowUnixSeconds()).substr(11, 8);
}

std::string gf_dateString()
{
    const std::tm tm = utcCalendar(gf_nowUnixSeconds());
    return fmt::format("{} {:02}, {}", monthNames[tm.tm_mon % 12], tm.tm_mday, tm.tm_year + 1900);
}
