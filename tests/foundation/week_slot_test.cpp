/*
 * Checks the arithmetic on week slots, a day from 1 (Monday) to 7 (Sunday) with a half hour from 0
 * to 47. It covers distance and order, the half hour of a UTC time, the packed form, and steps
 * over midnight and the end of the week.
 */
#include "foundation/time/week_slot.h"

#include <gtest/gtest.h>

TEST(WeekSlotTest, DistanceCountsForwardInTheWeekAndFromSundayToMonday)
{
    struct Case {
        WeekSlot a;
        WeekSlot b;
        std::int32_t distance;
    };
    // The distance is the difference of the positions in the week, except between Sunday and
    // Monday: Sunday 0 to Monday 47 is 48 + 47 = 95. Saturday 47 to Monday 0 does not wrap and
    // gives 5 * 48 + 47 = 287.
    const Case cases[] = {
        {{3, 17}, {3, 17}, 0},
        {{6, 10}, {6, 4}, 6},
        {{7, 47}, {1, 0}, 1},
        {{7, 0}, {1, 47}, 95},
        {{2, 0}, {7, 0}, 240},   // not 48: only Sunday to Monday wraps
        {{6, 47}, {1, 0}, 287},  // the largest
        {{1, 0}, {2, 0}, 48},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gf_weekSlotDistance(c.a, c.b), c.distance) << c.a.day << "/" << c.a.slot << " " << c.b.day;
        // The order of the arguments must not matter.
        EXPECT_EQ(gf_weekSlotDistance(c.b, c.a), c.distance) << "reversed " << c.a.day << "/" << c.a.slot;
    }
    // The order does wrap: Monday's first slot comes after Sunday's last.
    EXPECT_TRUE(gf_isLaterWeekSlot({1, 0}, {7, 47}));
    EXPECT_FALSE(gf_isLaterWeekSlot({7, 47}, {1, 0}));
}

TEST(WeekSlotTest, HalfHourKeysOfUtcTimes)
{
    // 2026-06-15 is a Monday; 00:00:00 UTC of that day:
    constexpr std::int64_t midnight = 1781481600;
    // The row before 1970 needs rounding down, since C++ division truncates -1 / 1800 to 0 and
    // would give slot 0 instead of 47.
    const std::pair<std::int64_t, std::int32_t> cases[] = {
        {midnight, 0},
        {midnight + 29 * 60 + 59, 0},
        {midnight + 30 * 60, 1},
        {midnight + 5 * 3600 + 47 * 60, 11},
        {midnight + 23 * 3600 + 59 * 60 + 59, 47},
        {midnight + 86400, 0},
        {-1, 47},  // 1969-12-31 23:59:59
    };
    for (const auto& [t, slot] : cases) {
        EXPECT_EQ(gf_halfHourOf(t), slot) << t;
    }
}

TEST(WeekSlotTest, DayNamesAndThePackedForm)
{
    EXPECT_EQ(gf_dayName(1), "Monday");
    EXPECT_EQ(gf_dayName(7), "Sunday");
    EXPECT_EQ(gf_dayName(0), "wrong day");
    EXPECT_EQ(gf_dayName(8), "wrong day");

    const WeekSlot slot{6, 47};
    // The day sits in the low 32 bits and the slot above it. The constant has to be 64 bits wide
    // for a shift by 32.
    EXPECT_EQ(slot.packed(), 6U | (47ULL << 32));
    EXPECT_EQ(WeekSlot::fromPacked(slot.packed()), slot);
}

TEST(WeekSlotTest, StepsBackAndForwardOverMidnightAndTheWeekEnd)
{
    struct Case {
        WeekSlot from;
        std::int32_t back;
        WeekSlot before;
    };
    // Monday slot 10 less 47 is -37, and adding 48 gives slot 11 of the day before, Sunday.
    const Case cases[] = {
        {{3, 20}, 0, {3, 20}}, {{3, 20}, 5, {3, 15}},  {{3, 20}, 20, {3, 0}},
        {{3, 1}, 2, {2, 47}},  {{1, 0}, 1, {7, 47}},   {{1, 10}, 47, {7, 11}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gf_halfHoursBefore(c.from, c.back), c.before) << c.from.day << "/" << c.from.slot << " - " << c.back;
    }
    const std::pair<WeekSlot, WeekSlot> after[] = {{{3, 20}, {3, 21}}, {{3, 47}, {4, 0}}, {{7, 47}, {1, 0}}};
    for (const auto& [from, next] : after) {
        EXPECT_EQ(gf_halfHourAfter(from), next) << from.day << "/" << from.slot;
    }
    EXPECT_EQ(gf_previousDay(1), 7);
    EXPECT_EQ(gf_previousDay(4), 3);
    EXPECT_EQ(gf_nextDay(7), 1);
    EXPECT_EQ(gf_nextDay(4), 5);
}
