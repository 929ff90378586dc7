// The stand under the user's aircraft: the 55 m lookup with its cache, the
// user's stand remembered in the park-airport list, and the simulator link
// that shows and remembers it.

#include "airports/stand_fixture.h"
#include "simlink/simlink_fixture.h"

#include "airports/park/park_airport_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/stands/closest_stand_name.h"
#include "airports/stands/user_stand.h"
#include "foundation/program_paths.h"
#include "platform/simconnect/data_block.h"
#include "simlink/user/user_aircraft.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace simlink_test;
using namespace stands_test;

namespace {

// Fixture for tests that put the user's aircraft at a distance in metres from g_origin, on the
// same line as the stands. The position lies behind g_userAircraftMutex, the park airport, its
// list and the stands behind g_standsMutex; the helpers take the lock they need themselves.
class UserStandTest : public SimLinkTest {
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        gf_resetParkAirportState();
        fs::create_directories(g_myParkAirportsFile().parent_path());
        // The lookup answers "" for an airborne user, so the tests start on the ground and clear
        // this flag where they want the other case.
        g_userOnGround = true;
        {
            const std::lock_guard lock(g_standsMutex);
            // The park airport is EHAM, and a stand is remembered only when the first list entry
            // has this same code.
            g_parkAirport = AirportInfo{"EHAM", "AMS", g_origin.lat, g_origin.lon, -11};
        }
    }
    void TearDown() override
    {
        // Park airport, stands and list are globals and would otherwise carry over into the next
        // test.
        gf_resetParkAirportState();
        g_userOnGround = false;
        SimLinkTest::TearDown();
    }

    // The user aircraft as the simulator last reported it.
    static void userAt(const LatLon& p, double groundSpeedKt = 0.0)
    {
        // Position and speed change under one lock, so a thread that reads them under it cannot
        // get a new latitude with an old longitude.
        const std::lock_guard lock(g_userAircraftMutex);
        g_userAircraft.latitude = p.lat;
        g_userAircraft.longitude = p.lon;
        g_userAircraft.groundSpeed = groundSpeedKt;
    }
    static void firstEntry(const std::string& icao, const std::string& stand)
    {
        const std::lock_guard lock(g_standsMutex);
        // The list is replaced by this single entry, so firstStand() reads back exactly what the
        // test put in or what the code made of it.
        g_parkAirports.clear();
        g_parkAirports.push_back({icao, stand, g_origin.lat, g_origin.lon, 0.0});
    }
    static std::string firstStand()
    {
        const std::lock_guard lock(g_standsMutex);
        return g_parkAirports.empty() ? "<none>" : g_parkAirports.front().stand;
    }
    static std::string listFile() { return ztest::readFile(g_myParkAirportsFile()); }
    static void userAircraftReply(const LatLon& p)
    {
        // Only the position is filled in; the rest of the record keeps its defaults. The bytes go
        // through dispatchData, so the link's own handling of the reply is what gets tested.
        UserAircraftData d;
        d.latitude = p.lat;
        d.longitude = p.lon;
        const auto bytes = sc::recordBytes(d);
        dispatchData(sc::MessageId::objectData, 109, 1, {bytes.begin(), bytes.end()});
    }
};

TEST_F(UserStandTest, TheNameIsTheNearestStandWithin55Metres)
{
    struct Case {
        const char* name;
        // The second number of standAt is the distance from the origin, the third the stand's
        // radius. The radius does not limit the search: a stand of 20 m radius is still found from
        // 54 m away.
        std::vector<Stand> stands;
        bool onGround;
        const char* expected;
    };
    const Case cases[] = {
        {"the nearer of two", {standAt("A", 40, 20), standAt("B", 20, 20)}, true, "B"},
        {"54 m is within reach", {standAt("A", 54, 20)}, true, "A"},
        {"56 m is not", {standAt("A", 56, 20)}, true, ""},
        {"of two at one distance the first", {standAt("A", 30, 20), standAt("B", 30, 20)}, true, "A"},
        {"airborne, no stand", {standAt("A", 5, 20)}, false, ""},
        {"no stands", {}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case asks for the same position, g_origin, so the list must be replaced each time
        // or the kept answer of the previous case would come back.
        useStands(c.stands);
        g_userOnGround = c.onGround;
        EXPECT_EQ(gf_closestStandName(g_origin), c.expected);
    }
}

TEST_F(UserStandTest, TheAnswerIsKeptForThePositionUntilTheStandListIsReplaced)
{
    useStands({standAt("A", 10, 20)});
    const LatLon here = pointAt(5);
    ASSERT_EQ(gf_closestStandName(here), "A");

    // The same position is not searched again...
    g_stands[0].id = "A-renamed";
    EXPECT_EQ(gf_closestStandName(here), "A");
    // ...another one is.
    EXPECT_EQ(gf_closestStandName(pointAt(6)), "A-renamed");

    // Airborne the answer is "", and the cache is left as it is.
    g_userOnGround = false;
    EXPECT_EQ(gf_closestStandName(pointAt(6)), "");
    g_stands[0].id = "A-again";
    g_userOnGround = true;
    // The kept answer for 6 m is still "A-renamed" although the stand is now "A-again", so the
    // airborne call in between neither cleared nor overwrote it.
    EXPECT_EQ(gf_closestStandName(pointAt(6)), "A-renamed");

    // A new stand list at the same spot: its own stand is named, never one of the old list.
    useStands({standAt("N1", 10, 20)});
    EXPECT_EQ(gf_closestStandName(pointAt(6)), "N1");
    // The park airport forgotten (a restart), then an airport with other ids at the same spot.
    gf_resetParkAirportState();
    EXPECT_EQ(gf_closestStandName(pointAt(6)), "");
    {
        // The stand is added directly, without useStands. The clear before it has to drop the kept
        // answer, or the "" just given for this position could be returned again. It is called
        // with g_standsMutex held.
        const std::lock_guard lock(g_standsMutex);
        gf_clearStandsLocked();
        g_stands.push_back(standAt("R7", 10, 20));
    }
    EXPECT_EQ(gf_closestStandName(pointAt(6)), "R7") << "an in-place change after a clear starts afresh too";
}

TEST_F(UserStandTest, OtherThreadsNeverSeeAHalfReplacedList)
{
    // The simulator link and the traffic reader ask while the main loop replaces the stands.
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!done) {
            const std::string name = gf_userStandName();
            // "" is allowed because the reader may ask before the position is set or while no
            // stand is near. "far" would be wrong too: it lies 497 m from the user.
            if (name != "" && name != "A" && name != "B") {
                ++wrong;
            }
        }
    });
    userAt(pointAt(3));
    for (int i = 0; i < 300; ++i) {
        useStands({standAt(i % 2 == 0 ? "A" : "B", 5, 20), standAt("far", 500, 20)});
    }
    // Must come before the join, since the reader loops until it sees the flag.
    done = true;
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
    // The last round has i = 299, which is odd, so the list ends with "B", 2 m from the user.
    EXPECT_EQ(gf_userStandName(), "B");
}

// Each case changes one condition for remembering the stand: ground state known, speed low enough
// (2 kt passes, 3 kt does not), a stand within reach, and a first entry for the park airport with
// another stand.
TEST_F(UserStandTest, TheUsersStandIsRememberedWhenTheUserStandsOnIt)
{
    struct Case {
        const char* name;
        bool groundKnown;
        double speedKt;
        double userMetres;      // from the origin; the stand B is at 20 m
        const char* firstIcao;  // nullptr: an empty list
        const char* firstStandBefore;
        const char* expectedStand;
        bool rewritten;
    };
    const Case cases[] = {
        {"standing on a stand", true, 2.0, 20, "EHAM", "A", "B", true},
        {"a new stand for an entry without one", true, 0.0, 21, "EHAM", "", "B", true},
        {"ground state unknown", false, 0.0, 20, "EHAM", "A", "A", false},
        {"rolling at 3 kt", true, 3.0, 20, "EHAM", "A", "A", false},
        {"on no stand", true, 0.0, 200, "EHAM", "A", "A", false},
        {"the first entry is another airport", true, 0.0, 20, "EGLL", "A", "A", false},
        {"the stand is known already", true, 0.0, 20, "EHAM", "B", "B", false},
        {"an empty list", true, 0.0, 20, nullptr, "", "<none>", false},
    };
    // Unsorted on purpose: any rewrite sorts the lines.
    const std::string before = "LOWW\nEHAM,X\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useStands({standAt("B", 20, 20)});
        ztest::writeFile(g_myParkAirportsFile(), before);
        if (c.firstIcao != nullptr) {
            firstEntry(c.firstIcao, c.firstStandBefore);
        } else {
            const std::lock_guard lock(g_standsMutex);
            g_parkAirports.clear();
        }
        g_userGroundKnown = c.groundKnown;
        userAt(pointAt(c.userMetres), c.speedKt);

        gf_rememberUserStand();
        EXPECT_EQ(firstStand(), c.expectedStand);
        // A rewrite puts B in place of X and sorts EHAM before LOWW; otherwise the text must be
        // the same to the byte.
        EXPECT_EQ(listFile(), c.rewritten ? "EHAM,B\nLOWW\n" : before);
    }
}

TEST_F(UserStandTest, EachUserAircraftReplyShowsTheStandUnderTheUser)
{
    useStands({standAt("B", 20, 20), standAt("C", 120, 20)});
    // At 22 m the user is 2 m from B, at 118 m 2 m from C, and at 250 m 130 m from C, beyond the
    // 55 m.
    userAircraftReply(pointAt(22));
    EXPECT_EQ(window().userStand, "B");
    userAircraftReply(pointAt(118));
    EXPECT_EQ(window().userStand, "C");
    userAircraftReply(pointAt(250));
    EXPECT_EQ(window().userStand, "");
    g_userOnGround = false;
    // This is exactly the position of C, so only the airborne flag can explain the empty name.
    userAircraftReply(pointAt(120));
    EXPECT_EQ(window().userStand, "") << "in the air the user stands on no stand";
}

TEST_F(UserStandTest, ANewFlightRemembersTheStandBeforeTheRestart)
{
    // Either message alone must remember the stand and ask for a restart, so each is dispatched in
    // a round of its own.
    const sc::Message messages[] = {
        sc::Message{sc::MessageId::event, sc::EventInfo{sc::unusedId, 205, 0}},
        sc::Message{sc::MessageId::fileName, sc::FileNameInfo{205, "flight.FLT"}},
    };
    for (const sc::Message& m : messages) {
        useStands({standAt("B", 20, 20)});
        // Puts the entry back to A and, below, the exit reason back to notYetSet, so the second
        // message cannot pass on what the first one left behind.
        firstEntry("EHAM", "A");
        g_userGroundKnown = true;
        userAt(pointAt(20));
        g_exitReason = ExitReason::notYetSet;
        dispatch(m);
        EXPECT_EQ(firstStand(), "B");
        EXPECT_EQ(listFile(), "EHAM,B\n");
        EXPECT_EQ(g_exitReason.load(), ExitReason::restart);
    }
}

TEST_F(UserStandTest, TheEndOfTheSimulatorThreadRemembersTheStand)
{
    useStands({standAt("B", 20, 20)});
    firstEntry("EHAM", "");
    g_userGroundKnown = true;
    userAt(pointAt(19));
    // No simulator: the thread waits for one until it is stopped.
    std::jthread thread(gf_simConnectThread);
    thread.request_stop();
    // The stand is remembered as the thread ends, so the checks have to wait for the join; a stop
    // request alone does not mean that it has finished.
    thread.join();
    EXPECT_EQ(firstStand(), "B");
    EXPECT_EQ(listFile(), "EHAM,B\n");
}

}  // namespace
