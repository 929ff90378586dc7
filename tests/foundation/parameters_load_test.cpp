/*
 * Tests gf_loadParameters, which fills the setting objects from parameters.xml and brings the file
 * up to date. Known keys are converted and clamped, missing ones are appended with their defaults,
 * empty lfolder entries are removed and unknown keys stay. A damaged file is kept aside and a new
 * one takes over what could be read, whereas a file that cannot be read is left alone, as are the
 * values in memory. lf_freshFile and freshLog give the full content and log expected of a first
 * run, and other expectations are derived from them.
 */
#include "foundation/settings/lateral_range.h"
#include "shell/startup/settings_load.h"
#include "foundation/settings/settings_catalogue.h"
#include "settings_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Pair;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Every key of a fresh parameters.xml with its default, in file order.
const Entries& lf_freshFile()
{
    // The order is part of the expectation, since the list is compared position by position; a new
    // setting has to stand at the place where the load writes it.
    static const Entries entries = {
        {"SIM_TIME", "false"},
        {"KEEP_SIM_TIME_PAR", "false"},
        {"RT_PARKTRAFFIC_ONLY", "false"},
        {"MSFS_2020", "true"},
        {"CALLSIGN_OBJECTIDS", "false"},
        {"COLLISION_USER_AIR", "true"},
        {"COLLISION_USER_GND", "true"},
        {"COLLISION_LIVE_PARKED_GND", "false"},
        {"SUPPRESS_STUB", "true"},
        {"LOG", "true"},
        {"ALWAYS_ON_TOP", "false"},
        {"SCAN_LIVERIES", "true"},
        {"LIG_AUTOMATIC", "true"},
        {"LIG_PRIORITIZE", "false"},
        {"SCAN_AIRPORTS", "true"},
        {"LIGHT_AIRCRAFT", "true"},
        {"HELICOPTERS", "true"},
        {"HIGH_PERF_AIRCRAFT", "true"},
        {"NAV_LIGHTS_WHILE_PARKED", "true"},
        {"AUTO_RANGE", "true"},
        {"LEARN_SOFT", "true"},
        {"PARK_SOFT", "true"},
        {"PARK_FAKE", "false"},
        {"WEEK", "false"},
        {"INITIAL_LOAD_ONLY", "false"},
        {"GUID_CHANGES", "true"},
        {"CUSTOM_PARKING_PERCENTAGE", "-1"},
        {"MAIN_WINDOW_X", "400"},
        {"MAIN_WINDOW_Y", "20"},
        {"LAST_EPOCH_TIME", "0"},
        {"MATCHING_DEPTH", "4"},
        {"LATERAL_RANGE", "40"},
        {"MAX_FIT", "47"},
        {"AUTO_RANGE_ABOVE_HEIGHT", "400"},
        {"MAX_LIVE", "-1"},
        {"AIRPORT_RANGE", "20"},
        {"AIRPORT_HEIGHT", "18000"},
        {"CUSTOM_MAX_PARK", "-1"},
        {"TIME_SHIFT_DAYS", "0"},
        {"TIME_SHIFT_HOURS", "0"},
        {"TIME_SHIFT_MINS", "0"},
        {"PROGRAM_VERSION", ""},
        {"MSFS_INSTALL_PATH", ""},
        {"PROGRAM_INSTALL_PATH", ""},
        {"MYSIMADDON24_VERSION", ""},
        {"MSFS_2024_INSTALL_PATH", ""},
        {"DESTINATION", ""},
        {"RT_BASE_URL", "https://rtw.flyrealtraffic.com"},
        {"DOWNLOAD_BASE_URL", ""},
        {"TBLO_CONTACT", ""},
        {"BLOCK_CALLSIGN", ""},
    };
    return entries;
}

// The file after a load that was a first run: the settings migration stored the version.
Entries lf_afterFirstRun(Entries entries)
{
    // The list came in by value, so the static one behind lf_freshFile keeps its empty
    // PROGRAM_VERSION.
    for (auto& [key, value] : entries) {
        if (key == "PROGRAM_VERSION") {
            value = "10.4.3";
        }
    }
    return entries;
}

class ParametersLoadTest : public ztest::SettingsTest {
protected:
    // The log of a load that found nothing to read: banner, defaults, save line, closing banner.
    std::vector<std::string> freshLog() const
    {
        // The opening banner is as wide as the closing one: 34 + 12 + 34 = 80, where 12 is the
        // word parameters with a blank on each side.
        std::vector<std::string> lines = {"", std::string(34, '*') + " parameters " + std::string(34, '*'),
                                          parametersFile().string() + " not found, default values taken:"};
        // PROGRAM_VERSION is logged here with its empty default and once more after the closing
        // banner, when the migration stores it.
        for (const auto& [key, value] : lf_freshFile()) {
            lines.push_back(key + "=" + value);
        }
        lines.push_back("\"" + parametersFile().string() + "\" saved");
        lines.push_back(std::string(80, '*'));
        lines.push_back("");
        // The first run's migration: the version stored, a licence file to fill in.
        lines.push_back("PROGRAM_VERSION=10.4.3");
        lines.push_back("A RealTraffic license file \"RealTraffic.lic\" created to fill in your license");
        return lines;
    }
};

}  // namespace

TEST_F(ParametersLoadTest, WithoutAFileEveryKeyIsWrittenWithItsDefault)
{
    gf_loadParameters();
    EXPECT_THAT(fileEntries(), ElementsAreArray(lf_afterFirstRun(lf_freshFile())));
    EXPECT_THAT(logLines(), ElementsAreArray(freshLog()));
    EXPECT_EQ(g_lateralRangeNm, 40.0);
    // 40 nautical miles of 1852 m are 74080 m; the expected radius is 10000 m more.
    EXPECT_EQ(g_requestRadiusM, 84080);
    EXPECT_EQ(g_parRtBaseUrl.valueCopy(), "https://rtw.flyrealtraffic.com");
}

TEST_F(ParametersLoadTest, AnEmptyOrUnparsableFileIsKeptAsideAndReplacedByTheDefaults)
{
    gf_setTestClock(SystemTime(std::chrono::seconds(1781502426)));  // 2026-06-15 05:47:06 UTC
    const fs::path aside = settingsDir() / "parameters.xml.damaged-20260615-054706";
    for (const std::string damaged : {"", "not xml at all", "<parameters><parameter name=\"LOG\" value=\"fal"}) {
        ztest::writeFile(parametersFile(), damaged);
        // With the clock fixed, each round asks for the same name, and a copy left by the round
        // before would push the next one to a suffix.
        fs::remove(aside);
        fs::remove("RealTraffic.lic");  // the first run provides it only when it is missing
        restartLog();
        gf_loadParameters();
        ASSERT_TRUE(fs::exists(aside)) << damaged;
        EXPECT_EQ(ztest::readFile(aside), damaged);
        EXPECT_THAT(fileEntries(), ElementsAreArray(lf_afterFirstRun(lf_freshFile()))) << damaged;
        auto lines = logLines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_THAT(lines[2], HasSubstr(" is damaged (")) << damaged;
        // The damage line comes before the usual "not found" line; without it the log must equal
        // that of a missing file. Each round has to log an empty PROGRAM_VERSION again, although
        // the round before stored 10.4.3.
        lines.erase(lines.begin() + 2, lines.begin() + 3);
        EXPECT_THAT(lines, ElementsAreArray(freshLog())) << damaged;
    }
}

TEST_F(ParametersLoadTest, ADamagedFileLosesNothingThatCouldBeRead)
{
    gf_setTestClock(SystemTime(std::chrono::seconds(1781502426)));
    const fs::path aside = settingsDir() / "parameters.xml.damaged-20260615-054706";
    const std::string head = "<?xml version=\"1.0\"?>\n<parameters>\n" + entry("LOG", "false") +
                             entry("MSFS_INSTALL_PATH", "/sim/packages") + entry("lfolder4", "/ai/one") +
                             entry("OLD_KEY", "x");
    struct Case {
        std::string tail;
        std::int32_t maxLive;
    };
    // A value counts as read only once its closing quote is there. The fourth text is a complete
    // block with rubbish behind it, which is treated as damage as well.
    const Case cases[] = {
        {"\t<parameter name=\"MAX_LIVE\" value=\"1", -1},  // cut inside the value: it may have been 120
        {"\t<parameter name=\"MAX_LIVE\" value=\"120\"", 120},  // cut after a whole value
        {entry("MAX_LIVE", "120") + "\t<para", 120},
        {entry("MAX_LIVE", "120") + "</parameters>\n<<<", 120},
    };
    for (const Case& c : cases) {
        fs::remove(aside);
        ztest::writeFile(parametersFile(), head + c.tail);
        // Back to the default, so that a 120 from another round cannot pass for one read from this
        // file.
        g_parMaxLive.value = -1;
        gf_loadParameters();

        EXPECT_EQ(ztest::readFile(aside), head + c.tail);
        EXPECT_FALSE(g_parLog.value);
        EXPECT_EQ(g_parMsfsInstallPath.valueCopy(), "/sim/packages");
        EXPECT_EQ(g_parLfolder4.valueCopy(), "/ai/one");
        EXPECT_EQ(g_parMaxLive.value, c.maxLive) << c.tail;
        EXPECT_EQ(storedValue("LOG"), "false");
        EXPECT_EQ(storedValue("MSFS_INSTALL_PATH"), "/sim/packages");
        EXPECT_EQ(storedValue("lfolder4"), "/ai/one");
        EXPECT_EQ(storedValue("OLD_KEY"), "x");
        EXPECT_EQ(storedValue("MAX_LIVE"), std::to_string(c.maxLive)) << c.tail;
        // Two more than in a fresh file: lfolder4 and OLD_KEY are not among its keys.
        EXPECT_EQ(fileEntries().size(), lf_freshFile().size() + 2);
    }
}

TEST_F(ParametersLoadTest, StoredValuesAreConvertedAndClamped)
{
    struct Case {
        std::string key;
        std::string stored;
        std::string read;  // the value afterwards, as its log line shows it
    };
    // Conversion and limits work together: "abc" holds no number and ends at the minimum 2, and a
    // height too large for 32 bits ends at the maximum 45000. LOG and SCAN_LIVERIES default to
    // true, so a false result shows that the stored text was used, even when it is empty.
    const Case cases[] = {
        {"LATERAL_RANGE", "150", "100"}, {"LATERAL_RANGE", "abc", "2"},     {"LATERAL_RANGE", "0x10", "16"},
        {"MATCHING_DEPTH", "0", "1"},    {"MAX_LIVE", "-5", "-1"},          {"AIRPORT_HEIGHT", "99999999999", "45000"},
        {"LOG", "no", "false"},          {"WEEK", "yes", "true"},           {"WEEK", "TRUE", "true"},
        {"WEEK", "1", "true"},           {"WEEK", "t", "true"},             {"SCAN_LIVERIES", "", "false"},
        {"SCAN_LIVERIES", "0", "false"}, {"DESTINATION", "EHAM", "EHAM"},
    };
    for (const Case& c : cases) {
        writeParameters(entry(c.key, c.stored));
        restartLog();
        gf_loadParameters();
        EXPECT_THAT(logLines(), Contains(c.key + "=" + c.read)) << c.key << " " << c.stored;
        // The stored text itself stays as it was.
        EXPECT_EQ(storedValue(c.key), c.stored) << c.key;
    }
    // The last case has no LATERAL_RANGE entry, so the radius must be back at the one for the
    // default 40, not at that of an earlier round.
    EXPECT_EQ(g_requestRadiusM, 84080);
    writeParameters(entry("LATERAL_RANGE", "150"));
    gf_loadParameters();
    EXPECT_EQ(g_lateralRangeNm, 100.0);
    // 100 nautical miles are 185200 m, plus the same 10000 m.
    EXPECT_EQ(g_requestRadiusM, 195200);
}

TEST_F(ParametersLoadTest, MissingKeysAreAppendedEmptyLfoldersRemovedAndUnknownKeysKept)
{
    Entries stored;
    for (const auto& e : lf_freshFile()) {
        if (e.first != "AUTO_RANGE") {
            stored.push_back(e);
        }
    }
    std::string text;
    // The extra entries go in behind LOG, in the middle of the list, so that keeping their place
    // can be told from moving to the end.
    for (const auto& [key, value] : stored) {
        text += entry(key, value);
        if (key == "LOG") {
            text += entry("lfolder3", "") + entry("lfolder4", "/liveries/ai") + entry("UNKNOWN_KEY", "u");
        }
    }
    writeParameters(text);
    gf_loadParameters();

    Entries expected;
    for (const auto& e : stored) {
        expected.push_back(e);
        if (e.first == "LOG") {
            expected.emplace_back("lfolder4", "/liveries/ai");
            expected.emplace_back("UNKNOWN_KEY", "u");
        }
    }
    // A key that was missing goes to the end of the file, not to its usual place in the list.
    expected.emplace_back("AUTO_RANGE", "true");
    EXPECT_THAT(fileEntries(), ElementsAreArray(lf_afterFirstRun(expected)));
    EXPECT_TRUE(g_parAutoRange.value);
    const auto lines = logLines();
    EXPECT_THAT(lines, Contains("from \"" + parametersFile().string() + "\""));
    EXPECT_THAT(lines, Contains("Parameter lfolder3 removed"));
    EXPECT_THAT(lines, Contains("lfolder4=/liveries/ai"));
    // Contains with a plain text compares whole lines, so this and the next check rule out lines
    // that show an lfolder with an empty value.
    EXPECT_THAT(lines, Not(Contains("lfolder3=")));
    EXPECT_THAT(lines, Not(Contains("lfolder5=")));
}

TEST_F(ParametersLoadTest, EveryKindOfSettingSurvivesARestart)
{
    gf_loadParameters();
    g_parWeek.value = true;
    g_parWeek.save();
    // A window position may be negative and must come back unclamped.
    g_parMainWindowX.value = -1250;
    g_parMainWindowX.save();
    g_parMaxLive.value = 120;
    g_parMaxLive.save();
    // The literal is split because the b of "bung" is a hexadecimal digit and would otherwise be
    // taken into the escape before it. The path also holds characters that XML has to escape.
    g_parMsfs2024InstallPath.set("/home/pilot/Flight Sim <2024> & \xc3\x9c" "bung");
    g_parBlockCallsign.set("KLM 123");
    g_parDownloadBaseUrl.set("https://files.example.org/downloads/");
    g_parTbloContact.set("scenery@files.example.org");

    // A restart reads the file into the same objects.
    g_parWeek.value = false;
    g_parMainWindowX.value = 400;
    g_parMaxLive.value = -1;
    g_parMsfs2024InstallPath.assign("");
    g_parBlockCallsign.assign("");
    g_parDownloadBaseUrl.assign("");
    g_parTbloContact.assign("");
    // The values were overwritten in memory only, since assign, unlike set, does not touch the
    // file. What the checks find afterwards can only come from this load.
    gf_loadParameters();

    EXPECT_TRUE(g_parWeek.value);
    EXPECT_EQ(g_parMainWindowX.value, -1250);
    EXPECT_EQ(g_parMaxLive.value, 120);
    EXPECT_EQ(g_parMsfs2024InstallPath.valueCopy(), "/home/pilot/Flight Sim <2024> & \xc3\x9c" "bung");
    EXPECT_EQ(g_parBlockCallsign.valueCopy(), "KLM 123");
    EXPECT_EQ(g_parDownloadBaseUrl.valueCopy(), "https://files.example.org/downloads/");
    EXPECT_EQ(g_parTbloContact.valueCopy(), "scenery@files.example.org");
    EXPECT_EQ(fileEntries().size(), lf_freshFile().size());
}

TEST_F(ParametersLoadTest, AFileThatCannotBeReadKeepsTheValuesInMemoryAndIsNotWritten)
{
    fs::create_directory(parametersFile());
    // 77 differs from the default -1, so a load that fell back to the defaults would show.
    g_parMaxLive.value = 77;  // as left by the run before a restart
    gf_loadParameters();
    EXPECT_EQ(g_parMaxLive.value, 77);
    EXPECT_TRUE(fs::is_directory(parametersFile()));
    const auto lines = logLines();
    EXPECT_THAT(lines, Contains("MAX_LIVE=77"));
    EXPECT_THAT(lines, Contains("===> " + parametersFile().string() + " cannot be read, left as it is"));
    EXPECT_THAT(lines, Not(Contains(HasSubstr("saved"))));
}

TEST_F(ParametersLoadTest, AByteOrderMarkIsAccepted)
{
    // The three bytes EF BB BF are the mark in UTF-8. Reading 12 rather than the default -1 shows
    // that the element behind them was parsed.
    ztest::writeFile(parametersFile(), "\xEF\xBB\xBF<parameters>" + entry("MAX_LIVE", "12") + "</parameters>");
    gf_loadParameters();
    EXPECT_EQ(g_parMaxLive.value, 12);
    EXPECT_EQ(fileEntries().size(), lf_freshFile().size());
}
