/*
 * Drives the time shift through its setter, its zeroing and the simulator clock setting, with two
 * hooks replaced by local functions. One counts traffic restarts, the other returns a time chosen
 * by the test. After a change the tests compare the places that hold the shift: the three settings
 * in memory, their stored values, the offset in minutes and the active flag. The log is compared
 * as well, since its order shows the order of the steps.
 */
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "settings_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;

namespace {

// The hook takes no arguments, so its count lives in a global that SetUp and the table loop reset.
int g_restarts = 0;
void lf_countRestart()
{
    ++g_restarts;
}

std::int64_t g_simTime = 0;
std::int64_t lf_simTime()
{
    return g_simTime;
}

class TimeShiftTest : public ztest::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        g_restarts = 0;
        gf_setTimeShiftTrafficRestart(&lf_countRestart);
    }
    void TearDown() override
    {
        // The hooks are global and outlive the fixture, so they are taken out before the settings
        // are torn down.
        gf_setTimeShiftTrafficRestart(nullptr);
        gf_setSimTimeSource(nullptr);
        SettingsTest::TearDown();
    }
};

}  // namespace

TEST_F(TimeShiftTest, TheShiftIsSplitCutToFourWeeksAndKeptEqualInEveryPlace)
{
    struct Case {
        std::int32_t minutes;
        bool silent;
        std::int32_t days, hours, mins;
        std::int32_t offset;
        const char* status;  // nullptr: none
        int restarts;
    };
    // 50000 minutes are cut to 28 * 1440 = 40320. The silent flag suppresses the restart and the
    // "shifted" message, yet a zero shift is still reported, as the sixth row shows.
    const Case cases[] = {
        {90, false, 0, 1, 30, 90, "Time shifted 90 minutes", 1},
        {1, false, 0, 0, 1, 1, "Time shifted 1 minute", 1},
        {1440, true, 1, 0, 0, 1440, nullptr, 0},
        {50000, false, 28, 0, 0, 40320, "Time shifted 40320 minutes", 1},
        {0, false, 0, 0, 0, 0, "Time shift = 0", 1},
        {0, true, 0, 0, 0, 0, "Time shift = 0", 0},
        {-5, false, 0, 0, 0, 0, "Time shift = 0", 1},  // never a shift into the future
    };
    for (const Case& c : cases) {
        // The log is compared as a complete list below, so lines of the previous case must be
        // gone. The shift itself carries over from case to case.
        restartLog();
        g_restarts = 0;
        gf_setTimeShift(c.minutes, c.silent);
        EXPECT_EQ(g_parTimeShiftDays.value, c.days) << c.minutes;
        EXPECT_EQ(g_parTimeShiftHours.value, c.hours) << c.minutes;
        EXPECT_EQ(g_parTimeShiftMins.value, c.mins) << c.minutes;
        EXPECT_EQ(storedValue("TIME_SHIFT_DAYS"), std::to_string(c.days)) << c.minutes;
        EXPECT_EQ(storedValue("TIME_SHIFT_HOURS"), std::to_string(c.hours)) << c.minutes;
        EXPECT_EQ(storedValue("TIME_SHIFT_MINS"), std::to_string(c.mins)) << c.minutes;
        EXPECT_EQ(g_timeShiftMinutes, c.offset) << c.minutes;
        EXPECT_EQ(g_timeShiftActive, c.offset > 0) << c.minutes;
        EXPECT_EQ(g_restarts, c.restarts) << c.minutes;

        std::vector<std::string> expected;
        // The limit message precedes the settings because the value is cut before it is split and
        // saved. The three settings are logged even when they did not change, as when zero follows
        // zero.
        if (c.minutes > g_timeShiftLimitMinutes) {
            expected.emplace_back("Time shifting is limited to 4 weeks");
        }
        expected.push_back("TIME_SHIFT_DAYS=" + std::to_string(c.days));
        expected.push_back("TIME_SHIFT_HOURS=" + std::to_string(c.hours));
        expected.push_back("TIME_SHIFT_MINS=" + std::to_string(c.mins));
        if (c.status != nullptr) {
            expected.emplace_back(c.status);
        }
        EXPECT_THAT(logLines(), ElementsAreArray(expected)) << c.minutes;
    }
}

TEST_F(TimeShiftTest, FollowingTheSimulatorClock)
{
    g_simTime = 1781502426;
    gf_setSimTimeSource(&lf_simTime);
    // Set silently, so the restart count is still 0 when the setting is switched.
    gf_setTimeShift(600, true);

    // Switched on: the once-a-second task takes the shift from the simulator next time.
    g_parSimTime.value = true;
    // Any nonzero value will do here; it makes the reset to 0 visible.
    g_simTimeLastSeen = 123;
    gf_applySimTimeSetting();
    EXPECT_EQ(g_simTimeLastSeen, 0);
    EXPECT_EQ(g_timeShiftMinutes, 600);
    EXPECT_EQ(g_restarts, 0);

    // Switched off: back to the present, with the traffic started afresh.
    g_parSimTime.value = false;
    gf_applySimTimeSetting();
    // Switching off remembers the simulator's current time instead of clearing it, and the 10
    // hours from the 600 minutes go back to 0.
    EXPECT_EQ(g_simTimeLastSeen, 1781502426);
    EXPECT_EQ(g_timeShiftMinutes, 0);
    EXPECT_FALSE(g_timeShiftActive);
    EXPECT_EQ(g_parTimeShiftHours.value, 0);
    EXPECT_EQ(g_restarts, 1);
    // The log still holds the lines of the first shift, hence a search and not a full comparison.
    EXPECT_THAT(logLines(), Contains("Time shift = 0"));
}

TEST_F(TimeShiftTest, ZeroingSavesTheThreeSettingsOnly)
{
    // 1500 minutes are 1 day, 1 hour and 0 minutes, so two of the settings have something to lose.
    gf_setTimeShift(1500, true);
    restartLog();
    gf_zeroTimeShift();
    EXPECT_EQ(storedValue("TIME_SHIFT_DAYS"), "0");
    EXPECT_EQ(storedValue("TIME_SHIFT_HOURS"), "0");
    EXPECT_EQ(storedValue("TIME_SHIFT_MINS"), "0");
    // The offset and the active flag belong to gf_setTimeShift and the exit.
    EXPECT_EQ(g_timeShiftMinutes, 1500);
    EXPECT_THAT(logLines(), Not(Contains("Time shift = 0")));
}
