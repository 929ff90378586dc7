// The start-up's livery step: its status and banners, the folders it takes
// from the settings, user error 48, and when SCAN_LIVERIES is switched off.

#include "shell/startup/livery_scan_command.h"

#include "foundation/exceptions.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/scan/livery_data.h"
#include "liveries/scan/livery_walk.h"
#include "liveries/scan/scan_reports.h"
#include "foundation/exit/exit_request.h"
#include "window_state/status_line.h"
#include "support/empty_download_server.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The three opening banners differ only in their middle words, and some tests compare them with
// whole log lines, so the runs of plus signs and the spaces must match the log exactly.
const std::string lf_startsAutomatic =
    "++++++++++++++++++++++++ liveries scan automatic starts ++++++++++++++++++++++++++++++++";
const std::string lf_startsManual =
    "++++++++++++++++++++++++ liveries scan manual starts ++++++++++++++++++++++++++++++++";
const std::string lf_startsReadBack = "++++++++++++++++++++++++ liveries scan starts ++++++++++++++++++++++++++++++++";
// A scan and a read-back both close with this line, so finding it does not tell which of the two
// ran; the opening banner does.
const std::string lf_ends = "-------------------------- liveries scan ends   --------------------------------";

// The status line while the scan's first task starts.
std::string g_statusWhileScanning;

}  // namespace

class LiveryScanCommandTest : public ztest::WindowTest {
protected:
    // Two liveries are prepared: title T under Packages, which the automatic scan finds, and title
    // M under "mine", which counts only once a test names that folder in one of the lfolder
    // settings.
    void SetUp() override
    {
        WindowTest::SetUp();
        openWindow();
        gf_clearDbaseTables();
        gf_clearScanReports();
        g_knownTypes = {"A320"};
        g_largeTypes = {"A320"};
        g_icaoAirlines = {"DLH", "PVT", "ZZZ"};
        fs::create_directories(g_outputInfoDir());
        g_parMsfs2020.value = true;
        g_parMsfsInstallPath.assign(fs::absolute("Packages").string());
        ztest::writeFile("Packages/Community/aig-aitraffic-oci/m/aircraft.cfg",
                         "[fltsim.0]\ntitle = T\nicao_airline = DLH\n[General]\nicao_type_designator = A320\n");
        ztest::writeFile("mine/m/aircraft.cfg",
                         "[fltsim.0]\ntitle = M\nicao_airline = DLH\n[General]\nicao_type_designator = A320\n");
        // The setting is switched on for each test, because a scan that ran to its end leaves it
        // off.
        setScan(true);
        downloads.start("server");
    }
    // The settings, tables and hook are globals that outlive a test, so what the tests change is
    // put back here before the base class takes the window down.
    void TearDown() override
    {
        gf_setLiveryTaskStartHookForTest(nullptr);
        // One test raises this flag from the task hook; left on, it would cut short the scan of
        // the next test.
        g_exiting = false;
        downloads.stop();
        for (StringParameter* folder : g_parLfolders) {
            folder->assign("");
        }
        g_parMsfsInstallPath.assign("");
        // Tests that don't set this flag rely on the automatic scan, which needs no lfolder
        // setting.
        g_parLigAutomatic.value = true;
        g_parLigPrioritize.value = false;
        g_scannedLiveries.clear();
        gf_clearScanReports();
        gf_clearDbaseTables();
        WindowTest::TearDown();
    }

    // The value and the window's check box are separate states, so both are set here and a test
    // can later see which of them the scan changed.
    static void setScan(bool on)
    {
        g_parScanLiveries.value = on;
        g_parScanLiveries.setCheckMark();
    }

    ztest::EmptyDownloadServer downloads;
};

// Of the four combinations only manual with priority changes the status text. It has to be caught
// while the scan is running, because it is empty again when gf_runLiveryScan returns.
TEST_F(LiveryScanCommandTest, TheStatusNamesAPrioritizedManualScanOnly)
{
    struct Case {
        bool automatic;
        bool prioritize;
        std::string status;
        // A reference is enough here, since the banners are constants that live as long as the
        // program.
        const std::string& banner;
    };
    // The two manual rounds need at least one folder, or they would end in user error 48.
    g_parLfolder3.assign("mine");
    // The plus sign turns the lambda into a plain function pointer. Such a lambda can't capture,
    // so the text goes into a variable at file level.
    gf_setLiveryTaskStartHookForTest(+[](const fs::path&) {
        g_statusWhileScanning = g_window.text(&MainWindow::statusText);
    });
    for (const Case& c : {Case{true, false, "Scanning for liveries ...", lf_startsAutomatic},
                          Case{true, true, "Scanning for liveries ...", lf_startsAutomatic},
                          Case{false, false, "Scanning for liveries ...", lf_startsManual},
                          Case{false, true, "Scanning prioritized for liveries ...", lf_startsManual}}) {
        // A fresh log for each round keeps a banner of an earlier round from satisfying the checks
        // below.
        restartLog();
        g_parLigAutomatic.value = c.automatic;
        g_parLigPrioritize.value = c.prioritize;
        // The round before ran to its end and so switched the setting off.
        setScan(true);
        // Emptied so that a round in which the hook is not called fails instead of passing on the
        // last round's text.
        g_statusWhileScanning.clear();
        gf_runLiveryScan(true);
        EXPECT_EQ(g_statusWhileScanning, c.status);
        EXPECT_EQ(statusText(), "") << "cleared when the scan is done";
        EXPECT_TRUE(logHas(c.banner)) << c.status;
        EXPECT_FALSE(logHas(c.status)) << c.status;
        EXPECT_TRUE(logHas(lf_ends)) << c.status;
    }
}

// The error comes after the status is set but before any scanning, so the earlier result file and
// the setting must both survive it.
TEST_F(LiveryScanCommandTest, AManualScanWithoutFoldersIsUserError48AndScansNothing)
{
    g_parLigAutomatic.value = false;
    ztest::writeFile(g_liveriesScannedFile(), "kept");
    try {
        gf_runLiveryScan(true);
        FAIL() << "no error";
    } catch (const zvk::UserErrorException& e) {
        EXPECT_STREQ(e.what(), "48: Set lfolder parameter(-s) to your liveries first, see Manual 5.1 (or check "
                               "Liveries automatic)");
    }
    // The exception leaves before the status is cleared, so the text of the started step is still
    // shown.
    EXPECT_EQ(statusText(), "Scanning for liveries ...");
    EXPECT_EQ(ztest::readFile(g_liveriesScannedFile()), "kept") << "no scan began";
    EXPECT_FALSE(logHas(lf_ends));
    EXPECT_TRUE(g_parScanLiveries.value);
}

// Both folders hold a livery titled M, and the first folder scanned keeps it. The settings are
// filled in the order 7, 2 to show that the number of the key decides and not the order of
// assignment.
TEST_F(LiveryScanCommandTest, TheUsersFoldersAreScannedInKeyOrder)
{
    g_parLigAutomatic.value = false;
    ztest::writeFile("other/m/aircraft.cfg",
                     "[fltsim.0]\ntitle = M\nicao_airline = PVT\n[General]\nicao_type_designator = A320\n");
    g_parLfolder7.assign("mine");
    g_parLfolder2.assign("other");
    gf_runLiveryScan(true);
    // lfolder2 comes first: the shared title is its livery.
    EXPECT_TRUE(logHas("1 liverie found in other"));
    EXPECT_TRUE(logHas("0 liveries found in mine"));
    // PVT is the airline in "other"; had "mine" been scanned first, the title would carry DLH.
    EXPECT_NE(ztest::readFile(g_liveriesScannedFile()).find("airl=\"PVT\""), std::string::npos);
}

// The end of a scan must show in three places: the value in memory, the check box and the stored
// setting.
TEST_F(LiveryScanCommandTest, AScanRunToItsEndSwitchesTheBoxOff)
{
    gf_runLiveryScan(true);
    EXPECT_FALSE(g_parScanLiveries.value);
    EXPECT_FALSE(ui::isChecked(g_parScanLiveries.controlId));
    EXPECT_EQ(storedValue("SCAN_LIVERIES"), "false");
    EXPECT_TRUE(fs::exists(g_liveriesScannedFile()));
    const auto lines = logLines();
    const auto start = std::find(lines.begin(), lines.end(), lf_startsAutomatic);
    // The checks below count from this position, so the test stops here if the banner is missing.
    ASSERT_NE(start, lines.end());
    EXPECT_EQ(*(start - 1), "") << "the banner's text begins with a line break";
    // The search begins at the opening banner, so a closing line found here comes after it.
    EXPECT_NE(std::find(start, lines.end(), lf_ends), lines.end());
}

// The hook raises the exit flag as a task starts, so the scan stops early, writes no result file
// and does not mark itself as done.
TEST_F(LiveryScanCommandTest, AScanCutShortLeavesTheBoxOnForTheNextStart)
{
    gf_setLiveryTaskStartHookForTest(+[](const fs::path&) { g_exiting = true; });
    gf_runLiveryScan(true);
    EXPECT_TRUE(g_parScanLiveries.value);
    EXPECT_TRUE(ui::isChecked(g_parScanLiveries.controlId));
    // Anything but "false" passes, including a setting that has not been stored.
    EXPECT_NE(storedValue("SCAN_LIVERIES"), "false");
    EXPECT_FALSE(fs::exists(g_liveriesScannedFile()));
}

TEST_F(LiveryScanCommandTest, WithoutAScanTheFileIsReadBetweenTheBannersAndTheBoxIsLeftAlone)
{
    gf_runLiveryScan(true);  // writes the file
    // The first run wrote the same closing line; without a new log it would be found in place of
    // the read-back's own.
    restartLog();
    setScan(false);
    g_parLigAutomatic.value = false;  // no folder is needed to read the file back
    gf_runLiveryScan(false);
    EXPECT_FALSE(g_parScanLiveries.value);
    const auto lines = logLines();
    const auto start = std::find(lines.begin(), lines.end(), lf_startsReadBack);
    const auto end = std::find(lines.begin(), lines.end(), lf_ends);
    ASSERT_NE(start, lines.end());
    ASSERT_NE(end, lines.end());
    // Both searches start at the top of the log, so the order of the two lines needs a check of
    // its own.
    EXPECT_LT(start, end);
    EXPECT_TRUE(std::any_of(start, end, [](const std::string& l) { return l.starts_with("No scan done, 1 liveries read"); }));
    EXPECT_EQ(statusText(), "");
}
