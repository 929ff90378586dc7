#pragma once
// Shared set-up of the live-traffic tests: the simulator link's state fresh
// (with a stepped simulator stand-in for the tests that connect one), the
// traffic state emptied, the tick counter at 0 and a repeatable random
// generator. Until a test connects the stand-in the link counts as failed, so
// the tick asks the simulator for nothing and the tests read the program's own
// queues.

#include "simlink/simlink_fixture.h"

#include "foundation/thread_rng.h"
#include "liveries/aircraft_dbase.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/handover/traffic_handover.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/tick/buffered_batch.h"
#include "traffic/tick/traffic_state.h"
#include "traffic/tick/traffic_tick.h"

#include <mutex>
#include <string>
#include <vector>

namespace traffic_test {

using namespace simlink_test;

class TrafficTest : public SimLinkTest {
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        gf_resetTrafficState();
        g_trafficTicks = 0;
        g_simConnectFailed = true;
        g_userSnapshot = UserAircraftData{};
        g_threadRng.seed(7);
        resetWindow();
    }

    void TearDown() override
    {
        gf_resetTrafficState();
        SimLinkTest::TearDown();
    }

    // Starts the stepped simulator and connects to it; the link works from now on.
    void connectSimulator()
    {
        g_simConnectFailed = false;
        connect(airportScenario());
        step(1);
    }
    // n traffic ticks, each followed by one simulator frame whose messages are dispatched.
    static void tickAndStep(int n)
    {
        for (int i = 0; i < n; ++i) {
            gf_trafficTick();
            step(1);
        }
    }

    // A live aircraft at a position (degrees), with its status and object id.
    static AiAircraft live(std::int32_t key, const std::string& callsign, SimStatus status,
                           std::uint32_t objectId = 0, double lat = 50.0, double lon = 8.5)
    {
        TrackPoint first;
        first.lat = lat;
        first.lon = lon;
        AircraftRecord record;
        record.callsign = callsign;
        record.learnCs = callsign;
        record.airline = callsign.substr(0, 3);
        record.type = "A320";
        record.category = 2;
        record.key = key;
        AiAircraft a(first, record, 0);
        a.simStatus = status;
        a.objectId = objectId;
        a.lat = lat;
        a.lon = lon;
        return a;
    }

    static SimAircraft staticAircraft(std::int32_t key, const std::string& callsign, SimStatus status,
                                      std::uint32_t objectId = 0)
    {
        AircraftRecord record;
        record.callsign = callsign;
        record.key = key;
        record.type = "B738";
        SimAircraft s(record, 0, StandPlace{}, false);
        s.simStatus = status;
        s.objectId = objectId;
        return s;
    }

    static AiCreateRequest request(const std::string& tail, std::int32_t key)
    {
        AiCreateRequest r;
        r.tailNumber = tail;
        r.key = key;
        r.title = "Title " + tail;
        return r;
    }

    // The simulator link's queues, as the flush would find them.
    static std::vector<std::uint32_t> queuedRemovals()
    {
        const std::lock_guard lock(g_simConnectMutex);
        return g_aiRemoveQueue;
    }
    static std::vector<AiCreateRequest> queuedCreations()
    {
        const std::lock_guard lock(g_simConnectMutex);
        return g_aiCreateQueue;
    }
    static std::vector<AiPositionUpdate> sentPositions()
    {
        const std::lock_guard lock(g_simConnectMutex);
        return *g_positionSend;
    }
    static std::vector<ClientEventRequest> queuedEvents()
    {
        const std::lock_guard lock(g_simConnectMutex);
        return g_clientEventQueue;
    }
    static void clearSimQueues()
    {
        const std::lock_guard lock(g_simConnectMutex);
        g_aiRemoveQueue.clear();
        g_aiCreateQueue.clear();
        g_clientEventQueue.clear();
    }

    static std::vector<std::string> liveCallsigns()
    {
        std::vector<std::string> callsigns;
        for (const AiAircraft& a : g_liveAircraft) {
            callsigns.push_back(a.callsign);
        }
        return callsigns;
    }
    static std::vector<std::string> staticCallsigns()
    {
        std::vector<std::string> callsigns;
        for (const SimAircraft& s : g_staticAircraft) {
            callsigns.push_back(s.callsign);
        }
        return callsigns;
    }
};

}  // namespace traffic_test
