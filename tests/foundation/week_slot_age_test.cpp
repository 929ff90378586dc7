/*
 * Checks the age of a week slot, counted backwards through a week of 7 * 48 = 336 half hours, and
 * the tick count derived from the settable clock.
 */
#include "foundation/time/clock.h"
#include "foundation/time/system_ticks.h"
#include "foundation/time/week_slot_age.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(WeekSlotAge, HalfHoursBackAroundTheWeek)
{
    struct Case {
        WeekSlot now;
        WeekSlot slot;
        std::int32_t ago;
    };
    // From Monday slot 24 back to Saturday slot 30 the plain difference is 24 - 270 = -246, and
    // adding 336 gives 90.
    const Case cases[] = {
        {{1, 24}, {1, 24}, 0},   {{1, 24}, {1, 20}, 4},  {{1, 0}, {7, 47}, 1},
        {{7, 47}, {1, 0}, 335},  // a slot just after now was almost a week ago
        {{1, 24}, {6, 30}, 90},  {{3, 10}, {1, 10}, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot.day << "/" << c.slot.slot << " from " << c.now.day << "/" << c.now.slot);
        EXPECT_EQ(gf_halfHoursAgo(c.now, c.slot), c.ago);
    }
}

TEST(SystemTicks, HundredNanosecondTicksOfTheSettableClock)
{
    const SystemTime t0 = SystemTime(std::chrono::seconds(1748865600));
    gf_setTestClock(t0);
    const std::int64_t before = gf_systemTicksNow();
    EXPECT_EQ(before, 1748865600LL * g_systemTicksPerSecond);
    gf_advanceTestClock(std::chrono::minutes(91) + std::chrono::microseconds(3));
    // One tick is 100 ns, so the 3 microseconds add 30 ticks.
    EXPECT_EQ(gf_systemTicksNow() - before, 91 * g_systemTicksPerMinute + 30);
    // Gives later tests the real clock back.
    gf_setTestClock(std::nullopt);
}
