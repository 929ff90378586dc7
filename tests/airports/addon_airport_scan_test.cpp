/*
 * Runs the add-on airport scan over package trees built under the fixture's root and checks the
 * XML files, the scan report and the log lines it leaves. The fixture points both simulators'
 * install paths at these trees and sets the worker limit. Most tests let the scan read the scenery
 * files itself; the two about threads put in a gated task that blocks on a shared gate, so that
 * the test decides when it may end. The last test calls the path filter alone and needs no files.
 */
#include "addon_scan_fixture.h"
#include "airports/scan/addon_airport_scan.h"
#include "airports/scan/tblo_copies.h"
#include "foundation/program_paths.h"
#include "foundation/worker_throttle.h"
#include "foundation/exit/exit_request.h"
#include "window_state/main_window.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

// Install paths, thread limit, worker count, stop flag and scan task are global to the program, so
// they are set before each test, and the task and the stop flag are put back after it. The base
// class is set up first and torn down last, which keeps root() and the program folders usable in
// between.
class AddonAirportScanTest : public ztest::AddonScanTest {
protected:
    void SetUp() override
    {
        AddonScanTest::SetUp();
        fs::create_directories(g_outputInfoDir());
        for (const fs::path* folder : {&g_mySimaddonDir(), &g_myThirdpartyDir(), &g_myThirdparty2024Dir()}) {
            fs::create_directories(*folder);
        }
        g_parMsfsInstallPath.assign(packages().string());
        g_parMsfs2024InstallPath.assign(packages2024().string());
        // A fixed limit makes the tests independent of the machine; the thread tests store their
        // own.
        gf_storeHardwareThreads(4);
        // Several tests end by comparing this count with 0, so nothing may be left from an earlier
        // one.
        g_activeWorkers = 0;
    }
    void TearDown() override
    {
        // A gated task or a raised stop flag left behind would block or end the scan of the next
        // test.
        gf_setAirportScanTaskForTest(nullptr);
        g_stopRequested = false;
        AddonScanTest::TearDown();
    }

    fs::path packages() const { return root() / "msfs" / "Packages"; }
    fs::path packages2024() const { return root() / "msfs2024" / "Packages"; }
    fs::path community() const { return packages() / "Community"; }

    // The scan appends its own roots to the list it is given, so it needs a variable even when the
    // caller has no folders to add.
    static bool scan()
    {
        std::vector<std::string> folders;
        return gf_scanAddonAirports(folders);
    }
};

TEST_F(AddonAirportScanTest, TheWalkReadsTheSceneryFilesOfAirportPackagesOnly)
{
    // Each package gets an airport code of its own, so the names of the XML files tell which
    // packages were read. The two stands are the "2 positions" looked for in the report.
    const auto bgl = [&](const fs::path& path, const std::string& icao) {
        writeBgl(path, {airportWithStands(icao, 2)});
    };
    // The extension counts in all capitals or all small letters: KAAA and KAAB are expected below,
    // KAAC with its mixed .Bgl is not.
    bgl(community() / "pkg-upper" / "scenery" / "AIRPORT.BGL", "KAAA");
    bgl(community() / "pkg-lower" / "scenery" / "airport.bgl", "KAAB");
    bgl(community() / "pkg-mixed" / "scenery" / "AIRPORT.Bgl", "KAAC");
    // KAAD to KAAG each have one thing that keeps them out: the AFCAD Updates folder, the
    // heliports file, the statics file and the aircraft word in the package name.
    bgl(community() / "pkg-afcad" / "AFCAD Updates" / "airport.bgl", "KAAD");
    bgl(community() / "pkg-heli" / "scenery" / "city_heliports.bgl", "KAAE");
    bgl(community() / "pkg-statics" / "scenery" / "statics.bgl", "KAAF");
    bgl(community() / "myairport-aircraft-pack" / "scenery" / "airport.bgl", "KAAG");
    // Official packages are walked too, so KAAH is expected, while fs-base beside it is passed
    // over.
    bgl(packages() / "Official" / "OneStore" / "pkg-official" / "scenery" / "airport.bgl", "KAAH");
    bgl(packages() / "Official" / "OneStore" / "fs-base" / "scenery" / "airport.bgl", "KAAI");
    // A package linked in from elsewhere, as the simulator's junctions are.
    bgl(root() / "elsewhere" / "pkg-linked" / "scenery" / "airport.bgl", "KAAJ");
    // KAAJ can be reached through this link only, so its XML file shows that links to folders are
    // followed.
    fs::create_directory_symlink(root() / "elsewhere" / "pkg-linked", community() / "pkg-linked");
    // A link back to its own folder: the folder is walked once.
    bgl(community() / "pkg-loop" / "airport.bgl", "KAAN");
    fs::create_directory_symlink(community() / "pkg-loop", community() / "pkg-loop" / "again");
    // A path of 250 characters, and one just below.
    const std::string base = (community() / "pkg-long" / "").string();
    const std::string longName = "/airport.bgl";
    // The fill depends on the base, so the whole path gets the wanted length wherever the root
    // lies. With a base of 100 characters and the 12 of the file name, 138 fill characters make
    // 250, which is skipped; 137 make 249, which is read. A base longer than 237 would wrap the
    // unsigned subtraction.
    bgl(base + std::string(250 - base.size() - longName.size(), 'x') + longName, "KAAK");
    bgl(base + std::string(249 - base.size() - longName.size(), 'y') + longName, "KAAL");
    // A scenery file without an airport section.
    datagen::BglFile objects = ztest::bglFileOf({airportWithStands("KAAM", 2)});
    // Only the section's type is changed and the airport record stays, so the missing KAAM.xml
    // comes from the type alone.
    objects.sections[0].type = 0x25;
    datagen::gf_writeBytes(datagen::gf_bglBytes(objects), (community() / "pkg-lower" / "scenery" / "objects.bgl").string());
    ztest::writeFile(community() / "pkg-lower" / "scenery" / "notes.txt", "not scenery");

    EXPECT_TRUE(scan());
    // The list is compared as a whole: a package read by mistake fails the test just as one passed
    // over does.
    EXPECT_EQ(filesIn(g_myThirdpartyDir()), (std::vector<std::string>{"KAAA.xml", "KAAB.xml", "KAAH.xml", "KAAJ.xml", "KAAL.xml", "KAAN.xml"}));
    EXPECT_EQ(g_activeWorkers.load(), 0);

    const auto report = ztest::readLines(g_airportsScanLogFile());
    EXPECT_NE(std::find(report.begin(), report.end(), "Scanning for addon airports in " + (packages() / "Official").string()),
              report.end());
    EXPECT_NE(std::find(report.begin(), report.end(), "Generated KAAB.xml: 2 positions"), report.end());
    EXPECT_TRUE(logHas(g_airportsScanLogFile().string() + " written"));
    EXPECT_TRUE(logHas("Airports scan successful"));
    // The collected lines have gone into the report and are emptied, so the second scan below
    // starts without them.
    EXPECT_TRUE(g_scanLogLines.empty());

    // MSFS 2024 scans its own Community folder and no Official folder.
    fs::remove_all(g_myThirdparty2024Dir());
    fs::create_directories(g_myThirdparty2024Dir());
    g_parMsfs2020.value = false;
    // KBBA lies where the 2020 scan would find it; its absence shows that the Official folder is
    // left out for MSFS 2024.
    bgl(packages2024() / "Official" / "OneStore" / "pkg-official" / "scenery" / "airport.bgl", "KBBA");
    bgl(packages2024() / "Community" / "pkg" / "scenery" / "airport.bgl", "KBBB");
    EXPECT_TRUE(scan());
    EXPECT_EQ(filesIn(g_myThirdparty2024Dir()), (std::vector<std::string>{"KBBB.xml"}));
}

TEST_F(AddonAirportScanTest, LinksBackIntoTheWalkAreFollowedOnceAndFilesThatCannotBeReadArePassedOver)
{
    // Two links back to the Community folder: followed blindly, every level
    // doubles the paths until they reach 250 characters.
    writeBgl(community() / "pkg-a" / "scenery" / "airport.bgl", {airportWithStands("KAAA", 2)});
    writeBgl(community() / "pkg-b" / "scenery" / "airport.bgl", {airportWithStands("KAAB", 2)});
    fs::create_directory_symlink(community(), community() / "pkg-a" / "community");
    fs::create_directory_symlink(community(), community() / "pkg-b" / "scenery" / "community");
    // A link to a folder above it: followed each time, it would lead to scenery/self/scenery/self
    // and so on.
    fs::create_directory_symlink(community() / "pkg-a", community() / "pkg-a" / "scenery" / "self");
    // A package linked in twice is one package.
    writeBgl(root() / "elsewhere" / "pkg-c" / "airport.bgl", {airportWithStands("KAAC", 2)});
    fs::create_directory_symlink(root() / "elsewhere" / "pkg-c", community() / "pkg-c");
    fs::create_directory_symlink(root() / "elsewhere" / "pkg-c", community() / "pkg-c-again");
    // Scenery files that cannot be read: a dangling link, a pipe, a folder, no rights.
    fs::create_symlink(root() / "gone.bgl", community() / "pkg-a" / "dangling.bgl");
    // Opening a pipe for reading waits for a writer, and none comes here, so a scan that opened it
    // would hang.
    ASSERT_EQ(::mkfifo((community() / "pkg-a" / "pipe.bgl").c_str(), 0644), 0);
    fs::create_directories(community() / "pkg-a" / "folder.bgl");
    const fs::path locked = writeBgl(community() / "pkg-locked" / "airport.bgl", {airportWithStands("KAAD", 2)});
    // The file loses its rights before its folder, because a closed folder no longer lets anyone
    // reach the file. For the same reason they are given back in the opposite order after the
    // scan.
    fs::permissions(locked, fs::perms::none);
    fs::permissions(locked.parent_path(), fs::perms::none);

    EXPECT_TRUE(scan());
    fs::permissions(locked.parent_path(), fs::perms::owner_all);
    fs::permissions(locked, fs::perms::owner_all);
    std::vector<std::string> expected{"KAAA.xml", "KAAB.xml", "KAAC.xml"};
    if (::geteuid() == 0) {
        expected.push_back("KAAD.xml");  // no rights stop the superuser
    }
    EXPECT_EQ(filesIn(g_myThirdpartyDir()), expected);
    const auto report = ztest::readLines(g_airportsScanLogFile());
    // The file list cannot show a second reading, as both links would produce the same KAAC.xml;
    // the number of report lines can.
    EXPECT_EQ(std::count(report.begin(), report.end(), "Generated KAAC.xml: 2 positions"), 1);
    EXPECT_EQ(g_activeWorkers.load(), 0);
}

TEST_F(AddonAirportScanTest, MissingRootsAreReportedAndTheScanGoesOn)
{
    writeBgl(community() / "pkg" / "airport.bgl", {airportWithStands("KAAA", 1)});
    ztest::writeFile(root() / "a-file", "");
    // Entries stay in the list even when they are skipped: 3 given and 2 appended make the 5
    // checked below.
    std::vector<std::string> folders{(root() / "missing").string(), (root() / "a-file").string(), ""};
    EXPECT_TRUE(gf_scanAddonAirports(folders));
    EXPECT_EQ(folders.size(), 5u);  // Official and Community appended
    EXPECT_TRUE(logHas((root() / "missing").string() + " does not exist, skipped!"));
    EXPECT_TRUE(logHas((root() / "a-file").string() + " is not a folder name, skipped!"));
    // No Official folder is made in this test, so one of the scan's own roots is missing as well,
    // and Community is still walked after it.
    EXPECT_TRUE(logHas((packages() / "Official").string() + " does not exist, skipped!"));
    EXPECT_EQ(filesIn(g_myThirdpartyDir()), (std::vector<std::string>{"KAAA.xml"}));
    EXPECT_TRUE(g_window.text(&MainWindow::statusText).empty());  // cleared after the walk
}

TEST_F(AddonAirportScanTest, ASceneryFileThatCannotBeReadToItsEndIsReportedAndTheScanGoesOn)
{
    auto bytes = datagen::gf_bglBytes(ztest::bglFileOf({airportWithStands("KAAA", 3), airportWithStands("KAAB", 3)}));
    bytes.erase(bytes.end() - 60, bytes.end());  // the last parking spot
    fs::create_directories(community() / "pkg-cut");
    const fs::path cut = community() / "pkg-cut" / "airport.bgl";
    datagen::gf_writeBytes(bytes, cut.string());
    // An undamaged package beside the cut one: its XML file shows that a failing task does not
    // take the results of another with it.
    writeBgl(community() / "pkg-whole" / "airport.bgl", {airportWithStands("KAAC", 2)});

    EXPECT_TRUE(scan());
    // The airport before the cut keeps its file; the one the cut runs through gets none.
    EXPECT_EQ(filesIn(g_myThirdpartyDir()), (std::vector<std::string>{"KAAA.xml", "KAAC.xml"}));
    // A task that ends by an exception has to give its place back too, or later scans would have
    // fewer workers.
    EXPECT_EQ(g_activeWorkers.load(), 0);
    // The program log names the scenery file, while the report line below names the root being
    // searched.
    EXPECT_TRUE(logHas("===> Exception in lf_toParkingPositions: " + cut.string()));
    const auto report = ztest::readFile(g_airportsScanLogFile());
    EXPECT_NE(report.find("===>  airports search in " + community().string() + " aborted, futs outer error: read of "),
              std::string::npos)
        << report;
}

TEST_F(AddonAirportScanTest, AWalkThatRunsIntoAnotherSectionsDataEndsThereAndTheNextSectionIsWalked)
{
    // Two airport sections with a names section between them, as compiled
    // scenery lays them out: the first walk reads the names as a record header.
    const char names[] = "Airport One\0Airport Two";
    datagen::BglFile file = ztest::bglFileOf({airportWithStands("KAAA", 2)});
    // std::end of the array takes in the terminating zero as well: 11 + 1 + 11 + 1 = 24 bytes.
    file.records.emplace_back(datagen::BglSectionData{std::vector<std::uint8_t>(std::begin(names), std::end(names))});
    file.records.emplace_back(airportWithStands("KAAB", 3));
    file.sections.push_back(datagen::BglSection{0x27, false, 1});
    file.sections.push_back(datagen::BglSection{3, false, 2});
    fs::create_directories(community() / "pkg-two");
    const fs::path bgl = community() / "pkg-two" / "airport.bgl";
    datagen::gf_writeBytes(datagen::gf_bglBytes(file), bgl.string());

    EXPECT_TRUE(scan());
    EXPECT_EQ(filesIn(g_myThirdpartyDir()), (std::vector<std::string>{"KAAA.xml", "KAAB.xml"}));
    EXPECT_EQ(g_activeWorkers.load(), 0);
    // Running past the end counts as an ordinary end of the walk: no exception is logged and
    // nothing is reported as aborted.
    EXPECT_FALSE(logHas("===> Exception in lf_toParkingPositions: " + bgl.string()));
    const auto report = ztest::readLines(g_airportsScanLogFile());
    const std::string line = "record walk ended past the end of the file, in " + bgl.string();
    // Exactly one line: the walk of the second airport section ends normally and adds none. The
    // line goes to the scan report, not to the program log.
    EXPECT_EQ(std::count(report.begin(), report.end(), line), 1);
    EXPECT_TRUE(std::none_of(report.begin(), report.end(),
                             [](const std::string& l) { return l.find("aborted") != std::string::npos; }));
    EXPECT_FALSE(logHas(line));
}

namespace {

// Test tasks: each counts how many run at once and waits until the test lets it end.
struct TaskGate {
    // Guards the counters below, which the tasks and the test thread both use.
    std::mutex mutex;
    // Serves both directions: tasks announce their start and the test announces a release. That is
    // why notify_all is used; notify_one could wake a waiter whose condition still does not hold.
    std::condition_variable changed;
    int running = 0;
    int mostAtOnce = 0;
    int started = 0;
    // Tasks with a number below this may end: at 2, tasks 0 and 1 go on and task 2 waits.
    int released = 0;
    int slotsAtStart = 0;  // g_activeWorkers as the most recent task began
    bool stopAtFirst = false;

    // Takes no lock, so it has to be called before the scan starts its tasks.
    void reset()
    {
        running = mostAtOnce = started = released = slotsAtStart = 0;
        stopAtFirst = false;
    }
};
TaskGate g_gate;

// Replaces the reading of a scenery file. Under the lock it takes its number (the first task is
// 0), records the counts and wakes the test, then sleeps until enough releases have been given.
// The slot is unnamed but lives until the call ends, so the place stays taken while the task
// waits.
void lf_gatedTask(const fs::path& path, WorkerSlot)
{
    std::unique_lock lock(g_gate.mutex);
    const int me = g_gate.started++;
    ++g_gate.running;
    g_gate.mostAtOnce = std::max(g_gate.mostAtOnce, g_gate.running);
    g_gate.slotsAtStart = g_activeWorkers.load();
    if (g_gate.stopAtFirst) {
        g_stopRequested = true;  // as the exit thread does when the user closes the program
    }
    g_gate.changed.notify_all();
    // Waiting gives up the mutex, so other tasks can enter and be counted as running. The
    // condition is tested before sleeping, so a release given earlier is not lost.
    g_gate.changed.wait(lock, [&] { return g_gate.released > me; });
    --g_gate.running;
    // Added as the last step, so a report written before the task ended would lack this line.
    gf_addScanLogLine("done " + path.filename().string());
}

}  // namespace

TEST_F(AddonAirportScanTest, AtMostTheHardwareThreadsRunAndAllHaveEndedBeforeTheReport)
{
    gf_storeHardwareThreads(2);
    for (int i = 0; i < 6; ++i) {
        writeBgl(community() / ("pkg" + std::to_string(i)) / "airport.bgl", {airportWithStands("KAAA", 1)});
    }
    g_gate.reset();
    gf_setAirportScanTaskForTest(lf_gatedTask);
    // The scan returns only after its tasks have ended, so it runs on a second thread while this
    // one releases them.
    std::thread walker([] { scan(); });
    for (int i = 0; i < 6; ++i) {
        std::unique_lock lock(g_gate.mutex);
        // Round i needs task i to have started. By then i releases have been given, so the tasks
        // before it can end and free a place, and the loop cannot get stuck at the limit of 2.
        g_gate.changed.wait(lock, [&] { return g_gate.started > i; });
        // Each task holds its place in the count from before its start.
        EXPECT_GE(g_gate.slotsAtStart, 1);
        ++g_gate.released;
        g_gate.changed.notify_all();
    }
    walker.join();
    EXPECT_EQ(g_gate.started, 6);
    // Only an upper limit: task 0 may be released and gone before task 1 starts, so whether two
    // overlap depends on timing.
    EXPECT_LE(g_gate.mostAtOnce, 2);
    EXPECT_EQ(g_activeWorkers.load(), 0);
    const auto report = ztest::readFile(g_airportsScanLogFile());
    std::size_t done = 0;
    // Each task adds one such line, so six hits show that all had ended before the report was
    // written.
    for (std::size_t at = report.find("done "); at != std::string::npos; at = report.find("done ", at + 1)) {
        ++done;
    }
    EXPECT_EQ(done, 6u);
}

TEST_F(AddonAirportScanTest, AStopDuringTheWalkStartsNoFurtherTaskButWaitsForTheRunningOnes)
{
    for (int i = 0; i < 5; ++i) {
        writeBgl(community() / ("pkg" + std::to_string(i)) / "airport.bgl", {airportWithStands("KAAA", 1)});
    }
    // With one worker, a second task has to wait until the first has ended, and by then the first
    // has raised the stop flag.
    gf_storeHardwareThreads(1);
    g_gate.reset();
    g_gate.stopAtFirst = true;
    // The tasks are numbered 0 to 4, all below 5, so the scan can run on this thread without
    // anyone to release them.
    g_gate.released = 5;  // no task waits
    gf_setAirportScanTaskForTest(lf_gatedTask);
    scan();
    EXPECT_EQ(g_gate.started, 1);
    // The report is written after a stop too, and holds the line of the task that was running.
    EXPECT_NE(ztest::readFile(g_airportsScanLogFile()).find("done airport.bgl"), std::string::npos);
}

TEST(AirportScanSkip, PathsAreSkippedByLengthAndByTheFolderWordsBelowTheRoot)
{
    // Holds the word aircraft, so the first case would be skipped if the words were looked for in
    // the whole path.
    const std::string root = "/home/aircraft-fan/Packages/Community";  // the user's own folders may hold any word
    const auto below = [&](const std::string& rest) { return root + "/" + rest; };
    struct Case {
        std::string path;
        bool skipped;
    };
    const std::string asciiBase = below("pkg/");
    // The base has 42 characters, so the plain cases use 208 fill characters for 250 and 207 for
    // 249. The é case has 206 and comes to 249 units but 250 bytes, so a count of bytes would
    // wrongly skip it. The last case has 206 and an emoji, which is 250 units but 249 code points,
    // so a count of code points would wrongly let it through.
    const Case cases[] = {
        {below("airport-pack/scenery/airport.bgl"), false},
        {below("myairport-aircraft-pack"), true},
        {below("Aircraft-pack"), false},  // the words are matched in their letter case
        {below("fs-base-genericairports"), true},
        {below("pkg/SimObjects/Airplanes"), false},
        {below("pkg/simobjects/x"), true},
        {below("fsltl-traffic-base"), true},
        {below("gsx-pro-profiles"), true},
        {below("landingchallenge-eddf"), true},
        {below("justflight-aicraft"), true},
        {below("pkg/tutorials"), true},
        {asciiBase + std::string(250 - asciiBase.size(), 'x'), true},
        {asciiBase + std::string(249 - asciiBase.size(), 'x'), false},
        // Non-ASCII names count as the simulator's platform counts them: é one unit, an emoji two.
        {asciiBase + std::string(249 - asciiBase.size() - 1, 'x') + "\xC3\xA9", false},
        {asciiBase + std::string(249 - asciiBase.size() - 2, 'x') + "\xF0\x9F\x9B\xAB", false},
        {asciiBase + std::string(250 - asciiBase.size() - 2, 'x') + "\xF0\x9F\x9B\xAB", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gf_skipScanPath(c.path, root), c.skipped) << c.path;
    }
    EXPECT_TRUE(gf_skipScanPath("/elsewhere/aircraft", root)) << "outside the root the whole path counts";
}
