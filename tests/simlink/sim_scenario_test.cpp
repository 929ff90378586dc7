// Whole sessions with the simulator stand-in: each simulator connecting, a
// flight loading at the origin, a teleport, a new flight, the simulator quitting.

#include "simlink_fixture.h"

#include "foundation/settings/settings_catalogue.h"
#include "simlink/user/user_aircraft.h"

using namespace simlink_test;

namespace {

using SimScenario = SimLinkTest;

// Each test builds a scenario, connects, advances it with step() and then reads the window, the
// log and the global flight and exit flags. Frames run and dispatch in turn, so a check right
// after a step sees the effect of that step. Thirty frames make one simulated second, which ties
// the step counts to the atSeconds of the scenario steps.
TEST_F(SimScenario, ConnectsToEitherSimulator)
{
    struct Case {
        std::string appName;
        bool msfs2020Box;
        std::string simName;
    };
    const Case cases[] = {{"KittyHawk", true, "MSFS 2020 (1.37.19.0)"}, {"SunRise", false, "MSFS 2024"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appName);
        // SetUp runs once for the whole test, so without this the second case could pass on the
        // connection flags left by the first.
        resetWindow();
        g_parMsfs2020.value = c.msfs2020Box;
        si::Scenario s = airportScenario();
        s.simulatorName = c.appName;
        connect(s);
        step(1);
        const WindowView d = window();
        EXPECT_TRUE(d.simConnected);
        EXPECT_EQ(d.simName, c.simName);
        EXPECT_TRUE(d.simRunning);
        EXPECT_TRUE(g_flightRunning.load());
        si::shutdown();
    }
}

TEST_F(SimScenario, QuittingSimulatorOnlyClearsTheFlightRunningFlag)
{
    connect(airportScenario());
    step(1);
    ASSERT_TRUE(g_flightRunning.load());
    si::quitSimulator();
    pump();
    EXPECT_FALSE(g_flightRunning.load());
    EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet);
    // The handle outlives the quit, so the pump below still has a connection to dispatch on.
    EXPECT_NE(g_simConnect.load(), sc::Handle{});
    pump();  // dispatching goes on quietly
    EXPECT_FALSE(g_flightRunning.load());
}

TEST_F(SimScenario, TeleportAfterTheFlightLoadedRestarts)
{
    si::Scenario s = airportScenario();
    s.steps[0].originSeconds = 2;  // the flight loads at latitude 0, longitude 0
    si::ScenarioStep jump;
    jump.atSeconds = 6;
    jump.action = si::StepAction::teleport;
    jump.latitude = 50.0333 + 0.2;  // 12 nm north
    jump.longitude = 8.5706;
    s.steps.push_back(jump);
    connect(s);
    // Five seconds end before the jump at 6, yet cover the move from the origin to the airport,
    // which must not count as a teleport.
    for (int second = 0; second < 5; ++second) {
        gf_requestUserAircraft();
        step(30);
    }
    EXPECT_TRUE(gf_isPositioned(gf_userPosition(gf_userAircraftCopy())));
    EXPECT_FALSE(logHas("Teleport"));
    for (int second = 5; second < 8; ++second) {
        gf_requestUserAircraft();
        step(30);
    }
    // One line although requests go on after the jump: the later fixes are measured from the new
    // place.
    EXPECT_EQ(logCount("Teleport"), 1u);
    EXPECT_EQ(g_exitReason.load(), ExitReason::restart);
    EXPECT_EQ(g_exitDelaySeconds.load(), 45);
}

TEST_F(SimScenario, NewFlightRestarts)
{
    si::Scenario s = airportScenario();
    si::ScenarioStep load;
    load.atSeconds = 1;
    load.action = si::StepAction::loadFlight;
    load.fileName = "flights/EDDF-EGLL.FLT";
    load.latitude = 51.47;
    load.longitude = -0.45;
    s.steps.push_back(load);
    connect(s);
    // 45 frames are 1.5 seconds, enough to pass the load at second 1.
    step(45);
    EXPECT_TRUE(logHas("===> New file loaded"));
    EXPECT_EQ(g_exitReason.load(), ExitReason::restart);
    EXPECT_EQ(g_exitDelaySeconds.load(), 45);
}

}  // namespace
