/*
 * Runs the airport scan on a made-up folder tree and checks what it leaves behind: the output
 * folders, the scan box in memory and in the stored settings, the log and the status line. The
 * fixture puts an old file into each output folder, so its absence afterwards shows that the scan
 * emptied that folder. Tests add an airport by writing a package below the Community folder of a
 * simulator. The stop flag and the scan box are global and outlive a scan, so they are put back
 * where a later scan needs them.
 */
#include "airports/addon_scan_fixture.h"
#include "airports/airport_names.h"
#include "foundation/program_paths.h"
#include "foundation/exit/exit_request.h"
#include "shell/startup/airport_scan_command.h"
#include "window_state/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class AirportScanCommandTest : public ztest::AddonScanTest {
protected:
    void SetUp() override
    {
        AddonScanTest::SetUp();
        fs::create_directories(g_outputInfoDir());
        fs::create_directories("input");
        ztest::writeFile(g_airportNamesFile(),
                         "<?xml version=\"1.0\"?>\n<airports><airport code=\"EDDF\" name=\"Frankfurt\"/></airports>\n");
        fillFolders();
        // The box is switched on in the settings file and in memory, because the tests check both
        // places after a scan.
        writeParameters(entry("SCAN_AIRPORTS", "true"));
        g_parScanAirports.value = true;
        g_parMsfsInstallPath.assign((root() / "msfs").string());
        g_parMsfs2024InstallPath.assign((root() / "msfs2024").string());
    }
    void TearDown() override
    {
        // The flag is global, and left on it would cut short the scans of later tests.
        g_stopRequested = false;
        AddonScanTest::TearDown();
    }

    static void fillFolders()
    {
        for (const fs::path* folder :
             {&g_mySimaddonDir(), &g_mySimaddon2024Dir(), &g_myThirdpartyDir(), &g_myThirdparty2024Dir()}) {
            fs::create_directories(*folder);
            ztest::writeFile(*folder / "OLD1.txt", "from an earlier scan");
        }
    }

    static bool folderHolds(const fs::path& folder, const std::string& name) { return fs::exists(folder / name); }

    // The log after its header, up to the parameter line of the scan box.
    std::vector<std::string> bannersAndStatus() const
    {
        std::vector<std::string> lines;
        for (const auto& line : logLines()) {
            if (line.find("airports scan") != std::string::npos || line.find("Scanning") != std::string::npos ||
                line.find("Warning: Scan") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

TEST_F(AirportScanCommandTest, AScanEmptiesTheSelectedSimulatorsFoldersAndSwitchesItselfOff)
{
    struct Case {
        const char* what;
        bool msfs2020;
        bool simaddonKept, simaddon2024Kept, thirdpartyKept, thirdparty2024Kept;
    };
    // True means that the old file is still there. The rows do not mirror each other: the scan for
    // MSFS 2020 empties both of its folders, the one for MSFS 2024 only its third-party folder, so
    // the old file in g_mySimaddon2024Dir stays in both cases.
    const Case cases[] = {
        {"MSFS 2020", true, false, true, false, true},
        {"MSFS 2024", false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has emptied some of the folders, so the old files are written again.
        fillFolders();
        g_parMsfs2020.value = c.msfs2020;
        const fs::path package =
            (c.msfs2020 ? root() / "msfs" : root() / "msfs2024") / "Community" / "nobody-eddf" / "scenery";
        writeBgl(package / "EDDF.bgl", {airportWithStands("EDDF", 2)});
        gf_runAirportScan();
        EXPECT_EQ(folderHolds(g_mySimaddonDir(), "OLD1.txt"), c.simaddonKept);
        EXPECT_EQ(folderHolds(g_mySimaddon2024Dir(), "OLD1.txt"), c.simaddon2024Kept);
        EXPECT_EQ(folderHolds(g_myThirdpartyDir(), "OLD1.txt"), c.thirdpartyKept);
        EXPECT_EQ(folderHolds(g_myThirdparty2024Dir(), "OLD1.txt"), c.thirdparty2024Kept);
        // The new file has to be there although the same folder lost its old one, so the emptying
        // comes before the writing.
        EXPECT_TRUE(folderHolds(c.msfs2020 ? g_myThirdpartyDir() : g_myThirdparty2024Dir(), "EDDF.xml"));
        EXPECT_FALSE(g_parScanAirports.value);
        EXPECT_EQ(storedValue("SCAN_AIRPORTS"), "false");
        EXPECT_TRUE(g_airportNames.empty());
        // The scan has just switched the box off, and the next case is to start with it on.
        g_parScanAirports.value = true;
    }
    const std::vector<std::string> banners{
        "++++++++++++++++++++++++ airports scan starts +++++++++++++++++++++++++++++",
        "-------------------------- airports scan ends    ----------------------------"};
    // The log runs on through both cases, so it holds two pairs of banners. A warning that nothing
    // was found would show up as an extra line here.
    EXPECT_EQ(bannersAndStatus(), (std::vector<std::string>{banners[0], banners[1], banners[0], banners[1]}));
}

TEST_F(AirportScanCommandTest, AScanThatFindsNothingSaysSo)
{
    gf_runAirportScan();
    EXPECT_EQ(g_window.text(&MainWindow::statusText), "Warning: Scan has not found any add-on airports");
    EXPECT_TRUE(logHas("Warning: Scan has not found any add-on airports"));
    EXPECT_FALSE(logHas("Scanning for addon airports ..."));  // shown, not logged
    EXPECT_FALSE(g_parScanAirports.value);

    // A second scan that finds nothing says so too, after one that found an airport.
    writeBgl(root() / "msfs" / "Community" / "nobody-eddf" / "EDDF.bgl", {airportWithStands("EDDF", 2)});
    // The first scan has switched the box off, and this one still finds the airport:
    // gf_runAirportScan does not ask for the box itself.
    gf_runAirportScan();
    EXPECT_TRUE(g_addonAirportsFound);
    fs::remove_all(root() / "msfs" / "Community");
    // The first scan logged the same warning, so only a fresh log shows that the third scan gives
    // it again.
    restartLog();
    gf_runAirportScan();
    EXPECT_TRUE(logHas("Warning: Scan has not found any add-on airports"));
}

TEST_F(AirportScanCommandTest, AScanCutShortByAStopLeavesTheBoxOnForTheNextStart)
{
    writeBgl(root() / "msfs" / "Community" / "nobody-eddf" / "EDDF.bgl", {airportWithStands("EDDF", 2)});
    // The stop is asked for before the scan starts. The airport is there to be found, so the
    // missing EDDF.xml below is due to the stop and not to an empty folder.
    g_stopRequested = true;
    gf_runAirportScan();
    EXPECT_TRUE(g_parScanAirports.value);
    EXPECT_EQ(storedValue("SCAN_AIRPORTS"), "true");
    EXPECT_FALSE(fs::exists(g_myThirdpartyDir() / "EDDF.xml"));
    // The closing banner is logged for a scan that was cut short too.
    EXPECT_TRUE(logHas("-------------------------- airports scan ends    ----------------------------"));
}
