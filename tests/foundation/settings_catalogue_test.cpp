/*
 * Guards the table of settings controls against slips when an entry is added or moved. The
 * controls are gathered by address, then checked for unique ids within a fixed range and for a
 * vertical position on a common row grid. The list is written by hand, so a new control is checked
 * only once it is added here and the expected count is raised.
 */
#include "foundation/settings/settings_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

TEST(SettingsCatalogueTest, ControlIdsAreUniqueAndRowsOnTheGrid)
{
    const std::vector<const Control*> controls = {
        &g_parMsfs2020, &g_parLog, &g_parAlwaysOnTop, &g_parScanLiveries, &g_parLigAutomatic, &g_parLigPrioritize,
        &g_parSuppressStub, &g_parScanAirports, &g_parNavLightsWhileParked, &g_parLearnSoft, &g_parLightAircraft,
        &g_parHelicopters, &g_parHighPerfAircraft, &g_parGuidChanges, &g_parCallsignObjectids, &g_parAutoRange,
        &g_parSimTime, &g_parCollisionUserGnd, &g_parCollisionUserAir, &g_parCollisionLiveParkedGnd,
        &g_parKeepSimTimePar, &g_parParkFake, &g_parWeek, &g_parParkSoft, &g_parInitialLoadOnly,
        &g_parRtParktrafficOnly, &g_parMatchingDepth, &g_parLateralRange, &g_parAutoRangeAboveHeight,
        &g_parTimeShiftHours, &g_parTimeShiftDays, &g_parTimeShiftMins, &g_parMaxLive, &g_parCustomMaxPark,
        &g_parAirportRange, &g_parAirportHeight, &g_parParkingPercentage, &g_parMaxFit, &g_parMaxFitFl,
        &g_parAllInstallPath, &g_parBlockCallsign, &g_parCallsign2Objectid, &g_parDestination, &g_parUnblock,
        &g_parReRead, &g_parFlushStatic};
    ASSERT_EQ(controls.size(), 46u);
    std::set<std::uint16_t> ids;
    for (const Control* c : controls) {
        EXPECT_TRUE(ids.insert(c->controlId).second) << c->controlId;
        EXPECT_GE(c->controlId, 32771);
        EXPECT_LE(c->controlId, 32865);
        EXPECT_FALSE(c->created);
        const bool button = c == &g_parUnblock || c == &g_parReRead || c == &g_parFlushStatic;
        // Buttons sit 2 units higher than their row. A button at y 145 counts as 147, and 147 -
        // 119 = 28 puts it on the second of ten rows.
        const int row = c->y + (button ? 2 : 0);
        EXPECT_TRUE(row >= 119 && row <= 371 && (row - 119) % 28 == 0) << c->controlId << " at " << c->y;
    }
    EXPECT_EQ(g_parUnblock.name, "Unblock");
    EXPECT_EQ(g_parReRead.name, "Re-read");
    EXPECT_EQ(g_parFlushStatic.name, "Flush static");
}

TEST(SettingsCatalogueTest, MaxFitInHoursMatchesItsHalfHourDefault)
{
    // Step n stands for (n + 1) half hours: step 0 gives 0.5 and step 3 gives 2.0. Changing one
    // default means changing the other.
    EXPECT_EQ(g_parMaxFit.defaultValue * 0.5F + 0.5F, g_parMaxFitFl.defaultValue);
}
