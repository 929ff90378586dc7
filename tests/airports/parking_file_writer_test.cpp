/*
 * Compares whole files written by gf_writeAirportFile with their expected text, character for
 * character, after the date has been masked. The last argument picks the mode: false writes a
 * generated file with every stand in full and no options, true writes a learned file with the
 * parking settings, the options and only the stand data that was changed or made by hand. The
 * output also depends on globals, namely the parking settings, the hand-made mark and the
 * registration table, so each test starts from known values. The remaining tests read a written
 * file back and make writes fail.
 */
#include "airports/files/parking_file_reader.h"
#include "airports/files/parking_file_writer.h"
#include "foundation/files/file_replace.h"
#include "foundation/geo.h"
#include "parking_file_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The Stand constructor takes its radius in metres but the field holds nautical miles, so this
// factor is used in both directions.
constexpr double lf_nm = 1852.0;  // metres

// The file a scan generates: every stand in full, no options.
AirportFile lf_generatedFile()
{
    AirportFile file;
    file.icao = "EDDF";
    file.airportName = "Frankfurt am Main";
    file.publisher = "unknown";
    file.bglPath = "Community/eddf-scenery/scenery/EDDF.bgl";
    file.manufacturer = "Northwind";
    file.creator = "NWS";
    file.altitude = 364;
    file.qfReal = 70;  // written only into hand-made files
    // The values have more digits than the file keeps, to show the rounding: 0.02 nautical miles
    // is 37.04 m and is written as 37.0, and the helipad's latitude 50.0401234567 as 50.040123.
    // The heading pi/2 is written as 90.0 degrees.
    file.stands.emplace_back("G12", std::vector<StandOption>{}, 50.033333, 8.570556, g_pi / 2, 0.02 * lf_nm, false,
                             true, false);
    file.stands.emplace_back("helipad1", std::vector<StandOption>{}, 50.0401234567, 8.5801, g_noHeadingRad, 10.0,
                             false, false, true);
    // Has an option although the full mode writes none, so the tests can see that it is left out.
    Stand manual("F200", {ztest::option("", "DLH", "A320", 1, {3})}, -33.9425, -118.408056,
                 3 * g_pi / 2, 25.04, true, false, false);
    manual.manual = true;
    file.stands.push_back(manual);
    return file;
}


void lf_setParkingSettings()
{
    g_parMsfs2020.value = true;
    g_parLateralRange.value = 35;
    g_parAutoRange.value = false;
    g_parWeek.value = true;
    g_parParkFake.value = false;
    g_parParkSoft.value = true;
    g_parParkingPercentage.value = 45;
    g_parInitialLoadOnly.value = false;
    g_parMaxFit.value = 12;
    g_parRtParktrafficOnly.value = false;
    // With -1 the learned file has no MAX_LIVE line at all. The hand-made test sets 25 and expects
    // the line.
    g_parMaxLive.value = -1;
    g_parLearnSoft.value = true;
}

const char* const lf_meta = R"(<?xml version="1.0"?>
<meta>
	<info name="author" value="Zavik" />
	<info name="version" value="10.4.3" />
	<info name="date" value="DATE" />
	<info name="copyright" value="(c) test airports" />
	<info name="MSFS" value="2020" />
</meta>
)";

// The settings of lf_setParkingSettings in a learned file, LATERAL_RANGE to RT_PARKTRAFFIC_ONLY.
const char* const lf_learnedSettings = R"(	<parameter name="LATERAL_RANGE" value="35" />
	<parameter name="AUTO_RANGE" value="false" />
	<parameter name="WEEK" value="true" />
	<parameter name="PARK_FAKE" value="false" />
	<parameter name="PARK_SOFT" value="true" />
	<parameter name="parking_percentage" value="45" />
	<parameter name="INITIAL_LOAD_ONLY" value="false" />
	<parameter name="MAX_FIT" value="12" />
	<parameter name="RT_PARKTRAFFIC_ONLY" value="false" />
)";

}  // namespace

class ParkingFileWriterTest : public ztest::ParkingFileTest {
protected:
    void SetUp() override
    {
        // The base comes first, as it opens the log and sets the clock and the tables. The
        // settings are assigned before each test, which also undoes what an earlier one changed,
        // such as MAX_LIVE 25.
        ztest::ParkingFileTest::SetUp();
        lf_setParkingSettings();
    }
};

TEST_F(ParkingFileWriterTest, FullModeWritesEveryStandInFullAndNoOptions)
{
    ASSERT_TRUE(gf_writeAirportFile(lf_generatedFile(), "EDDF.xml", false));
    // Because the publisher is "unknown", the BGL path, manufacturer and creator are written to
    // help name it. The helipad gets heli="true" in place of a cargo attribute, and its missing
    // heading appears as 360.0, which keeps it apart from north, 0.0. The real quality factor of
    // 70 must not appear.
    EXPECT_EQ(maskDate(ztest::readFile("EDDF.xml")), std::string(lf_meta) + R"(<parameters>
	<parameter name="airport_name" value="Frankfurt am Main" />
	<parameter name="publisher" value="unknown" />
	<parameter name="altitude" value="364" />
	<parameter name="num_parkpos" value="3" />
	<parameter name="BGLpath" value="Community/eddf-scenery/scenery/EDDF.bgl" />
	<parameter name="manufacturer" value="Northwind" />
	<parameter name="creator" value="NWS" />
</parameters>
<parkpositions>
	<parkpos id="G12" latitude="50.033333" longitude="8.570556" heading="90.0" radius="37.0" cargo="false" ramp="true" />
	<parkpos id="helipad1" latitude="50.040123" longitude="8.580100" heading="360.0" radius="10.0" heli="true" ramp="false" />
	<parkpos id="F200" latitude="-33.942500" longitude="-118.408056" heading="270.0" radius="25.0" cargo="true" ramp="false" manual="true" />
</parkpositions>
)");
}

TEST_F(ParkingFileWriterTest, FullModeIsNeverHandMadeAndNamesNoMakerForAKnownPublisher)
{
    // A scan may run while a hand-made park airport is remembered: generated files stay plain.
    g_apfHandmade = true;
    // The path, manufacturer and creator are still set in the structure. Only the known publisher
    // keeps them out of the file.
    AirportFile file = lf_generatedFile();
    file.publisher = "Northwind Scenery";
    file.stands.erase(file.stands.begin() + 1, file.stands.end());
    ASSERT_TRUE(gf_writeAirportFile(file, "EDDF.xml", false));
    EXPECT_EQ(maskDate(ztest::readFile("EDDF.xml")), std::string(lf_meta) + R"(<parameters>
	<parameter name="airport_name" value="Frankfurt am Main" />
	<parameter name="publisher" value="Northwind Scenery" />
	<parameter name="altitude" value="364" />
	<parameter name="num_parkpos" value="1" />
</parameters>
<parkpositions>
	<parkpos id="G12" latitude="50.033333" longitude="8.570556" heading="90.0" radius="37.0" cargo="false" ramp="true" />
</parkpositions>
)");
}

TEST_F(ParkingFileWriterTest, LearnedModeWritesTheSettingsTheThreeFormsAndEveryOption)
{
    ASSERT_TRUE(gf_writeAirportFile(ztest::learnedAirportFile(), "EHAM.xml", true));
    // A registration in the table is written alone, since airline and type can be looked up again:
    // the XXX and XXXX of PH-BXA are dropped, while PH-ZZZ is not in the table and keeps both. The
    // disabled option has only a coupled callsign, hence the leading colon in ":DLH9". A2 and A3
    // name just the values that were changed, M1 is written in full because it is manual, and B4
    // needs no more than its id.
    EXPECT_EQ(maskDate(ztest::readFile("EHAM.xml")), std::string(lf_meta) + R"(<parameters>
	<parameter name="airport_name" value="Amsterdam Schiphol" />
	<parameter name="publisher" value="stock" />
	<parameter name="num_parkpos" value="5" />
)" + std::string(lf_learnedSettings) + R"(	<parameter name="LEARN_SOFT" value="true" />
</parameters>
<parkpositions>
	<parkpos id="A1">
		<opt reg="PH-BXA" day="1" hh="0,1,47" cs="KLM1:KLM2" />
		<opt reg="" airl="DLH" type="A320" soft="true" day="3" hh="" cs=":DLH9" />
		<opt reg="PH-ZZZ" airl="TRA" type="B738" day="7" hh="20" cs="TRA5" />
	</parkpos>
	<parkpos id="A2" radius_change="true" radius="37.0" cargo_change="true" cargo="true" />
	<parkpos id="A3" cargo_change="true" cargo="false" />
	<parkpos id="M1" latitude="52.330000" longitude="4.790000" heading="180.0" radius="20.0" cargo="false" ramp="false" manual="true">
		<opt reg="PH-EXA" day="2" hh="10,11" cs="KLC7" />
	</parkpos>
	<parkpos id="B4" />
</parkpositions>
)");
}

TEST_F(ParkingFileWriterTest, AHandMadeLearnedFileKeepsItsAltitudeQualityAndEveryStandInFull)
{
    g_apfHandmade = true;
    g_parMaxLive.value = 25;
    g_parMsfs2020.value = false;
    AirportFile file = ztest::learnedAirportFile();
    file.stands.erase(file.stands.begin(), file.stands.begin() + 4);  // B4 alone
    // Has neither half hours nor callsigns. The hh attribute is then written empty, but cs is left
    // out.
    file.stands.front().options.push_back(ztest::option("", "KLM", "B738", 5, {}));
    ASSERT_TRUE(gf_writeAirportFile(file, "EHAM.xml", true));
    std::string meta = lf_meta;
    // Replaces the first "2020" in the text, which is the MSFS value as long as nothing before it
    // in lf_meta contains the same digits.
    meta.replace(meta.find("2020"), 4, "2024");
    // B4 was written as a bare id in the test above. Here the hand-made mark alone brings its
    // position, heading, radius and flags into the file, along with the altitude and both quality
    // factors.
    EXPECT_EQ(maskDate(ztest::readFile("EHAM.xml")), meta + R"(<parameters>
	<parameter name="airport_name" value="Amsterdam Schiphol" />
	<parameter name="publisher" value="stock" />
	<parameter name="handmade" value="true" />
	<parameter name="altitude" value="-11" />
	<parameter name="num_parkpos" value="1" />
	<parameter name="Qf_real" value="55" />
	<parameter name="Qf_soft" value="12" />
)" + std::string(lf_learnedSettings) + R"(	<parameter name="MAX_LIVE" value="25" />
	<parameter name="LEARN_SOFT" value="true" />
</parameters>
<parkpositions>
	<parkpos id="B4" latitude="52.340000" longitude="4.800000" heading="0.0" radius="35.0" cargo="false" ramp="true">
		<opt reg="" airl="KLM" type="B738" day="5" hh="" />
	</parkpos>
</parkpositions>
)");
}

TEST_F(ParkingFileWriterTest, AFullFileReadsBackToTheWrittenPrecision)
{
    const AirportFile written = lf_generatedFile();
    ASSERT_TRUE(gf_writeAirportFile(written, "EDDF.xml", false));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file("EDDF.xml"));
    std::vector<Stand> stands;
    gf_readParkPositions(doc, stands, "EDDF.xml");
    ASSERT_EQ(stands.size(), written.stands.size());
    for (std::size_t i = 0; i < stands.size(); ++i) {
        const Stand& w = written.stands[i];
        const Stand& r = stands[i];
        SCOPED_TRACE(w.id);
        EXPECT_EQ(r.id, w.id);
        // Each tolerance is half a unit of the last digit written: six decimals for a position,
        // one decimal of a degree for the heading and one decimal of a metre for the radius. G12
        // comes back with 37.0 for 37.04 m, which is 0.04 off and within 0.05.
        EXPECT_NEAR(r.lat, w.lat, 0.5e-6);
        EXPECT_NEAR(r.lon, w.lon, 0.5e-6);
        EXPECT_NEAR(r.heading, w.heading, 0.05 * g_degToRad);
        EXPECT_NEAR(r.radius * lf_nm, w.radius * lf_nm, 0.05);
        EXPECT_EQ(r.heli, w.heli);
        EXPECT_EQ(r.ramp, w.ramp);
        // No cargo attribute is written for a helicopter stand, so it reads back as false whatever
        // it was.
        EXPECT_EQ(r.cargo, w.cargo && !w.heli);
        EXPECT_TRUE(r.options.empty());  // full mode writes none
        EXPECT_FALSE(r.manual);          // the stand list reader leaves that to the learned-file reader
        EXPECT_EQ(r.number, 0);
    }
    // "No heading" survives exactly.
    EXPECT_EQ(stands[1].heading, g_noHeadingRad);
}

TEST_F(ParkingFileWriterTest, AFailedWriteIsAFailureAndLeavesTheOldFileWhole)
{
    // A generated file, and the learned file written when the park airport is left.
    for (const bool learnedMode : {false, true}) {
        // With 0 nothing gets written, and with 100 the write breaks off inside the meta block,
        // which is longer than that. In both cases the old content must still be there, so new
        // content may not take the file's name before it is complete.
        for (const std::int64_t writtenBytes : {std::int64_t{0}, std::int64_t{100}}) {
            SCOPED_TRACE(::testing::Message() << (learnedMode ? "learned" : "full") << " after " << writtenBytes);
            ztest::writeFile("EDDF.xml", "old content\n");
            gf_failFileWritesAfterForTest(writtenBytes);  // the disk is full, or fills part way
            EXPECT_FALSE(gf_writeAirportFile(learnedMode ? ztest::learnedAirportFile() : lf_generatedFile(), "EDDF.xml", learnedMode));
            // Takes the limit off again, so that it does not reach into the next round or a later
            // test.
            gf_failFileWritesAfterForTest(-1);
            EXPECT_EQ(ztest::readFile("EDDF.xml"), "old content\n");
        }
    }
    // A missing folder is a failure as well: the writer reports it and does not create the folder.
    EXPECT_FALSE(gf_writeAirportFile(lf_generatedFile(), fs::path("no-such-folder") / "EDDF.xml", false));
    EXPECT_FALSE(fs::exists("no-such-folder"));
}
