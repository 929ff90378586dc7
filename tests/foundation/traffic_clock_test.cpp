/*
 * Checks which time the clock text and the week slot are taken from: the present, or the data time
 * of shifted traffic. The fixture freezes the present and installs a source that returns g_rt, so
 * a case is set up by filling g_rt and the shift flag. A slot is a day, Monday being 1, and a half
 * hour from 0 to 47.
 */
#include "foundation/time/clock.h"
#include "foundation/time/traffic_clock.h"

#include <gtest/gtest.h>

namespace {

// 2026-06-15 05:47:06 UTC, a Monday.
constexpr std::int64_t now = 1781502426;
// 2026-06-13 22:31:09.75 UTC, a Saturday: the data time of shifted traffic.
constexpr double dataTime = 1781389869.75;

// Not reset between tests. The week test below is unaffected because the shift flag is off there.
RtClockState g_rt;
RtClockState lf_rtState()
{
    return g_rt;
}

class TrafficClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gf_setTestClock(SystemTime(std::chrono::seconds(now)));
        gf_setRtClockSource(&lf_rtState);
    }
    void TearDown() override
    {
        gf_setRtClockSource(nullptr);
        gf_setTestClock(std::nullopt);
        // The flag is global too, and left on it would let a later test read the data time.
        g_timeShiftActive = false;
    }
};

}  // namespace

TEST_F(TrafficClockTest, TheDataTimeCountsOnlyWithAProfessionalSessionAShiftAndARecord)
{
    struct Case {
        bool professional;
        bool shiftActive;
        double dataTime;
        const char* text;
        WeekSlot slot;
    };
    const Case cases[] = {
        {true, true, dataTime, "<<< 22:31:09", {6, 45}},
        {true, true, 0, "05:47:06", {1, 11}},  // no live record yet (an empty batch)
        {false, true, dataTime, "05:47:06", {1, 11}},
        {true, false, dataTime, "05:47:06", {1, 11}},
        // A data time no calendar holds is never read as a time.
        {true, true, 1e19, "05:47:06", {1, 11}},
        {true, true, -1e19, "05:47:06", {1, 11}},
    };
    // 05:47 is minute 347, so slot 11, and 22:31 is minute 1351, so slot 45. The fraction of a
    // second is dropped, and "<<< " marks the data time. The value 1e19 lies beyond a 64-bit
    // integer, whose limit is about 9.22e18, so it has to be ruled out before any conversion.
    for (const Case& c : cases) {
        g_rt = {c.professional, c.dataTime};
        g_timeShiftActive = c.shiftActive;
        EXPECT_EQ(gf_clockText(), c.text);
        EXPECT_EQ(gf_currentWeekSlot(), c.slot) << c.text;
        EXPECT_EQ(gf_currentHalfHour(), c.slot.slot) << c.text;
    }
    // Without a source there is no data time, and an active shift alone leaves the present
    // showing.
    gf_setRtClockSource(nullptr);
    g_timeShiftActive = true;
    EXPECT_EQ(gf_clockText(), "05:47:06");
}

TEST_F(TrafficClockTest, WeekSlotsFollowTheClockThroughTheWeek)
{
    // Monday 2026-06-15 00:00:00 UTC plus days and minutes.
    constexpr std::int64_t monday = 1781481600;
    struct Case {
        std::int64_t offset;
        WeekSlot slot;
    };
    // The offset of a full seven days returns to Monday's first slot.
    const Case cases[] = {
        {0, {1, 0}},
        {29 * 60, {1, 0}},
        {30 * 60, {1, 1}},
        {86400 + 12 * 3600 + 30 * 60, {2, 25}},
        {6 * 86400 + 23 * 3600 + 59 * 60, {7, 47}},
        {7 * 86400, {1, 0}},
    };
    for (const Case& c : cases) {
        gf_setTestClock(SystemTime(std::chrono::seconds(monday + c.offset)));
        EXPECT_EQ(gf_currentWeekSlot(), c.slot) << c.offset;
    }
}
