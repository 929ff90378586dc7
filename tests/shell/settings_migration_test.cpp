/*
 * Checks what gf_loadParameters makes of the state an older release left behind. The tests put
 * parameters.xml, the licence files and old leftovers into a known state, load the settings once
 * per case, and then compare the stored values, the g_par globals, the files and the log. The
 * stored PROGRAM_VERSION decides the outcome: no parameters.xml is a first run, a version below
 * 10.4.3 is an update, and an equal or higher one is neither. The paths are relative, so
 * everything happens in the current working folder.
 */
#include "shell/startup/settings_migration.h"

#include "shell/startup/settings_load.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/settings_fixture.h"
#include "traffic/realtraffic/rt_license.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// One list serves both writeOldRelease and keysRemoved, so a key added here is written and
// checked. The size must match the entries: too few would leave null pointers at the end, which
// the loops would then use as strings.
constexpr std::array<const char*, 17> lf_obsoleteKeys{
    "AFG_AUTOMATIC",   "afolder0",      "afolder1",   "afolder2",      "afolder3",
    "afolder4",        "afolder5",      "afolder6",   "afolder7",      "afolder8",
    "afolder9",        "ARCHIVE_VERSION", "AIG_VERSION", "DBASE_VERSION", "DATA_CHECKED_AT_DATE",
    "AUTO_RANGE_FLIGHT_LEVEL", "DEFAULT_PARKING_PERCENTAGR",
};

// The two licences differ in their text, so the content of RealTraffic.lic tells which of them
// ended up there.
const std::string lf_appLicence = R"({"License":"app-key-1234567890","Name":"from the app"})";
const std::string lf_userLicence = R"({"License":"user-key-0987654321","Name":"my own"})";

}  // namespace

class SettingsMigrationTest : public ztest::SettingsTest {
protected:
    fs::path appLicence() const { return roamingAppData() / "InsideSystems" / "RealTraffic.lic"; }

    // A parameters.xml of an older release: its version, the scans off, MAX_LIVE and the obsolete keys.
    void writeOldRelease(const std::string& version, const std::string& maxLive) const
    {
        // The scans start as false so that a switch to true can be seen. LATERAL_RANGE 55 stands
        // for a user setting that has to come through unchanged.
        std::string entries = entry("PROGRAM_VERSION", version) + entry("SCAN_LIVERIES", "false") +
                              entry("SCAN_AIRPORTS", "false") + entry("MAX_LIVE", maxLive) +
                              entry("LATERAL_RANGE", "55");
        for (const char* key : lf_obsoleteKeys) {
            entries += entry(key, "old");
        }
        writeParameters(entries);
    }

    // What an older release left in the working folder.
    static void writeOldFiles()
    {
        // Called again for each case of a loop, this puts back what the load of the case before
        // may have deleted.
        ztest::writeFile("install_new_version.exe", "old installer");
        ztest::writeFile("airports/my_simaddon2024/EGLL.txt", "link");
        ztest::writeFile(g_rtLicenceFile(), lf_userLicence);
    }

    // Reads parameters.xml, not memory. False means that at least one obsolete key is still
    // stored.
    bool keysRemoved() const
    {
        for (const char* key : lf_obsoleteKeys) {
            if (storedValue(key)) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(SettingsMigrationTest, AFirstRunStoresTheVersionAndProvidesALicenceButKeepsTheUsersOwn)
{
    struct Case {
        const char* name;
        bool appFile;
        bool localFile;
        std::string expected;  // RealTraffic.lic afterwards
        bool copied;           // "copied your ..." logged
    };
    const std::string templateText =
        std::string(R"({"License":")") + g_rtLicensePlaceholder + R"(","Name":"not relevant"})";
    const Case cases[] = {
        {"nothing anywhere: the template", false, false, templateText, false},
        {"the app's file is copied", true, false, lf_appLicence, true},
        {"the user's own file stays", true, true, lf_userLicence, false},
        {"the user's own file stays without the app's", false, true, lf_userLicence, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so each begins by removing what the last one left.
        // fs::remove just returns false for a file that is not there.
        fs::remove(parametersFile());
        fs::remove(g_rtLicenceFile());
        fs::remove(appLicence());
        if (c.appFile) {
            ztest::writeFile(appLicence(), lf_appLicence);
        }
        if (c.localFile) {
            ztest::writeFile(g_rtLicenceFile(), lf_userLicence);
        }
        // The log starts afresh, or the "copied your" line of the second case would still be found
        // in the third, which expects none.
        restartLog();

        gf_loadParameters();  // no parameters.xml: a first run
        EXPECT_EQ(storedValue("PROGRAM_VERSION"), "10.4.3");
        EXPECT_EQ(ztest::readFile(g_rtLicenceFile()), c.expected);
        EXPECT_EQ(logHas("copied your \"" + appLicence().string() + "\" to here"), c.copied);
        if (c.appFile) {
            // The licence is copied and not moved: the app's own file must still hold its text.
            EXPECT_EQ(ztest::readFile(appLicence()), lf_appLicence);
        }
    }
}

TEST_F(SettingsMigrationTest, AnUpdateFromBefore10RemovesTheOldLinksSwitchesTheScansOnAndDropsOldKeys)
{
    writeOldRelease("9.8.1", "300");
    writeOldFiles();
    gf_loadParameters();

    EXPECT_TRUE(logHas("This is a version update from 9.8.1 -> 10.4.3"));
    EXPECT_EQ(storedValue("PROGRAM_VERSION"), "10.4.3");
    EXPECT_FALSE(fs::exists("install_new_version.exe"));
    EXPECT_FALSE(fs::exists("airports/my_simaddon2024"));
    EXPECT_TRUE(g_parScanLiveries.value);
    EXPECT_TRUE(g_parScanAirports.value);
    EXPECT_EQ(storedValue("SCAN_LIVERIES"), "true");
    EXPECT_EQ(storedValue("SCAN_AIRPORTS"), "true");
    EXPECT_TRUE(keysRemoved());
    EXPECT_TRUE(logHas("Parameter DEFAULT_PARKING_PERCENTAGR removed"));
    // 300 counts as the old default and becomes -1, both in memory and in parameters.xml.
    EXPECT_EQ(g_parMaxLive.value, -1);
    EXPECT_EQ(storedValue("MAX_LIVE"), "-1");
    EXPECT_TRUE(logHas("Changed the old default Max Live value 300 into the new default value of -1"));
    // What the user set is carried over; the licence is the user's.
    EXPECT_EQ(g_parLateralRange.value, 55);
    EXPECT_EQ(storedValue("LATERAL_RANGE"), "55");
    EXPECT_EQ(ztest::readFile(g_rtLicenceFile()), lf_userLicence);
}

// Two thresholds are at work. 10.3.0 is below 10.4.3 but not below 10, so the installer and the
// old keys go while the links stay and the scans remain off. "x" counts as 0.0.0, is below both,
// and loses the links too.
TEST_F(SettingsMigrationTest, OtherStoredVersions)
{
    struct Case {
        const char* stored;
        const char* maxLive;
        bool update;         // the update line, the installer and the old keys go
        bool linksRemoved;   // and the scans switched on
        std::int32_t maxLiveAfter;
    };
    const Case cases[] = {
        {"10.3.0", "300", true, false, -1},
        {"10.3.0", "42", true, false, 42},
        {"x", "300", true, true, -1},  // not a version: 0.0.0
        {"10.4.3", "300", false, false, 300},
        {"11.0.0", "300", false, false, 300},  // an older program after a newer one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " MAX_LIVE " + c.maxLive);
        writeOldRelease(c.stored, c.maxLive);
        writeOldFiles();
        restartLog();

        gf_loadParameters();
        // The running version is stored in each case, even over the higher 11.0.0.
        EXPECT_EQ(storedValue("PROGRAM_VERSION"), "10.4.3");
        EXPECT_EQ(logHas(std::string("This is a version update from ") + (c.stored[0] == 'x' ? "0.0.0" : c.stored) +
                         " -> 10.4.3"),
                  c.update);
        EXPECT_EQ(fs::exists("install_new_version.exe"), !c.update);
        EXPECT_EQ(keysRemoved(), c.update);
        EXPECT_EQ(fs::exists("airports/my_simaddon2024/EGLL.txt"), !c.linksRemoved);
        EXPECT_EQ(g_parScanLiveries.value, c.linksRemoved);
        EXPECT_EQ(storedValue("SCAN_AIRPORTS"), c.linksRemoved ? "true" : "false");
        // 42 is not the old default, so it survives an update; 300 survives when there is no
        // update.
        EXPECT_EQ(g_parMaxLive.value, c.maxLiveAfter);
        EXPECT_EQ(ztest::readFile(g_rtLicenceFile()), lf_userLicence);
    }
}

TEST_F(SettingsMigrationTest, WithoutAnUpdateAMissingLicenceGetsTheTemplate)
{
    for (const char* stored : {"10.4.3", "11.0.0"}) {
        SCOPED_TRACE(stored);
        writeParameters(entry("PROGRAM_VERSION", stored));
        fs::remove(g_rtLicenceFile());
        gf_loadParameters();
        EXPECT_THAT(ztest::readFile(g_rtLicenceFile()), ::testing::HasSubstr(g_rtLicensePlaceholder));
    }
    // An update leaves the licence to the licence check.
    writeParameters(entry("PROGRAM_VERSION", "10.3.0"));
    // The loop above left a template licence here, which has to go before the update case can show
    // that none is made.
    fs::remove(g_rtLicenceFile());
    gf_loadParameters();
    EXPECT_FALSE(fs::exists(g_rtLicenceFile()));
}
