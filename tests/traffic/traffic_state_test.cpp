// The traffic state's start and reset, the removals of a time shift and the
// navigation lights of parked aircraft.

#include "traffic_fixture.h"

#include "foundation/program_paths.h"
#include "foundation/time/time_shift.h"
#include "window_state/gui_hand_over.h"
#include "window_state/main_window.h"
#include "window_state/window_requests.h"
#include "traffic/lists/coupled_check.h"
#include "traffic/lists/ghosts.h"
#include "traffic/lists/parked_nav_lights.h"
#include "traffic/lists/time_shift_removals.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/weather/qnh.h"

#include <filesystem>
#include <thread>

using namespace traffic_test;

namespace {

// The restart hook and the reload flag are program-wide, so they are put back here before the base
// class empties the traffic; a time shift in one test must not reach into the next.
class TrafficState : public TrafficTest {
protected:
    void TearDown() override
    {
        gf_setTimeShiftTrafficRestart(nullptr);
        g_reloadRequested = false;
        TrafficTest::TearDown();
    }
};

TEST_F(TrafficState, TheRunsStartDeletesTheObjectIdFileAndFailsWhenItCannot)
{
    ztest::writeFile(g_callsign2ObjectIdFile(), "Air KLM1 ...\n");
    gf_initTrafficState();
    EXPECT_FALSE(std::filesystem::exists(g_callsign2ObjectIdFile()));
    EXPECT_GE(g_liveAircraft.capacity(), 512U);
    gf_initTrafficState();  // none there: nothing to do

    // A directory with something in it takes the file's name. std::filesystem::remove deletes an
    // empty directory but fails on a filled one, which is why the inner file is needed to provoke
    // the exception.
    std::filesystem::create_directory(g_callsign2ObjectIdFile());
    ztest::writeFile(g_callsign2ObjectIdFile() / "inside", "x");
    EXPECT_THROW(gf_initTrafficState(), std::filesystem::filesystem_error);
}

TEST_F(TrafficState, TheResetEmptiesWhatARunLeftBehind)
{
    // Everything filled from here on differs from its value after a reset, so each check below
    // fails if the reset forgets that item. A new piece of traffic state needs a line in both
    // halves.
    g_liveAircraft.push_back(live(0x400001, "KLM1", SimStatus::inSim, 301));
    g_staticAircraft.push_back(staticAircraft(1, "S1*", SimStatus::inSim, 501));
    g_removalQueue = {301};
    g_pendingLiveIds = {0x400001};
    g_pendingLiveCreates = {request("KLM1", 0x400001)};
    g_pendingStaticCreates = {request("S1*", 1)};
    g_removedGhosts = {"KLM1_"};
    g_coupledCheckIds = {0x400001};
    gf_postSimMessage(SimMessage{});
    {
        // The buffer, its counters and the delayed queue are shared with the reader and written
        // under this mutex. The scope ends before the reset is called, so that the reset can take
        // the lock itself.
        const std::lock_guard lock(g_trafficBufferMutex);
        g_trafficBuffer.resize(3);
        g_delayedTraffic.resize(2);
        g_bufferLeft = 3;
        g_bufferTicks = 17;
        g_bufferTwoPerTick = true;
        g_rtTrafficClient.parkElevation = 364;
    }
    g_window.liveCount = 4;
    g_window.parkedLiveCount = 2;
    g_window.parkedStaticCount = 9;
    g_parkingControlsLocked = true;
    g_qnh = 998;
    ztest::writeFile(g_callsign2ObjectIdFile(), "Air KLM1 ...\n");
    // The one value that must survive: due ticks are compared with this clock, so setting it back
    // would shift everything timed by it.
    g_trafficTicks = 4711;

    gf_resetTrafficState();
    EXPECT_TRUE(g_liveAircraft.empty());
    EXPECT_TRUE(g_staticAircraft.empty());
    EXPECT_TRUE(g_removalQueue.empty());
    EXPECT_TRUE(g_pendingLiveIds.empty());
    EXPECT_TRUE(g_pendingLiveCreates.empty());
    EXPECT_TRUE(g_pendingStaticCreates.empty());
    EXPECT_TRUE(g_removedGhosts.empty());
    EXPECT_TRUE(g_coupledCheckIds.empty());
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(g_trafficBuffer.empty());
    EXPECT_TRUE(g_delayedTraffic.empty());
    EXPECT_EQ(g_bufferLeft, 0);
    EXPECT_EQ(g_bufferTicks, 0);
    EXPECT_FALSE(g_bufferTwoPerTick);
    EXPECT_FALSE(g_rtTrafficClient.parkElevation.has_value());
    EXPECT_EQ(g_window.liveCount, 0);
    EXPECT_EQ(g_window.parkedLiveCount, 0);
    EXPECT_EQ(g_window.parkedStaticCount, 0);
    EXPECT_FALSE(g_parkingControlsLocked);
    EXPECT_EQ(g_qnh, 1013);
    EXPECT_FALSE(std::filesystem::exists(g_callsign2ObjectIdFile()));
    EXPECT_EQ(g_trafficTicks, 4711) << "the traffic clock only grows";
}

TEST_F(TrafficState, ATimeShiftRemovesTheTrafficOnTheMainLoop)
{
    gf_initTrafficState();
    // One aircraft is in the simulator and has an object to remove; the other only waits for its
    // creation, so it can be dropped together with its pending request.
    g_liveAircraft = {live(0x400001, "KLM1", SimStatus::inSim, 301),
                      live(0x400002, "KLM2", SimStatus::creationRequested)};
    g_pendingLiveCreates = {request("KLM2", 0x400002)};
    g_staticAircraft = {staticAircraft(1, "S1*", SimStatus::inSim, 501)};

    // From the window the removals wait for the main loop.
    std::thread gui([] {
        // Marks this short-lived thread as the window's, so the shift made on it hands its
        // removals over instead of touching the traffic lists from there.
        gf_markGuiThread();
        gf_setTimeShift(90, false);
    });
    gui.join();
    EXPECT_EQ(gf_handedOverWorkNames(), std::vector<std::string>{"time shift removals"});
    // Still empty after the thread has ended: nothing is queued until the main loop runs the
    // handed-over work.
    EXPECT_TRUE(g_removalQueue.empty());
    gf_runHandedOverWork();
    // Live aircraft are queued before static ones, and KLM2 adds nothing because it never got an
    // object id.
    EXPECT_EQ(g_removalQueue, (std::deque<std::uint32_t>{301, 501}));
    EXPECT_EQ(liveCallsigns(), std::vector<std::string>{"KLM1"}) << "the waiting creation dropped";
    EXPECT_TRUE(g_reloadRequested);

    // On the main loop's own thread they run at once.
    g_liveAircraft.push_back(live(0x400003, "KLM3", SimStatus::inSim, 303));
    gf_setTimeShift(30, false);
    // Only the last entry is compared, since no tick has run and the removals of the first shift
    // are still in the queue.
    EXPECT_EQ(g_removalQueue.back(), 303U);
    EXPECT_TRUE(gf_handedOverWorkNames().empty());
    // Takes the shift back to zero, as it is kept outside the fixture and would otherwise last
    // into later tests.
    gf_setTimeShift(0, true);
}

TEST_F(TrafficState, NavigationLightsFollowTheSettingOnParkedAircraftOnly)
{
    // The three live aircraft differ in motion and status, so only 301 is both parked and in the
    // simulator. Of the static ones, S2* is still waiting for its creation and has no object to
    // address.
    AiAircraft parked = live(0x400001, "KLM1", SimStatus::inSim, 301);
    parked.motionState = MotionState::parked;
    AiAircraft taxiing = live(0x400002, "KLM2", SimStatus::inSim, 302);
    taxiing.motionState = MotionState::taxi;
    AiAircraft parkedRemoved = live(0x400003, "KLM3", SimStatus::beingRemoved, 303);
    parkedRemoved.motionState = MotionState::parked;
    g_liveAircraft = {parked, taxiing, parkedRemoved};
    g_staticAircraft = {staticAircraft(1, "S1*", SimStatus::inSim, 501),
                        staticAircraft(2, "S2*", SimStatus::creationRequested)};
    for (const bool on : {false, true}) {
        gf_setParkedNavLights(on);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> events;
        for (const ClientEventRequest& e : queuedEvents()) {
            EXPECT_EQ(e.eventId, 207U);
            events.emplace_back(e.objectId, e.data);
        }
        const std::uint32_t v = on ? 1 : 0;
        // The static aircraft comes first, then the live one; the data is 1 for on and 0 for off.
        EXPECT_EQ(events, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{501, v}, {301, v}}));
        // Without this the second round would still find the events of the first.
        clearSimQueues();
    }
}

}  // namespace
