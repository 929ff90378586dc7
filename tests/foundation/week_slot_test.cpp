#include "foundation/time/week_slot.h"

#include <gtest/gtest.h>

TEST(WeekSlotTest, DistanceCountsForwardInTheWeekAndFromSundayToMonday)
{
    struct Case {
        WeekSlot a;
        WeekSlot b;
        std::int32_t distance;
    };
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
        EXPECT_EQ(gf_weekSlotDistance(c.b, c.a), c.distance) << "reversed " << c.a.day << "/" << c.a.slot;
    }
    EXPECT_TRUE(gf_isLaterWeekSlot({1, 0}, {7, 47}));
    EXPECT_FALSE(gf_isLaterWeekSlot({7, 47}, {1, 0}));
}

TEST(WeekSlotTest, HalfHourKeysOfUtcTimes)
{
    // 2026-06-15 is a Monday; 00:00:00 UTC of that day:
    constexpr std::int64_t midnight = 1781481600;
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
    EXPECT_EQ(slot.packed(), 6U | (47ULL << 32));
    EXPECT_EQ(WeekSlot::fromPacked(slot.packed()), slot);
}
