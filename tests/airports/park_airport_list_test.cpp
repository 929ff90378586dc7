/*
 * Runs the park airport list through reading, writing and re-reading against real files in the
 * test's folder. The list comes from my_park_airports.txt and from file names in my_thirdparty,
 * with codes looked up in a four-airport g_airports that the fixture sets up. Writing goes the
 * other way: only the front entry of g_parkAirports is merged into the file, so tests put the
 * airport of interest first. The re-read tests build on this and check when a changed file moves
 * the reserved stand, along with its mark, the window texts and the static aircraft parked there.
 * The state is global, so it is reset before and after the tests.
 */
#include "airports/airport_list.h"
#include "airports/files/stand_list.h"
#include "airports/park/park_airport_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/park/park_list_reread.h"
#include "foundation/files/file_replace.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/window_display.h"
#include "window_state/window_requests.h"
#include "shell/window_fixture.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/tick/traffic_state.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The part of a list entry that the text file can express. Leaving out position and distance keeps
// the expected lists short; the tests check those two separately where they matter.
struct Entry {
    std::string icao;
    std::string stand;
    bool operator==(const Entry&) const = default;
};

// Lets GoogleTest print an entry as "EGLL,A12" when a comparison fails. It has to be in the
// namespace of Entry to be found.
std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << e.icao << "," << e.stand;
}

// Copies g_parkAirports in its current order, so comparing the result also checks which airport is
// first.
std::vector<Entry> lf_entries()
{
    std::vector<Entry> entries;
    for (const ParkAirportEntry& e : g_parkAirports) {
        entries.push_back({e.icao, e.stand});
    }
    return entries;
}

}  // namespace

// Starts each test with an empty my_park_airports state and four known airports; any other code in
// a list file counts as unknown.
class ParkAirportListTest : public ztest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Selects my_thirdparty as the folder to be searched; a file in my_thirdparty2024 must
        // then add nothing.
        g_parMsfs2020.value = true;
        fs::create_directories("airports/my_thirdparty");
        gf_resetAirportList();
        // Sorted by code, as the airport list is.
        g_airports = {{"EDDM", "MUC", 48.353783, 11.786086, 1487},
                      {"EGLL", "LHR", 51.4775, -0.461389, 83},
                      {"EHAM", "AMS", 52.308601, 4.763889, -11},
                      {"LOWW", "VIE", 48.110278, 16.569722, 600}};
        gf_resetParkAirportState();
        g_reservedStand.clear();
    }
    void TearDown() override
    {
        // The list and the airports are globals, so they are emptied here before the base class
        // takes down the window.
        gf_resetParkAirportState();
        gf_resetAirportList();
        WindowTest::TearDown();
    }

    static void writeList(const std::string& text) { ztest::writeFile(g_myParkAirportsFile(), text); }
    // A fresh log and the list file of a case (nullptr: none).
    static void startCase(const char* file)
    {
        // The log starts anew so that logHas cannot be satisfied by a line from the case before.
        restartLog();
        fs::remove(g_myParkAirportsFile());
        if (file != nullptr) {
            writeList(file);
        }
    }
    static std::string listFile() { return ztest::readFile(g_myParkAirportsFile()); }
    static void setFirst(const std::string& icao, const std::string& stand)
    {
        // The position is a dummy: the file holds only code and stand, so it cannot show up in
        // what is written.
        g_parkAirports.push_front({icao, stand, 1.0, 2.0, 0.0});
    }
};

// Each case gives a file, the entries expected from it and the lines expected in the log. A bad
// line costs only itself: the lines after it are still read.
TEST_F(ParkAirportListTest, TheListFileIsReadLineByLine)
{
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        std::vector<Entry> entries;
        // Expected return value of gf_readParkAirports. It is false only for an airport that is
        // not in g_airports; a double line, a wrong syntax or a missing file still gives true.
        // ",A12" has an empty code and so counts as unknown, while LOWW below it is still taken.
        bool known;
        std::vector<const char*> logged;
    };
    const Case cases[] = {
        {"a double line", "EGLL\nEGLL,A12\n", {{"EGLL", ""}}, true,
         {"===> my_park_airports.txt:EGLL double, skipped", "1 park airport read from \"my_park_airports.txt\""}},
        {"blanks around the parts", "EGLL , A12\r\n\tLOWW\t\n", {{"EGLL", "A12"}, {"LOWW", ""}}, true,
         {"2 park airports read from \"my_park_airports.txt\""}},
        {"a trailing comma", "EGLL,\n", {{"EGLL", ""}}, true, {}},
        {"three parts", "EGLL,A12,3\nLOWW,B7\n", {{"LOWW", "B7"}}, true,
         {"===> my_park_airports.txt:EGLL,A12,3 wrong syntax, skipped"}},
        {"a leading comma", ",A12\nLOWW\n", {{"LOWW", ""}}, false, {"airport  is unknown"}},
        {"lower case", "egll\n", {}, false, {"airport egll is unknown"}},
        {"empty lines", "\n\nEHAM,D2\n\n", {{"EHAM", "D2"}}, true, {}},
        {"lines of blanks", "EGLL\n   \n \t \r\nLOWW\n", {{"EGLL", ""}, {"LOWW", ""}}, true,
         {"2 park airports read from \"my_park_airports.txt\""}},
        {"a byte-order mark", "\xEF\xBB\xBF" "EHAM,D2\n", {{"EHAM", "D2"}}, true, {}},
        {"no file", nullptr, {}, true, {"airports/my_park_airports.txt not found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase(c.file);
        EXPECT_EQ(gf_readParkAirports(), c.known);
        EXPECT_EQ(lf_entries(), c.entries);
        for (const char* line : c.logged) {
            EXPECT_TRUE(logHas(line)) << line;
        }
    }
    // The positions come from the airport list, the distances start at 0.
    writeList("LOWW\n");
    ASSERT_TRUE(gf_readParkAirports());
    EXPECT_DOUBLE_EQ(g_parkAirports.front().lat, 48.110278);
    EXPECT_DOUBLE_EQ(g_parkAirports.front().lon, 16.569722);
    EXPECT_EQ(g_parkAirports.front().distanceNm, 0.0);
}

TEST_F(ParkAirportListTest, AirportsWithAThirdPartyFileFollowTheFileEntriesOnce)
{
    // EDDM has two files but must give one entry, readme is not an airport code and must not make
    // the read fail, and LOWW is already in the list file. That leaves EDDM and EGLL, the 2 in the
    // log line.
    for (const char* name : {"EDDM.txt", "EDDM.xml", "readme.txt", "LOWW.xml", "EGLL.txt"}) {
        ztest::writeFile(fs::path("airports/my_thirdparty") / name, "x\n");
    }
    fs::create_directories("airports/my_thirdparty/EHAM");  // a sub-folder is no airport
    ztest::writeFile("airports/my_thirdparty/EHAM/EHAM.xml", "x\n");
    ztest::writeFile("airports/my_thirdparty2024/EHAM.xml", "x\n");  // the other simulator's folder
    writeList("LOWW,B7\n");
    EXPECT_TRUE(gf_readParkAirports());
    // The entry from the list file comes first and keeps its stand B7; the ones from the folder
    // follow without a stand.
    EXPECT_EQ(lf_entries(), (std::vector<Entry>{{"LOWW", "B7"}, {"EDDM", ""}, {"EGLL", ""}}));
    EXPECT_TRUE(logHas("2 park airports added from my_thirdparty folder(-s) "));

    // With no list file the folder alone fills the list, and the read still succeeds. EDDM.txt and
    // EDDM.xml are left, giving one entry and the singular wording in the log.
    fs::remove(g_myParkAirportsFile());
    fs::remove("airports/my_thirdparty/EGLL.txt");
    fs::remove("airports/my_thirdparty/LOWW.xml");
    restartLog();
    EXPECT_TRUE(gf_readParkAirports());
    EXPECT_EQ(lf_entries(), (std::vector<Entry>{{"EDDM", ""}}));
    EXPECT_TRUE(logHas("1 park airport added from my_thirdparty folder(-s) "));
}

TEST_F(ParkAirportListTest, AVeryLongListIsWarnedAbout)
{
    gf_resetAirportList();
    std::string file;
    // The loop includes its upper bound, so the list gets one airport more than
    // g_manyParkAirports, the 3001 in the warning. The zero-padded numbers keep g_airports sorted
    // by code, as SetUp has it.
    for (int i = 0; i <= static_cast<int>(g_manyParkAirports); ++i) {
        const std::string code = fmt::format("X{:04}", i);
        g_airports.push_back({code, "", 1.0, 2.0, 0.0});
        file += code + "\n";
    }
    writeList(file);
    EXPECT_TRUE(gf_readParkAirports());
    // The warning does not shorten the list: all the airports are still read.
    EXPECT_EQ(g_parkAirports.size(), g_manyParkAirports + 1);
    EXPECT_TRUE(logHas("Warning: There are a lot of airports (3001) in my_park_airports.txt, that will cost Zavik "
                       "much cpu time, and may give stutters"));
}

// gf_writeParkAirportEntry merges the first entry into the file: it replaces the airport's line or
// inserts a new one in sorted place. The whole file text is compared, so order and the untouched
// lines are checked too.
TEST_F(ParkAirportListTest, TheFirstEntryIsWrittenIntoTheSortedFile)
{
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        Entry first;
        const char* written;
        // A log line to look for; nullptr means the log is not checked in this case.
        const char* logged;
    };
    // An existing line whose stand is cleared becomes "LOWW," with its comma, while a new entry
    // without a stand is written as plain "EGLL". Both forms read back as an airport with no
    // stand.
    const Case cases[] = {
        {"an update", "EDDM\nLOWW,A1\n", {"LOWW", "B7"}, "EDDM\nLOWW,B7\n", "my_park_airports.txt:LOWW,B7 updated stand"},
        {"an update without stand", "EDDM\nLOWW,A1\n", {"LOWW", ""}, "EDDM\nLOWW,\n",
         "my_park_airports.txt:LOWW, updated stand"},
        {"an insert keeps the file sorted", "EDDM\nLOWW,A1\n", {"EGLL", ""}, "EDDM\nEGLL\nLOWW,A1\n",
         "my_park_airports.txt:EGLL new entry"},
        {"an insert with stand", "LOWW\n", {"EHAM", "D2"}, "EHAM,D2\nLOWW\n", "my_park_airports.txt:EHAM,D2 new entry"},
        {"a missing file is created", nullptr, {"EGLL", ""}, "EGLL\n", "my_park_airports.txt created with EGLL"},
        {"repeated lines are collapsed", "LOWW\nEDDM\nEDDM\n", {"LOWW", "B7"}, "EDDM\nLOWW,B7\n", nullptr},
        {"two lines of the written airport become one", "EGLL\nEGLL,A12\nLOWW\n", {"EGLL", "B7"}, "EGLL,B7\nLOWW\n",
         nullptr},
        {"two lines of another airport both stay", "EGLL\nEGLL,A12\n", {"LOWW", ""}, "EGLL\nEGLL,A12\nLOWW\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase(c.file);
        g_parkAirports.clear();
        setFirst(c.first.icao, c.first.stand);
        g_parkAirports.push_back({"EHAM", "X9", 0, 0, 0});  // only the first entry is written
        EXPECT_TRUE(gf_writeParkAirportEntry());
        EXPECT_EQ(listFile(), c.written);
        if (c.logged != nullptr) {
            EXPECT_TRUE(logHas(c.logged));
        }
    }
}

// Reading takes the first of two lines for an airport, here "EGLL" without a stand. If the write
// changed only the line "EGLL,A12", the plain line above it would win at the next read and B7
// would be lost. The write therefore has to leave a single EGLL line.
TEST_F(ParkAirportListTest, TheUsersNewStandSurvivesTheNextRead)
{
    writeList("EGLL\nEGLL,A12\n");
    ASSERT_TRUE(gf_readParkAirports());
    ASSERT_EQ(lf_entries(), (std::vector<Entry>{{"EGLL", ""}}));
    g_parkAirports.front().stand = "B7";
    ASSERT_TRUE(gf_writeParkAirportEntry());
    ASSERT_TRUE(gf_readParkAirports());
    EXPECT_EQ(lf_entries(), (std::vector<Entry>{{"EGLL", "B7"}}));
}

TEST_F(ParkAirportListTest, AFailedRewriteKeepsTheUsersFile)
{
    EXPECT_FALSE(gf_writeParkAirportEntry()) << "an empty list writes nothing";
    EXPECT_FALSE(fs::exists(g_myParkAirportsFile()));

    writeList("EDDM\nLOWW,A1\n");
    setFirst("LOWW", "B7");
    // The failure is switched on only after the user's file is in place, and set back directly
    // after the one call under test, so that the other file access is not affected.
    gf_failFileWritesAfterForTest(4);
    EXPECT_FALSE(gf_writeParkAirportEntry());
    gf_failFileWritesAfterForTest(-1);
    // The old text must be there in full, not cut off or half replaced.
    EXPECT_EQ(listFile(), "EDDM\nLOWW,A1\n");
    EXPECT_EQ(g_parkAirports.front().stand, "B7");  // the list in memory keeps the change
    const auto lines = logLines();
    // Only the start of the line is compared, as the reason after "write:" is left open.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("===> could not write airports/my_park_airports.txt: write:");
    }));
}

TEST_F(ParkAirportListTest, ADestinationGoesFirstAndOnlyANewOneIsWritten)
{
    writeList("EDDM\nLOWW,A1\n");
    ASSERT_TRUE(gf_readParkAirports());
    // EDDM is in front after the read. The odd distance marks its entry, so that the check further
    // down can tell a moved entry from a newly made one.
    g_parkAirports.front().distanceNm = 12.5;
    // LOWW is already listed, so its entry moves to the front with its stand A1 and its own
    // position; the position passed here is ignored and the file stays as it is.
    gf_parkAirportToFront("LOWW", {48.0, 16.0});
    EXPECT_EQ(lf_entries(), (std::vector<Entry>{{"LOWW", "A1"}, {"EDDM", ""}}));
    EXPECT_DOUBLE_EQ(g_parkAirports.front().lat, 48.110278);  // kept unchanged
    EXPECT_EQ(listFile(), "EDDM\nLOWW,A1\n");
    gf_parkAirportToFront("EDDM", {0.0, 0.0});
    EXPECT_EQ(g_parkAirports.front().distanceNm, 12.5);
    EXPECT_EQ(listFile(), "EDDM\nLOWW,A1\n");

    // EHAM is not listed yet, so an entry is made with the passed position, 52.3 and not the
    // 52.308601 of the airport list, and distance 0. In memory it goes first, in the file it goes
    // to its sorted place between EDDM and LOWW.
    gf_parkAirportToFront("EHAM", {52.3, 4.76});
    EXPECT_EQ(lf_entries(), (std::vector<Entry>{{"EHAM", ""}, {"EDDM", ""}, {"LOWW", "A1"}}));
    EXPECT_DOUBLE_EQ(g_parkAirports.front().lat, 52.3);
    EXPECT_EQ(g_parkAirports.front().distanceNm, 0.0);
    EXPECT_EQ(listFile(), "EDDM\nEHAM\nLOWW,A1\n");
}

// Sets up the state in which a checked re-read moves the reserved stand: EHAM is the park airport
// with D2 reserved, the controls are unlocked, the user is on no stand, and the file's first line
// names D4.
class ParkListRereadTest : public ParkAirportListTest {
protected:
    void SetUp() override
    {
        // Has to come first: it fills g_airports, from which the park airport is taken below.
        ParkAirportListTest::SetUp();
        openWindow();
        g_userGroundKnown = true;
        g_parkingControlsLocked = false;
        g_window.setText(&MainWindow::userStand, "");
        {
            const std::lock_guard lock(g_standsMutex);
            g_parkAirport = g_airports[2];  // EHAM
            g_reservedStand = "D2";
        }
        writeList("EHAM,D4\nLOWW\n");
    }
    void TearDown() override
    {
        g_userGroundKnown = false;
        g_parkingControlsLocked = false;
        g_rereadRequest = false;
        ParkAirportListTest::TearDown();
    }
};

// The first case leaves the fixture's state alone and moves D2 to D4; each other case breaks one
// condition, which must be enough to keep D2. The re-read itself returns true either way, and only
// the message tells the difference.
TEST_F(ParkListRereadTest, TheReservedStandMovesOnlyWhenEveryConditionHolds)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool moves;
    };
    const Case cases[] = {
        {"every condition holds", [] {}, true},
        {"the user's ground state is unknown", [] { g_userGroundKnown = false; }, false},
        {"the parking controls are locked", [] { g_parkingControlsLocked = true; }, false},
        {"the first entry is another airport", [] { writeList("LOWW,A1\nEHAM,D4\n"); }, false},
        {"the user stands on a stand", [] { g_window.setText(&MainWindow::userStand, "E7"); }, false},
        {"the entry names no stand", [] { writeList("EHAM\n"); }, false},
        {"the entry names the reserved stand", [] { writeList("EHAM,D2\n"); }, false},
        {"no park airport", [] { g_parkAirport = AirportInfo{}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The full starting state is set again for each case, before arrange changes it, since the
        // case before has altered globals, the window or the list file.
        g_userGroundKnown = true;
        g_parkingControlsLocked = false;
        g_window.setText(&MainWindow::userStand, "");
        g_parkAirport = g_airports[2];
        g_reservedStand = "D2";
        // Puts D2 into the window as well, so that the text checked below is not left over from a
        // case that moved the stand to D4.
        gf_showReservedStand("D2");
        writeList("EHAM,D4\nLOWW\n");
        c.arrange();
        std::string message;
        EXPECT_TRUE(gf_rereadParkAirports(true, message));
        EXPECT_EQ(g_reservedStand, c.moves ? "D4" : "D2");
        EXPECT_EQ(g_window.text(&MainWindow::reservedStand), c.moves ? "D4" : "D2");
        EXPECT_EQ(message, c.moves ? "reserved stand changed from \"D2\" to \"D4\"" : "park airports and stands are okay");
    }
    // Without the check the list is read again and nothing moves.
    std::string message;
    EXPECT_TRUE(gf_rereadParkAirports(false, message));
    EXPECT_EQ(g_reservedStand, "D2");
    EXPECT_EQ(message, "park airports and stands are okay");
}

TEST_F(ParkListRereadTest, TheMovedReservedStandCarriesTheReservedMark)
{
    struct Case {
        const char* name;
        std::vector<const char*> stands;  // ids of the loaded stands
        bool found;
    };
    // The reserved stand becomes D4 in all three cases, loaded or not; what differs is whether a
    // stand can carry the mark and whether the window reports it as found.
    const Case cases[] = {
        {"both stands are loaded", {"D2", "D3", "D4"}, true},
        {"the new stand is not in the file", {"D2", "D3"}, false},
        {"no stands loaded", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_reservedStand = "D2";
        // Starts with the opposite of the expected value, so the check passes only if the re-read
        // really sets the flag.
        g_window.reservedStandFound = !c.found;
        g_stands.clear();
        for (const char* id : c.stands) {
            g_stands.emplace_back(id, std::vector<StandOption>{}, 52.3, 4.76, 0.0, 30.0, false, true, false);
            g_stands.back().reserved = std::string(id) == "D2";
        }
        writeList("EHAM,D4\n");
        std::string message;
        EXPECT_TRUE(gf_rereadParkAirports(true, message));
        EXPECT_EQ(g_reservedStand, "D4");
        for (const Stand& s : g_stands) {
            // At most D4 may be marked. In the second case D4 is not loaded and D2 must still lose
            // its mark, so no stand is left with one.
            EXPECT_EQ(s.reserved, s.id == "D4") << s.id;
        }
        EXPECT_EQ(g_window.reservedStandFound.load(), c.found);
    }
    g_stands.clear();
}

TEST_F(ParkListRereadTest, TheAircraftOnTheNewReservedStandGoes)
{
    g_stands.clear();
    for (const char* id : {"D2", "D4"}) {
        g_stands.emplace_back(id, std::vector<StandOption>{}, 52.3, 4.76, 0.0, 30.0, false, true, false);
        // Numbers count from 1 in list order: D2 gets 1 and D4 gets 2, the number the static
        // aircraft below is given.
        g_stands.back().number = static_cast<std::int32_t>(g_stands.size());
    }
    AircraftRecord r;
    r.callsign = "KLM9*";
    r.key = 1;
    g_staticAircraft.emplace_back(r, 2, StandPlace{}, false);  // on D4
    // The aircraft is shown as present in the simulator, with an object id, so that there is
    // something to remove.
    g_staticAircraft.back().simStatus = SimStatus::inSim;
    g_staticAircraft.back().objectId = 77;
    writeList("EHAM,D4\n");
    std::string message;
    EXPECT_TRUE(gf_rereadParkAirports(true, message));
    EXPECT_EQ(g_reservedStand, "D4");
    // The re-read only starts the removal: the record is still in the list, with its status
    // changed.
    EXPECT_EQ(g_staticAircraft.back().simStatus, SimStatus::beingRemoved);
    gf_resetTrafficState();
}

TEST_F(ParkListRereadTest, ALineOfBlanksIsNoAirportAndTheRereadIsOkay)
{
    // The file names the stand that is already reserved, so the only thing that could spoil the
    // "okay" is the line of blanks.
    writeList("EHAM,D2\n    \nLOWW\n");
    g_rereadRequest = true;
    gf_handleRereadRequest();
    EXPECT_FALSE(g_rereadRequest);
    EXPECT_EQ(statusText(), "park airports and stands are okay");
    EXPECT_FALSE(logHas("airport  is unknown"));
    EXPECT_EQ(lf_entries(), (std::vector<Entry>{{"EHAM", "D2"}, {"LOWW", ""}}));
}

// The first line alone would move the reserved stand to D4, but the unknown ZZZZ makes the whole
// re-read fail and D2 stays. The message is left empty, and the status line keeps naming the
// unknown airport.
TEST_F(ParkListRereadTest, AnUnknownAirportFailsTheRereadAndItsStatusStays)
{
    writeList("EHAM,D4\nZZZZ\n");
    std::string message;
    EXPECT_FALSE(gf_rereadParkAirports(true, message));
    EXPECT_EQ(message, "");
    EXPECT_EQ(g_reservedStand, "D2");
    EXPECT_EQ(statusText(), "airport ZZZZ is unknown");
}

TEST_F(ParkListRereadTest, TheRequestWaitsForUnlockedControlsAndIsServedOnce)
{
    using ui::headless::control;
    // Both controls start disabled, so that the test can see when serving the request enables them
    // again.
    ui::setEnabled(g_parReRead.controlId, false);
    ui::setEnabled(g_parDestination.controlId, false);
    g_rereadRequest = true;
    g_parkingControlsLocked = true;
    // With the controls locked the request is kept, not dropped, and nothing is read, moved or
    // enabled yet.
    gf_handleRereadRequest();
    EXPECT_TRUE(g_rereadRequest) << "waits while a static plan is made";
    EXPECT_FALSE(control(g_parReRead.controlId)->enabled);
    EXPECT_EQ(g_reservedStand, "D2");

    g_parkingControlsLocked = false;
    // The same request is now served: the flag is cleared, the controls come back, and the message
    // reaches both the status line and the log.
    gf_handleRereadRequest();
    EXPECT_FALSE(g_rereadRequest);
    EXPECT_TRUE(control(g_parReRead.controlId)->enabled);
    EXPECT_TRUE(control(g_parDestination.controlId)->enabled);
    EXPECT_EQ(statusText(), "reserved stand changed from \"D2\" to \"D4\"");
    EXPECT_TRUE(logHas("reserved stand changed from \"D2\" to \"D4\""));

    // No request: nothing happens.
    writeList("EHAM,E9\n");
    gf_handleRereadRequest();
    // The file now asks for E9, but the request was used up by the call before, so D4 stays.
    EXPECT_EQ(g_reservedStand, "D4");

    // A failed re-read shows no "okay" and still gives the controls back.
    g_rereadRequest = true;
    ui::setEnabled(g_parReRead.controlId, false);
    writeList("QQQQ\n");
    gf_handleRereadRequest();
    EXPECT_FALSE(g_rereadRequest);
    EXPECT_TRUE(control(g_parReRead.controlId)->enabled);
    EXPECT_EQ(statusText(), "airport QQQQ is unknown");
}
