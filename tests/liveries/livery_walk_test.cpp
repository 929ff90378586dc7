// The walk of one livery root: which entries become worker tasks and which
// folders it keeps out of, the order results arrive in whatever the number of
// workers, failing tasks, and the end of a walk.

#include "liveries/scan/livery_walk.h"

#include "foundation/worker_throttle.h"
#include "scan_fixture.h"
#include "foundation/exit/exit_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using scantest::describeAll;
using scantest::ScanTest;
using scantest::reportLinesOf;
using scantest::simpleCfg;

namespace {

// The titles of g_scannedLiveries, in list order.
std::vector<std::string> lf_titles()
{
    std::vector<std::string> titles;
    for (const LiveryData& livery : g_scannedLiveries) {
        titles.push_back(livery.title);
    }
    return titles;
}

}  // namespace

class LiveryWalkTest : public ScanTest {
protected:
    void TearDown() override
    {
        gf_setLiveryTaskStartHookForTest(nullptr);
        gf_setLiveryThreadStartHookForTest(nullptr);
        g_exiting = false;
        gf_storeHardwareThreads(std::thread::hardware_concurrency());
        ScanTest::TearDown();
    }

    // An aircraft.cfg in the folder whose one livery is titled with the folder's path.
    static void cfgIn(const fs::path& folder, const std::string& name = "aircraft.cfg")
    {
        writeCfg(folder / name, simpleCfg("A320", {{folder.string(), "DLH"}}));
    }
};

TEST_F(LiveryWalkTest, WhatTheWalkReadsAndWhereItGoesNot)
{
    struct Entry {
        fs::path folder;
        std::string name;
        bool read;
    };
    const std::string long249 = "r/" + std::string(247, 'x');  // a folder path of 249 characters
    const std::string long250 = "r/" + std::string(248, 'y');
    const std::vector<Entry> entries = {
        {"r", "aircraft.cfg", true},  // directly in the root
        {"r/pkg/SimObjects/Airplanes/A320", "aircraft.cfg", true},
        {"r/Airport Pack/A", "aircraft.cfg", true},  // the words are case-sensitive
        {"r/airport-pack/A", "aircraft.cfg", false},
        {"r/lvfr-x/A", "aircraft.cfg", false},
        {"r/mkstudios-x/A", "aircraft.cfg", false},
        {"r/simwings-x/A", "aircraft.cfg", false},
        {"r/fsdreamteam-x/A", "aircraft.cfg", false},
        {"r/navigraph-x/A", "aircraft.cfg", false},
        {"r/flytampa-x/A", "aircraft.cfg", false},
        {"r/inibuilds-x/A", "aircraft.cfg", false},
        {"r/pkg_CVT_/A", "aircraft.cfg", false},
        {"r/case", "Aircraft.CFG", true},
        {"r/bak", "aircraft.cfg.bak", false},
        {"r/old", "aircraft_old.cfg", false},
        {long249, "aircraft.cfg", true},   // still descended into
        {long250, "aircraft.cfg", false},  // too long to go below
    };
    ASSERT_EQ(long249.size(), 249U);
    ASSERT_EQ(long250.size(), 250U);
    std::vector<std::string> expected;
    for (const Entry& e : entries) {
        cfgIn(e.folder, e.name);
        if (e.read) {
            expected.push_back(e.folder.string());
        }
    }
    gf_walkLiveryFolder(3, "r");
    std::vector<std::string> titles = lf_titles();
    std::sort(titles.begin(), titles.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(titles, expected);
    EXPECT_TRUE(std::all_of(g_scannedLiveries.begin(), g_scannedLiveries.end(),
                            [](const LiveryData& l) { return l.priority == 3; }));
    EXPECT_EQ(g_activeWorkers.load(), 0);
}

TEST_F(LiveryWalkTest, ARootNamedWithASkipWordIsReadOneLevelDeep)
{
    cfgIn("navigraph-root");
    cfgIn("navigraph-root/sub");
    gf_walkLiveryFolder(1, "navigraph-root");
    EXPECT_EQ(lf_titles(), std::vector<std::string>{"navigraph-root"});
}

TEST_F(LiveryWalkTest, LinkedFoldersAreFollowedAndLinksBackIntoTheWalkAreNot)
{
    cfgIn("elsewhere/A");
    fs::create_directories("r");
    fs::create_directory_symlink(fs::absolute("elsewhere"), "r/linked");
    cfgIn("loop");
    cfgIn("loop/sub");
    // Followed, each link back would repeat the walk below it until the paths
    // reach 250 characters, and two of them double it at every level.
    fs::create_directory_symlink(".", "loop/again");
    fs::create_directory_symlink("..", "loop/sub/back");
    gf_walkLiveryFolder(1, "r");
    gf_walkLiveryFolder(2, "loop");
    EXPECT_EQ(describeAll(g_scannedLiveries), (std::vector<std::string>{"DLH|A320|elsewhere/A||pax|1",
                                                                        "DLH|A320|loop||pax|2",
                                                                        "DLH|A320|loop/sub||pax|2"}));
    EXPECT_TRUE(reportLinesOf(g_incompleteSectionLines).empty()) << "no copy of a file claims its title again";
    EXPECT_EQ(g_activeWorkers.load(), 0);
}

// A title in several files goes to the file first in name order, and the
// results arrive in walk order, whatever the number of workers and whichever
// file the file system lists first.
TEST_F(LiveryWalkTest, TheWalkOrderAloneDecidesWhateverTheNumberOfWorkers)
{
    // Made in reverse name order, so that listing order and name order differ.
    for (int i = 40; i-- > 0;) {
        const std::string folder = fmt::format("r/p{:02}/m{}", i, i % 3);
        writeCfg(fs::path(folder) / "aircraft.cfg",
                 simpleCfg("B738", {{fmt::format("Own {}", i), "KLM"}, {fmt::format("Shared {}", i / 4), "EWG"}}));
    }
    std::vector<std::vector<std::string>> results;
    for (const unsigned threads : {1U, 2U, 8U, std::max(8U, std::thread::hardware_concurrency())}) {
        gf_clearScanReports();
        g_scannedLiveries.clear();
        gf_storeHardwareThreads(threads);
        gf_walkLiveryFolder(1, "r");
        results.push_back(describeAll(g_scannedLiveries));
        std::vector<std::string> taken = reportLinesOf(g_incompleteSectionLines);
        std::sort(taken.begin(), taken.end());
        results.push_back(taken);
    }
    ASSERT_EQ(results[0].size(), 40U + 10U);
    EXPECT_EQ(results[0][1], "EWG|B738|Shared 0||pax|1");  // from r/p00, the first in name order
    EXPECT_EQ(results[0].back(), "KLM|B738|Own 39||pax|1");
    EXPECT_EQ(results[1].size(), 30U) << "three of each four files lose their shared title";
    EXPECT_EQ(results[1][0], "r/p01/m1 [fltsim.1] title \"Shared 0\" already exists");
    for (std::size_t i = 2; i < results.size(); i += 2) {
        EXPECT_EQ(results[i], results[0]) << "run " << i / 2;
        EXPECT_EQ(results[i + 1], results[1]) << "run " << i / 2;
    }
}

TEST_F(LiveryWalkTest, IvaoPackagesGoToTheirOwnTask)
{
    const fs::path model = "r/IVAO_MTL/SimObjects/Airplanes/IVAO_B738";
    writeCfg(model / "aircraft.cfg", "[fltsim.0]\ntitle = B738 DLH\ntexture = DLH\n");
    fs::create_directories(model / "texture.DLH");
    gf_walkLiveryFolder(1, "r");
    EXPECT_EQ(describeAll(g_scannedLiveries), std::vector<std::string>{"DLH|B738|B738 DLH||pax|1"});
}

// A task that fails is logged where its result is taken, and the walk goes on.
TEST_F(LiveryWalkTest, AFailingTaskIsDroppedAndTheWalkGoesOn)
{
    struct Case {
        const char* failing;  // the folder of the failing file
        const char* where;    // where its result is taken with one worker
    };
    for (const Case c : {Case{"r/a", "futs inner"}, Case{"r/b", "futs outer"}}) {
        ztest::writeFile("Log.txt", "");
        fs::remove_all("r");
        g_scannedLiveries.clear();
        gf_clearScanReports();
        gf_storeHardwareThreads(1);
        cfgIn("r/a");
        cfgIn("r/b");
        writeCfg(fs::path(c.failing) / "aircraft.cfg",
                 "[fltsim.0]\ntitle = T\nicao_airline = DLH\nbase_container = \"..\"\n");
        gf_walkLiveryFolder(1, "r");
        const std::string other = std::string(c.failing) == "r/a" ? "r/b" : "r/a";
        EXPECT_EQ(lf_titles(), std::vector<std::string>{other}) << c.failing;
        const auto lines = logLines();
        const std::string prefix = fmt::format("===> liveries search aborted, {}, ", c.where);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }))
            << c.failing;
    }
}

namespace {

// Whether the collector holds a line.
bool lf_hasInvalidCfgLine()
{
    const std::lock_guard lock(g_invalidCfgMutex);
    return !g_invalidCfgLines.empty();
}

}  // namespace

// A file refused after its type was fixed hands its Fix line over with its
// result like any other, so Fixes.txt lists it in walk order, however far
// ahead of the walk the workers read it.
TEST_F(LiveryWalkTest, FixLinesOfARefusedFileKeepTheWalkOrder)
{
    writeCfg("r/a/aircraft.cfg", simpleCfg("B38M", {{"A one", "DLH"}}));
    // The type of the path is fixed; then the numbering check refuses the file.
    const fs::path ivao = "r/b/IVAO_MTL/SimObjects/Airplanes/IVAO_B38M/aircraft.cfg";
    writeCfg(ivao, "[fltsim.0]\ntitle = B38M DLH\ntexture = DLH\n[fltsim.2]\ntitle = B38M KLM\ntexture = KLM\n");
    gf_storeHardwareThreads(2);
    // The walking thread reaches r/a first and waits there until the workers
    // have read the IVAO file and ended.
    gf_setLiveryTaskStartHookForTest(+[](const fs::path& file) {
        if (file == "r/a/aircraft.cfg") {
            while (!lf_hasInvalidCfgLine() || g_activeWorkers.load() != 0) {
                std::this_thread::yield();
            }
        }
    });
    gf_walkLiveryFolder(1, "r");
    EXPECT_EQ(reportLinesOf(g_fixLines),
              (std::vector<std::string>{"Fix: B38M found in r/a/aircraft.cfg changed into B738",
                                        "Fix: B38M found in " + ivao.string() + " changed into B738"}));
    EXPECT_EQ(reportLinesOf(g_invalidCfgLines),
              std::vector<std::string>{ivao.string() + " contains non-consecutive [fltsim.x] numbers at .x=2"});
    EXPECT_EQ(lf_titles(), std::vector<std::string>{"A one"});
}

TEST_F(LiveryWalkTest, ARootThatCannotBeListedEndsTheWalk)
{
    gf_walkLiveryFolder(1, "missing");
    const auto lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("===> liveries search in folder missing aborted because of iterator problem: "))
        << lines.back();
    EXPECT_TRUE(g_scannedLiveries.empty());
}

// Once an exit is pending the walk takes no further file (what it took is
// thrown away by the scan), and it returns only when every worker has ended;
// also a walk without workers, whose walking thread reads alone.
TEST_F(LiveryWalkTest, AnExitStopsTheWalkAndItsWorkers)
{
    for (int i = 0; i < 6; ++i) {
        cfgIn(fmt::format("r/p{}", i));
    }
    gf_storeHardwareThreads(2);
    gf_setLiveryTaskStartHookForTest(+[](const fs::path& file) {
        if (file.parent_path() == "r/p2") {
            g_exiting = true;  // the exit thread, while the walk reaches r/p2
        }
    });
    for (const bool workers : {true, false}) {
        g_exiting = false;
        g_scannedLiveries.clear();
        gf_clearScanReports();
        gf_setLiveryThreadStartHookForTest(workers ? nullptr : +[] { return false; });
        gf_walkLiveryFolder(1, "r");
        for (const std::string& title : lf_titles()) {
            EXPECT_TRUE(title == "r/p0" || title == "r/p1") << title << " workers " << workers;
        }
        EXPECT_EQ(g_activeWorkers.load(), 0) << workers;
    }
}
