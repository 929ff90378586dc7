// What the simulator may do to a running link: quit, lose the connection in the
// middle of a flight, refuse creations. The real SimConnect thread runs against
// a stepped simulator; the simulator removes the aircraft of a client that is
// gone, so a new connection finds none of the old ones.

#include "simlink_fixture.h"

#include <chrono>
#include <functional>
#include <set>
#include <thread>

using namespace simlink_test;
using namespace std::chrono_literals;

namespace {

constexpr double lf_airportLat = 50.0333;
constexpr double lf_airportLon = 8.5706;

// Polls (in real time: the SimConnect thread runs on its own) until done.
bool lf_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

AiCreateRequest lf_creation(const std::string& tail, std::int32_t key, double eastDeg)
{
    AiCreateRequest r;
    r.initPosition.latitude = lf_airportLat;
    r.initPosition.longitude = lf_airportLon + eastDeg;
    r.initPosition.heading = 90;
    r.initPosition.onGround = 1;
    r.tailNumber = tail;
    r.title = "Standin A320";
    r.key = key;
    return r;
}

std::multiset<std::string> lf_aiTails()
{
    std::multiset<std::string> tails;
    for (const si::ObjectState& o : si::objects()) {
        if (o.createdByClient) {
            tails.insert(o.atcId);
        }
    }
    return tails;
}

class SimFaults : public SimLinkTest {
protected:
    void TearDown() override
    {
        stopThread();
        SimLinkTest::TearDown();
    }

    // The SimConnect thread connected to a running flight.
    void startThread()
    {
        g_simConnect.store(sc::Handle{});
        thread = std::jthread(gf_simConnectThread);
        ASSERT_TRUE(lf_until([] { return g_flightRunning.load(); })) << "no flight";
    }
    // Stops the thread and says how long that took.
    std::chrono::steady_clock::duration stopThread()
    {
        const auto start = std::chrono::steady_clock::now();
        if (thread.joinable()) {
            thread.request_stop();
            thread.join();
        }
        return std::chrono::steady_clock::now() - start;
    }
    // Queues the creations and steps frames until the simulator holds them all.
    static void create(const std::vector<std::string>& tails)
    {
        std::int32_t key = 0x400001;
        double east = 0.01;
        for (const std::string& tail : tails) {
            gf_queueAiCreate(lf_creation(tail, key++, east));
            east += 0.01;
        }
        ASSERT_TRUE(lf_until([&] {
            si::stepFrames(1);
            return lf_aiTails().size() >= tails.size();
        })) << "the creations did not arrive";
    }
    // Steps frames (the thread dispatches meanwhile) until done.
    static bool stepUntil(const std::function<bool()>& done)
    {
        return lf_until([&] {
            si::stepFrames(1);
            return done();
        });
    }

    std::jthread thread;
};

}  // namespace

TEST_F(SimFaults, TheSimulatorEndingAFlightLeavesNoAiAircraftAndTheLinkStopsPromptly)
{
    struct Case {
        const char* name;
        std::function<void()> fault;
        bool lostWarning;  // a quit says so itself; a broken connection is found by the failing dispatch
    };
    const Case cases[] = {
        {"the simulator quits", [] { si::quitSimulator(); }, false},
        {"the connection breaks in the middle of the flight", [] { si::loseConnections(); }, true},
        {"the program closes its connection", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.close();
        ASSERT_TRUE(g_log.open(work() / g_logFileName));
        si::startStepped(airportScenario());
        ASSERT_NO_FATAL_FAILURE(startThread());
        ASSERT_NO_FATAL_FAILURE(create({"KLM1", "DLH2", "BAW3"}));
        if (c.fault) {
            c.fault();
            EXPECT_TRUE(stepUntil([] { return !g_flightRunning.load(); })) << "the flight still counts as running";
            EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet) << "the program waits for the user to close it";
        }
        EXPECT_LT(stopThread(), 1s);
        EXPECT_TRUE(lf_aiTails().empty()) << "the simulator removes a gone client's aircraft";
        EXPECT_EQ(si::openConnections(), 0u);
        EXPECT_EQ(logContains("SimConnect connection lost"), c.lostWarning);
        si::shutdown();
    }
}

TEST_F(SimFaults, AReconnectAfterABrokenConnectionLeavesNoDuplicates)
{
    si::startStepped(airportScenario());
    // Another client of the simulator sees what happens to the aircraft.
    sc::Handle observer{};
    ASSERT_EQ(sc::open(observer, "Observer"), sc::ok);
    ASSERT_EQ(sc::subscribeToSystemEvent(observer, 1, "ObjectRemoved"), sc::ok);
    ASSERT_NO_FATAL_FAILURE(startThread());
    ASSERT_NO_FATAL_FAILURE(create({"KLM1", "DLH2", "BAW3"}));
    const std::multiset<std::string> first = lf_aiTails();

    si::loseConnections();
    ASSERT_TRUE(stepUntil([] { return !g_flightRunning.load(); }));
    stopThread();
    // The observer's connection broke too; a new one sees the simulator's present world.
    ASSERT_EQ(sc::open(observer, "Observer"), sc::ok);
    ASSERT_EQ(sc::subscribeToSystemEvent(observer, 1, "ObjectRemoved"), sc::ok);

    // The program connects again (as after a restart) and creates the same aircraft.
    ASSERT_NO_FATAL_FAILURE(startThread());
    ASSERT_NO_FATAL_FAILURE(create({"KLM1", "DLH2", "BAW3"}));
    EXPECT_EQ(lf_aiTails(), first) << "each aircraft once, none left from the broken connection";
    EXPECT_EQ(si::objects().size(), 3u);

    // And when the program closes, the simulator is empty again.
    stopThread();
    EXPECT_TRUE(lf_aiTails().empty());
    std::size_t removed = 0;
    sc::Message m;
    while (sc::getNextDispatch(observer, m) == sc::ok) {
        removed += m.id == sc::MessageId::objectAddRemove ? 1 : 0;
    }
    EXPECT_EQ(removed, 3u) << "the other client was told of each removal";
    sc::close(observer);
}

TEST_F(SimFaults, AFullSimulatorRefusesEveryCreationAndTheLinkGoesOn)
{
    si::Scenario s = airportScenario();
    s.maxAiObjects = 0;
    si::startStepped(s);
    ASSERT_NO_FATAL_FAILURE(startThread());
    for (std::int32_t i = 0; i < 3; ++i) {
        gf_queueAiCreate(lf_creation("KLM" + std::to_string(i), 0x400001 + i, 0.01 * (i + 1)));
    }
    EXPECT_TRUE(stepUntil([this] { return logCount("SimConnect: too many objects (max 1000)") == 3; }));
    EXPECT_TRUE(lf_aiTails().empty());
    EXPECT_TRUE(g_flightRunning.load()) << "a refusal is no end of the flight";
    EXPECT_LT(stopThread(), 1s);
}
