/*
 * Does the arithmetic of a week seen as a ring of 7 days with 48 half hours each: it builds slots,
 * orders them, steps from one to the next and measures between them. Packing puts day and slot
 * into one word, so that g_weekSlotNow can change both in one atomic store and no reader pairs the
 * day of one moment with the slot of another. The order wraps between Sunday and Monday only, and
 * the distance is built on that same order.
 */
#include "foundation/time/week_slot.h"

#include <array>

namespace {
constexpr std::int32_t monday = 1;
constexpr std::int32_t sunday = 7;
constexpr std::int64_t secondsPerDay = 86400;
constexpr std::int64_t secondsPerHour = 3600;
constexpr std::int64_t secondsPerMinute = 60;
}  // namespace

std::atomic<std::uint64_t> g_weekSlotNow{0};

std::uint64_t WeekSlot::packed() const
{
    // The step through uint32 keeps a negative day from spreading its sign bits into the slot's
    // half.
    return static_cast<std::uint32_t>(day) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(slot)) << 32);
}

WeekSlot WeekSlot::fromPacked(std::uint64_t word)
{
    return WeekSlot{static_cast<std::int32_t>(static_cast<std::uint32_t>(word & 0xFFFFFFFFU)),
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(word >> 32))};
}

std::int32_t gf_halfHourOf(std::int64_t unixSeconds)
{
    std::int64_t ofDay = unixSeconds % secondsPerDay;
    // The remainder takes the sign of the dividend, so times before 1970 need the shift: second -1
    // becomes 86399, which is 23:59 and slot 47.
    if (ofDay < 0) {
        ofDay += secondsPerDay;
    }
    const auto hours = static_cast<std::int32_t>(ofDay / secondsPerHour);
    const auto minutes = static_cast<std::int32_t>(ofDay % secondsPerHour / secondsPerMinute);
    return hours * 2 + (minutes >= 30 ? 1 : 0);
}

std::string gf_dayName(std::int32_t day)
{
    static constexpr std::array<const char*, 7> names = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                         "Friday", "Saturday", "Sunday"};
    if (day < monday || day > sunday) {
        return "wrong day";
    }
    return names[static_cast<std::size_t>(day - monday)];
}

std::string gf_weekSlotText(const WeekSlot& key)
{
    return "day=" + std::to_string(key.day) + " hh=" + std::to_string(key.slot);
}

bool gf_isLaterWeekSlot(const WeekSlot& a, const WeekSlot& b)
{
    // Both Sunday and Monday pairs must be decided before the plain comparison, which would put
    // Monday (1) before Sunday (7).
    if (a.day == monday && b.day == sunday) {
        return true;
    }
    if (a.day == sunday && b.day == monday) {
        return false;
    }
    if (a.day != b.day) {
        return a.day > b.day;
    }
    return a.slot > b.slot;
}

std::int32_t gf_weekSlotDistance(const WeekSlot& a, const WeekSlot& b)
{
    const WeekSlot& later = gf_isLaterWeekSlot(a, b) ? a : b;
    const WeekSlot& earlier = gf_isLaterWeekSlot(a, b) ? b : a;
    std::int32_t d = (later.day - earlier.day) * g_halfHoursPerDay + later.slot - earlier.slot;
    // Across the week's end the day difference is -6. Monday slot 2 after Sunday slot 46 gives
    // -288 + 2 - 46 = -332, and with 336 added 4.
    if (later.day == monday && earlier.day == sunday) {
        d += g_halfHoursPerWeek;
    }
    return d;
}

std::int32_t gf_previousDay(std::int32_t day)
{
    return day <= monday ? sunday : day - 1;
}

std::int32_t gf_nextDay(std::int32_t day)
{
    return day >= sunday ? monday : day + 1;
}

WeekSlot gf_halfHoursBefore(const WeekSlot& w, std::int32_t n)
{
    const std::int32_t slot = w.slot - n;
    if (slot < 0) {
        // One day is borrowed at most, which is why n may not exceed 47. Monday slot 1 less 3 is
        // -2, so Sunday slot 46.
        return WeekSlot{gf_previousDay(w.day), slot + g_halfHoursPerDay};
    }
    return WeekSlot{w.day, slot};
}

WeekSlot gf_halfHourAfter(const WeekSlot& w)
{
    if (w.slot >= g_halfHoursPerDay - 1) {
        return WeekSlot{gf_nextDay(w.day), 0};
    }
    return WeekSlot{w.day, w.slot + 1};
}
