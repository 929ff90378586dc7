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
// Whether a is later than b: a Monday is later than a Sunday (the week wraps
// there only); otherwise the greater day, then the greater slot.
bool gf_isLaterWeekSlot(const WeekSlot& a, const WeekSlot& b);
// Half hours from the earlier of the two to the later one, 0 to 287; from a
// Sunday to a Monday it counts across the week's end.
std::int32_t gf_weekSlotDistance(const WeekSlot& a, const WeekSlot& b);
