// The exit and the restart remove every AI object the lists hold, once each,
// and a restart leaves the lists empty.

#include "shell/exit/exit_sequence_start.h"
#include "shell/shell_run_fixture.h"

#include "platform/simconnect/client.h"
#include "platform/simconnect/standin/standin.h"
#include "shell/exit/final_exit.h"
#include "simlink/connection/sim_connect_thread.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_link_reset.h"
#include "simlink/connection/sim_queues.h"
#include "simlink/connection/sim_requests.h"
#include "support/standin_scenarios.h"
#include "live_traffic_fixture.h"
#include "traffic/intake/live_intake.h"
#include "traffic/lists/ghosts.h"
#include "traffic/tick/traffic_state.h"
#include "traffic/tick/traffic_tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

namespace sc = simconnect;
namespace si = simconnect::standin;

class TrafficExit : public ztest::ShellRunTest {
protected:
    void SetUp() override
    {
        ShellRunTest::SetUp();
        gf_resetSimLink();
        gf_prepareSimLinkRun();
        gf_resetTrafficState();
        si::startStepped(ztest::airportScenario());
        ASSERT_TRUE(gf_connectToSimulator(true));
        si::stepFrames(1);
        // The SimConnect thread's flush while the exit waits for the removals to reach the simulator.
        setOnSleep([](SteadyTime now, SteadyTime deadline) {
            // Only the sleep of exactly this length is the wait for the removals; other sleeps
            // pass untouched. The flush hands the queued removals over and the frames let the
            // simulator carry them out. Without this hook nothing in the fixture would do that
            // during the wait.
            if (deadline - now == g_exitAfterRemovalWait) {
                gf_flushSimQueues();
                si::stepFrames(5);
            }
        });
    }
    void TearDown() override
    {
        // The hook goes first, because it steps the simulator that is shut down below.
        setOnSleep({});
        gf_resetTrafficState();
        gf_resetLiveryIndex();
        si::shutdown();
        ShellRunTest::TearDown();
    }

    // Creates an object in the simulator, as a created AI aircraft; its id.
    static std::uint32_t simObject(const std::string& tail)
    {
        const std::size_t before = si::objects().size();
        sc::InitialPosition p;
        p.latitude = 50.03;
        // Each new object is moved east by 0.001 degree per object already there, so no two share
        // a place.
        p.longitude = 8.57 + 0.001 * static_cast<double>(before);
        p.onGround = 1;
        EXPECT_EQ(sc::aiCreateNonAtcAircraft(g_simConnect.load(), "Standin A320", tail, p, 104), sc::ok);
        si::stepFrames(5);
        const auto objects = si::objects();
        const auto it = std::find_if(objects.begin(), objects.end(),
                                     [&](const si::ObjectState& o) { return o.atcId == tail; });
        // An id of 0 means the object did not appear; fillLists stops the test in that case.
        return it == objects.end() ? 0 : it->id;
    }

    // Live and static aircraft in every state, with objects behind those in the simulator.
    void fillLists()
    {
        TrackPoint p;
        AircraftRecord r;
        r.type = "A320";
        // The record r is shared by reference and rewritten for each aircraft, so every call must
        // set both callsign and key.
        auto add = [&](const std::string& callsign, std::int32_t key, SimStatus status, std::uint32_t objectId) {
            r.callsign = callsign;
            r.key = key;
            AiAircraft a(p, r, 0);
            a.simStatus = status;
            a.objectId = objectId;
            g_liveAircraft.push_back(a);
        };
        // The order matters below: index 2 belongs to the static aircraft and the others to live
        // ones.
        objectIds = {simObject("KLM1"), simObject("KLM2"), simObject("DLH1*"), simObject("KLM4")};
        ASSERT_EQ(std::count(objectIds.begin(), objectIds.end(), 0U), 0);
        add("KLM1", 0x400001, SimStatus::inSim, objectIds[0]);
        add("KLM2", 0x400002, SimStatus::beingRemoved, objectIds[1]);
        g_removalQueue.push_back(objectIds[1]);  // its removal started, not yet handed over
        // Two aircraft share a callsign and have no object yet. Their creations still wait in the
        // queue, so the exit must drop them and no removal may be sent for either.
        add("DUP", 0x400003, SimStatus::creationRequested, 0);
        add("DUP", 0x400004, SimStatus::creationRequested, 0);
        g_pendingLiveCreates = {AiCreateRequest{{}, "DUP", "t", 0x400003}, AiCreateRequest{{}, "DUP", "t", 0x400004}};
        add("KLM4", 0x400005, SimStatus::inSim, objectIds[3]);
        add("NEW", 0x400006, SimStatus::notInSim, 0);
        AircraftRecord s;
        s.callsign = "DLH1*";
        s.key = 1;
        g_staticAircraft.emplace_back(s, 3, StandPlace{}, false);
        g_staticAircraft.back().simStatus = SimStatus::inSim;
        g_staticAircraft.back().objectId = objectIds[2];
        // Forgets the calls made while filling, so the removal counts start from zero.
        si::clearRecording();
    }

    // Object id -> how many removals the simulator received.
    static std::map<std::uint32_t, int> removalsReceived()
    {
        std::map<std::uint32_t, int> n;
        for (const auto& c : si::recordedCalls(si::CallKind::aiRemoveObject)) {
            ++n[c.objectId];
        }
        return n;
    }
    // The maps are compared whole, so a missing removal, a second one for the same object and one
    // for a foreign id such as 0 all fail. KLM2 is the likeliest to be doubled: its removal is
    // already queued when the exit starts.
    std::map<std::uint32_t, int> oncePerObject() const
    {
        std::map<std::uint32_t, int> n;
        for (const std::uint32_t id : objectIds) {
            n[id] = 1;
        }
        return n;
    }

    std::vector<std::uint32_t> objectIds;
};

// The final exit is checked for the simulator and the queues, not for the aircraft lists; only the
// restart test asks for those to be empty.
TEST_F(TrafficExit, TheFinalExitRemovesEveryObjectOnce)
{
    fillLists();
    g_removedGhosts = {"KLM9_"};
    gf_requestExit(ExitReason::userClosedSim, 0);
    waitForExitThreads();
    EXPECT_EQ(removalsReceived(), oncePerObject());
    EXPECT_TRUE(si::objects().empty()) << "the simulator holds no AI object";
    EXPECT_TRUE(g_removalQueue.empty());
    EXPECT_TRUE(g_pendingLiveCreates.empty()) << "waiting creations dropped";
    EXPECT_TRUE(g_removedGhosts.empty());
}

TEST_F(TrafficExit, ARestartRemovesEveryObjectOnceAndEmptiesTheLists)
{
    fillLists();
    gf_requestExit(ExitReason::restart, 0);
    // The exit works in its own threads, so the lists and recorded calls may be read only after
    // they have ended.
    waitForExitThreads();
    EXPECT_EQ(removalsReceived(), oncePerObject());
    EXPECT_TRUE(si::objects().empty());
    EXPECT_TRUE(g_liveAircraft.empty());
    EXPECT_TRUE(g_staticAircraft.empty());
    EXPECT_TRUE(g_removalQueue.empty());
    EXPECT_TRUE(g_pendingLiveCreates.empty());
    EXPECT_TRUE(g_pendingStaticCreates.empty());
    EXPECT_TRUE(g_pendingLiveIds.empty());
}

// Here the objects come from traffic reports through the normal tick instead of being placed by
// hand. The restart runs first and the final exit second, each with a newly started simulator and
// connection.
TEST_F(TrafficExit, AircraftCreatedFromTrafficAreAllGoneAfterTheExitAndAfterARestart)
{
    for (const ExitReason reason : {ExitReason::restart, ExitReason::userClosedSim}) {
        SCOPED_TRACE(static_cast<int>(reason));
        si::startStepped(ztest::airportScenario());
        ASSERT_TRUE(gf_connectToSimulator(true));
        traffic_test::readSmallDbase();
        traffic_test::installLiveries();  // a generic livery of every type
        g_trafficTicks = 0;
        g_userOnGround = true;  // parked, as the scenario has it
        // Two aircraft flying 3 nm north of the user, due in 4 s.
        for (std::uint32_t i = 0; i < 2; ++i) {
            const LatLon at{50.08 + 0.01 * i, 8.57};
            gf_intakeRecord(traffic_test::record(0x405000 + i, "KLM" + std::to_string(i), at, 400, 1000, 3000, 250));
            RtLiveRecord next = traffic_test::record(0x405000 + i, "KLM" + std::to_string(i),
                                                     LatLon{at.lat + 0.005, at.lon}, 1400, 1010, 3000, 250);
            next.point.track = 5;
            gf_intakeRecord(next);
        }
        // The order in each round lets a request made by the tick reach the simulator in the next
        // frame, and the dispatch then passes the replies on to the traffic code.
        for (int t = 0; t < 700; ++t) {
            gf_trafficTick();
            si::stepFrames(1);
            sc::callDispatch(g_simConnect.load(), gf_simDispatch, nullptr);
        }
        // Makes sure there was something to remove; without it the empty simulator after the exit
        // would prove nothing.
        ASSERT_EQ(si::objects().size(), 2u);
        gf_requestExit(reason, 0);
        waitForExitThreads();
        EXPECT_TRUE(si::objects().empty()) << "the simulator holds no AI object";
        // Clears the exit state so that the second round can request an exit again.
        gf_resetExitForTest();
    }
}

}  // namespace
