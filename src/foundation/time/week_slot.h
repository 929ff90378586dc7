#pragma once
// The traffic clock's time key: the day of the week and its half hour.

#include <atomic>
#include <cstdint>
#include <string>

inline constexpr std::int32_t g_halfHoursPerDay = 48;
inline constexpr std::int32_t g_halfHoursPerWeek = 7 * g_halfHoursPerDay;  // 336

struct WeekSlot {
    std::int32_t day = 0;   // Monday 1 to Sunday 7
    std::int32_t slot = 0;  // half hour 0 to 47: hours x 2, plus 1 from minute 30 on

    // One 64-bit word: the day in the low half, the slot in the high half.
    std::uint64_t packed() const;
    static WeekSlot fromPacked(std::uint64_t word);

    bool operator==(const WeekSlot&) const = default;
};

// The current week slot of the traffic clock, stored by the start-up and the
// main loop, read by the traffic side (WeekSlot::packed form).
extern std::atomic<std::uint64_t> g_weekSlotNow;

// The half-hour slot of a UTC time (seconds since 1970).
std::int32_t gf_halfHourOf(std::int64_t unixSeconds);
// "Monday" to "Sunday" for 1 to 7, "wrong day" otherwise.
std::string gf_dayName(std::int32_t day);
// "day={} hh={}" of the key, for log lines.
std::string gf_weekSlotText(const WeekSlot& key);
// Whether a is later than b: a Monday is later than a Sunday (the week wraps
// there only); otherwise the greater day, then the greater slot.
bool gf_isLaterWeekSlot(const WeekSlot& a, const WeekSlot& b);
// The day before (Monday's is Sunday) and the day after (Sunday's is Monday).
std::int32_t gf_previousDay(std::int32_t day);
std::int32_t gf_nextDay(std::int32_t day);
// n half hours before w (n from 0 to 47): past midnight it is the previous day's slot.
WeekSlot gf_halfHoursBefore(const WeekSlot& w, std::int32_t n);
// The half hour after w: after slot 47 slot 0 of the next day.
WeekSlot gf_halfHourAfter(const WeekSlot& w);
// Half hours from the earlier of the two to the later one, 0 to 287; from a
// Sunday to a Monday it counts across the week's end.
std::int32_t gf_weekSlotDistance(const WeekSlot& a, const WeekSlot& b);
