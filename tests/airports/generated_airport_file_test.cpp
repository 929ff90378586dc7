/*
 * Builds small scenery files, runs the parking task on them one at a time and checks what it
 * leaves in the simaddon and third party folders, in the scan log and in the flag for airports
 * found. The table test covers the choice between a link file, a generated file, both or neither.
 * The other tests look into a generated file and at one that cannot be written. Log lines, flag
 * and worker count are globals shared by the tasks, so a test that runs several tasks must clear
 * the lines and the flag between them.
 */
#include "addon_scan_fixture.h"
#include "airports/addon/generated_airport_file.h"
#include "airports/scan/bgl_scan_task.h"
#include "foundation/program_paths.h"
#include "foundation/worker_throttle.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace fs = std::filesystem;

class GeneratedAirportFileTest : public ztest::AddonScanTest {
protected:
    void SetUp() override
    {
        AddonScanTest::SetUp();
        fs::create_directories(g_airportsDir());
        // Sets the starting point for the check in runTask that the count is back at 0.
        g_activeWorkers = 0;
    }

    // Runs the task of one scenery file in a package, as the scan's worker does.
    void runTask(const std::string& package, std::vector<datagen::BglAirport> airports)
    {
        const fs::path path = writeBgl(root() / "Community" / package / "scenery" / "airport.bgl", std::move(airports));
        // The slot is a temporary that ends with this statement at the latest, so the count of
        // active workers must be 0 again on the next line, whatever the task found in the file.
        gf_toParkingPositions(path, WorkerSlot());
        EXPECT_EQ(g_activeWorkers.load(), 0);
    }
};

TEST_F(GeneratedAirportFileTest, AnAirportIsLinkedGeneratedOrBoth)
{
    // The digits after the airport code are the number of stands in the server's file: LOWW100
    // means 100 stands. EDDM has none, so there is no number to compare with.
    g_thirdPartyAirports2020.push_back({"Harbour Sim", {"LOWW100", "EDDM"}});
    struct Case {
        const char* what;
        std::string package, icao;
        // Helipads are part of the stands and not added to them: 3 stands with 1 helipad are
        // logged as "3 positions, of which 1 helipad".
        int stands, helipads;
        std::vector<std::string> simaddon, thirdparty;  // files afterwards
        std::string generatedLine;                       // "" = none
    };
    // A listed simaddon airport gets only its link, even with 30 stands. For a listed third party
    // airport the counts decide: 120 is more than the server's 100 and gives link and file, while
    // 100 is not more and gives the link alone. Without a number in the list a single stand is
    // enough for both. An airport without stands leaves nothing at all.
    const Case cases[] = {
        {"a listed simaddon airport", "asobo-airport-lfpg", "LFPG", 30, 0, {"LFPG.txt"}, {}, ""},
        {"an unlisted simaddon airport", "asobo-airport-lfpo", "LFPO", 3, 1, {"LFPO.xml"}, {},
         "Generated LFPO.xml: 3 positions, of which 1 helipad"},
        {"more stands than the server's file", "harboursim-loww", "LOWW", 120, 2, {}, {"LOWW.txt", "LOWW.xml"},
         "Generated LOWW.xml: 120 positions, of which 2 helipads"},
        {"as many stands as the server's file", "harboursim-loww", "LOWW", 100, 0, {}, {"LOWW.txt"}, ""},
        {"an entry without a number", "somestudio-eddm", "EDDM", 1, 0, {}, {"EDDM.txt", "EDDM.xml"},
         "Generated EDDM.xml: 1 position"},
        {"an unlisted third party airport", "somestudio-eham", "EHAM", 1, 1, {}, {"EHAM.xml"},
         "Generated EHAM.xml: 1 position, of which 1 helipad"},
        {"an unknown publisher", "nobody-eddf", "EDDF", 2, 0, {}, {"EDDF.xml"}, "Generated EDDF.xml: 2 positions"},
        {"an airport without stands", "nobody-edfe", "EDFE", 0, 0, {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two cases use LOWW, and the LOWW.xml of the first would otherwise still be there when
        // the second expects the link alone.
        fs::remove_all(g_airportsDir());
        fs::create_directories(g_airportsDir());
        g_scanLogLines.clear();
        runTask(c.package, {airportWithStands(c.icao, c.stands, c.helipads)});
        EXPECT_EQ(filesIn(g_mySimaddonDir()), c.simaddon);
        EXPECT_EQ(filesIn(g_myThirdpartyDir()), c.thirdparty);
        const bool generatedLineSeen =
            std::any_of(g_scanLogLines.begin(), g_scanLogLines.end(),
                        [](const std::string& line) { return line.starts_with("Generated "); });
        // Checked in both directions, so a generated line in a case that expects none fails as
        // well.
        EXPECT_EQ(generatedLineSeen, !c.generatedLine.empty());
        if (!c.generatedLine.empty()) {
            EXPECT_TRUE(scanLogHas(c.generatedLine));
        }
        EXPECT_EQ(g_addonAirportsFound.load(), !c.simaddon.empty() || !c.thirdparty.empty());
        // The task sets the flag and runTask does not clear it, so without this an airport found
        // in one case would count for the next.
        g_addonAirportsFound = false;
    }
}

TEST_F(GeneratedAirportFileTest, TheGeneratedFileHoldsTheSortedStandsAndTheMakerOfAnUnknownAirport)
{
    g_airportNames = {{"EDDF", "Frankfurt am Main"}};
    // The two values are passed with their own quotation marks and come back below as the
    // manufacturer and creator of the generated file.
    const fs::path package = makePackage(root() / "Community" / "nobody-eddf", manifestOf("\"Nobody\"", "\"Some One\""));
    // The spots are given in the order B10, A2, A10 so that the sorting shows. The number 12 gives
    // the letter A and 13 gives B. The altitude is in millimetres: 110947 / 304.8 is 364 ft. The
    // helipad's 30.0 comes out as a radius of 15.0, half of it.
    const fs::path path = writeBgl(package / "scenery" / "airport.bgl",
                                   {ztest::bglAirport("EDDF", {datagen::BglHelipad{50.04, 8.56, 30.0f}},
                                                      {ztest::bglSpot(12 + ('B' - 'A'), 10, 8, 37.0f, 50.031, 8.571, 90.0f),
                                                       ztest::bglSpot(12, 2, 5, 25.0f, 50.032, 8.572),
                                                       ztest::bglSpot(12, 10, 1, 20.0f, 50.033, 8.573, 180.0f)},
                                                      110947)});  // 364 ft
    gf_toParkingPositions(path, WorkerSlot());

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((g_myThirdpartyDir() / "EDDF.xml").c_str()));
    std::vector<std::pair<std::string, std::string>> parameters;
    for (const auto& p : doc.child("parameters").children("parameter")) {
        parameters.emplace_back(p.attribute("name").value(), p.attribute("value").value());
    }
    // The pairs are compared as a list, so the order of the parameters counts too. The 4 positions
    // are three spots and one helipad.
    EXPECT_EQ(parameters, (std::vector<std::pair<std::string, std::string>>{{"airport_name", "Frankfurt am Main"},
                                                                          {"publisher", "unknown"},
                                                                          {"altitude", "364"},
                                                                          {"num_parkpos", "4"},
                                                                          {"BGLpath", path.string()},
                                                                          {"manufacturer", "Nobody"},
                                                                          {"creator", "Some One"}}));
    std::vector<std::string> stands;
    for (const auto& p : doc.child("parkpositions").children("parkpos")) {
        // The heli attribute is tested for being there, whatever its value, so a helipad shows
        // "heli" in place of its cargo mark.
        stands.push_back(std::string(p.attribute("id").value()) + " " + p.attribute("latitude").value() + " " +
                         p.attribute("heading").value() + " " + p.attribute("radius").value() + " " +
                         (p.attribute("heli") ? "heli" : std::string("cargo=") + p.attribute("cargo").value()) +
                         " ramp=" + p.attribute("ramp").value());
    }
    // The ids are sorted as text, so A10 comes before A2, and the lower-case helipad1 follows the
    // capitals.
    EXPECT_EQ(stands, (std::vector<std::string>{"A10 50.033000 180.0 20.0 cargo=false ramp=true",
                                                "A2 50.032000 360.0 25.0 cargo=true ramp=true",
                                                "B10 50.031000 90.0 37.0 cargo=false ramp=false",
                                                "helipad1 50.040000 0.0 15.0 heli ramp=false"}));
}

TEST_F(GeneratedAirportFileTest, AFileThatCannotBeWrittenIsReportedAndDoesNotCount)
{
    // A folder of the same name makes opening the file for writing fail whatever rights the test
    // runs with.
    fs::create_directories(g_myThirdpartyDir() / "EDDF.xml");  // a folder where the file goes
    runTask("nobody-eddf", {airportWithStands("EDDF", 2)});
    EXPECT_TRUE(scanLogHas("===> Generating " + (g_myThirdpartyDir() / "EDDF.xml").string() + " did not succeed"));
    EXPECT_FALSE(g_addonAirportsFound);
}
