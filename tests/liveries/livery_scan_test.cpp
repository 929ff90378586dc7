// The livery scan from its folders to output/LiveriesScanned.xml: the same
// result with one worker and with many, an exit in the middle, no livery at
// all, the automatic folders and the priorities.

#include "liveries/scan/livery_scan.h"

#include "foundation/exceptions.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/worker_throttle.h"
#include "liveries/index/livery_index_reset.h"
#include "liveries/scan/livery_walk.h"
#include "scan_fixture.h"
#include "foundation/exit/exit_request.h"
#include "window_state/main_window.h"
#include "support/empty_download_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;
using scantest::ScanTest;
using scantest::simpleCfg;

// Runs the whole scan on small package trees below the working folder and reads back the files,
// the log and the global lists. The settings, hooks and exit flag are process-wide, so TearDown
// puts back what would disturb the next case.
class LiveryScanTest : public ScanTest {
protected:
    void SetUp() override
    {
        ScanTest::SetUp();
        fs::create_directories(g_outputInfoDir());  // made by the start-up
        g_parMsfs2020.value = true;
        // Absolute, so the automatic folders and the paths in log and reports are absolute too;
        // the cases build their expected texts with fs::absolute.
        g_parMsfsInstallPath.assign(fs::absolute("Packages").string());
        // D-AIPA has an operator, so its liveries change from DLH to CLH. N850FD has none and
        // stays FDX, but its type becomes B763 and it counts as cargo.
        g_regcodeTable = {{"D-AIPA", {"DLH", "A320", "CLH", false}}, {"N850FD", {"FDX", "B763", "", true}}};
        downloads.start("server");
    }
    void TearDown() override
    {
        gf_setLiveryTaskStartHookForTest(nullptr);
        gf_setLiveryThreadStartHookForTest(nullptr);
        // The exit case leaves this set; still true, it would stop the walks of the next case.
        g_exiting = false;
        downloads.stop();
        gf_resetLiveryIndex();
        g_parMsfsInstallPath.assign("");
        gf_storeHardwareThreads(std::thread::hardware_concurrency());
        ScanTest::TearDown();
    }

    // A Community folder with three AI-traffic packages and an unrelated one:
    // titles in several files, a type and an airline fix, a data-base
    // correction, refused codes. Written in reverse name order.
    static void writeCommunity()
    {
        const fs::path community = "Packages/Community";
        writeCfg(community / "unrelated-pack/SimObjects/Airplanes/X/aircraft.cfg", simpleCfg("A320", {{"X", "DLH"}}));
        // Without an icao_airline the C172 livery ends up under PVT. The second title is also in
        // the other two packages, which come earlier in name order, so this file loses it.
        writeCfg(community / "justflight-aircraft-traffic-fleet/SimObjects/Airplanes/C172/aircraft.cfg",
                 "[fltsim.0]\ntitle = JF C172 one\n[fltsim.1]\ntitle = Shared B738\n"
                 "[General]\nicao_type_designator = C172\n");
        // Odd numbers carry B38M, which is changed into B738, and XPV is changed into PVT. Number
        // 3 has QQQ instead, which is refused, so that file yields one livery fewer.
        for (int i = 9; i >= 0; --i) {
            writeCfg(community / fmt::format("fsltl-traffic-base/SimObjects/Airplanes/FSLTL_{}/aircraft.cfg", i),
                     simpleCfg(i % 2 == 0 ? "B738" : "B38M",
                               {{fmt::format("FSLTL_KLM_{}", i), "KLM"}, {"Shared B738", "EWG"},
                                {fmt::format("FSLTL_X_{}", i), i == 3 ? "QQQ" : "XPV"}}));
        }
        // The first section lists two airlines under one registration, so it yields two liveries
        // that become equal once D-AIPA is corrected. In file 7 the type Q100 is refused, and with
        // it the whole file.
        for (int i = 19; i >= 0; --i) {
            writeCfg(community / fmt::format("aig-aitraffic-oci-beta/SimObjects/Airplanes/AIG_{:02}/aircraft.cfg", i),
                     fmt::format("[fltsim.0]\ntitle = AIG {0} DLH\natc_id = D-AIPA\nicao_airline = DLH,EWG\n"
                                 "[fltsim.1]\ntitle = AIG {0} FDX\natc_id = N850FD\nicao_airline = FDX\n"
                                 "[fltsim.2]\ntitle = Shared B738\nicao_airline = BAW\n"
                                 "[General]\nicao_type_designator = {1}\n",
                                 i, i == 7 ? "Q100" : "A320"));
        }
    }

    // Every file the scan wrote, by path, the scanned-livery file without its date.
    static std::map<std::string, std::string> scanFiles()
    {
        std::map<std::string, std::string> files;
        for (const fs::path& folder : {g_outputDir(), g_outputErrorsDir(), g_outputInfoDir()}) {
            // The iterator would throw on a folder that does not exist.
            if (!fs::is_directory(folder)) {
                continue;
            }
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                if (!entry.is_regular_file()) {
                    continue;
                }
                std::string text;
                for (const std::string& line : ztest::readLines(entry.path())) {
                    // The date may differ between two runs whose results are the same, and would
                    // spoil the comparison.
                    if (line.find("name=\"date\"") == std::string::npos) {
                        text += line + "\n";
                    }
                }
                files[entry.path().string()] = text;
            }
        }
        return files;
    }

    // Reads the lists without taking their mutexes, so call it only after the scan has returned
    // and its workers have ended.
    static bool collectorsEmpty()
    {
        return g_invalidAirlineLines.empty() && g_invalidModelLines.empty() && g_fixLines.empty() &&
               g_invalidCfgLines.empty() && g_incompleteSectionLines.empty() && g_noFltsimSectionLines.empty() &&
               g_conversionLines.empty() && g_skippedOnPriorityLines.empty() && g_scannedTitles.empty() &&
               g_scannedLiveries.empty();
    }

    ztest::EmptyDownloadServer downloads;
};

TEST_F(LiveryScanTest, OneWorkerAndManyGiveTheSameFiles)
{
    writeCommunity();
    std::vector<std::map<std::string, std::string>> runs;
    // At least 8 threads in the second run, so that workers overlap even on a machine with few
    // cores.
    for (const unsigned threads : {1U, std::max(8U, std::thread::hardware_concurrency())}) {
        gf_storeHardwareThreads(threads);
        gf_resetLiveryIndex();  // each run builds the index and writes its report anew
        std::vector<std::string> folders;
        ASSERT_TRUE(gf_scanLiveries(true, true, false, folders));
        EXPECT_EQ(folders.size(), 3U);
        EXPECT_TRUE(collectorsEmpty());
        // Taken before the next run writes the same paths again.
        runs.push_back(scanFiles());
    }
    // Compares names as well as contents, so a report that only one run wrote fails too. The
    // checks below can then look at the first run alone.
    EXPECT_EQ(runs[0], runs[1]);

    const std::string liveries = runs[0].at(g_liveriesScannedFile().string());
    // The title in three packages goes to the first in name order: aig before fsltl before justflight.
    EXPECT_NE(liveries.find("<liv airl=\"BAW\" type=\"A320\" title=\"Shared B738\" atcid=\"\" />"), std::string::npos)
        << liveries;
    // D-AIPA flies for its operator: the two airline codes of the section become one livery.
    EXPECT_NE(liveries.find("<liv airl=\"CLH\" type=\"A320\" title=\"AIG 0 DLH\" atcid=\"D-AIPA\" />"),
              std::string::npos);
    // The search starts one character into the first title, past its title=" part, so only a
    // second entry could match.
    EXPECT_EQ(liveries.find("title=\"AIG 0 DLH\" atcid=\"D-AIPA\" />", liveries.find("AIG 0 DLH") + 1),
              std::string::npos)
        << "the duplicate after the correction is gone";
    EXPECT_NE(liveries.find("<liv airl=\"FDX\" type=\"B763\" cargo=\"true\" title=\"AIG 0 FDX\""), std::string::npos);
    EXPECT_NE(liveries.find("<liv airl=\"PVT\" type=\"C172\" title=\"JF C172 one\""), std::string::npos);
    EXPECT_EQ(liveries.find("title=\"X\""), std::string::npos) << "the unrelated package is not scanned";
    // Fixes in walk order, the same in every run.
    const std::string fixes = runs[0].at(g_fixesReportFile().string());
    const std::string fsltl = fs::absolute("Packages/Community/fsltl-traffic-base/SimObjects/Airplanes").string();
    // The aig package is walked first but needs no fix, so the report begins with fsltl. FSLTL_0
    // already has the type B738, so its first line is the airline; FSLTL_1 starts with its type.
    EXPECT_TRUE(fixes.starts_with(fmt::format("Fix: XPV found in {0}/FSLTL_0/aircraft.cfg changed into PVT\n"
                                              "Fix: B38M found in {0}/FSLTL_1/aircraft.cfg changed into B738\n",
                                              fsltl)))
        << fixes;
    EXPECT_TRUE(runs[0].contains(g_invalidAirlineCodesFile().string()));
    EXPECT_TRUE(runs[0].contains(g_invalidAircraftCodesFile().string()));
    EXPECT_TRUE(runs[0].contains(g_airlineModelConversionsFile().string()));
    // aig: 19 valid files of 3 liveries and the shared title; fsltl: 10 files of 2, one code refused.
    const std::string community = fs::absolute("Packages/Community").string();
    // 19 * 3 + 1 = 58. The three liveries of a file are DLH, EWG and FDX: the count is taken while
    // the two that become CLH are still separate. With 10 * 2 - 1 = 19 and 1 from the other
    // packages that makes 78.
    EXPECT_TRUE(logHas("58 liveries found in " + community + "/aig-aitraffic-oci-beta"));
    EXPECT_TRUE(logHas("19 liveries found in " + community + "/fsltl-traffic-base"));
    EXPECT_TRUE(logHas("1 liverie found in " + community + "/justflight-aircraft-traffic-fleet"));
    EXPECT_TRUE(logHas("78 in total"));
}

namespace {

// Counts the starts over all walks of a scan, not per walk; each case sets it back to 0 before its
// scan.
std::atomic<int> g_threadStarts{0};

// The system refuses the first and the third thread start.
bool lf_firstAndThirdStartFail()
{
    const int start = ++g_threadStarts;
    return start != 1 && start != 3;
}

}  // namespace

// A worker thread that the system will not start costs its walk that worker
// only: the walk goes on with the workers it has, or on its own thread when it
// has none, and the log names the folder it walks.
TEST_F(LiveryScanTest, WorkerThreadsThatCannotStartLeaveTheResultAsItIs)
{
    writeCommunity();
    std::vector<std::string> folders;  // the three packages, in the order walked
    const auto scan = [&] {
        gf_resetLiveryIndex();
        // gf_findAutomaticLiveryFolders appends to the list it is given, so folders left from the
        // previous scan must go first.
        folders.clear();
        EXPECT_TRUE(gf_scanLiveries(true, true, false, folders));
        EXPECT_TRUE(collectorsEmpty());
        EXPECT_EQ(g_activeWorkers.load(), 0);
        return scanFiles();
    };
    gf_storeHardwareThreads(3);
    // The result without any refused start, which each case must match file for file.
    const auto everyThread = scan();
    ASSERT_EQ(folders.size(), 3U);
    struct Case {
        unsigned threads;
        std::vector<std::size_t> refusedIn;  // the folders whose walk lost a start
    };
    // With one thread a walk, starts 1, 2 and 3 belong to folders 0, 1 and 2, so 0 and 2 lose
    // theirs. With three threads all of these fall into folder 0, which is therefore logged twice
    // while start 2 succeeds.
    const std::vector<Case> cases = {
        {1, {0, 2}},  // one thread a walk: the first and the third walk have no worker
        {3, {0, 0}},  // the first walk keeps one of its three workers
    };
    // The error std::thread reports when the system refuses a thread. Its wording depends on the
    // platform, so it is asked for rather than written out.
    const std::string cause = std::make_error_code(std::errc::resource_unavailable_try_again).message();
    for (const Case& c : cases) {
        // The log keeps growing over the scans, so only lines after this point belong to the case.
        const std::size_t logged = logLines().size();
        gf_storeHardwareThreads(c.threads);
        g_threadStarts = 0;
        gf_setLiveryThreadStartHookForTest(&lf_firstAndThirdStartFail);
        EXPECT_EQ(scan(), everyThread) << c.threads;
        gf_setLiveryThreadStartHookForTest(nullptr);
        std::vector<std::string> expected;
        for (const std::size_t folder : c.refusedIn) {
            expected.push_back(fmt::format("===> liveries search in {} aborted, cause: {}", folders.at(folder), cause));
        }
        const std::vector<std::string> lines = logLines();
        std::vector<std::string> refused;
        std::copy_if(lines.begin() + static_cast<std::ptrdiff_t>(logged), lines.end(), std::back_inserter(refused),
                     [](const std::string& l) { return l.starts_with("===> liveries search in "); });
        EXPECT_EQ(refused, expected) << c.threads;
    }
}

TEST_F(LiveryScanTest, AnExitInTheMiddleWritesNothingAndLeavesTheListsEmpty)
{
    for (const char* folder : {"A", "B", "C"}) {
        for (int i = 0; i < 4; ++i) {
            // XPV makes each livery need a fix, so the scan has collected fix lines, and not just
            // liveries, when the exit comes.
            writeCfg(fs::path(folder) / fmt::format("m{}", i) / "aircraft.cfg",
                     simpleCfg("A320", {{fmt::format("{} {}", folder, i), "XPV"}}));
        }
    }
    // scanFiles must be empty at the end, so a report from an earlier scan has to be gone as well,
    // even though this scan is cut short.
    ztest::writeFile(g_fixesReportFile(), "an old report\n");
    gf_storeHardwareThreads(2);
    // The hook sees paths as the walk builds them, relative here because the folders are given so.
    // A is finished by then and B is under way, which is why only A has its count in the log.
    gf_setLiveryTaskStartHookForTest(+[](const fs::path& file) {
        if (file.parent_path() == "B/m1") {
            g_exiting = true;
        }
    });
    std::vector<std::string> folders = {"A", "B", "C"};
    EXPECT_FALSE(gf_scanLiveries(true, false, false, folders));
    EXPECT_TRUE(scanFiles().empty());
    EXPECT_TRUE(collectorsEmpty());
    EXPECT_EQ(g_activeWorkers.load(), 0);
    EXPECT_TRUE(logHas("4 liveries found in A"));
    const auto lines = logLines();
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.ends_with("found in B") || l.ends_with("found in C") || l.ends_with(" in total");
    }));
}

TEST_F(LiveryScanTest, NoLiveryAtAllIsUserError53)
{
    fs::create_directories("Empty/pkg");
    // A value no scan would count, so the 0 below must have been written by this one.
    g_window.liveryCount = -1;
    std::vector<std::string> folders = {"Empty"};
    try {
        gf_scanLiveries(true, false, false, folders);
        FAIL() << "no error";
    } catch (const zvk::UserErrorException& e) {
        EXPECT_STREQ(e.what(), "53: no liveries found");
    }
    EXPECT_EQ(g_window.liveryCount.load(), 0);
    // The error path must leave no files and no collected lines either, or the next scan would
    // start with them.
    EXPECT_TRUE(scanFiles().empty());
    EXPECT_TRUE(collectorsEmpty());
}

TEST_F(LiveryScanTest, WithoutAnyPackageTheAutomaticScanTakesTheCommunityFolder)
{
    writeCfg("Packages/Community/some-pack/SimObjects/Airplanes/X/aircraft.cfg", simpleCfg("A320", {{"X", "DLH"}}));
    std::vector<std::string> folders;
    EXPECT_TRUE(gf_scanLiveries(true, true, false, folders));
    const std::string community = fs::absolute("Packages/Community").string();
    // No entry name holds one of the AI-traffic words, so the Community folder itself becomes the
    // single root to walk.
    EXPECT_EQ(folders, std::vector<std::string>{community});
    EXPECT_TRUE(logHas("Automatic scan found folder: \"" + community + "\""));
    EXPECT_TRUE(logHas("1 liverie found in " + community));
    const auto lines = logLines();
    // With a single root its own count is enough, and no total is logged.
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(" in total"); }));
}

TEST_F(LiveryScanTest, LowerPrioritiesGiveWayWhenAsked)
{
    writeCfg("C/m/aircraft.cfg", simpleCfg("A320", {{"C one", "DLH"}, {"C two", "EWG"}}));
    writeCfg("D/m/aircraft.cfg", simpleCfg("A320", {{"D one", "DLH"}, {"D two", "KLM"}}));
    for (const bool prioritize : {false, true}) {
        // The missing folder uses up no priority, so C gets 1 and D gets 2. Both have a DLH A320,
        // so D one gives way when asked; EWG and KLM occur in one folder each and stay.
        std::vector<std::string> folders = {"missing", "C", "D"};
        ASSERT_TRUE(gf_scanLiveries(true, false, prioritize, folders));
        EXPECT_TRUE(logHas("4 in total"));
        const std::string liveries = ztest::readFile(g_liveriesScannedFile());
        EXPECT_EQ(liveries.find("D one") == std::string::npos, prioritize);
        EXPECT_NE(liveries.find("D two"), std::string::npos);
        // The pass without priorities runs first, so no file from the other pass can be lying
        // there when its absence is checked.
        EXPECT_EQ(fs::exists(g_liveriesSkippedOnPriorityFile()), prioritize);
    }
    EXPECT_EQ(ztest::readLines(g_liveriesSkippedOnPriorityFile()), std::vector<std::string>{"DLH A320 \"D one\""});
}
