// The demo data files made by the generator at build time (build/demo) read
// through the program's own readers, the data base from the stand-in server.

#include "airports/airport_list.h"
#include "airports/airport_names.h"
#include "dbase_fixture.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/aircraft_types.h"
#include "liveries/index/livery_processing.h"
#include "liveries/regcodes/regcode_titles.h"
#include "liveries/stats/similar_types.h"
#include "liveries/regcode_lookup.h"
#include "liveries/type_fixes.h"
#include "standin_server.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// Adds to the data base fixture the clearing of the airport tables and the download address, which
// these tests also fill and which would otherwise carry over into the next test.
class DemoDataTest : public dbtest::DbaseTest {
protected:
    // The demo folder lies beside the folder of the binaries: for build/bin it is build/demo.
    static fs::path demoDir() { return fs::path(ZAVIK_BIN_DIR).parent_path() / "demo"; }

    void TearDown() override
    {
        gf_resetAirportList();
        g_airportNames.clear();
        g_parDownloadBaseUrl.assign("");
        DbaseTest::TearDown();
    }
};

TEST_F(DemoDataTest, TheDemoDataReadsCleanly)
{
    // An ASSERT, because without the generated files each later check would fail for the same
    // reason; the message shows where they were looked for.
    ASSERT_TRUE(fs::exists(demoDir() / "downloads" / "dbase" / "dbase.zip")) << demoDir();
    // These three are read from the input folder, so they are copied there. The data base is not
    // copied: it has to come through the download.
    for (const char* name : {"fixes.xml", "airports_msfs.xml", "airports_msfs_names.xml"}) {
        fs::copy_file(demoDir() / "input" / name, g_inputDir() / name);
    }
    standin::StandinServer server;
    server.serveDownloads(demoDir() / "downloads");
    server.start();
    g_parDownloadBaseUrl.assign(server.downloadBaseUrl());

    ASSERT_TRUE(gf_readDbase());
    EXPECT_TRUE(gf_readFixes());
    EXPECT_TRUE(gf_readAirports());
    EXPECT_TRUE(gf_readAirportNames());
    // The checks from here on use only the tables in memory, so the server is no longer needed.
    server.stop();

    // The special airlines, every category, wing spans.
    EXPECT_TRUE(gf_isKnownAirline("PVT"));
    EXPECT_TRUE(gf_isKnownAirline("ZZZ"));
    EXPECT_EQ(gf_typeCategory("B738"), g_categoryLarge);
    EXPECT_EQ(gf_typeCategory("B744"), g_categoryHeavy);
    EXPECT_EQ(gf_typeCategory("C25C"), g_categoryBuzjet);
    EXPECT_EQ(gf_typeCategory("F16"), g_categoryHighPerf);
    EXPECT_EQ(gf_typeCategory("R44"), g_categoryRotorcraft);
    EXPECT_EQ(gf_typeCategory("C172"), g_categoryLight);
    // The span is 79.75 metres and a nautical mile has 1852, so half the span is 39.875 / 1852,
    // about 0.0215 nautical miles.
    EXPECT_DOUBLE_EQ(gf_halfWingspanNm("A388"), 79.75 / 2 / 1852);
    // The same value again: the A388 has the widest span in the demo data, so it sets the maximum.
    EXPECT_DOUBLE_EQ(g_maxHalfWingspanNm, 79.75 / 2 / 1852);
    EXPECT_GT(gf_halfWingspanNm("AS32"), 0.0);  // no span of its own: its category's average

    // Every registration names known codes; lookups work from the forms traffic uses.
    EXPECT_GT(g_regcodeTable.size(), 50u);
    // Both codes must be known, so a demo registration without a type or an airline would fail
    // here too.
    for (const auto& [reg, record] : g_regcodeTable) {
        EXPECT_TRUE(gf_isKnownType(record.type)) << reg;
        EXPECT_TRUE(gf_isKnownAirline(record.airline)) << reg;
    }
    // The lookups take registrations without the hyphen: PHBXA finds the record of PH-BXA.
    EXPECT_EQ(gf_airlineOfReg("PHBXA"), "KLM");
    EXPECT_EQ(gf_operatorOfReg("DACNA"), "CLH");
    EXPECT_EQ(gf_typeOfReg("N850FD"), "B77L");
    EXPECT_EQ(g_typeFixes.at("A32N"), "A20N");

    // Users standing at the two busy airports.
    EXPECT_EQ(gf_nearestAirport(LatLon{52.3105, 4.7683})->displayName(), "EHAM (AMS)");
    EXPECT_EQ(gf_nearestAirport(LatLon{50.0379, 8.5622})->displayName(), "EDDF (FRA)");
    EXPECT_EQ(gf_findAirport("EDDF")->alt, 364.0);
    EXPECT_EQ(g_airportNames.at("EHAM"), "Amsterdam Airport Schiphol");

    // Nothing in the log but plain lines.
    for (const auto& line : logLines()) {
        // Searching backwards from position 0 can match only at the very start, so this tests
        // whether the line begins with the warning mark, not whether it contains it.
        EXPECT_EQ(line.rfind("===> ", 0), std::string::npos) << line;
    }
}

TEST_F(DemoDataTest, TheDemoInstallationsLiveriesAndRegistrationCodesBuildTheLiveryTables)
{
    // copy_file does not create missing folders, so the target folder has to exist first.
    fs::create_directories(g_outputInfoDir());
    fs::copy_file(demoDir() / "output" / "LiveriesScanned.xml", g_liveriesScannedFile());
    fs::create_directories(roamingAppData() / "Zavik");  // the switch-offs are saved
    standin::StandinServer server;
    server.serveDownloads(demoDir() / "downloads");
    server.start();
    g_parDownloadBaseUrl.assign(server.downloadBaseUrl());
    // The data base is read before the liveries, so its types, airlines and registrations are
    // already in the tables when they are processed.
    ASSERT_TRUE(gf_readDbase());
    // Takes the liveries from the copied LiveriesScanned.xml instead of scanning installations, as
    // the first log line below confirms.
    gf_readBackLiveries();
    server.stop();

    EXPECT_TRUE(logHas("No scan done, 16 liveries read from output/LiveriesScanned.xml"));
    EXPECT_TRUE(logHas("11 registration codes"));
    EXPECT_TRUE(logHas("9 airlines, 9 pax aircraft models and 2 cargo aircraft models"));
    EXPECT_EQ(g_regcodeTitles.at("PH-ZVA"), "KLM Boeing 737-800");
    EXPECT_EQ(g_regcodeTitles.at("EI-ZVJ"), "Aer Lingus Airbus A320neo");
    EXPECT_EQ(g_regcodeTitles.at("PH-MPS"), "Martinair Cargo Boeing 747-400F");
    EXPECT_EQ(g_specialLiveryTitles.size(), 3u);
    EXPECT_TRUE(logHas("3 models have a generic livery"));
    EXPECT_TRUE(logHas("Category Rotorcraft: No livery found"));
    EXPECT_TRUE(logHas("HELICOPTERS temporary switched off because you do not have Helicopters installed"));
    EXPECT_TRUE(logHas("HIGH_PERF_AIRCRAFT temporary switched off because you do not have High Perf aircraft "
                       "installed"));
    // The demo liveries let a B739 fall back on the B738, and on no other type.
    EXPECT_EQ(gf_similarTypes("B739"), std::vector<std::string>{"B738"});
    // The meta block is complete, the archive is read, every in-line code finds its title.
    for (const auto& line : logLines()) {
        EXPECT_EQ(line.rfind("===> ", 0), std::string::npos) << line;
    }
    // Reading the liveries switched both settings off, as the two log lines above show. They are
    // globals that the fixture does not reset, so they are turned on again for later tests. The
    // checks after the switch-off are EXPECTs, so a failed one does not skip this.
    g_parHelicopters.value = true;
    g_parHighPerfAircraft.value = true;
}
