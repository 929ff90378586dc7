// Live aircraft from their records to the simulator stand-in and out again,
// tick by tick: created airborne, parked on a free stand and taxiing, each with
// its livery title and callsign; lights and engines after the creation; a
// flight plan handed over; the one at the user removed by collision avoidance;
// none left once the exit removed them.

#include "live_traffic_fixture.h"

#include "airports/stands/stand_list_replace.h"
#include "traffic/events/collision_avoidance.h"
#include "traffic/events/flight_plans.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/lists/group_removals.h"
#include "traffic/tick/traffic_tick.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace traffic_test;

namespace {

// The stand-in's airport scenario: the user parked at Frankfurt, 364 ft.
const LatLon frankfurt{50.0333, 8.5706};

class LiveCreationInSimulator : public LiveTrafficTest {
protected:
    void SetUp() override
    {
        LiveTrafficTest::SetUp();
        std::filesystem::create_directories(roamingAppData());
        ASSERT_TRUE(gf_createFlightPlanFolder());
        connectSimulator();
        const std::lock_guard lock(g_standsMutex);
        g_parkAirport = AirportInfo{"EDDF", "FRA", frankfurt.lat, frankfurt.lon, 364};
        std::vector<Stand> stands{Stand("V155", {}, stand.lat, stand.lon, 1.0, 40, false, false, false)};
        stands[0].number = 1;
        gf_replaceStandsLocked(std::move(stands));
    }
    void TearDown() override
    {
        gf_removeFlightPlanFolder();
        LiveTrafficTest::TearDown();
    }
    static std::optional<si::ObjectState> objectOf(const std::string& tail)
    {
        for (const si::ObjectState& o : si::objects()) {
            if (o.atcId == tail) {
                return o;
            }
        }
        return std::nullopt;
    }
    static void twoRecords(std::uint32_t hexid, const std::string& callsign, const LatLon& at, double altitudeFt,
                           double speedKt)
    {
        RtLiveRecord first = record(hexid, callsign, at, 400, 1000, altitudeFt, speedKt);
        first.origin = "FRA";
        first.destination = "JFK";
        gf_intakeRecord(first);
        RtLiveRecord second = record(hexid, callsign, offsetMetres(at, 500, 0), 1400, 1010, altitudeFt, speedKt);
        second.point.track = 10;
        gf_intakeRecord(second);
    }
    const LatLon stand = offsetMetres(frankfurt, 0, 1500);
};

TEST_F(LiveCreationInSimulator, TrafficIsCreatedLitHandedItsPlanAndRemovedAgain)
{
    g_parCollisionUserGnd.value = false;
    twoRecords(0x404001, "DLH400", offsetMetres(frankfurt, 5556, 0), 3000, 250);
    twoRecords(0x404002, "DLH401", offsetMetres(stand, 10, 0), 0, 0);
    liveByKey(0x404002)->stream[1].stopped = true;
    twoRecords(0x404003, "DLH402", offsetMetres(frankfurt, 30, 0), 0, 0);

    // Requested at tick 300, one creation per 500 ms, each let move two seconds after the simulator made it.
    tickAndStep(800);
    ASSERT_EQ(si::objects().size(), 3u);
    for (const char* tail : {"DLH400", "DLH401", "DLH402"}) {
        SCOPED_TRACE(tail);
        const auto o = objectOf(tail);
        ASSERT_TRUE(o);
        EXPECT_TRUE(o->createdByClient);
        EXPECT_EQ(o->title, genericTitle("B738"));
        EXPECT_TRUE(o->aiReleased);
        // Lights set two seconds after the creation; the toggles before them.
        EXPECT_EQ(o->eventCounts.at("ALL_LIGHTS_TOGGLE"), 2u);
        EXPECT_EQ(o->lastEventData.at("LOGO_LIGHTS_SET"), 1u);
        EXPECT_EQ(o->flightPlanPath, (g_flightPlanFolder / gf_flightPlanFileName(o->id)).string());
    }
    for (const AiAircraft& a : g_liveAircraft) {
        EXPECT_EQ(a.simStatus, SimStatus::inSim) << a.callsign;
    }
    const auto airborne = objectOf("DLH400");
    EXPECT_EQ(airborne->lastEventData.at("ENGINE_AUTO_START"), 0u);
    EXPECT_EQ(airborne->lastEventData.at("STROBES_SET"), 1u);
    EXPECT_EQ(liveByKey(0x404001)->motionState, MotionState::airborne);
    const auto parked = objectOf("DLH401");
    EXPECT_EQ(liveByKey(0x404002)->motionState, MotionState::parked);
    EXPECT_FALSE(g_stands[0].taken) << "its data ended: it stands on, its stand no longer counted as taken";
    EXPECT_NEAR(parked->latitude, stand.lat, 1e-9);
    EXPECT_NEAR(parked->longitude, stand.lon, 1e-9);
    EXPECT_NEAR(parked->heading, 1.0, 1e-9);
    EXPECT_EQ(parked->eventCounts.at("ENGINE_AUTO_SHUTDOWN"), 1u);
    EXPECT_EQ(liveByKey(0x404003)->motionState, MotionState::taxi);
    EXPECT_EQ(liveByKey(0x404003)->staticCgHeight, 7) << "the simulator's static attitude";

    // The aircraft at the user's aircraft (which has taxied on) goes at the next second's check.
    g_parCollisionUserGnd.value = true;
    const AiAircraft* taxiing = liveByKey(0x404003);
    placeUser({taxiing->lat, taxiing->lon}, true);
    gf_collisionAvoidance();
    tickAndStep(20);
    EXPECT_FALSE(objectOf("DLH402"));
    EXPECT_EQ(si::objects().size(), 2u);
    EXPECT_EQ(liveByKey(0x404003), nullptr) << "its record ended with the simulator's report";

    // The exit removes the others: the simulator holds no AI object.
    gf_removeEveryAiAircraft();
    tickAndStep(10);
    EXPECT_TRUE(si::objects().empty());
    EXPECT_TRUE(g_liveAircraft.empty());
    EXPECT_FALSE(g_stands[0].taken);
    EXPECT_TRUE(std::filesystem::is_empty(g_flightPlanFolder)) << "each plan went with its object";
}

TEST_F(LiveCreationInSimulator, ATitleTheSimulatorCannotCreateIsReportedAndNotTriedAgain)
{
    si::Scenario scenario = airportScenario();
    scenario.failTitles = {genericTitle("B738")};
    connect(scenario);
    step(1);
    twoRecords(0x404010, "DLH410", offsetMetres(frankfurt, 5556, 0), 3000, 250);
    tickAndStep(400);
    EXPECT_TRUE(si::objects().empty());
    EXPECT_TRUE(g_liveAircraft.empty());
    EXPECT_TRUE(logContains("DLH410 \"" + genericTitle("B738") + "\" could not be created by your Sim!"));
    // The same hex id again: no title left to choose, so no creation request.
    twoRecords(0x404010, "DLH410", offsetMetres(frankfurt, 5556, 0), 3000, 250);
    si::clearRecording();
    tickAndStep(300);
    EXPECT_TRUE(si::recordedCalls(si::CallKind::aiCreateNonAtcAircraft).empty());
}

}  // namespace

// A creation the main loop has not finished when the exit removes the traffic
// leaves no object behind: in its two seconds after the creation, or with the
// simulator's report still waiting, it goes with the rest; reported only
// after the removal, the exit's late pass removes it.
TEST_F(LiveCreationInSimulator, ACreationInFlightAtTheExitLeavesNoObject)
{
    enum class Reported { handled, waiting, afterTheRemoval };
    struct Case {
        const char* name;
        Reported reported;
        std::uint32_t hexid;
        const char* callsign;
    };
    for (const Case c : {Case{"in its two seconds after the creation", Reported::handled, 0x404020, "DLH420"},
                         Case{"its report waiting", Reported::waiting, 0x404021, "DLH421"},
                         Case{"reported after the removal", Reported::afterTheRemoval, 0x404022, "DLH422"}}) {
        SCOPED_TRACE(c.name);
        connectSimulator();
        twoRecords(c.hexid, c.callsign, offsetMetres(frankfurt, 5556, 0), 3000, 250);
        // Ticks until the creation request has gone out, with no frame the simulator could make it in.
        si::clearRecording();
        for (int i = 0; i < 600 && si::recordedCalls(si::CallKind::aiCreateNonAtcAircraft).empty(); ++i) {
            gf_trafficTick();
            gf_flushSimQueues();
        }
        ASSERT_EQ(si::recordedCalls(si::CallKind::aiCreateNonAtcAircraft).size(), 1u);
        // The simulator makes it; the aircraft around the user name it (the report of its creation).
        step(5);
        const auto identify = [] {
            gf_requestAircraftAround();
            step(2);
        };
        // The main loop has ended: from here only the exit handles the simulator's reports.
        if (c.reported == Reported::handled) {
            identify();
            gf_handleSimMessages();
            ASSERT_EQ(liveByKey(static_cast<std::int32_t>(c.hexid))->simStatus, SimStatus::creationRequested);
        } else if (c.reported == Reported::waiting) {
            identify();
        }
        gf_removeEveryAiAircraft();
        if (c.reported == Reported::afterTheRemoval) {
            identify();
        }
        EXPECT_EQ(gf_removeLateCreations(), c.reported == Reported::afterTheRemoval ? 1u : 0u);
        gf_flushSimQueues();
        step(5);
        EXPECT_TRUE(si::objects().empty()) << "an AI object outlived the exit";
    }
}
