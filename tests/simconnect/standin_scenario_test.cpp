// The scenario: the user's aircraft on its timeline, new flights, the
// scenario file and where the free-running simulator finds it.

#include "standin_fixture.h"

#include "platform/simconnect/standin/scenario_file.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace standin_test;

namespace {

using StandinScenario = StandinTest;

// Fills in just the time and the action. The remaining fields stay unset, and the tests add those
// that their action needs.
si::ScenarioStep lf_step(double at, si::StepAction action)
{
    si::ScenarioStep s;
    s.atSeconds = at;
    s.action = action;
    return s;
}

// The user aircraft's block, asked for and answered on the next frame.
UserBlock lf_user(sc::Handle h)
{
    sc::requestDataOnSimObject(h, reqUser, defUser, sc::userObject, sc::Period::once);
    // Moves the simulator on by one frame, so each call also costs a little simulated time. Other
    // messages that were waiting are read and lost here.
    si::stepFrames(1);
    // Stays all zeros if no reply comes, so a missing answer shows up as wrong values in the
    // caller.
    UserBlock user;
    sc::Message m;
    while (sc::getNextDispatch(h, m) == sc::ok) {
        if (const auto* d = m.as<sc::ObjectDataInfo>(); d != nullptr && d->requestId == reqUser) {
            user = readUser(*d);
        }
    }
    return user;
}

TEST_F(StandinScenario, TeleportJumpsAndKeepsTheGroundState)
{
    si::Scenario s = airportScenario();
    si::ScenarioStep jump = lf_step(2, si::StepAction::teleport);
    // One minute of latitude is one nautical mile, so 20 / 60 of a degree is 20 nm.
    jump.latitude = 50.0333 + 20.0 / 60;  // 20 nm north, outside the airport area
    jump.longitude = 8.5706;
    s.steps.push_back(jump);
    const sc::Handle h = ready(s);
    const UserBlock before = lf_user(h);
    // The jump is set for 2 s. The reading before it already took one frame, so these two seconds
    // end just past it.
    si::stepSeconds(2);
    const UserBlock after = lf_user(h);
    EXPECT_DOUBLE_EQ(before.latitude, 50.0333);
    EXPECT_DOUBLE_EQ(after.latitude, *jump.latitude);
    // Outside the airport area the scenario's general ground elevation applies. The aircraft was
    // parked, so its height follows the new ground and is not carried over from the old place.
    EXPECT_DOUBLE_EQ(after.altitude, s.groundElevationFt + s.userStaticCgFt);
    EXPECT_DOUBLE_EQ(after.aboveGround, s.userStaticCgFt);
}

TEST_F(StandinScenario, FlyingMovesAlongTheHeadingAndClimbs)
{
    si::Scenario s = airportScenario();
    si::ScenarioStep fly = lf_step(1, si::StepAction::fly);
    // Due north, so that the whole distance shows in the latitude and the longitude has to stay as
    // it was.
    fly.headingDeg = 0;
    fly.groundSpeedKt = 120;
    fly.altitudeFt = 2000;
    fly.verticalSpeedFpm = 600;
    s.steps.push_back(fly);
    const sc::Handle h = ready(s);
    si::stepSeconds(1);
    // Read after the fly step has begun at 1 s, so that the differences below cover flight alone
    // and no time parked.
    const UserBlock start = lf_user(h);
    si::stepSeconds(30);
    const UserBlock later = lf_user(h);
    // 120 kt for 30 s is 1 nm, one minute of latitude; 600 ft per minute for 30 s is 300 ft.
    EXPECT_NEAR(later.latitude - start.latitude, 1.0 / 60, 1e-4);
    EXPECT_NEAR(later.longitude, start.longitude, 1e-9);
    // The second reading lies 30 s and one frame after the first. At 10 ft per second the extra
    // 1/30 s adds about 0.3 ft, which the tolerance of 1 takes in.
    EXPECT_NEAR(later.altitude - start.altitude, 300, 1);
    EXPECT_DOUBLE_EQ(later.groundSpeed, 120);
    EXPECT_FALSE(si::userAircraft().onGround);
    // Compares the client's view with the simulator's own state. No frame is stepped between the
    // two, so both describe the same moment.
    EXPECT_NEAR(later.aboveGround, later.altitude - si::userAircraft().groundAltitudeFt, 1e-9);
}

TEST_F(StandinScenario, NewFlightReportsItsFileAndClearsTheTraffic)
{
    si::Scenario s = airportScenario();
    si::ScenarioStep load = lf_step(2, si::StepAction::loadFlight);
    load.fileName = "flights\\EDDM.flt";
    load.latitude = 48.3538;
    load.longitude = 11.7861;
    load.title = "Standin Regional";
    s.steps.push_back(load);
    const sc::Handle h = ready(s);
    // Puts an aircraft into the old flight for the new one to clear. It takes ten frames at most,
    // so the load step at 2 s is still ahead, and it leaves the message queue drained.
    const sc::ObjectId id = createAndWait(h, "Standin Airliner", "DLH4AB", onGroundAt(50.0333, 8.5706));
    ASSERT_NE(id, 0u);
    si::stepSeconds(2);

    std::vector<std::string> seen;
    // Writes each kind of message as a short text so that the order across kinds can be compared.
    // Frame messages match none of the three types and drop out.
    for (const auto& m : drain(h)) {
        if (const auto* e = m.as<sc::EventInfo>()) {
            seen.push_back(fmt::format("sim {}", e->data));
        } else if (const auto* f = m.as<sc::FileNameInfo>()) {
            seen.push_back(fmt::format("file {} {}", f->eventId, f->fileName));
        } else if (const auto* r = m.as<sc::ObjectAddRemoveInfo>()) {
            seen.push_back(fmt::format("object {} {}", r->eventId, r->objectId));
        }
    }
    // The order is the point: the old flight stops, its traffic is removed, the new file is named,
    // and then the simulation runs again.
    EXPECT_EQ(seen, (std::vector<std::string>{"sim 0", fmt::format("object 203 {}", id), "file 205 flights\\EDDM.flt",
                                              "sim 1"}));
    EXPECT_TRUE(si::objects().empty());
    const UserBlock user = lf_user(h);
    EXPECT_DOUBLE_EQ(user.latitude, 48.3538);
    EXPECT_EQ(si::userAircraft().title, "Standin Regional");
}

TEST_F(StandinScenario, FlightFromTheMenuMayAnnounceItsFile)
{
    // ready starts a new simulator each round, so nothing of the flight without a file is left
    // when the one with a file begins.
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile);
        si::Scenario s;
        si::ScenarioStep start = lf_step(1, si::StepAction::startFlight);
        if (withFile) {
            start.fileName = "flights\\EDDF.flt";
        }
        s.steps.push_back(start);
        const sc::Handle h = ready(s);
        si::stepSeconds(1);
        std::vector<sc::MessageId> ids;
        for (const auto& m : drain(h)) {
            // subscribeAll also subscribes to frames, and one arrives with each frame stepped;
            // they would bury the messages of interest.
            if (m.id != sc::MessageId::frame) {
                ids.push_back(m.id);
            }
        }
        std::vector<sc::MessageId> expected;
        if (withFile) {
            expected.push_back(sc::MessageId::fileName);
        }
        // No flight ran before this one, so a single event is expected, without the stop that a
        // load during a flight sends first. The file name, if there is one, comes ahead of it.
        expected.push_back(sc::MessageId::event);
        EXPECT_EQ(ids, expected);
    }
}

TEST_F(StandinScenario, SimulatorTrafficComesAndGoes)
{
    si::Scenario s = airportScenario();
    si::ScenarioStep add = lf_step(1, si::StepAction::addObject);
    add.atcId = "D-HZAV";
    add.objectType = sc::ObjectType::helicopter;
    add.latitude = 50.04;
    add.longitude = 8.56;
    si::ScenarioStep remove = lf_step(2, si::StepAction::removeObject);
    // The removal finds its object by this text, so it must be the same as in the step that added
    // it.
    remove.atcId = "D-HZAV";
    // Keeps the airport scenario's first step, which places the user's aircraft, and puts the two
    // new steps after it in order of time.
    s.steps = {s.steps[0], add, remove};
    const sc::Handle h = ready(s);
    si::stepSeconds(3);
    std::vector<std::pair<sc::EventId, sc::ObjectType>> events;
    for (const auto& m : only(drain(h), sc::MessageId::objectAddRemove)) {
        events.emplace_back(m.as<sc::ObjectAddRemoveInfo>()->eventId, m.as<sc::ObjectAddRemoveInfo>()->objectType);
    }
    // The removal must still tell the object's type, although the object is gone by then.
    EXPECT_EQ(events, (std::vector<std::pair<sc::EventId, sc::ObjectType>>{{202, sc::ObjectType::helicopter},
                                                                          {203, sc::ObjectType::helicopter}}));
}

TEST_F(StandinScenario, FileHoldsEverySetting)
{
    // Reads a real file from the test data, so the numbers below have to be changed together with
    // it.
    const si::Scenario s = si::loadScenarioFile(ztest::testDataDir() / "simconnect" / "frankfurt_day.json");
    EXPECT_EQ(s.simulatorName, "SunRise");
    EXPECT_EQ(s.versionMinor, 2u);
    EXPECT_EQ(s.buildMajor, 7u);
    EXPECT_EQ(s.openFailsUntilSeconds, 2);
    EXPECT_EQ(s.frameRate, 40);
    EXPECT_EQ(s.objectAddedAfterFrames, 3u);
    EXPECT_EQ(s.maxAiObjects, 500u);
    // 1 June 2025, 12:00 UTC, in seconds since 1970.
    EXPECT_EQ(s.zuluStartUnix, 1748779200);
    ASSERT_EQ(s.groundAreas.size(), 1u);
    EXPECT_EQ(s.groundAreas[0].elevationFt, 364);
    EXPECT_EQ(s.aiStaticCgFt, 8.5);
    EXPECT_EQ(s.failTitles, (std::vector<std::string>{"Broken Livery A320"}));
    EXPECT_EQ(s.userAtcId, "D-ZAVK");
    ASSERT_TRUE(s.trace.has_value());
    // The path is expected below the scenario file's own folder and not below the folder the test
    // runs in.
    EXPECT_EQ(s.trace->file, ztest::testDataDir() / "simconnect" / "traces" / "traffic.csv");
    ASSERT_EQ(s.failures.size(), 1u);
    EXPECT_EQ(s.failures[0].kind, si::CallKind::getLastSentPacketId);
    EXPECT_EQ(s.failures[0].firstCall, 3u);
    // Fatal on a mismatch, because the lines below reach up to steps[6].
    ASSERT_EQ(s.steps.size(), 7u);
    EXPECT_EQ(s.steps[0].action, si::StepAction::startFlight);
    EXPECT_EQ(s.steps[0].originSeconds, 4);
    EXPECT_EQ(s.steps[3].objectType, sc::ObjectType::helicopter);
    EXPECT_EQ(s.steps[5].fileName, "flights\\EDDF.flt");
    EXPECT_EQ(s.steps[6].action, si::StepAction::quit);
}

TEST_F(StandinScenario, MistakesInAFileAreNamed)
{
    // says is a piece of the expected message and not all of it, so the wording around it may
    // change while the key, name or rule at fault must still be mentioned.
    struct Case {
        const char* json;
        const char* says;
    };
    const Case cases[] = {
        {"{\"frameRte\": 30}", "unknown key \"frameRte\""},
        {"{\"steps\": [{\"at\": 1, \"do\": \"hover\"}]}", "steps[0]: unknown name \"hover\""},
        {"{\"steps\": [{\"at\": 1, \"do\": \"teleport\", \"lat\": 50}]}", "needs lat and lon"},
        {"{\"steps\": [{\"do\": \"park\", \"lat\": 91, \"lon\": 0}]}", "out of range"},
        {"{\"simulator\": {\"version\": [1, 2]}}", "four numbers"},
        {"{\"failures\": [{\"call\": \"openNow\"}]}", "unknown call \"openNow\""},
        {"{\"frameRate\": \"fast\"}", "\"frameRate\" has the wrong type"},
        {"{\"frameRate\": 0}", "above 0"},
        {"{\"trace\": {\"file\": \"t.csv\", \"format\": \"xml\"}}", "\"csv\" or \"text\""},
        {"{\"steps\": [{\"do\": \"removeObject\"}]}", "needs atcId"},
        {"[1, 2", "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            si::parseScenario(c.json, ".");
            // Reached when parsing did not throw. The failure is not fatal, so the remaining cases
            // still run; an exception of another type would leave the loop and fail the test.
            ADD_FAILURE() << "accepted";
        } catch (const si::ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST_F(StandinScenario, FileIsFoundBesideTheSimulatorsUserCfg)
{
    const auto local = localAppData();
    const auto roaming = roamingAppData();
    // Listed in order of precedence: a scenario file in an earlier folder hides those in later
    // ones.
    const std::filesystem::path folders[] = {
        local / "Packages" / "Microsoft.FlightSimulator_8wekyb3d8bbwe" / "LocalCache",
        local / "Packages" / "Microsoft.Limitless_8wekyb3d8bbwe" / "LocalCache",
        roaming / "Microsoft Flight Simulator",
        roaming / "Microsoft Flight Simulator 2024",
        local / "Packages" / "Microsoft.FlightDashboard_8wekyb3d8bbwe" / "LocalCache",
        local / "MSFSPackages",
    };
    EXPECT_TRUE(si::findScenarioFile().empty());
    // Each alone is found; with several, the earliest wins.
    for (auto it = std::rbegin(folders); it != std::rend(folders); ++it) {
        // Goes from the last folder to the first and leaves the files in place. In the first round
        // the file is alone; in each later one the new file has to win over all those written
        // before it.
        ztest::writeFile(*it / si::scenarioFileName, "{}");
        EXPECT_EQ(si::findScenarioFile(), *it / si::scenarioFileName);
    }
}

TEST_F(StandinScenario, WithoutAStartTheFileStartsAFreeRunningSimulator)
{
    // Nothing calls startStepped here, so open itself has to find this file and start the
    // simulator from it.
    ztest::writeFile(localAppData() / "Packages" / "Microsoft.Limitless_8wekyb3d8bbwe" / "LocalCache" /
                         si::scenarioFileName,
                     R"({"simulator": {"name": "SunRise"}, "frameRate": 100,
                         "steps": [{"do": "startFlight", "lat": 47.46, "lon": 8.55}]})");
    sc::Handle h{};
    ASSERT_EQ(sc::open(h, "Zavik", 0), sc::ok);
    EXPECT_EQ(si::mode(), si::Mode::freeRunning);
    sc::subscribeToSystemEvent(h, 204, "Frame");

    // Frames come by themselves; wait for a few (the bound only guards a hang).
    std::vector<sc::Message> list;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Counts the frames and not the whole list, which also holds the open reply. The time limit
    // ends the loop if no frames come, and the check after it then fails.
    while (only(list, sc::MessageId::frame).size() < 3 && std::chrono::steady_clock::now() < giveUp) {
        sc::Message m;
        if (sc::getNextDispatch(h, m) == sc::ok) {
            list.push_back(std::move(m));
        } else {
            // Gives the simulator time to run between polls; without the pause the loop would keep
            // a processor busy while it waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The open reply and three frames make four.
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[0].as<sc::OpenInfo>()->applicationName, "SunRise");
    EXPECT_EQ(only(list, sc::MessageId::frame)[0].as<sc::FrameInfo>()->frameRate, 100.0f);
    EXPECT_TRUE(si::flightRunning());
    // Here time moves by itself, and stepping it by hand as well is refused with an exception.
    EXPECT_THROW(si::stepFrames(1), std::logic_error);
}

TEST_F(StandinScenario, BrokenFileMeansNoSimulator)
{
    // A frame rate has to be above 0, so the file is found but can't be used.
    ztest::writeFile(localAppData() / "MSFSPackages" / si::scenarioFileName, "{\"frameRate\": -1}");
    sc::Handle h{};
    // The mistake in the file must come back as a failed open and not as an exception thrown into
    // the client. No simulator with default settings takes its place, as the mode below shows.
    EXPECT_NE(sc::open(h, "Zavik", 0), sc::ok);
    EXPECT_EQ(si::mode(), si::Mode::none);
}

}  // namespace
