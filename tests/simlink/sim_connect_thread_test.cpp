// The SimConnect thread: waiting for the simulator, the set-up, the dispatch
// loop, its stop, and the end after an exception.

#include "simlink_fixture.h"

#include "foundation/time/clock.h"
#include "foundation/exceptions.h"
#include "foundation/settings/settings_catalogue.h"

#include <chrono>
#include <stdexcept>
#include <thread>

using namespace simlink_test;

using SimConnectThread = SimLinkTest;

namespace {

// Builds the texts of all calls that the set-up must make after a successful open, in exact order.
// The order inside a data definition matters most, because the simulator returns the values in the
// order in which they were added.
std::vector<std::string> expectedSetUp()
{
    std::vector<std::string> calls = {
        R"(subscribeToSystemEvent(201, "Sim"))",
        R"(subscribeToSystemEvent(202, "ObjectAdded"))",
        R"(subscribeToSystemEvent(203, "ObjectRemoved"))",
        R"(subscribeToSystemEvent(205, "FlightLoaded"))",
        R"(subscribeToSystemEvent(204, "Frame"))",
        R"(addToDataDefinition(407, "TITLE", "", stringV, 0, unused))",
        R"(addToDataDefinition(408, "ATC MODEL", "", string32, 0, unused))",
        R"(addToDataDefinition(409, "SIM ON GROUND", "Bool", int64, 0, unused))",
    };
    const char* position[][2] = {{"Plane Latitude", "degree"},
                                 {"Plane Longitude", "degree"},
                                 {"Plane Pitch degrees", "radians"},
                                 {"Plane Bank degrees", "radians"},
                                 {"Plane Heading degrees true", "radians"},
                                 {"Plane Altitude", "feet"},
                                 {"Vertical Speed", "feet per second"},
                                 {"Airspeed True", "knots"}};
    // Covers the numeric and text fields that share the same last two arguments, so only the
    // definition, datum, unit and type vary.
    const auto add = [&](int def, const std::string& datum, const std::string& unit, const std::string& type) {
        calls.push_back("addToDataDefinition(" + std::to_string(def) + ", \"" + datum + "\", \"" + unit + "\", " +
                        type + ", 0, unused)");
    };
    for (const auto& f : position) {
        add(402, f[0], f[1], "float64");
    }
    // Definition 403 takes only the first six position values, latitude to altitude. Vertical
    // speed and true airspeed belong to 402 alone, and 403 goes on with its own fields below.
    for (int i = 0; i < 6; ++i) {
        add(403, position[i][0], position[i][1], "float64");
    }
    add(403, "Plane Alt Above Ground", "feet", "float64");
    add(403, "Ground Velocity", "knots", "float64");
    add(403, "ZULU TIME", "Seconds", "int64");
    add(403, "ZULU DAY OF YEAR", "Number", "int64");
    add(403, "ZULU YEAR", "Number", "int64");
    add(403, "LIGHT STATES", "Mask", "int64");
    add(405, "Static CG to Ground", "feet", "float64");
    add(405, "Static Pitch", "radians", "float64");
    // Definition 404 is the layout of the replies about aircraft around the user: two floats, the
    // ground flag and the ATC id, 56 bytes together.
    add(404, "Plane Alt Above Ground", "feet", "float64");
    add(404, "Ground Altitude", "feet", "float64");
    add(404, "SIM ON GROUND", "Bool", "int64");
    add(404, "ATC ID", "", "string32");
    // The pairs stand in the order of the calls, not by number.
    const std::pair<int, const char*> mapped[] = {
        {219, "GEAR_SET"},           {220, "ENGINE_AUTO_START"},
        {221, "ENGINE_AUTO_SHUTDOWN"}, {222, "THROTTLE_SET"},
        {217, "FLAPS_SET"},          {218, "SPOILERS_SET"},
        {207, "NAV_LIGHTS_SET"},     {206, "BEACON_LIGHTS_SET"},
        {210, "LANDING_LIGHTS_SET"}, {208, "TAXI_LIGHTS_SET"},
        {209, "STROBES_SET"},        {212, "LOGO_LIGHTS_SET"},
        {211, "CABIN_LIGHTS_SET"},   {213, "ALL_LIGHTS_TOGGLE"},
        {214, "FREEZE_LATITUDE_LONGITUDE_SET"}, {215, "FREEZE_ALTITUDE_SET"},
        {216, "FREEZE_ATTITUDE_SET"},
    };
    for (const auto& [id, name] : mapped) {
        calls.push_back("mapClientEventToSimEvent(" + std::to_string(id) + ", \"" + name + "\")");
    }
    add(401, "SPOILERS HANDLE POSITION", "percent", "float64");
    add(401, "GENERAL ENG THROTTLE LEVER POSITION:1", "percent", "float64");
    add(401, "GENERAL ENG THROTTLE LEVER POSITION:2", "percent", "float64");
    // This list has 16 of the 17 mapped events: 220, the engine start, is mapped but not added to
    // the group. The order also differs from that of the mapping.
    for (const int id : {207, 206, 210, 208, 209, 212, 211, 213, 217, 218, 219, 221, 222, 214, 215, 216}) {
        calls.push_back("addClientEventToNotificationGroup(301, " + std::to_string(id) + ", maskable)");
    }
    calls.push_back("setNotificationGroupPriority(301, 1)");
    return calls;
}

TEST_F(SimConnectThread, WaitsForTheSimulatorThenDeclaresEverything)
{
    g_parMsfs2020.value = false;
    si::Scenario s;
    s.simulatorName = "SunRise";
    si::startStepped(s);
    // The next two opens fail, so the connection is made at the third attempt.
    failNext(si::CallKind::open, 2);

    // Only the first attempt passes true, and the waiting line is expected once although two
    // attempts fail.
    EXPECT_FALSE(gf_connectToSimulator(true));
    EXPECT_FALSE(gf_connectToSimulator(false));
    EXPECT_TRUE(gf_connectToSimulator(false));

    EXPECT_EQ(logCount("Waiting for MSFS 2024 ..."), 1u);
    EXPECT_GE(window().statusLineRepaints, 1);
    EXPECT_EQ(si::callCount(si::CallKind::open), 3u);
    const auto opens = si::recordedCalls(si::CallKind::open);
    ASSERT_EQ(opens.size(), 3u);
    EXPECT_EQ(opens[2].text, R"(open("Zavik", 0))");
    EXPECT_NE(g_simConnect.load(), sc::Handle{});

    auto calls = allCallTexts();
    // Failed opens are recorded as well, so three entries precede the set-up calls.
    calls.erase(calls.begin(), calls.begin() + 3);  // the opens
    EXPECT_EQ(calls, expectedSetUp());
}

// Runs the real thread against a stepped simulator; the test steps the frames.
TEST_F(SimConnectThread, RunsUntilStoppedAndClosesItsConnection)
{
    g_parMsfs2020.value = true;
    si::startStepped(airportScenario());
    std::jthread thread(gf_simConnectThread);

    // Polls about once a millisecond, up to 5000 times, because the other thread reaches each
    // state in its own time. The final call gives the state at the end, so a timeout shows up as
    // false.
    const auto until = [](auto done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(until([] { return window().simName == "MSFS 2020 (1.37.19.0)"; }));
    EXPECT_TRUE(until([] { return g_flightRunning.load(); }));
    // The simulator moves only when stepped. At the expected 30 frames a second, 60 frames are two
    // simulated seconds, enough for a measured frame rate.
    si::stepFrames(60);
    EXPECT_TRUE(until([] { return g_simFrameRate.load() == 30.0f; }));
    EXPECT_EQ(si::openConnections(), 1u);

    thread.request_stop();
    // The checks below need the thread to have ended, since it closes the connection on its way
    // out.
    thread.join();
    EXPECT_EQ(si::openConnections(), 0u);
    EXPECT_EQ(g_simConnect.load(), sc::Handle{});
    // A requested stop is not taken for a closed simulator, so no exit reason is set.
    EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet);
    EXPECT_FALSE(window().simConnected);
}

TEST_F(SimConnectThread, StopWhileWaitingEndsAtOnce)
{
    // No simulator: the thread waits between attempts and still stops promptly.
    std::jthread thread(gf_simConnectThread);
    // Stop only once it waits: a busy machine may not have started the thread within a fixed sleep.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (logCount("Waiting for MSFS 2020 ...") == 0 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread.request_stop();
    thread.join();
    EXPECT_EQ(logCount("Waiting for MSFS 2020 ..."), 1u);
    EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet);
}

TEST_F(SimConnectThread, EndOnException)
{
    struct Case {
        const char* name;
        std::function<void()> work;
        std::string errorLine;
        bool closes;
        bool exitUnderWay;
    };
    // A user error is only logged and leaves the connection open, while any other exception closes
    // it. The thrown 42 has no message of its own and so gets the general text. The last case
    // checks that an exit reason already set is kept.
    const Case cases[] = {
        {"user error", [] { throw zvk::UserErrorException(73, "no aircraft"); }, "Error 73: no aircraft", false, false},
        {"standard", [] { throw std::runtime_error("reply broken"); }, "Error reply broken", true, false},
        {"other", [] { throw 42; }, "Error Exception in SimClient", true, false},
        {"standard while exiting", [] { throw std::runtime_error("late"); }, "Error late", true, true},
    };
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds, added to a time of 12:00:00.
    gf_setTestClock(SystemTime{std::chrono::seconds(1748779200 + 3723)});  // 13:02:03 UTC
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_exitReason = c.exitUnderWay ? ExitReason::restart : ExitReason::notYetSet;
        connect(airportScenario());
        step(1);
        // Without a running flight here, the later check that the flag is cleared would prove
        // nothing.
        ASSERT_TRUE(g_flightRunning.load());
        // Drops the calls of the set-up, so that only those made after the exception are compared.
        si::clearRecording();

        // The exception must be handled inside this call; one that escaped would end the test
        // here.
        gf_runSimConnectGuarded(c.work);

        EXPECT_TRUE(logHas(c.errorLine));
        EXPECT_EQ(g_flightRunning.load(), !c.closes);
        EXPECT_EQ(si::openConnections(), c.closes ? 0u : 1u);
        EXPECT_EQ(window().simConnected, !c.closes);
        if (c.closes) {
            // Definitions are cleared first, then the event subscriptions are ended, and the close
            // comes last because the other calls need the open connection.
            EXPECT_EQ(allCallTexts(), (std::vector<std::string>{
                                          "clearDataDefinition(407)", "clearDataDefinition(408)",
                                          "clearDataDefinition(409)", "clearDataDefinition(402)",
                                          "clearDataDefinition(403)", "clearDataDefinition(401)",
                                          "clearDataDefinition(404)", "clearDataDefinition(405)",
                                          "unsubscribeFromSystemEvent(201)", "unsubscribeFromSystemEvent(202)",
                                          "unsubscribeFromSystemEvent(203)", "unsubscribeFromSystemEvent(204)",
                                          "unsubscribeFromSystemEvent(205)", "close()"}));
        } else {
            EXPECT_TRUE(allCallTexts().empty());
        }
        // The message and the exit reason for a lost simulator are due only if the connection was
        // closed and no exit was under way; a restart already begun stays a restart.
        const bool simWasClosed = c.closes && !c.exitUnderWay;
        EXPECT_EQ(logHas("13:02:03 Flight Simulator no longer connected, Zavik will stop ..."), simWasClosed);
        EXPECT_EQ(g_exitReason.load(), simWasClosed     ? ExitReason::simWasClosed
                                       : c.exitUnderWay ? ExitReason::restart
                                                        : ExitReason::notYetSet);
        si::shutdown();
        // A fresh log is needed for each case: the line about the lost simulator from an earlier
        // case would otherwise be found in the last one, which expects none.
        g_log.close();
        ASSERT_TRUE(g_log.open(work() / g_logFileName));
    }
    // Ends the fixed time, which is global and would otherwise outlast this test.
    gf_setTestClock(std::nullopt);
}

TEST_F(SimConnectThread, FailedCloseIsLogged)
{
    connect(airportScenario());
    failNext(si::CallKind::close);
    gf_closeSimConnect();
    EXPECT_TRUE(logHas("===> SimConnect close failed!"));
    // The exit reason is set even though the close call failed.
    EXPECT_EQ(g_exitReason.load(), ExitReason::simWasClosed);
}

}  // namespace
