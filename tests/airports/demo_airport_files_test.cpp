// The demo's airport parking files, made by the data generator at build time
// (build/demo/downloads), found, fetched and read through the program's own code.

#include "airports/files/airport_file_download.h"
#include "airports/files/airport_file_location.h"
#include "airports/files/learned_file_path.h"
#include "airports/files/parking_file_reader.h"
#include "airports/files/stand_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/park/park_file_load.h"
#include "foundation/files/meta_block.h"
#include "foundation/geo.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/settings_fixture.h"
#include "rt_scenario.h"
#include "standin_server.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path lf_demoDownloads()
{
    return fs::path(ZAVIK_BIN_DIR).parent_path() / "demo" / "downloads";
}

// A failed load or meta check is recorded but does not stop the reading, so the caller must check
// the number of stands it gets back.
std::vector<Stand> lf_readFile(const fs::path& path)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(path.c_str())) << path;
    EXPECT_TRUE(gf_checkMeta(doc));
    std::vector<Stand> stands;
    gf_readParkPositions(doc, stands, path.string());
    return stands;
}

}  // namespace

class DemoAirportFilesTest : public ztest::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing demo build
        // shows up here, with the folder it was looked for in.
        ASSERT_TRUE(fs::exists(lf_demoDownloads() / "MSFS/archive/stock/EHAM.xml")) << lf_demoDownloads();
        server.serveDownloads(lf_demoDownloads());
        server.start();
        g_parDownloadBaseUrl.assign(server.downloadBaseUrl());
        g_parMsfs2020.value = true;
        // The folders are relative to the current directory, as are the copies and link files the
        // tests write. The names ending in 2024 belong to the runs with g_parMsfs2020 off.
        for (const char* folder : {"my_thirdparty", "my_simaddon", "my_thirdparty2024", "my_simaddon2024"}) {
            fs::create_directories(fs::path("airports") / folder);
        }
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when the assertion in SetUp failed, so stop() can be
        // called on a server that was never started.
        server.stop();
        g_parDownloadBaseUrl.assign("");
        SettingsTest::TearDown();
    }
    standin::StandinServer server;
};

TEST_F(DemoAirportFilesTest, TheDemoAirportIsFoundInTheStockArchiveAndHoldsTheScenarioStands)
{
    // The location leaves out the simulator's folder: the file served from MSFS/archive/stock is
    // reported as archive/stock. An airport without a file gives an empty string, as EGLL shows.
    const std::string location = gf_findAirportFile("EHAM");
    ASSERT_EQ(location, "archive/stock/EHAM.xml");
    EXPECT_EQ(gf_findAirportFile("EGLL"), "") << "only the demo airport has stands";
    const fs::path copy = fs::path("airports") / "park_airport.xml";
    // The download reports its result as text, and an empty string means it succeeded.
    ASSERT_EQ(gf_downloadApf(location, copy), "");
    const std::vector<Stand> stands = lf_readFile(copy);
    ASSERT_EQ(stands.size(), 25u);
    // The parked aircraft and the arrivals' stops of the RealTraffic stand-in's
    // Schiphol stand on stands of the file (the parked ones on the stands they are reported at).
    const auto nearestTo = [&stands](const LatLon& p) {
        // The pointer stays null when there are no stands, and the callers use it unchecked, so
        // the count must be asserted before the first search. The strict comparison keeps the
        // first of two equally near stands.
        const Stand* nearest = nullptr;
        for (const Stand& s : stands) {
            if (nearest == nullptr ||
                gf_distanceNm(p, {s.lat, s.lon}) < gf_distanceNm(p, {nearest->lat, nearest->lon})) {
                nearest = &s;
            }
        }
        return nearest;
    };
    const standin::RtScenario scenario = standin::gf_defaultRtScenario();
    // With an empty list the loop below would pass without having compared anything.
    ASSERT_FALSE(scenario.parked.empty());
    for (const auto& p : scenario.parked) {
        const Stand* nearest = nearestTo({p.position.lat, p.position.lon});
        EXPECT_EQ(nearest->id, p.stand);
        // Both sides are in nautical miles, so the aircraft has to be within the stand's own
        // radius, not merely closer to it than to the others.
        EXPECT_LT(gf_distanceNm({p.position.lat, p.position.lon}, {nearest->lat, nearest->lon}), nearest->radius);
    }
    // Only flights found in the scenario are checked, so a callsign that changes there has to
    // change here too or its stop goes unchecked.
    const std::vector<std::string> arrivals{"KLM1001", "KLM1013", "DLH2204", "EIN6011"};
    for (const auto& a : scenario.aircraft) {
        if (std::find(arrivals.begin(), arrivals.end(), a.callsign) != arrivals.end()) {
            // The last point of an arrival's track is the place where it stops.
            const LatLon stop{a.track.back().position.lat, a.track.back().position.lon};
            EXPECT_LT(gf_distanceNm(stop, {nearestTo(stop)->lat, nearestTo(stop)->lon}), nearestTo(stop)->radius)
                << a.callsign;
        }
    }
    const Stand* user = nearestTo({52.3080, 4.7640});  // where the demo's user aircraft stands
    EXPECT_EQ(user->id, "G3");
    EXPECT_EQ(gf_learnedFilePath(location, "stock"), fs::path("airports/learned/stock/EHAM.xml"));
}

TEST_F(DemoAirportFilesTest, LinkFilesOfThePublisherLeadToItsArchive)
{
    // The link file of the first round is still there in the second, so the setting alone decides
    // which folder is searched. The same location then leads to another file, told apart by the
    // MSFS entry in its meta block.
    for (const bool msfs2020 : {true, false}) {
        SCOPED_TRACE(msfs2020);
        g_parMsfs2020.value = msfs2020;
        // The line ends in CR and LF, and the location found must come back without them but with
        // %20 unchanged, since it is used for the download as it stands.
        ztest::writeFile(fs::path(msfs2020 ? "airports/my_thirdparty" : "airports/my_thirdparty2024") / "EHAM.txt",
                         "archive/thirdparty/Northwind%20Scenery/EHAM.xml\r\n");
        const std::string location = gf_findAirportFile("EHAM");
        ASSERT_EQ(location, "archive/thirdparty/Northwind%20Scenery/EHAM.xml");
        ASSERT_EQ(gf_downloadApf(location, "airport.xml"), "");
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file("airport.xml"));
        EXPECT_STREQ(doc.child("meta").find_child_by_attribute("info", "name", "MSFS").attribute("value").value(),
                     msfs2020 ? "2020" : "2024");
        EXPECT_EQ(lf_readFile("airport.xml").size(), 25u);
        // The learned file goes into a folder named after the publisher as passed in, with a real
        // space, although the location itself holds %20.
        EXPECT_EQ(gf_learnedFilePath(location, "Northwind Scenery"),
                  fs::path(msfs2020 ? "airports/learned" : "airports/learned2024") / "thirdparty" /
                      "Northwind Scenery" / "EHAM.xml");
    }
}

TEST_F(DemoAirportFilesTest, TheDemoAirportLoadsAsTheParkAirport)
{
    g_parkAirport = AirportInfo{"EHAM", "AMS", 52.308601, 4.763889, -11.0};
    AirportFileInfo info;
    QualityFactors qf;
    EXPECT_EQ(gf_readApf("archive/stock/EHAM.xml", info, qf), "");
    // The stands are not handed back through a parameter but land in the global g_stands, which is
    // why the state is reset at the end.
    ASSERT_EQ(g_stands.size(), 25u);
    // Counting starts at 1, so the last of 25 stands has number 25.
    EXPECT_EQ(g_stands.back().number, 25);
    EXPECT_EQ(info.publisher, "stock");
    EXPECT_EQ(info.learnedFile, fs::path("airports/learned/stock/EHAM.xml"));
    EXPECT_EQ(qf.qfReal, -1);  // an archive without learned options
    gf_resetParkAirportState();
}
