/*
 * Runs the whole start-up against a local download server and a headless window, and checks how
 * far it gets and what it leaves on disk, in the settings and in the controls. A test writes its
 * settings, changes the server or the folders where needed, calls startUp on its own thread and
 * then looks at the result. The text doneText in the status line is the sign that the run phase
 * was entered. Flags and tables such as g_restarting, g_exitReason and g_regcodeTable are globals,
 * so a second start in the same test sees what the first one left. The last two tests call a
 * single helper each, without a start-up.
 */
#include "shell/startup/start_up_thread.h"

#include "bgl_builder.h"

#include "airports/scan/addon_airport_scan.h"
#include "foundation/time/clock.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "foundation/worker_throttle.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/code_scrambling.h"
#include "liveries/index/livery_index_reset.h"
#include "liveries/regcodes/regcode_titles.h"
#include "liveries/scan/livery_data.h"
#include "window_state/status_line.h"
#include "window_state/window_display.h"
#include "window_state/window_requests.h"
#include "simlink/user/user_type_lookup.h"
#include "start_up_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Filled by the sleep hook of the hold test. It sits at namespace scope because that hook is a
// plain function pointer, made from a lambda that cannot capture.
std::vector<std::chrono::seconds> g_sleeps;

// The livery scan fetches the registration-code file twice: for the titles it
// must not use before its walk, and for the index of the liveries it found.
constexpr const char* regcodesForScan = "aig/AIG-regcodes.zip";
// Both names hold the same path. They show a reader of the expected request lists which of the two
// equal requests is which.
constexpr const char* regcodesForIndex = "aig/AIG-regcodes.zip";

}  // namespace

class StartUpThreadTest : public ztest::StartUpTest {};

// The check for the docs folder comes before everything else: no output folder is made, no request
// is sent and PROGRAM_INSTALL_PATH is not written. The user error leaves g_exitReason alone, so
// the window stays for the user to read it.
TEST_F(StartUpThreadTest, WithoutDocsOnlyUserError41Shows)
{
    fs::remove_all(g_docsDir());
    writeSettings();
    startUp();
    EXPECT_EQ(errorText(), "41: " + gf_mustRunFromFolderText());
    EXPECT_EQ(gf_mustRunFromFolderText(), "Zavik must be run from the Zavik folder!");
    EXPECT_FALSE(fs::exists(g_outputInfoDir()));
    EXPECT_THAT(requestedPaths(), IsEmpty());
    EXPECT_FALSE(storedValue("PROGRAM_INSTALL_PATH").has_value()) << "the settings were not even loaded";
    EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet);
}

TEST_F(StartUpThreadTest, AFirstStartBuildsTheTreeFetchesTheDataAndHandsOver)
{
    // The values 120 and 35 are looked for again in g_currentMaxLive and g_manualLateralRange
    // below. With the airport scan off, the three airport files written next stay as they are and
    // give the counts 2 and 1.
    writeSettings(entry("MAX_LIVE", "120") + entry("LATERAL_RANGE", "35") + entry("SCAN_AIRPORTS", "false"));
    ztest::writeFile(g_mySimaddonDir() / "EHAM.xml", "<a/>");
    ztest::writeFile(g_mySimaddonDir() / "EDDF.xml", "<a/>");
    ztest::writeFile(g_myThirdpartyDir() / "KJFK.xml", "<a/>");
    startUp();

    EXPECT_EQ(errorText(), "");
    EXPECT_EQ(statusText(), doneText);
    // MSFS 2020 is selected: the links are fetched because their folder is missing, once.
    EXPECT_THAT(requestedPaths(), ElementsAre("release/version.json", "mysimaddon24/version.json",
                                              "mysimaddon24/my_simaddon2024.zip", "dbase/dbase.zip",
                                              regcodesForScan, regcodesForIndex));
    for (const fs::path* folder : {&g_outputErrorsDir(), &g_learned2024ThirdpartyDir(), &g_myThirdparty2024Dir(),
                                   &g_myRegcodesDir()}) {
        EXPECT_TRUE(fs::is_directory(*folder)) << *folder;
    }
    // The served zip holds links/EGLL.xml; its content arrives in the links folder as EGLL.txt.
    EXPECT_EQ(ztest::readFile(g_mySimaddon2024Dir() / "EGLL.txt"), "<egll/>");
    EXPECT_EQ(storedValue("MYSIMADDON24_VERSION"), "1.2.0");
    EXPECT_TRUE(g_dbaseLoaded);
    EXPECT_FALSE(g_regcodeTable.empty());
    // The simulator link now knows the data base's wing spans for the user's aircraft.
    const auto types = gf_userTypeLookup();
    // A null pointer has to end the test here, as the next lines read through it.
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->maxHalfWingspanNm(), g_maxHalfWingspanNm);
    EXPECT_GT(types->maxHalfWingspanNm(), 0.0);
    // The downloaded zip and the unpacked temporary file are both gone once the data base is
    // loaded.
    EXPECT_FALSE(fs::exists(g_dbaseZip()));
    EXPECT_FALSE(fs::exists(g_dbaseTempFile()));
    EXPECT_EQ(storedValue("PROGRAM_INSTALL_PATH"), fs::current_path().string());
    EXPECT_EQ(boxText(g_parAllInstallPath), packagesFolder().string());
    EXPECT_TRUE(enabled(g_parAllInstallPath));
    EXPECT_EQ(g_currentMaxLive.load(), 120);
    EXPECT_EQ(g_manualLateralRange.load(), 35);
    EXPECT_GE(g_hardwareThreads.load(), 1);
    EXPECT_EQ(g_window.simaddonCount.load(), 2);
    EXPECT_EQ(g_window.thirdpartyCount.load(), 1);
    EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet);
}

// No SCAN_AIRPORTS is stored here, so the scan runs by default. EDDF.xml does not survive it,
// which is why the simaddon count ends at 1 and not 2.
TEST_F(StartUpThreadTest, TheAirportScanRefillsTheAirportFoldersThatTheWindowCounts)
{
    writeSettings();
    ztest::writeFile(g_mySimaddonDir() / "EDDF.xml", "<a/>");  // from an earlier scan
    // Writes a package with one airport and the given number of stands. Each stand gets its own
    // latitude: 52.301 for the first, 52.302 for the second and so on.
    const auto package = [&](const std::string& name, const std::string& icao, int stands) {
        datagen::BglAirport airport;
        airport.icao = icao;
        datagen::BglParkingList list;
        for (int i = 1; i <= stands; ++i) {
            list.spots.push_back(datagen::BglSpot{0, i, 1, 20.0f, 0.0f, 52.3 + 0.001 * i, 4.76, 0});
        }
        airport.subRecords.emplace_back(list);
        datagen::BglFile file;
        file.records.emplace_back(airport);
        const fs::path scenery = packagesFolder() / "Community" / name / "scenery";
        fs::create_directories(scenery);
        datagen::gf_writeBytes(datagen::gf_bglBytes(file), (scenery / (icao + ".bgl")).string());
    };
    package("asobo-airport-lfpg", "LFPG", 2);  // the server keeps it: a link
    package("northwind-eham", "EHAM", 3);      // more stands than the server's file of 2: a link and a file
    startUp();
    EXPECT_EQ(statusText(), doneText);
    EXPECT_EQ(ztest::readFile(g_mySimaddonDir() / "LFPG.txt"), "archive/simaddon/LFPG.xml\n");
    // The space in the folder name is stored as %20, so the link can be used as a URL path.
    EXPECT_EQ(ztest::readFile(g_myThirdpartyDir() / "EHAM.txt"), "archive/thirdparty/Northwind%20Scenery/EHAM.xml\n");
    EXPECT_TRUE(fs::exists(g_myThirdpartyDir() / "EHAM.xml"));
    EXPECT_EQ(g_window.simaddonCount.load(), 1);
    // The two files are EHAM.txt, the link, and EHAM.xml, made from the package.
    EXPECT_EQ(g_window.thirdpartyCount.load(), 2);
    EXPECT_TRUE(fs::exists(g_airportsScanLogFile()));
    // After a successful scan the setting is off in parameters.xml and the box in the window is
    // unticked, so the next start does not scan again.
    EXPECT_EQ(storedValue("SCAN_AIRPORTS"), "false");
    EXPECT_FALSE(ui::isChecked(g_parScanAirports.controlId));
    EXPECT_TRUE(logHas("Airports scan successful"));
}

namespace {
// Global for the same reason as g_sleeps: the scan hook is a function pointer without captures.
std::vector<ui::headless::PaintOp> g_textsDuringTheScan;
}  // namespace

TEST_F(StartUpThreadTest, TheAirportFolderCountsStartAtZeroForTheAirportScan)
{
    writeSettings(entry("SCAN_AIRPORTS", "true"));
    datagen::BglAirport airport;
    airport.icao = "EHAM";
    datagen::BglParkingList list;
    list.spots.push_back(datagen::BglSpot{0, 1, 1, 20.0f, 0.0f, 52.3, 4.76, 0});
    airport.subRecords.emplace_back(list);
    datagen::BglFile file;
    file.records.emplace_back(airport);
    const fs::path scenery = packagesFolder() / "Community" / "northwind-eham" / "scenery";
    fs::create_directories(scenery);
    datagen::gf_writeBytes(datagen::gf_bglBytes(file), (scenery / "EHAM.bgl").string());
    // The other simulator's folders, counted before the simulator switch's restart.
    gf_showAirportFileCounts(7, 9);
    // The window is painted while the scan reads its one scenery file.
    gf_setAirportScanTaskForTest(
        +[](const fs::path&, WorkerSlot) { g_textsDuringTheScan = ui::headless::texts(ui::headless::paint()); });
    startUp();
    // The hook outlives the test unless it is taken out, and this comes before the ASSERT lines
    // that may leave the test early.
    gf_setAirportScanTaskForTest(nullptr);
    EXPECT_EQ(statusText(), doneText);
    // Without any recorded text, the search for the old count 7 below would find nothing and pass
    // for the wrong reason.
    ASSERT_FALSE(g_textsDuringTheScan.empty()) << "the scan read the scenery file";
    EXPECT_EQ(ui::headless::findText(g_textsDuringTheScan, "# simaddon: 7"), nullptr);
    for (const char* shown : {"# simaddon: ...", "# thirdp: ..."}) {
        const ui::headless::PaintOp* text = ui::headless::findText(g_textsDuringTheScan, shown);
        // Stops before text->colour is read through a null pointer.
        ASSERT_NE(text, nullptr) << shown;
        EXPECT_EQ(text->colour, g_colourYellow) << shown;
    }
}

TEST_F(StartUpThreadTest, AStartWithMsfs2024LooksForNewerLinksEvenWithTheFolderThere)
{
    // The stored links version 1.1.0 is older than the 1.2.0 that the server offers, so the zip is
    // fetched although the folder exists.
    writeSettings(entry("MSFS_2020", "false") + entry("MSFS_2024_INSTALL_PATH", packagesFolder().string()) +
                  entry("MYSIMADDON24_VERSION", "1.1.0"));
    ztest::writeFile(g_mySimaddon2024Dir() / "KJFK.txt", "old");
    startUp();
    EXPECT_EQ(statusText(), doneText);
    EXPECT_THAT(requestedPaths(), ElementsAre("release/version.json", "mysimaddon24/version.json",
                                              "mysimaddon24/my_simaddon2024.zip", "dbase/dbase.zip",
                                              regcodesForScan, regcodesForIndex));
    // The folder is replaced as a whole: the old KJFK link is gone and not mixed with the new
    // ones.
    EXPECT_FALSE(fs::exists(g_mySimaddon2024Dir() / "KJFK.txt"));
    EXPECT_TRUE(fs::exists(g_mySimaddon2024Dir() / "EGLL.txt"));
}

// Three starts in one process. The first fills the tables with the server up, the second must get
// by without it, and the third has to cope with a links folder that is gone while the server is
// down.
TEST_F(StartUpThreadTest, ARestartSkipsTheUpdateCheckAndTheDataBase)
{
    writeSettings(entry("MSFS_2020", "false") + entry("MSFS_2024_INSTALL_PATH", packagesFolder().string()));
    startUp();
    ASSERT_EQ(statusText(), doneText);
    server.stop();  // not even asked: a server that is down changes nothing
    const std::size_t regcodes = g_regcodeTable.size();

    g_restarting = true;
    // Wipes the doneText of the first start, which would otherwise satisfy the status check after
    // the second.
    gf_showStatus("", false);
    startUp();
    EXPECT_EQ(errorText(), "");
    EXPECT_EQ(statusText(), doneText);
    EXPECT_EQ(g_regcodeTable.size(), regcodes);

    // Only a missing links folder is fetched at a restart.
    fs::remove_all(g_mySimaddon2024Dir());
    startUp();
    EXPECT_EQ(statusText(), doneText);
    EXPECT_TRUE(logHas("===> No mysimaddon version info found at the Zavik server?"));
    // These requests all belong to the first start, as the server was stopped after it. That start
    // has MSFS 2024 selected and no links folder, and it asks for the links version twice but
    // fetches the zip once.
    EXPECT_THAT(requestedPaths(), ElementsAre("release/version.json", "mysimaddon24/version.json",
                                              "mysimaddon24/my_simaddon2024.zip", "mysimaddon24/version.json",
                                              "dbase/dbase.zip", regcodesForScan, regcodesForIndex));
}

TEST_F(StartUpThreadTest, ANewerReleaseIsAnnouncedAndNothingAfterTheCheckRuns)
{
    // The settings carry 10.4.3 and the server offers 10.5.1, so the start-up fetches the
    // installer and stops there. The list of requests ends with the setup zip: no links, data base
    // or registration codes follow.
    writeSettings();
    serveVersion("release", "10.5.1");
    serveZip("release/setup_Zavik_v10.5.1.zip", {{"setup_Zavik_v10.5.1.exe", "MZ installer"}, {"readme.txt", "x"}});
    startUp();
    EXPECT_EQ(errorText(), "New version 10.5.1 available. Exit here, and run as administrator:   \"" +
                               (fs::current_path() / "install_new_version.exe").string() + "\"");
    // The .exe is taken out of the zip and saved as install_new_version.exe, the name that the
    // message gives the user.
    EXPECT_EQ(ztest::readFile(g_installerFile()), "MZ installer");
    EXPECT_THAT(requestedPaths(), ElementsAre("release/version.json", "release/setup_Zavik_v10.5.1.zip"));
    EXPECT_FALSE(g_dbaseLoaded);
    // Passes when the value is missing or empty; either shows that the step which stores the path
    // was not reached.
    EXPECT_FALSE(storedValue("PROGRAM_INSTALL_PATH").has_value() && !storedValue("PROGRAM_INSTALL_PATH")->empty());
    EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet) << "a user error only waits for the user";
}

TEST_F(StartUpThreadTest, AServerDownOrWithoutTheFilesLosesNothingOnDisk)
{
    struct Case {
        const char* name;
        bool down;
    };
    // The case that stops the server has to come last, since nothing in the loop starts it again.
    const Case cases[] = {{"every file answers 404", false}, {"no server", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(entry("MYSIMADDON24_VERSION", "1.0.0"));
        // An empty server root makes every download fail while the server itself still answers.
        fs::remove_all(serverRoot());
        fs::create_directories(serverRoot());
        if (c.down) {
            server.stop();
        }
        ztest::writeFile(g_mySimaddon2024Dir() / "KJFK.txt", "my link");
        // Taken before the start so that the file can be compared afterwards, text for text.
        const std::string fixes = ztest::readFile(g_inputDir() / "fixes.xml");
        restartLog();
        // The first case ends with a system error. Without the reset, the second could pass on
        // that old value.
        g_exitReason = ExitReason::notYetSet;

        startUp();
        EXPECT_TRUE(logHas("===> Program Version file not found?"));
        // The data base cannot be had: a system error ends the program.
        EXPECT_EQ(errorText(), "lf_startUpZavik: sys error 23: data base could not be read from on-line?");
        EXPECT_EQ(g_exitReason.load(), ExitReason::systemError);
        // A failed links download must leave both the old folder and its stored version, so that
        // the two still agree.
        EXPECT_EQ(ztest::readFile(g_mySimaddon2024Dir() / "KJFK.txt"), "my link");
        EXPECT_EQ(storedValue("MYSIMADDON24_VERSION"), "1.0.0");
        EXPECT_EQ(ztest::readFile(g_inputDir() / "fixes.xml"), fixes);
        EXPECT_THAT(ztest::readFile(g_rtLicenceFile()), ::testing::HasSubstr("abcdefgh-1234-5678"));
        EXPECT_EQ(storedValue("MSFS_INSTALL_PATH"), packagesFolder().string());
    }
}

TEST_F(StartUpThreadTest, AMissingLiveryResultSwitchesTheScanOn)
{
    writeSettings(entry("SCAN_LIVERIES", "false"));
    // The fixture wrote this file, so it is removed to make the start-up miss it. That has to
    // outweigh the stored SCAN_LIVERIES=false.
    fs::remove(g_liveriesScannedFile());
    startUp();
    const std::string status = "File " + g_liveriesScannedFile().string() + " is gone, rescan liveries";
    EXPECT_TRUE(logHas(status));
    EXPECT_TRUE(logHas("SCAN_LIVERIES=true"));
    // The scan ran in the same start and switched the box off again.
    EXPECT_TRUE(logHas("++++++++++++++++++++++++ liveries scan automatic starts ++++++++++++++++++++++++++++++++"));
    EXPECT_TRUE(fs::exists(g_liveriesScannedFile()));
    // The scan's end has to show in three places: the value in memory, the box and parameters.xml.
    EXPECT_FALSE(g_parScanLiveries.value);
    EXPECT_FALSE(ui::isChecked(g_parScanLiveries.controlId));
    EXPECT_EQ(storedValue("SCAN_LIVERIES"), "false");
    EXPECT_EQ(statusText(), doneText);
}

TEST_F(StartUpThreadTest, AStartWithoutAScanReadsTheLiveriesBackAndBuildsTheIndexOncePerProcess)
{
    writeSettings(entry("SCAN_LIVERIES", "false"));
    // Two liveries are enough to tell the groups apart: a FedEx cargo B763 without a registration
    // and a KLM passenger B738 with PH-BXA. They give the 2 airlines, 1 passenger model and 1
    // cargo model in the log.
    ztest::writeFile(g_liveriesScannedFile(),
                     "<?xml version=\"1.0\"?>\n<liveries>\n"
                     "<liv airl=\"FDX\" type=\"B763\" cargo=\"true\" title=\"FedEx 763\" atcid=\"\"/>\n"
                     "<liv airl=\"KLM\" type=\"B738\" title=\"KLM 738\" atcid=\"PH-BXA\"/>\n</liveries>\n");
    // Adds a second registration, PH-BXB, to the KLM title, stored in encrypted form as the
    // program expects it. With PH-BXA from the scanned file this makes 2 registration codes; FedEx
    // adds none.
    serveZip("aig/AIG-regcodes.zip", {{"AIG-regcodes.xml", "<AIG-regcodes><livery title=\"KLM 738\" reg=\"" +
                                                               gf_encryptRegcode("PH-BXB") + "\"/></AIG-regcodes>"}});
    startUp();
    EXPECT_EQ(errorText(), "");
    EXPECT_EQ(statusText(), doneText);
    EXPECT_EQ(g_window.liveryCount.load(), 2);
    EXPECT_TRUE(logHas("No scan done, 2 liveries read from output/LiveriesScanned.xml"));
    EXPECT_TRUE(logHas("2 registration codes"));
    EXPECT_TRUE(logHas("2 airlines, 1 pax aircraft models and 1 cargo aircraft models"));
    EXPECT_EQ(g_regcodeTitles.at("PH-BXB"), "KLM 738");
    // The list read from the file is emptied once the index has been built from it.
    EXPECT_TRUE(g_scannedLiveries.empty());

    // A restart in the same process keeps the tables and downloads nothing for them.
    g_restarting = true;
    startUp();
    EXPECT_EQ(statusText(), doneText);
    EXPECT_TRUE(logHas("Processing scanned liveries skipped; already done in previous start-up"));
    const auto paths = requestedPaths();
    // One request over both starts. Without a scan the titles are not fetched separately, and the
    // restart reuses the index.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "aig/AIG-regcodes.zip"), 1);
    EXPECT_EQ(g_regcodeTitles.size(), 2u);

    // A result file without liveries is the user's to mend.
    gf_resetLiveryIndex();
    ztest::writeFile(g_liveriesScannedFile(), "<liveries/>");
    startUp();
    EXPECT_EQ(errorText(), "53: output/LiveriesScanned.xml does not contain liveries");
    EXPECT_NE(statusText(), doneText);
}

TEST_F(StartUpThreadTest, AnUpdateFromAnOldReleaseCarriesTheSettingsOverAndFetchesTheLinksAgain)
{
    // The stored links version equals the served 1.2.0 and MSFS 2020 is selected, so a plain start
    // would keep the folder. The links are fetched again because the migration from a release
    // before 10 removed them.
    writeParameters(entry("PROGRAM_VERSION", "9.8.1") + entry("DOWNLOAD_BASE_URL", server.downloadBaseUrl()) +
                    entry("MSFS_INSTALL_PATH", packagesFolder().string()) + entry("SCAN_AIRPORTS", "false") +
                    entry("AIRPORT_RANGE", "12") + entry("MYSIMADDON24_VERSION", "1.2.0") + entry("afolder3", "x"));
    ztest::writeFile(g_mySimaddon2024Dir() / "OLD.txt", "from 9.8.1");
    startUp();
    EXPECT_EQ(statusText(), doneText);
    EXPECT_EQ(storedValue("PROGRAM_VERSION"), "10.4.3");
    EXPECT_EQ(storedValue("AIRPORT_RANGE"), "12");
    EXPECT_FALSE(storedValue("afolder3").has_value());
    // The migration switched the airport scan on; it ran and switched itself off.
    EXPECT_TRUE(logHas("++++++++++++++++++++++++ airports scan starts +++++++++++++++++++++++++++++"));
    // SCAN_AIRPORTS was stored as false, so the log line above proves the switch to on, and the
    // unticked box the switch back.
    EXPECT_FALSE(ui::isChecked(g_parScanAirports.controlId));
    EXPECT_FALSE(fs::exists(g_mySimaddon2024Dir() / "OLD.txt"));
    EXPECT_TRUE(fs::exists(g_mySimaddon2024Dir() / "EGLL.txt"));
}

TEST_F(StartUpThreadTest, TheInstallPathIsDetectedWhenNoneIsStored)
{
    // MSFS_INSTALL_PATH is left out, which makes the start-up look for the simulator itself. The
    // first start finds no known folder and ends with user error 150.
    writeParameters(entry("PROGRAM_VERSION", "10.4.3") + entry("DOWNLOAD_BASE_URL", server.downloadBaseUrl()));
    startUp();
    EXPECT_EQ(errorText(),
              "150: No install path detected, type full path to your Community folder above, and press Enter");
    EXPECT_TRUE(enabled(g_parAllInstallPath)) << "the user types the path there";

    // The Steam edition's default folder.
    const fs::path steam = roamingAppData() / "Microsoft Flight Simulator" / "Packages";
    // The folder gets both Community and Official, just as the fixture's own packages folder has
    // them.
    addDemoCommunity(steam);
    fs::create_directories(steam / "Official");
    // Clears error 150, so that the empty error line expected below speaks for the second start.
    gf_clearError();
    g_restarting = true;
    startUp();
    EXPECT_EQ(errorText(), "");
    EXPECT_EQ(statusText(), doneText);
    // The detected path is stored as well as shown, so a later start can take it from the
    // settings.
    EXPECT_EQ(storedValue("MSFS_INSTALL_PATH"), steam.string());
    EXPECT_EQ(boxText(g_parAllInstallPath), steam.string());
}

// Both cases walk through the same long lists, one of controls that must be enabled and one of
// those that must not, and then check the few that depend on the settings. A failure prints the
// controlId, as the loop alone does not tell which control it was.
TEST_F(StartUpThreadTest, TheControlsAreMadeUsable)
{
    struct Case {
        const char* name;
        std::string settings;
        bool lateralRange;     // LATERAL_RANGE box enabled (AUTO_RANGE off)
        bool unblock;          // BLOCK_CALLSIGN holds text
        bool callsignObjects;  // MSFS 2020
        std::int32_t timeShiftMinutes;
        bool shiftBoxesEmpty;
    };
    const std::string msfs2024 =
        entry("MSFS_2020", "false") + entry("MSFS_2024_INSTALL_PATH", packagesFolder().string());
    const Case cases[] = {
        {"the defaults", "", false, false, true, 0, true},
        {"manual range, a blocked callsign, MSFS 2024, a saved shift",
         entry("AUTO_RANGE", "false") + entry("BLOCK_CALLSIGN", "KLM123") + msfs2024 + entry("TIME_SHIFT_DAYS", "1") +
             entry("TIME_SHIFT_MINS", "5"),
         true, true, false, 1445, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MAX_FIT is stored as 9 in both cases, yet g_parMaxFitFl must come out as 5 with an
        // empty, disabled box.
        writeSettings(entry("MAX_FIT", "9") + c.settings);
        // The shift is a global, so it starts at 0 for each case. The second case then gives 1 day
        // and 5 minutes: 1440 + 5 = 1445.
        g_timeShiftMinutes = 0;
        startUp();
        ASSERT_EQ(statusText(), doneText);

        for (const Control* on : std::initializer_list<const Control*>{
                 &g_parRtParktrafficOnly, &g_parCustomMaxPark, &g_parAutoRange, &g_parCollisionUserAir,
                 &g_parCollisionLiveParkedGnd, &g_parGuidChanges, &g_parBlockCallsign, &g_parMaxLive,
                 &g_parKeepSimTimePar, &g_parTimeShiftDays, &g_parTimeShiftHours, &g_parTimeShiftMins, &g_parSimTime,
                 &g_parLigPrioritize, &g_parScanLiveries, &g_parLigAutomatic, &g_parMsfs2020, &g_parScanAirports,
                 &g_parLightAircraft, &g_parHelicopters, &g_parDestination,
                 &g_parAirportRange, &g_parAirportHeight, &g_parInitialLoadOnly, &g_parParkSoft, &g_parParkFake,
                 &g_parWeek, &g_parNavLightsWhileParked, &g_parMatchingDepth, &g_parCollisionUserGnd}) {
            EXPECT_TRUE(enabled(*on)) << on->controlId;
        }
        for (const Control* off : std::initializer_list<const Control*>{
                 &g_parLearnSoft, &g_parCallsign2Objectid, &g_parFlushStatic, &g_parParkingPercentage,
                 &g_parMaxFitFl,
                 // The demo's AI packages hold no high-performance livery: the scan switched the box off.
                 &g_parHighPerfAircraft}) {
            EXPECT_FALSE(enabled(*off)) << off->controlId;
        }
        // The two range boxes exclude each other: with AUTO_RANGE on, the height box is usable,
        // and with it off, the lateral range box is.
        EXPECT_EQ(enabled(g_parLateralRange), c.lateralRange);
        EXPECT_EQ(enabled(g_parAutoRangeAboveHeight), !c.lateralRange);
        EXPECT_EQ(enabled(g_parUnblock), c.unblock);
        EXPECT_EQ(enabled(g_parCallsignObjectids), c.callsignObjects);
        EXPECT_EQ(boxText(g_parParkingPercentage), "");
        // The box is empty and disabled, but the value behind it still holds 30.
        EXPECT_EQ(g_parParkingPercentage.value, 30);
        EXPECT_EQ(boxText(g_parMaxFitFl), "");
        EXPECT_FLOAT_EQ(g_parMaxFitFl.value, 5.0F);
        EXPECT_EQ(g_timeShiftMinutes.load(), c.timeShiftMinutes);
        EXPECT_EQ(boxText(g_parTimeShiftDays).empty(), c.shiftBoxesEmpty);
    }
}

TEST_F(StartUpThreadTest, TheTimeShiftBoxesAreUsableOnlyWithoutSimTime)
{
    for (const bool simTime : {false, true}) {
        SCOPED_TRACE(simTime ? "SIM_TIME on" : "SIM_TIME off");
        writeSettings(entry("SIM_TIME", simTime ? "true" : "false"));
        startUp();
        ASSERT_EQ(statusText(), doneText);
        for (const Control* box : std::initializer_list<const Control*>{&g_parTimeShiftDays, &g_parTimeShiftHours,
                                                                        &g_parTimeShiftMins}) {
            // With SIM_TIME on, the three boxes are locked, since the simulator's time then takes
            // the place of a typed shift.
            EXPECT_EQ(enabled(*box), !simTime) << box->controlId;
        }
        // Either way SIM_TIME can be switched, and the shift kept.
        EXPECT_TRUE(enabled(g_parSimTime));
        EXPECT_TRUE(enabled(g_parKeepSimTimePar));
    }
}

// The stop arrives from a second thread while the start-up is in the middle of a request. The
// start-up has to notice it and return without entering the run phase.
TEST_F(StartUpThreadTest, APendingExitOrStopEndsTheStartUpBeforeTheRunPhase)
{
    writeSettings();
    // The window is closed during the livery step, while it fetches the registration codes.
    server.knobs().add({.pathPrefix = "/downloads/aig/", .delay = std::chrono::minutes(1)});
    std::thread user([this] {
        const auto asked = [this] {
            const auto seen = server.requests();
            return std::any_of(seen.begin(), seen.end(), [](const auto& r) { return r.path.starts_with("/downloads/aig/"); });
        };
        // Waits until the server has seen the request, so the stop falls inside the download and
        // not before it. The loop ends on that request alone, so the settings must let the
        // start-up get that far.
        while (!asked()) {
            std::this_thread::yield();
        }
        // Sets the flag directly instead of calling gf_requestExit, so g_exitReason stays
        // notYetSet and any reason found later would come from the start-up itself.
        g_stopRequested = true;
    });
    startUp();
    // The thread must be joined before the test ends, as destroying a joinable std::thread
    // terminates the program. A failed ASSERT inside startUp leaves startUp alone, so this line is
    // still reached.
    user.join();
    EXPECT_NE(statusText(), doneText);
    EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet) << "no further exit request";
    EXPECT_TRUE(g_dbaseLoaded) << "the data part ran";
}

// The window closed while the data base is on its way: the download ends at
// once, the start-up ends there, and the close's exit is the only one (no
// system error, nothing on the error line).
TEST_F(StartUpThreadTest, ACloseDuringTheDataBaseDownloadEndsTheStartUpWithoutAnError)
{
    writeSettings();
    // The data base download stalls, so the start-up is still waiting for it when the exit request
    // comes.
    server.knobs().add({.pathPrefix = "/downloads/dbase/", .stall = true});
    std::thread user([this] {
        const auto asked = [this] {
            const auto seen = server.requests();
            return std::any_of(seen.begin(), seen.end(), [](const auto& r) { return r.path.starts_with("/downloads/dbase/"); });
        };
        while (!asked()) {
            std::this_thread::yield();
        }
        // Records userClosedSim as the exit reason. A download that fails for another reason would
        // end in system error 23, which must not appear here or replace this reason.
        gf_requestExit(ExitReason::userClosedSim, 0);
    });
    startUp();
    user.join();

    EXPECT_EQ(errorText(), "");
    EXPECT_EQ(g_exitReason.load(), ExitReason::userClosedSim) << "no system error after the close";
    EXPECT_TRUE(logHas("download of " + server.downloadBaseUrl() + "dbase/dbase.zip ended: the program is exiting"));
    EXPECT_FALSE(g_dbaseLoaded);
    EXPECT_NE(statusText(), doneText);
    // An interrupted download leaves no partial zip that a later start could take for a whole one.
    EXPECT_FALSE(fs::exists(g_dbaseZip()));
}

TEST_F(StartUpThreadTest, TheStartHoldsWhenRealTrafficWasLastAskedUnderTwoSecondsAgo)
{
    // The test clock stands at 1,700,000,000 and the last visit is stored as 1,699,999,999. One
    // second has passed, so 2 - 1 = 1 second is left to wait.
    gf_setTestClock(std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)));
    // The hook records the wait instead of sleeping, so the test takes no real time and can check
    // the exact length.
    gf_setStartUpSleepForTest(+[](std::chrono::seconds s) { g_sleeps.push_back(s); });
    writeSettings(entry("LAST_EPOCH_TIME", "1699999999"));
    startUp();
    EXPECT_TRUE(logHas("Holding for 1 seconds... (RT API cannnot be revisited within 2 seconds)"));
    EXPECT_THAT(g_sleeps, ElementsAre(std::chrono::seconds(1)));
    EXPECT_EQ(statusText(), doneText);
    // Puts the real sleep back for the tests that follow.
    gf_setStartUpSleepForTest(nullptr);
}

TEST(StartUpHold, TwoSecondsAfterTheLastVisitAtMost)
{
    struct Case {
        std::int64_t elapsed;
        std::int64_t hold;
    };
    // The wait is 2 minus the elapsed seconds, held between 0 and 2. An elapsed time of -50, from
    // a stored time ahead of the clock, gives 2 and not 52, and a very long one gives 0.
    const Case cases[] = {{0, 2}, {1, 1}, {2, 0}, {3, 0}, {-50, 2}, {1'700'000'000, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(gf_startUpHoldSeconds(c.elapsed), c.hold) << c.elapsed;
    }
}

// Needs the settings alone, so it builds on the smaller fixture without a server or window.
class StripCommunityTest : public ztest::SettingsTest {};

// The separator belongs to what is cut. D:\MSFS\Community becomes D:\MSFS and \Community becomes
// empty, while D:\MyCommunity and a bare Community have no separator before the word and stay.
TEST_F(StripCommunityTest, OnlyATrailingCommunityInItsExactCaseIsCut)
{
    struct Case {
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        {"D:\\MSFS\\Community", "D:\\MSFS"},
        {"/games/msfs/Community", "/games/msfs"},
        {"\\Community", ""},
        {"D:\\MSFS\\community", "D:\\MSFS\\community"},
        {"D:\\MSFS\\COMMUNITY", "D:\\MSFS\\COMMUNITY"},
        {"D:\\MyCommunity", "D:\\MyCommunity"},
        {"Community", "Community"},
        {"D:\\Community\\x", "D:\\Community\\x"},
    };
    for (const Case& c : cases) {
        g_parMsfsInstallPath.assign(c.value);
        gf_stripCommunity(g_parMsfsInstallPath);
        EXPECT_EQ(g_parMsfsInstallPath.valueCopy(), c.after) << c.value;
        // The stored value is compared just where something was cut. Wrapping c.value in
        // std::string makes this a comparison of text and not of pointers.
        if (std::string(c.value) != c.after) {
            EXPECT_EQ(storedValue("MSFS_INSTALL_PATH"), c.after);
        }
    }
}
