/*
 * Checks how the main window's position is read from and saved to the settings file. A coordinate
 * at or beyond 30000 either way counts as unusable: reading replaces it with its default, saving
 * with the previous value. X and Y are judged separately, so one can be replaced while the other
 * is kept.
 */
#include "foundation/settings/settings_catalogue.h"
#include "foundation/settings/window_position.h"
#include "settings_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::Pair;

class WindowPositionTest : public ztest::SettingsTest {};

TEST_F(WindowPositionTest, AStoredPositionAtALimitFallsBackToItsDefault)
{
    struct Case {
        std::string storedX;
        std::string storedY;
        int x;
        int y;
        bool saved;
    };
    const Case cases[] = {
        {"30000", "20", 400, 20, true},       // at the maximum
        {"-30000", "-30000", 400, 20, true},  // both at the minimum
        {"99999", "35", 400, 35, true},       // beyond: clamped to the limit, then the default
        {"29999", "-29999", 29999, -29999, false},
        {"1200", "300", 1200, 300, false},
    };
    for (const Case& c : cases) {
        writeParameters(entry("MAIN_WINDOW_X", c.storedX) + entry("MAIN_WINDOW_Y", c.storedY));
        gf_readWindowPosition();
        EXPECT_EQ(g_parMainWindowX.value, c.x) << c.storedX;
        EXPECT_EQ(g_parMainWindowY.value, c.y) << c.storedY;
        // A replaced coordinate is written back to the file; otherwise the stored text stays as it
        // was.
        const std::string storedX = c.saved ? std::to_string(c.x) : c.storedX;
        const std::string storedY = c.saved ? std::to_string(c.y) : c.storedY;
        EXPECT_THAT(fileEntries(), ElementsAre(Pair("MAIN_WINDOW_X", storedX), Pair("MAIN_WINDOW_Y", storedY)))
            << c.storedX;
    }
}

TEST_F(WindowPositionTest, WithoutAFileTheDefaultsStayAndNothingIsWritten)
{
    gf_readWindowPosition();
    EXPECT_EQ(g_parMainWindowX.value, 400);
    EXPECT_EQ(g_parMainWindowY.value, 20);
    EXPECT_FALSE(std::filesystem::exists(parametersFile()));

    // Keys are not appended when the window reads them.
    writeParameters(entry("LOG", "true"));
    gf_readWindowPosition();
    EXPECT_THAT(fileEntries(), ElementsAre(Pair("LOG", "true")));
}

TEST_F(WindowPositionTest, AWindowMovedToOrPastALimitKeepsItsPreviousPosition)
{
    g_parMainWindowX.value = 500;
    g_parMainWindowY.value = 60;
    // -40000 is first clamped to -30000, which is at the limit, so the previous 500 is put back.
    gf_saveWindowPosition(-40000, 120);
    EXPECT_EQ(g_parMainWindowX.value, 500);
    EXPECT_EQ(g_parMainWindowY.value, 120);
    EXPECT_EQ(storedValue("MAIN_WINDOW_X"), "500");
    EXPECT_EQ(storedValue("MAIN_WINDOW_Y"), "120");
    // The order shows the steps: both coordinates are saved first, and X is then saved again with
    // its old value.
    EXPECT_THAT(logLines(), ElementsAre("MAIN_WINDOW_X=-30000", "MAIN_WINDOW_Y=120", "MAIN_WINDOW_X=500"));

    // Now Y is at the limit and returns to 120, the value of the last save, not to the default 20.
    gf_saveWindowPosition(640, 30000);
    EXPECT_EQ(storedValue("MAIN_WINDOW_X"), "640");
    EXPECT_EQ(storedValue("MAIN_WINDOW_Y"), "120");
}
