// The traffic tick, tick by tick: the pacing of removals and creations, the
// buffered-batch feed, the create requests, the position batch, the erase at
// the end of the tick and the requests to the simulator.

#include "traffic_fixture.h"

#include "foundation/geo.h"
#include "foundation/settings/lateral_range.h"
#include "traffic/intake/live_intake.h"
#include "traffic/tick/traffic_tick.h"

#include <algorithm>
#include <map>
#include <set>

using namespace traffic_test;

namespace {

// Drives gf_trafficTick directly and reads the queues it fills. Most tests connect no simulator,
// so nothing else empties those queues and what a tick adds can be counted exactly.
class TrafficTick : public TrafficTest {
protected:
    // Runs ticks and notes, per tick, how many removals and creations it handed to the simulator link.
    struct Handed {
        std::map<std::int32_t, std::vector<std::uint32_t>> removals;  // tick -> object ids
        std::map<std::int32_t, std::vector<std::string>> creations;   // tick -> tail numbers
    };
    // The tick number is read before the call because the tick moves the counter on. A tick that
    // hands over nothing gets no map entry, so comparing whole maps also proves that the ticks in
    // between stayed idle.
    static Handed runTicks(int n)
    {
        Handed h;
        for (int i = 0; i < n; ++i) {
            const std::int32_t t = g_trafficTicks;
            gf_trafficTick();
            for (const std::uint32_t id : queuedRemovals()) {
                h.removals[t].push_back(id);
            }
            for (const AiCreateRequest& r : queuedCreations()) {
                h.creations[t].push_back(r.tailNumber);
            }
            // Emptied after each tick, or an id handed over once would be noted again for every
            // later tick.
            clearSimQueues();
        }
        return h;
    }

    // Replaces the buffer's content. The hexid carries the record's index, so a test can tell from
    // which end records were taken. It locks the mutex itself, so callers must have released
    // theirs.
    static void placeBatch(std::size_t records)
    {
        const std::lock_guard lock(g_trafficBufferMutex);
        g_trafficBuffer.clear();
        for (std::size_t i = 0; i < records; ++i) {
            RtLiveRecord r;
            r.hexid = static_cast<std::uint32_t>(0x100000 + i);
            g_trafficBuffer.push_back(r);
        }
    }
    static std::size_t bufferLeft()
    {
        const std::lock_guard lock(g_trafficBufferMutex);
        return g_trafficBuffer.size();
    }
    // Ticks until the buffer is empty; the number of ticks that took records in.
    static int ticksTakingRecords(int limit)
    {
        int taking = 0;
        for (int i = 0; i < limit && bufferLeft() > 0; ++i) {
            // The intake count shows whether the tick took in anything; a tick that takes two
            // records still counts as one. The limit ends the loop if the feed never empties the
            // buffer.
            const std::int64_t before = gf_intakeCount();
            gf_trafficTick();
            taking += gf_intakeCount() > before ? 1 : 0;
        }
        return taking;
    }
};

TEST_F(TrafficTick, OneRemovalEvery10TicksAndOneCreationEvery50WithTheRemoval)
{
    for (std::uint32_t id = 101; id <= 107; ++id) {
        g_removalQueue.push_back(id);
    }
    g_pendingLiveCreates = {request("KLM1", 0x484001), request("KLM2", 0x484002)};
    // Ticks 0 to 100: the seven removals use the slots 0 to 60, and the slots after that find the
    // queue empty. At tick 50 the removal of 106 and the creation of KLM2 go out together.
    const Handed h = runTicks(101);
    const std::map<std::int32_t, std::vector<std::uint32_t>> removals{
        {0, {101}}, {10, {102}}, {20, {103}}, {30, {104}}, {40, {105}}, {50, {106}}, {60, {107}}};
    EXPECT_EQ(h.removals, removals) << "oldest first";
    const std::map<std::int32_t, std::vector<std::string>> creations{{0, {"KLM1"}}, {50, {"KLM2"}}};
    EXPECT_EQ(h.creations, creations) << "a creation slot is a removal slot too";
    EXPECT_EQ(g_trafficTicks, 101);
}

TEST_F(TrafficTick, LiveCreationsGoBeforeStaticOnes)
{
    g_pendingLiveCreates = {request("KLM1", 0x484001), request("KLM2", 0x484002)};
    g_pendingStaticCreates = {request("DLH1*", 1), request("DLH2*", 2)};
    // Ticks 0 to 119 hold three creation slots. Both live requests go first, and DLH1* gets the
    // slot at 100.
    Handed h = runTicks(120);
    EXPECT_EQ(h.creations, (std::map<std::int32_t, std::vector<std::string>>{
                               {0, {"KLM1"}}, {50, {"KLM2"}}, {100, {"DLH1*"}}}));
    // A live request that arrives meanwhile takes the next slot.
    g_pendingLiveCreates.push_back(request("KLM3", 0x484003));
    // The clock stands at 120, so 81 ticks reach up to 200 and cover the slots 150 and 200. KLM3
    // came after DLH2* was queued and still goes before it.
    h = runTicks(81);
    EXPECT_EQ(h.creations,
              (std::map<std::int32_t, std::vector<std::string>>{{150, {"KLM3"}}, {200, {"DLH2*"}}}));
}

TEST_F(TrafficTick, ABufferedBatchIsWorkedOffFromItsBackOneOrTwoRecordsATick)
{
    struct Case {
        std::size_t records;
        int ticks;
    };
    // Batches above 150 records are fed two at a time. 151 records take 75 ticks of two and one of
    // a single record, 76 in all; 150 records take 150 ticks.
    for (const Case c : {Case{151, 76}, Case{150, 150}, Case{1, 1}}) {
        SCOPED_TRACE(c.records);
        placeBatch(c.records);
        {
            const std::lock_guard lock(g_trafficBufferMutex);
            g_bufferTicks = 1000;  // long after the last batch: the next check starts it
            g_bufferLeft = 0;
        }
        // Runs on to the tick that starts the batch. That tick only sets the count, so the intake
        // counted from here covers the whole batch.
        while (g_bufferLeft == 0) {
            gf_trafficTick();
        }
        EXPECT_EQ(g_bufferLeft, static_cast<std::int64_t>(c.records)) << "the start takes nothing in";
        EXPECT_EQ(g_bufferTwoPerTick, c.records > 150);
        const std::int64_t before = gf_intakeCount();
        gf_trafficTick();
        const std::size_t perTick = c.records > 150 ? 2 : 1;
        ASSERT_EQ(bufferLeft(), c.records - perTick);
        // back() on an empty vector is undefined, and the batch of one record is already used up
        // here.
        if (bufferLeft() > 0) {
            // Taken from the back: the first records of the batch are still there.
            const std::lock_guard lock(g_trafficBufferMutex);
            // With 151 records, two are gone and the last one left has index 148.
            EXPECT_EQ(g_trafficBuffer.back().hexid, 0x100000 + c.records - perTick - 1);
        }
        // The 1 is the tick already run by hand above. For 151 records, the 149 left need another
        // 75.
        EXPECT_EQ(1 + ticksTakingRecords(1000), c.ticks);
        EXPECT_EQ(gf_intakeCount() - before, static_cast<std::int64_t>(c.records));
        EXPECT_EQ(g_bufferLeft, 0);
    }
}

TEST_F(TrafficTick, ABatchStartsOnlyAfter200TicksOnATenthTick)
{
    {
        const std::lock_guard lock(g_trafficBufferMutex);
        // The next tick counts 205, so the first tenth tick beyond 200 is 210.
        g_bufferTicks = 204;
    }
    placeBatch(3);
    gf_trafficTick();  // 205: the batch is placed while the feed waits
    // Ticks 206 to 209: the wait of 200 is over, but none of them is a tenth tick.
    for (int i = 0; i < 4; ++i) {
        gf_trafficTick();
        EXPECT_EQ(g_bufferLeft, 0) << g_bufferTicks;
    }
    gf_trafficTick();
    EXPECT_EQ(g_bufferTicks, 0) << "started at 210";
    EXPECT_EQ(g_bufferLeft, 3);
    for (int i = 0; i < 3; ++i) {
        gf_trafficTick();
    }
    placeBatch(2);
    // Three ticks have passed since the start, so 197 more bring the counter to exactly 200. That
    // is a tenth tick, but the rule asks for more than 200, so the batch waits until 210.
    for (int i = 0; i < 200 - 3; ++i) {
        gf_trafficTick();
    }
    EXPECT_EQ(g_bufferLeft, 0) << "200 ticks after the last start: not yet";
    for (int i = 0; i < 10; ++i) {
        gf_trafficTick();
    }
    EXPECT_EQ(g_bufferTicks, 0) << "the next tenth tick after 200 starts it";
    EXPECT_EQ(g_bufferLeft, 2);
}

TEST_F(TrafficTick, ARestartInTheMiddleOfABatchLeavesNoRecordsToTakeIn)
{
    placeBatch(10);
    {
        const std::lock_guard lock(g_trafficBufferMutex);
        g_bufferTicks = 209;
    }
    // The first tick counts 210 and starts the batch, the next three take one record each: 10 - 3
    // = 7 are left.
    for (int i = 0; i < 4; ++i) {
        gf_trafficTick();
    }
    ASSERT_EQ(g_bufferLeft, 7);
    gf_resetTrafficState();
    EXPECT_EQ(g_bufferLeft, 0);
    EXPECT_EQ(g_bufferTicks, 0);
    EXPECT_FALSE(g_bufferTwoPerTick);
    EXPECT_EQ(bufferLeft(), 0U);
    const std::int64_t before = gf_intakeCount();
    // Long enough to pass the next possible start at 210, so a leftover record would have been
    // taken in.
    for (int i = 0; i < 300; ++i) {
        gf_trafficTick();
    }
    EXPECT_EQ(gf_intakeCount(), before);

    // Counted records without their buffer are given up, never read.
    {
        const std::lock_guard lock(g_trafficBufferMutex);
        // A count that does not match the empty buffer. The next tick must set it to 0 without an
        // intake.
        g_bufferLeft = 5;
    }
    gf_trafficTick();
    EXPECT_EQ(g_bufferLeft, 0);
    EXPECT_EQ(gf_intakeCount(), before);
}

TEST_F(TrafficTick, ARequestedCreationBecomesACreateRequestFromTheBack)
{
    AiAircraft a = live(0x484001, "KLM1", SimStatus::creationRequested, 0, 52.3, 4.76);
    a.altitude = 1200;
    a.pitch = -0.05;
    a.bank = 0.1;
    a.heading = g_pi / 2;
    a.liveryTitle = "Livery KLM";
    g_liveAircraft.push_back(a);
    g_liveAircraft.push_back(live(0x484002, "KLM2", SimStatus::creationRequested));
    g_liveAircraft.push_back(live(0x484003, "KLM3", SimStatus::beingRemoved));
    // Worked from the back, one id per tick: first KLM1, then the id without an aircraft, then
    // KLM2, and last KLM3, whose removal has begun. An id that makes no request still uses up its
    // tick.
    g_pendingLiveIds = {0x484003, 0x484002, 0x999999, 0x484001};

    gf_trafficTick();
    // Tick 0 is also a creation slot, yet the request is still here: the slot is served before new
    // requests are made in the same tick.
    ASSERT_EQ(g_pendingLiveCreates.size(), 1U);
    const AiCreateRequest& r = g_pendingLiveCreates.front();
    EXPECT_EQ(r.tailNumber, "KLM1");
    EXPECT_EQ(r.title, "Livery KLM");
    EXPECT_EQ(r.key, 0x484001);
    EXPECT_DOUBLE_EQ(r.initPosition.latitude, 52.3);
    EXPECT_DOUBLE_EQ(r.initPosition.longitude, 4.76);
    EXPECT_DOUBLE_EQ(r.initPosition.altitude, 1200);
    // The aircraft holds its angles in radians and the simulator is given degrees, so a heading of
    // pi / 2 becomes 90.
    EXPECT_DOUBLE_EQ(r.initPosition.pitch, -0.05 * g_radToDeg);
    EXPECT_DOUBLE_EQ(r.initPosition.bank, 0.1 * g_radToDeg);
    EXPECT_DOUBLE_EQ(r.initPosition.heading, 90);
    EXPECT_EQ(r.initPosition.onGround, 0U);
    EXPECT_EQ(r.initPosition.airspeed, 0U);

    gf_trafficTick();
    EXPECT_EQ(g_pendingLiveCreates.size(), 1U) << "an id whose aircraft is gone makes no request";
    gf_trafficTick();
    EXPECT_EQ(g_pendingLiveCreates.size(), 2U);
    EXPECT_EQ(g_pendingLiveCreates.back().tailNumber, "KLM2");
    gf_trafficTick();
    EXPECT_EQ(g_pendingLiveCreates.size(), 2U) << "an aircraft whose removal has started makes no request";
    EXPECT_TRUE(g_pendingLiveIds.empty());
}

TEST_F(TrafficTick, EveryAircraftInTheSimulatorGetsOnePositionEachTick)
{
    const struct {
        const char* callsign;
        SimStatus status;
    } list[] = {{"A1", SimStatus::inSim},       {"A2", SimStatus::creationRequested}, {"A3", SimStatus::inSim},
                {"A4", SimStatus::beingRemoved}, {"A5", SimStatus::recreating},        {"A6", SimStatus::inSim}};
    std::uint32_t id = 200;
    for (const auto& e : list) {
        // Raised before use, so the ids run from 201 to 206, and those in the simulator are 201,
        // 203 and 206. Latitude and altitude are derived from the id, which lets the loop below
        // spot values swapped between aircraft.
        ++id;
        AiAircraft a = live(static_cast<std::int32_t>(0x484000 + id), e.callsign, e.status, id, 50 + id * 0.01, 8);
        a.altitude = id;
        a.verticalSpeed = 5;
        a.trueAirspeed = 140;
        a.heading = 1;
        // Its front point is not due yet and the segment has no steps: the motion holds it where it is.
        a.stream.front().dueTick = 1 << 30;
        g_liveAircraft.push_back(a);
    }
    for (int tick = 0; tick < 5; ++tick) {
        gf_trafficTick();
        const std::vector<AiPositionUpdate> sent = sentPositions();
        ASSERT_EQ(sent.size(), 3U) << "one each, the last tick's replaced";
        const std::uint32_t ids[] = {201, 203, 206};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(sent[i].objectId, ids[i]);
            EXPECT_DOUBLE_EQ(sent[i].latitude, 50 + ids[i] * 0.01);
            EXPECT_DOUBLE_EQ(sent[i].longitude, 8);
            EXPECT_DOUBLE_EQ(sent[i].altitude, ids[i]);
            EXPECT_DOUBLE_EQ(sent[i].heading, 1);
            EXPECT_DOUBLE_EQ(sent[i].verticalSpeed, 5);
            EXPECT_DOUBLE_EQ(sent[i].airspeed, 140);
        }
        // sentPositions has released the mutex by now, so it can be locked again for the other
        // buffer. An empty fill buffer shows that the batch was handed over whole and the next
        // tick starts afresh.
        const std::lock_guard lock(g_simConnectMutex);
        EXPECT_TRUE(g_positionFill->empty());
    }
}

TEST_F(TrafficTick, AircraftMarkedForErasingGoAtTheEndOfTheTickInOrder)
{
    for (const char* cs : {"A1", "A2", "A3", "A4", "A5"}) {
        // cs[1] is the digit's character code, so A1 gets object id 300 + 49 = 349; all that
        // matters is that keys and ids differ.
        g_liveAircraft.push_back(live(0x484000 + cs[1], cs, SimStatus::inSim, 300 + cs[1]));
    }
    // Indexes 1 and 3 are A2 and A4. They are not neighbours, so an erase that skips elements or
    // changes the order would show in the list below.
    g_liveAircraft[1].erase = true;
    g_liveAircraft[3].erase = true;
    gf_trafficTick();
    EXPECT_EQ(liveCallsigns(), (std::vector<std::string>{"A1", "A3", "A5"}));
    EXPECT_EQ(sentPositions().size(), 5U) << "the erased ones still had this tick's position";
    gf_trafficTick();
    EXPECT_EQ(sentPositions().size(), 3U);
}

TEST_F(TrafficTick, WithTheLinkFailedNothingIsAskedButTheQueuesStillFill)
{
    // Connects first and only then marks the link as failed, so the missing requests are due to
    // the flag and not to a missing connection. Clearing the recording drops the calls made while
    // connecting.
    connectSimulator();
    g_simConnectFailed = true;
    si::clearRecording();
    g_removalQueue = {150};
    g_pendingLiveCreates = {request("KLM1", 0x484001)};
    g_liveAircraft.push_back(live(0x484002, "KLM2", SimStatus::inSim, 151));
    gf_trafficTick();
    EXPECT_TRUE(si::recordedCalls(si::CallKind::requestDataOnSimObjectType).empty());
    EXPECT_TRUE(si::recordedCalls(si::CallKind::requestDataOnSimObject).empty());
    EXPECT_EQ(queuedRemovals(), std::vector<std::uint32_t>{150});
    EXPECT_EQ(queuedCreations().size(), 1U);
    EXPECT_EQ(sentPositions().size(), 1U);
}

TEST_F(TrafficTick, TheAircraftAroundEvery20TicksAndTheUserEvery100)
{
    connectSimulator();
    gf_setLateralRange(25);
    si::clearRecording();
    // 121 ticks from 380 cover 380 to 500, both ends included. At 400 and 500 both requests fall
    // due in the same tick.
    g_trafficTicks = 380;
    std::vector<std::int32_t> around;
    std::vector<std::int32_t> user;
    for (int i = 0; i < 121; ++i) {
        const std::int32_t t = g_trafficTicks;
        // Comparing the number of recorded calls before and after the tick tells which tick made a
        // request, since the recording itself is not read by tick.
        const std::size_t a = si::recordedCalls(si::CallKind::requestDataOnSimObjectType).size();
        const std::size_t u = si::recordedCalls(si::CallKind::requestDataOnSimObject).size();
        gf_trafficTick();
        if (si::recordedCalls(si::CallKind::requestDataOnSimObjectType).size() > a) {
            around.push_back(t);
        }
        if (si::recordedCalls(si::CallKind::requestDataOnSimObject).size() > u) {
            user.push_back(t);
        }
    }
    EXPECT_EQ(around, (std::vector<std::int32_t>{380, 400, 420, 440, 460, 480, 500}));
    EXPECT_EQ(user, (std::vector<std::int32_t>{400, 500}));
    const auto calls = si::recordedCalls(si::CallKind::requestDataOnSimObjectType);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].text, "requestDataOnSimObjectType(101, 404, 56300, aircraft)");
    for (const auto& c : si::recordedCalls(si::CallKind::requestDataOnSimObject)) {
        EXPECT_EQ(c.requestId, 109U);
    }
}

TEST_F(TrafficTick, AFailedAircraftAroundRequestIsLoggedAndCounted)
{
    connectSimulator();
    failNext(si::CallKind::requestDataOnSimObjectType);
    // Tick 20 is due for the aircraft around but not for the user's request, so the one error
    // counted belongs to the call that was made to fail.
    g_trafficTicks = 20;
    gf_trafficTick();
    EXPECT_TRUE(logHas("===> SimConnect request ac within range fails"));
    EXPECT_EQ(g_simRequestErrors, 1);
}

}  // namespace
