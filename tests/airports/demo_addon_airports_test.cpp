// The demo's add-on airport packages (build/demo/Community, made by the data
// generator at build time) scanned with the demo data base, as the demo's
// start-up scans them.

#include "airports/airport_names.h"
#include "airports/scan/addon_airport_scan.h"
#include "airports/scan/scan_log.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/worker_throttle.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/dbase_fixture.h"
#include "standin_server.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace fs = std::filesystem;

class DemoAddonAirportsTest : public dbtest::DbaseTest {
protected:
    static fs::path demoDir() { return fs::path(ZAVIK_BIN_DIR).parent_path() / "demo"; }

    // The download address and the airport names are process-wide globals that outlive the test,
    // so they are emptied here before the base class takes its own set-up down.
    void TearDown() override
    {
        g_parDownloadBaseUrl.assign("");
        g_airportNames.clear();
        DbaseTest::TearDown();
    }
};

TEST_F(DemoAddonAirportsTest, TheDemoPackagesGiveALinkAndGeneratedFiles)
{
    ASSERT_TRUE(fs::exists(demoDir() / "Community")) << demoDir();
    standin::StandinServer server;
    server.serveDownloads(demoDir() / "downloads");
    server.start();
    g_parDownloadBaseUrl.assign(server.downloadBaseUrl());
    ASSERT_TRUE(gf_readDbase());

    const fs::path packages = root() / "Packages";
    fs::create_directories(packages);
    // The scan works on a copy below the test's own root, so whatever happens in that tree leaves
    // the built demo packages as the generator made them.
    fs::copy(demoDir() / "Community", packages / "Community", fs::copy_options::recursive);
    g_parMsfs2020.value = true;
    g_parMsfsInstallPath.assign(packages.string());
    for (const fs::path* folder : {&g_outputInfoDir(), &g_mySimaddonDir(), &g_myThirdpartyDir()}) {
        fs::create_directories(*folder);
    }
    gf_storeHardwareThreads(2);
    std::vector<std::string> folders;
    EXPECT_TRUE(gf_scanAddonAirports(folders));
    // The server can go now, because everything below reads files that the scan has left on disk.
    server.stop();

    // EHAM gets both results in the same folder: this one-line link to the publisher's archive,
    // with the space kept as %20, and the generated EHAM.xml read next.
    EXPECT_EQ(ztest::readFile(g_myThirdpartyDir() / "EHAM.txt"), "archive/thirdparty/Northwind%20Scenery/EHAM.xml\n");
    pugi::xml_document eham;
    ASSERT_TRUE(eham.load_file((g_myThirdpartyDir() / "EHAM.xml").c_str()));
    // A pugixml child range has no size, so the elements are counted by distance. The 57 include
    // the helipad, as the report line below shows.
    EXPECT_EQ(std::distance(eham.child("parkpositions").children("parkpos").begin(),
                            eham.child("parkpositions").children("parkpos").end()),
              57);
    pugi::xml_document ehle;
    ASSERT_TRUE(ehle.load_file((g_mySimaddonDir() / "EHLE.xml").c_str()));
    const auto report = ztest::readFile(g_airportsScanLogFile());
    // These searches match part of the report, so text that follows the quoted words does not make
    // them fail.
    EXPECT_NE(report.find("Generated EHAM.xml: 57 positions, of which 1 helipad"), std::string::npos) << report;
    EXPECT_NE(report.find("Generated EHLE.xml: 16 positions"), std::string::npos) << report;
}
