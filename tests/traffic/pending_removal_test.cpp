// A live aircraft removed while its creation is on its way, tick by tick in the
// stepped simulator stand-in: a ghost whose twin takes its plain callsign while
// the ghost waits for its creation is never created when its request has not
// gone out yet, and its object is removed as soon as the simulator reports it
// when it has; nothing makes it fly. The exit leaves no object of such an
// aircraft either. A group removal (a time shift, leaving the park airport)
// withdraws every creation still waiting, also one not yet made a request of.

#include "live_traffic_fixture.h"

#include "airports/files/stand_list.h"
#include "airports/lifecycle/park_airport_leave.h"
#include "airports/stands/stand_list_replace.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/events/flight_plans.h"
#include "traffic/handover/traffic_handover.h"
#include "traffic/lists/group_removals.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"
#include "traffic/tick/traffic_tick.h"
#include "window_state/window_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

using namespace traffic_test;

namespace {

// The stand-in's airport scenario: the user parked at Frankfurt.
const LatLon frankfurt{50.0333, 8.5706};

constexpr std::uint32_t twinHexid = 0x484001;
constexpr std::uint32_t ghostHexid = 0x484002;
constexpr const char* twinFirstCallsign = "KLM321";
constexpr const char* plainCallsign = "KLM320";
constexpr const char* ghostCallsign = "KLM320_";
constexpr double cruiseFt = 3000;
constexpr double speedKt = 250;
constexpr double metresPer10s = 1286;  // 250 kt
constexpr std::int32_t ticksPer10s = 1000;

// Where the ghost's creation stands when its twin takes the plain callsign.
enum class Stage {
    idWaiting,       // requested in this very tick, its create request not made yet
    requestWaiting,  // its create request waits for its slot
    sent,            // handed to the simulator, not yet reported
    reported,        // reported, in its two seconds before it moves
};

struct StageCase {
    const char* name;
    Stage stage;
};
void PrintTo(const StageCase& c, std::ostream* os)
{
    *os << c.name;
}

class PendingRemoval : public LiveTrafficTest {
protected:
    void SetUp() override
    {
        LiveTrafficTest::SetUp();
        std::filesystem::create_directories(roamingAppData());
        ASSERT_TRUE(gf_createFlightPlanFolder());
        g_parLog.value = true;
        g_parGuidChanges.value = false;  // the twin keeps its object when it takes the new callsign
        connectSimulator();
    }
    void TearDown() override
    {
        gf_removeFlightPlanFolder();
        LiveTrafficTest::TearDown();
    }

    // Runs until the test holds before a tick; false when it never did.
    static bool runUntil(const std::function<bool()>& test, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i) {
            if (test()) {
                return true;
            }
            tickAndStep(1);
        }
        return test();
    }

    // Records of an aircraft flying north 3000 ft up, one every 10 s, the first due at a tick.
    static std::vector<RtLiveRecord> flight(std::uint32_t hexid, const std::string& callsign, const LatLon& from,
                                            std::int32_t firstDue, double firstDataTime, int count)
    {
        std::vector<RtLiveRecord> records;
        for (int i = 0; i < count; ++i) {
            RtLiveRecord r = record(hexid, callsign, offsetMetres(from, metresPer10s * i, 0),
                                    firstDue + ticksPer10s * i, firstDataTime + 10.0 * i, cruiseFt, speedKt);
            r.point.track = 0;
            records.push_back(r);
        }
        return records;
    }
    static void intake(const std::vector<RtLiveRecord>& records)
    {
        for (const RtLiveRecord& r : records) {
            gf_intakeRecord(r);
        }
    }
    // Hands a record over as the traffic reader does with a delayed batch: the
    // next tick takes it in after its walk of the list, before it makes a create request.
    static void handOverDelayed(const RtLiveRecord& r)
    {
        const std::lock_guard lock(g_trafficBufferMutex);
        g_delayedTraffic.push_back(r);
    }

    // The twin flying in the simulator under its first callsign; its later
    // records start at this data time.
    void createTwin()
    {
        intake(flight(twinHexid, twinFirstCallsign, offsetMetres(frankfurt, 5556, 0), 400, 1000, 20));
        ASSERT_TRUE(runUntil([] {
            const AiAircraft* twin = liveByKey(static_cast<std::int32_t>(twinHexid));
            return twin != nullptr && twin->simStatus == SimStatus::inSim;
        }));
    }
    // The twin's next record, under the plain callsign of the ghost.
    static RtLiveRecord twinRenamed()
    {
        const AiAircraft* twin = liveByKey(static_cast<std::int32_t>(twinHexid));
        const TrackPoint& last = twin->stream.back();
        RtLiveRecord r = record(twinHexid, plainCallsign, offsetMetres({last.lat, last.lon}, metresPer10s, 0),
                                last.dueTick + ticksPer10s, twin->dataTime + 10, cruiseFt, speedKt);
        r.point.track = 0;
        return r;
    }

    // The ghost's records, 3 nm east of the user, considered for creation at the
    // next tick whose number leaves this remainder by 50 (creations go every 50 ticks).
    static void ghostDueAtRemainder(std::int32_t remainder)
    {
        std::int32_t t = g_trafficTicks + 1;
        while (t % g_creationEveryTicks != remainder) {
            ++t;
        }
        constexpr std::int32_t airborneLeadTicks = 100;
        intake(flight(ghostHexid, ghostCallsign, offsetMetres(frankfurt, 0, 5556), t + airborneLeadTicks, 5000, 20));
    }
    static AiAircraft* ghost() { return liveByKey(static_cast<std::int32_t>(ghostHexid)); }

    // Brings the ghost's creation to the stage and hands the twin's record under
    // the plain callsign over so that intake meets the ghost there.
    static void renameTwinAt(Stage stage)
    {
        // Considered at a tick ten past a creation slot: its request waits 40 ticks for the next one.
        ghostDueAtRemainder(10);
        const AiAircraft* g = ghost();
        const std::int32_t requestTick = g->stream.front().dueTick - 100;
        switch (stage) {
        case Stage::idWaiting:
            ASSERT_TRUE(runUntil([requestTick] { return g_trafficTicks == requestTick; }));
            ASSERT_EQ(ghost()->simStatus, SimStatus::notInSim);
            // Taken in by the very tick in which the ghost asks for its creation.
            handOverDelayed(twinRenamed());
            tickAndStep(1);
            return;
        case Stage::requestWaiting:
            ASSERT_TRUE(runUntil([requestTick] { return g_trafficTicks == requestTick + 5; }));
            ASSERT_EQ(g_pendingLiveCreates.size(), 1u);
            break;
        case Stage::sent:
            ASSERT_TRUE(runUntil([] {
                return g_pendingLiveCreates.empty() && ghost()->simStatus == SimStatus::creationRequested;
            }));
            tickAndStep(1);  // the simulator has the request
            ASSERT_EQ(ghost()->objectId, 0u) << "not yet reported";
            break;
        case Stage::reported:
            ASSERT_TRUE(runUntil([] { return ghost()->objectId != 0; }));
            tickAndStep(50);
            ASSERT_EQ(ghost()->simStatus, SimStatus::creationRequested) << "still in its two seconds";
            break;
        }
        handOverDelayed(twinRenamed());
        tickAndStep(1);
    }

    static std::size_t objectsNamed(const std::string& tail)
    {
        const auto objects = si::objects();
        return static_cast<std::size_t>(
            std::count_if(objects.begin(), objects.end(), [&](const si::ObjectState& o) { return o.atcId == tail; }));
    }
    static std::size_t creationsNamed(const std::string& tail)
    {
        const auto calls = si::recordedCalls(si::CallKind::aiCreateNonAtcAircraft);
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const si::RecordedCall& c) {
            return c.text.find("\"" + tail + "\"") != std::string::npos;
        }));
    }
};

class GhostRemovedWhilePending : public PendingRemoval, public ::testing::WithParamInterface<StageCase> {};

TEST_P(GhostRemovedWhilePending, NeverFliesBesideItsTwin)
{
    const Stage stage = GetParam().stage;
    createTwin();
    si::clearRecording();
    renameTwinAt(stage);
    ASSERT_EQ(liveByKey(static_cast<std::int32_t>(twinHexid))->callsign, plainCallsign);
    EXPECT_TRUE(logHas("          KLM320_  is a ghost and will be removed, continue with KLM320"));
    if (stage != Stage::reported) {
        EXPECT_TRUE(logContains("removing act KLM320_ ")) << "the removal of an aircraft without an object is logged";
    }

    // Long enough for a creation, its two seconds and a removal many times over;
    // the ghost's data lasts far longer.
    for (int i = 0; i < 10; ++i) {
        tickAndStep(100);
        const AiAircraft* g = ghost();
        EXPECT_TRUE(g == nullptr || g->simStatus == SimStatus::beingRemoved) << "after " << (i + 1) * 100 << " ticks";
    }
    EXPECT_EQ(ghost(), nullptr) << "its record ended";
    EXPECT_EQ(objectsNamed(ghostCallsign), 0u) << "the ghost flies in the simulator";
    if (stage == Stage::idWaiting || stage == Stage::requestWaiting) {
        EXPECT_EQ(creationsNamed(ghostCallsign), 0u) << "a creation withdrawn in time never reaches the simulator";
    }
    EXPECT_EQ(objectsNamed(twinFirstCallsign), 1u) << "the twin flies on";
    EXPECT_TRUE(g_pendingLiveIds.empty());
    EXPECT_TRUE(g_pendingLiveCreates.empty());
}

INSTANTIATE_TEST_SUITE_P(Stages, GhostRemovedWhilePending,
                         ::testing::Values(StageCase{"IdWaiting", Stage::idWaiting},
                                           StageCase{"RequestWaiting", Stage::requestWaiting},
                                           StageCase{"Sent", Stage::sent},
                                           StageCase{"Reported", Stage::reported}),
                         [](const ::testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

// The exit right after the ghost's removal, its object made but not yet
// reported: the report handled by the exit's last drain, or only after the removals.
TEST_F(PendingRemoval, TheExitLeavesNoObjectOfAGhostRemovedBeforeItsReport)
{
    for (const bool reportedLate : {false, true}) {
        SCOPED_TRACE(reportedLate ? "reported after the removals" : "reported to the exit's drain");
        gf_resetTrafficState();
        connectSimulator();
        createTwin();
        ghostDueAtRemainder(10);
        // Ticks until the ghost's creation request has gone out, with no frame the simulator could make it in.
        const auto sent = [] {
            return g_pendingLiveCreates.empty() && ghost()->simStatus == SimStatus::creationRequested;
        };
        for (int i = 0; i < 600 && !sent(); ++i) {
            gf_trafficTick();
            gf_flushSimQueues();
        }
        ASSERT_EQ(creationsNamed(ghostCallsign), 1u);
        handOverDelayed(twinRenamed());
        gf_trafficTick();
        ASSERT_EQ(ghost()->simStatus, SimStatus::beingRemoved);
        // The simulator makes it; the aircraft around the user name it (the report of its creation).
        step(5);
        const auto identify = [] {
            gf_requestAircraftAround();
            step(2);
        };
        // The main loop has ended: from here only the exit handles the simulator's reports.
        if (!reportedLate) {
            identify();
        }
        gf_removeEveryAiAircraft();
        if (reportedLate) {
            identify();
        }
        EXPECT_EQ(gf_removeLateCreations(), reportedLate ? 1u : 0u);
        gf_flushSimQueues();
        step(5);
        EXPECT_EQ(objectsNamed(ghostCallsign), 0u) << "the ghost's object outlived the exit";
        EXPECT_TRUE(si::objects().empty()) << "an AI object outlived the exit";
    }
}

// The removals of whole groups, each as its caller starts it.
struct GroupRemovalCase {
    const char* name;
    void (*remove)();
};
void PrintTo(const GroupRemovalCase& c, std::ostream* os)
{
    *os << c.name;
}

class GroupRemovalWhileIdsWait : public PendingRemoval, public ::testing::WithParamInterface<GroupRemovalCase> {
protected:
    void SetUp() override
    {
        PendingRemoval::SetUp();
        gf_initTrafficState();  // as the run phase starts: the time shift's removals installed
        const std::lock_guard lock(g_standsMutex);
        g_parkAirport = AirportInfo{"EDDF", "FRA", frankfurt.lat, frankfurt.lon, 364};
        std::vector<Stand> stands;
        for (std::size_t i = 0; i < parked.size(); ++i) {
            stands.emplace_back("V" + std::to_string(150 + i), std::vector<StandOption>{}, standAt(i).lat,
                                standAt(i).lon, 1.0, 40, false, false, false);
            stands.back().number = static_cast<std::int32_t>(i + 1);
        }
        gf_replaceStandsLocked(std::move(stands));
    }
    void TearDown() override
    {
        gf_setTimeShift(0, true);
        gf_setTimeShiftTrafficRestart(nullptr);
        g_reloadRequested = false;
        PendingRemoval::TearDown();
    }

    struct Parked {
        std::uint32_t hexid;
        const char* callsign;
    };
    static constexpr std::array<Parked, 3> parked{
        {{0x484101, "KLM601"}, {0x484102, "KLM602"}, {0x484103, "KLM603"}}};
    // Stands 100 m apart, 1.5 km east of the user.
    static LatLon standAt(std::size_t i) { return offsetMetres(frankfurt, 0, 1500 + 100.0 * static_cast<double>(i)); }

    // Each aircraft standing on its stand, its creation considered at the next
    // tick ten past a creation slot, all three in that one tick.
    static std::int32_t parkAllAtOnce()
    {
        std::int32_t requestTick = g_trafficTicks + 1;
        while (requestTick % g_creationEveryTicks != 10) {
            ++requestTick;
        }
        constexpr std::int32_t standingLeadTicks = 100;
        for (std::size_t i = 0; i < parked.size(); ++i) {
            const LatLon at = offsetMetres(standAt(i), 5, 0);
            gf_intakeRecord(record(parked[i].hexid, parked[i].callsign, at, requestTick + standingLeadTicks, 2000));
            RtLiveRecord next = record(parked[i].hexid, parked[i].callsign, offsetMetres(at, 5, 0),
                                       requestTick + standingLeadTicks + ticksPer10s, 2010);
            next.point.track = 10;  // news for intake, though it stands
            gf_intakeRecord(next);
        }
        return requestTick;
    }
};

// Three parked aircraft asked for in one tick: one create request waits for its
// slot, two ids still wait for their requests when the group goes.
TEST_P(GroupRemovalWhileIdsWait, NoneOfTheGroupEverReachesTheSimulator)
{
    const std::int32_t requestTick = parkAllAtOnce();
    si::clearRecording();
    ASSERT_TRUE(runUntil([requestTick] { return g_trafficTicks == requestTick + 1; }));
    for (const Parked& p : parked) {
        const AiAircraft* a = liveByKey(static_cast<std::int32_t>(p.hexid));
        ASSERT_NE(a, nullptr) << p.callsign;
        ASSERT_EQ(a->simStatus, SimStatus::creationRequested) << p.callsign;
        ASSERT_EQ(a->motionState, MotionState::parked) << p.callsign;
    }
    // The tick made a create request of the last one asked for; its slot is 40 ticks away.
    ASSERT_EQ(g_pendingLiveIds.size(), 2u);
    ASSERT_EQ(g_pendingLiveCreates.size(), 1u);

    GetParam().remove();

    for (const Parked& p : parked) {
        EXPECT_EQ(liveByKey(static_cast<std::int32_t>(p.hexid)), nullptr) << p.callsign << " kept its record";
    }
    EXPECT_TRUE(g_pendingLiveIds.empty());
    EXPECT_TRUE(g_pendingLiveCreates.empty());
    {
        const std::lock_guard lock(g_standsMutex);
        for (const Stand& s : g_stands) {
            EXPECT_FALSE(s.taken) << s.id << " still taken";
        }
    }
    // Long enough for every creation, its report and its removal.
    tickAndStep(600);
    for (const Parked& p : parked) {
        EXPECT_EQ(creationsNamed(p.callsign), 0u) << p.callsign << " was created in the simulator";
    }
    EXPECT_TRUE(si::objects().empty());
    EXPECT_TRUE(g_liveAircraft.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Removals, GroupRemovalWhileIdsWait,
    // On the main loop's side the time shift removes at once.
    ::testing::Values(GroupRemovalCase{"TimeShift", [] { gf_setTimeShift(90, false); }},
                      GroupRemovalCase{"LeavingTheParkAirport", [] { gf_clearParkedAircraft(); }}),
    [](const ::testing::TestParamInfo<GroupRemovalCase>& info) { return std::string(info.param.name); });

}  // namespace
