// The request queues: creations paired with their callsign, refused titles,
// removals, positions once per frame, client events, the failure counter, and
// the try-lock of the flush and of the position hand-over.

#include "simlink_fixture.h"

#include "foundation/time/clock.h"
#include "simlink/connection/sim_ids.h"

#include <condition_variable>
#include <functional>
#include <future>
#include <thread>

using namespace simlink_test;

namespace {

// Base position for the created aircraft and the position updates. The tests shift it by small
// steps, so each write can be told from the others.
constexpr double lf_airportLat = 50.0333;
constexpr double lf_airportLon = 8.5706;

// The offset keeps several aircraft apart: at this latitude 0.01 degrees of longitude are about
// 700 m.
sc::InitialPosition lf_onGroundNearby(double eastDeg)
{
    sc::InitialPosition p;
    p.latitude = lf_airportLat;
    p.longitude = lf_airportLon + eastDeg;
    p.heading = 90;
    p.onGround = 1;
    return p;
}

// The eight doubles all differ in the calls below, so a swapped field would show when the block
// sent is compared.
AiPositionUpdate lf_position(std::uint32_t objectId, double lat, double lon)
{
    AiPositionUpdate p;
    p.latitude = lat;
    p.longitude = lon;
    p.pitch = -0.02;
    p.bank = 0.1;
    p.heading = 1.5;
    p.altitude = 3000;
    p.verticalSpeed = 10;
    p.airspeed = 180;
    p.objectId = objectId;
    return p;
}

// Holds g_simConnectMutex on a thread of its own until released, as a busy
// main thread would.
class LockHolder {
public:
    // Returns only after the thread has the mutex and whileHeld has finished, so a test can count
    // on the lock being busy from the next line on. A thread of its own is needed because the
    // test's thread runs the frame that has to find the lock taken.
    explicit LockHolder(std::function<void()> whileHeld = {})
        : thread_([this, whileHeld] {
              std::unique_lock lock(g_simConnectMutex);
              if (whileHeld) {
                  whileHeld();
              }
              {
                  std::lock_guard l(m_);
                  held_ = true;
              }
              cv_.notify_all();
              std::unique_lock l(m_);
              // The predicate also covers a release that comes before this wait begins, and
              // spurious wake-ups. The outer lock goes when the lambda ends.
              cv_.wait(l, [this] { return release_; });
          })
    {
        std::unique_lock l(m_);
        cv_.wait(l, [this] { return held_; });
    }
    ~LockHolder() { release(); }
    // May be called more than once: the destructor calls it again after a test did, and then there
    // is no thread left to join. Once the join returns, g_simConnectMutex is free.
    void release()
    {
        {
            std::lock_guard l(m_);
            release_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool held_ = false;
    bool release_ = false;
    // Must stay the last member. Members are initialized in the order of declaration, and the
    // thread uses the mutex, the condition variable and both flags as soon as it starts.
    std::thread thread_;
};

// The tests fill the queues as the main loop would, then step frames; each frame's flush sends
// what is queued. A creation needs two rounds: first the simulator adds the object and its id
// lands in g_newSimObjects, then a request for the surrounding aircraft brings the callsign that
// pairs it with its entry in g_sentAiCreates.
class SimQueues : public SimLinkTest {
protected:
    // Asks for the aircraft around the user, as the traffic tick does every 200 ms.
    static void requestAround()
    {
        // The connection is used under the same mutex as the flush. The answer comes with a later
        // frame, so callers step once afterwards.
        std::lock_guard lock(g_simConnectMutex);
        sc::requestDataOnSimObjectType(g_simConnect.load(), gf_simId(SimRequestId::aircraftAround),
                                       gf_simId(SimDefinitionId::aircraftAround), 50000, sc::ObjectType::aircraft);
    }

    // Queues a creation and runs frames until the simulator added the object; its id, 0 when none came.
    static std::uint32_t createAndAdd(const std::string& title, const std::string& tail, std::int32_t key,
                                      double eastDeg = 0.01)
    {
        gf_queueAiCreate(AiCreateRequest{lf_onGroundNearby(eastDeg), tail, title, key});
        // The loop ends at once if an id is already waiting, and that older id would be returned.
        // The caller must therefore have had earlier objects identified, which empties the list.
        // After ten frames without an object it gives up.
        for (int i = 0; i < 10 && g_newSimObjects.empty(); ++i) {
            step(1);
        }
        return g_newSimObjects.empty() ? 0 : g_newSimObjects.back();
    }

    // Creates, adds and identifies an aircraft; returns its object id.
    static std::uint32_t createdObject(const std::string& tail, std::int32_t key)
    {
        const std::uint32_t id = createAndAdd("Standin A320", tail, key);
        requestAround();
        step(1);
        // Drops the created message that the identification posted, so the tests count just the
        // messages they cause themselves.
        g_simMessages.clear();
        return id;
    }

    static void handOver(const std::vector<AiPositionUpdate>& positions)
    {
        // Stands for one tick of the traffic: it fills the buffer, then offers it to the sender.
        g_positionFill->insert(g_positionFill->end(), positions.begin(), positions.end());
        gf_handOverPositionBatch();
    }
};

// Follows a live and a static aircraft from the queue to the report. Being added is not enough for
// a report: the message comes only after the surrounding aircraft were requested and the callsign
// was read.
TEST_F(SimQueues, CreationIsPairedWithItsCallsignAndReported)
{
    struct Case {
        std::string tail;
        std::int32_t key;
        SimMessageKind kind;
    };
    const Case cases[] = {{"DLH4AB", 0x3C6A2B, SimMessageKind::liveCreated},
                          {"EWG7*", 17, SimMessageKind::staticCreated}};
    connect(airportScenario());
    step(1);
    double east = 0.01;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        g_simMessages.clear();
        si::clearRecording();
        // The offset grows before it is passed, so the two aircraft stand at 0.02 and 0.03
        // degrees.
        const std::uint32_t id = createAndAdd("Standin A320", c.tail, c.key, east += 0.01);
        ASSERT_GT(id, 1u);
        const auto creates = si::recordedCalls(si::CallKind::aiCreateNonAtcAircraft);
        ASSERT_EQ(creates.size(), 1u);
        EXPECT_EQ(creates[0].requestId, 104u);
        EXPECT_NE(creates[0].text.find("\"Standin A320\", \"" + c.tail + "\""), std::string::npos);
        ASSERT_EQ(g_sentAiCreates.size(), 1u);
        // This id is what a later refusal would be matched by, so it has to be the one of the
        // creation call itself.
        EXPECT_EQ(g_sentAiCreates[0].packetId, creates[0].packetId);
        EXPECT_TRUE(messages().empty());

        requestAround();
        step(1);
        const auto created = messagesOf(c.kind);
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0].objectId, id);
        EXPECT_EQ(created[0].key, c.key);
        EXPECT_EQ(created[0].value1, 0.0);
        // A live aircraft reports its height above ground as the second value; a static one
        // reports 0.
        EXPECT_EQ(created[0].value2, c.kind == SimMessageKind::liveCreated ? si::object(id)->aboveGroundFt : 0.0);
        EXPECT_TRUE(g_sentAiCreates.empty());
        EXPECT_TRUE(g_newSimObjects.empty());

        // Released at once; the three freezes went out with the same frame's flush.
        const auto o = si::object(id);
        // The optional must hold an object before it is dereferenced below, hence ASSERT instead
        // of EXPECT.
        ASSERT_TRUE(o.has_value());
        EXPECT_TRUE(o->aiReleased);
        for (const char* freeze : {"FREEZE_LATITUDE_LONGITUDE_SET", "FREEZE_ALTITUDE_SET", "FREEZE_ATTITUDE_SET"}) {
            EXPECT_EQ(o->lastEventData.at(freeze), 1u) << freeze;
        }
        EXPECT_EQ(callTexts(si::CallKind::aiReleaseControl),
                  std::vector<std::string>{"aiReleaseControl(" + std::to_string(id) + ", 103)"});
    }
}

// Two creations go out and one is refused. The failure must find its own entry by packet id and
// leave AFR34 in the list, where it still waits to be identified because no request for the
// surrounding aircraft was made.
TEST_F(SimQueues, RefusedTitleComesBackAsCreateFailed)
{
    si::Scenario s = airportScenario();
    s.failTitles = {"Broken Livery"};
    connect(s);
    step(1);
    gf_queueAiCreate(AiCreateRequest{lf_onGroundNearby(0.01), "BAW12", "Broken Livery", 0x400001});
    gf_queueAiCreate(AiCreateRequest{lf_onGroundNearby(0.02), "AFR34", "Standin A320", 0x400002});
    step(5);
    const auto failed = messagesOf(SimMessageKind::createFailed);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].key, 0x400001);
    ASSERT_EQ(g_sentAiCreates.size(), 1u);
    EXPECT_EQ(g_sentAiCreates[0].tailNumber, "AFR34");
}

TEST_F(SimQueues, UnknownPacketIdIsNeverMatched)
{
    si::Scenario s = airportScenario();
    s.failTitles = {"Broken Livery"};
    connect(s);
    step(1);
    // The creation itself succeeds, but reading its packet id fails once, so the entry is kept
    // with id 0.
    failNext(si::CallKind::getLastSentPacketId);
    gf_queueAiCreate(AiCreateRequest{lf_onGroundNearby(0.01), "BAW12", "Broken Livery", 0x400001});
    step(1);
    EXPECT_TRUE(logHas("===> GetLastSentPacketID"));
    ASSERT_EQ(g_sentAiCreates.size(), 1u);
    EXPECT_EQ(g_sentAiCreates[0].packetId, 0u);
    // The exception carries send id 0 as well. Were 0 compared like any other id, this would
    // wrongly report BAW12 as failed.
    si::injectException(sc::ExceptionCode::createObjectFailed, 0, 1);
    step(5);
    EXPECT_TRUE(messagesOf(SimMessageKind::createFailed).empty());
    EXPECT_EQ(g_sentAiCreates.size(), 1u);
}

// The call to the simulator is not the end of a removal: the message is posted when the
// simulator's own event about the removed object arrives, a few frames later.
TEST_F(SimQueues, RemovalEndsWithObjectRemoved)
{
    connect(airportScenario());
    step(1);
    const std::uint32_t id = createdObject("DLH4AB", 0x3C6A2B);
    si::clearRecording();
    gf_queueAiRemove(id);
    step(1);
    EXPECT_EQ(callTexts(si::CallKind::aiRemoveObject),
              std::vector<std::string>{"aiRemoveObject(" + std::to_string(id) + ", 105)"});
    step(3);
    const auto removed = messagesOf(SimMessageKind::objectRemoved);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].objectId, id);
    EXPECT_FALSE(si::object(id).has_value());
}

TEST_F(SimQueues, RemovalAtOrBelowTheUserIsRefused)
{
    gf_setTestClock(SystemTime{std::chrono::seconds(1748779200 + 45)});  // 12:00:45 UTC
    connect(airportScenario());
    // Raising the user's id to 2 lets ids 2 and 1 test both the equal and the lower case.
    g_userObjectId = 2;
    si::clearRecording();
    gf_queueAiRemove(2);
    gf_queueAiRemove(1);
    step(1);
    EXPECT_TRUE(callTexts(si::CallKind::aiRemoveObject).empty());
    EXPECT_TRUE(logHas("12:00:45!Simconnect call to remove AI ac with objectId 2"));
    EXPECT_TRUE(logHas("12:00:45!Simconnect call to remove AI ac with objectId 1"));
    // Takes the fixed time away again, so that it does not stay set for the tests that follow.
    gf_setTestClock(std::nullopt);
}

TEST_F(SimQueues, PositionsReachTheSimulatorOncePerFrame)
{
    connect(airportScenario());
    step(1);
    const std::uint32_t id = createdObject("DLH4AB", 0x3C6A2B);
    si::clearRecording();

    // At or below the user's id nothing is sent; the block is the eight doubles as they lie.
    g_userObjectId = 2;
    // Of the two entries the first has the user's id and is dropped, which leaves one write.
    handOver({lf_position(2, 1, 1), lf_position(id, lf_airportLat + 0.001, lf_airportLon)});
    step(1);
    auto writes = si::recordedCalls(si::CallKind::setDataOnSimObject);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].objectId, id);
    EXPECT_EQ(writes[0].definitionId, 402u);
    // The last number is the size of the block: eight doubles of 8 bytes make 64.
    EXPECT_EQ(writes[0].text, "setDataOnSimObject(402, " + std::to_string(id) + ", 0, 0, 64)");
    const AiPositionUpdate sent = lf_position(id, lf_airportLat + 0.001, lf_airportLon);
    EXPECT_EQ(writes[0].doubles(), (std::vector<double>{sent.latitude, sent.longitude, sent.pitch, sent.bank,
                                                        sent.heading, sent.altitude, sent.verticalSpeed,
                                                        sent.airspeed}));
    EXPECT_DOUBLE_EQ(si::object(id)->latitude, lf_airportLat + 0.001);

    // Nothing new handed over: the next frame sends nothing again.
    step(1);
    EXPECT_EQ(si::recordedCalls(si::CallKind::setDataOnSimObject).size(), 1u);

    // Two hand-overs before one frame: only the newer batch goes out.
    si::clearRecording();
    handOver({lf_position(id, lf_airportLat + 0.002, lf_airportLon)});
    // The second hand-over replaces the batch that was not sent yet instead of adding to it:
    // +0.002 is never written and +0.003 is. An old position would be worthless by then.
    handOver({lf_position(id, lf_airportLat + 0.003, lf_airportLon)});
    step(1);
    writes = si::recordedCalls(si::CallKind::setDataOnSimObject);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_DOUBLE_EQ(writes[0].doubles()[0], lf_airportLat + 0.003);
    EXPECT_DOUBLE_EQ(si::object(id)->latitude, lf_airportLat + 0.003);
}

TEST_F(SimQueues, BusyLockDropsPositionsAtLowFrameRates)
{
    struct Case {
        float frameRate;
        bool waits;
    };
    // A rate of 0 means that none was measured yet and counts as low. The hand-over gives up at 50
    // and waits at 60, so the limit lies between these two.
    const Case cases[] = {{0, false}, {30, false}, {50, false}, {60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameRate);
        gf_resetSimLink();
        g_simFrameRate = c.frameRate;
        g_positionFill->push_back(lf_position(100, 1, 2));
        auto holder = std::make_unique<LockHolder>();
        // Runs on another thread because the waiting case would otherwise block the test before it
        // could release the lock.
        auto handOver = std::async(std::launch::async, [] { gf_handOverPositionBatch(); });
        if (c.waits) {
            // Still not finished after 50 ms, so it is waiting for the mutex. After the release
            // the batch must arrive complete.
            EXPECT_EQ(handOver.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
            holder->release();
            handOver.wait();
            ASSERT_EQ(g_positionSend->size(), 1u);
            EXPECT_EQ((*g_positionSend)[0].objectId, 100u);
        } else {
            // Returns without the lock: the tick's positions are gone, nothing was handed over.
            EXPECT_EQ(handOver.wait_for(std::chrono::seconds(10)), std::future_status::ready);
            // Released before the future goes out of scope, since the destructor of a future from
            // std::async waits for its task.
            holder->release();
            EXPECT_TRUE(g_positionSend->empty());
        }
        // The buffer is emptied in both cases, so positions of a missed tick do not pile up into
        // the next one.
        EXPECT_TRUE(g_positionFill->empty());
    }
}

// The frame only tries the lock. When it is taken, the frame sends nothing and leaves the queues
// as they are, and the next frame sends everything.
TEST_F(SimQueues, BusyLockAtTheFrameDelaysEverythingByOneFrame)
{
    connect(airportScenario());
    step(1);
    const std::uint32_t a = createdObject("DLH1", 0x3C0001);
    const std::uint32_t b = createdObject("DLH2", 0x3C0002);
    si::clearRecording();

    // The holder stands for the main thread, queueing while it holds the lock.
    auto holder = std::make_unique<LockHolder>([a, b] {
        // Pushed straight into the containers, since this thread already holds the mutex that
        // guards them.
        g_positionSend->push_back(lf_position(a, lf_airportLat + 0.001, lf_airportLon));
        g_clientEventQueue.push_back({b, gf_simId(SimEventId::gearSet), 1});
        g_clientEventQueue.push_back({a, gf_simId(SimEventId::gearSet), 0});
        g_aiCreateQueue.push_back({lf_onGroundNearby(0.05), "DLH3", "Standin A320", 0x3C0003});
        g_aiRemoveQueue.push_back(b);
    });
    step(1);
    EXPECT_TRUE(allCallTexts().empty());

    holder->release();
    step(1);
    const auto calls = allCallTexts();
    const std::string as = std::to_string(a);
    const std::string bs = std::to_string(b);
    // The flush has a fixed order: positions, client events as queued, creations, removals.
    // Aircraft b thus still gets its gear event before it is removed. The packet id is read
    // directly after the creation because SimConnect gives the id of the last packet sent, and any
    // call in between would change it.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0], "setDataOnSimObject(402, " + as + ", 0, 0, 64)");
    EXPECT_EQ(calls[1], "transmitClientEvent(" + bs + ", 219, 1, 301, 0)");
    EXPECT_EQ(calls[2], "transmitClientEvent(" + as + ", 219, 0, 301, 0)");
    EXPECT_EQ(calls[3].rfind("aiCreateNonAtcAircraft(\"Standin A320\", \"DLH3\"", 0), 0u) << calls[3];
    EXPECT_EQ(calls[4].rfind("getLastSentPacketId()", 0), 0u) << calls[4];
    EXPECT_EQ(calls[5], "aiRemoveObject(" + bs + ", 105)");
}

// A flaps event is wrapped in two releases of the AI control, while the gear events of the
// previous test go out alone. The value 10240 is passed on unchanged.
TEST_F(SimQueues, FlapsAreSetBetweenTwoReleases)
{
    connect(airportScenario());
    step(1);
    const std::uint32_t id = createdObject("DLH4AB", 0x3C6A2B);
    const std::string ids = std::to_string(id);
    const auto queueFlaps = [id] {
        std::lock_guard lock(g_simConnectMutex);
        g_clientEventQueue.push_back({id, gf_simId(SimEventId::flapsSet), 10240});
    };

    si::clearRecording();
    queueFlaps();
    step(1);
    EXPECT_EQ(allCallTexts(), (std::vector<std::string>{"aiReleaseControl(" + ids + ", 103)",
                                                        "transmitClientEvent(" + ids + ", 217, 10240, 301, 0)",
                                                        "aiReleaseControl(" + ids + ", 103)"}));

    si::clearRecording();
    queueFlaps();
    // When the event fails, the second release is left out and the request is dropped from the
    // queue, not tried again with the next frame.
    failNext(si::CallKind::transmitClientEvent);
    step(1);
    EXPECT_EQ(allCallTexts(), (std::vector<std::string>{"aiReleaseControl(" + ids + ", 103)",
                                                        "transmitClientEvent(" + ids + ", 217, 10240, 301, 0)"}));
    EXPECT_TRUE(logHas("SimConnect TransmitClientEvent: 217 fails"));
    EXPECT_TRUE(g_clientEventQueue.empty());
}

// Needs no connection: no frame runs, so the queue can be read as it was filled. The seven lights
// of one call become seven events with the data 1, 0, 1, 0, 1, 1, 0. The calls for one light reuse
// the same event ids, 207 for nav and 211 for cabin, and the engine events carry 0.
TEST_F(SimQueues, LightsAndEnginesAreQueuedInOrder)
{
    const AiLights lights{1, 0, 1, 0, 1, 1, 0};
    gf_queueLights(300, lights);
    gf_queueNavLights(301, 1);
    gf_queueCabinLights(301, 0);
    gf_queueEngineStart(302);
    gf_queueEngineShutdown(303);
    std::vector<std::array<std::uint32_t, 3>> queued;
    for (const ClientEventRequest& e : g_clientEventQueue) {
        queued.push_back({e.objectId, e.eventId, e.data});
    }
    EXPECT_EQ(queued, (std::vector<std::array<std::uint32_t, 3>>{{300, 207, 1},
                                                                  {300, 206, 0},
                                                                  {300, 210, 1},
                                                                  {300, 208, 0},
                                                                  {300, 209, 1},
                                                                  {300, 212, 1},
                                                                  {300, 211, 0},
                                                                  {301, 207, 1},
                                                                  {301, 211, 0},
                                                                  {302, 220, 0},
                                                                  {303, 221, 0}}));
}

// Failed requests add up in one counter. The first two are only logged; the third marks the link
// as failed and asks for a restart in 10 seconds.
TEST_F(SimQueues, ThirdFailedRequestRestartsAndStopsSendingButRemovals)
{
    connect(airportScenario());
    step(1);
    const std::uint32_t keep = createdObject("DLH1", 0x3C0001);
    const std::uint32_t gone = createdObject("DLH2", 0x3C0002);
    // Exactly three failures are armed, one for each of the requests below.
    failNext(si::CallKind::requestDataOnSimObject, 3);

    gf_requestUserAircraft();
    gf_requestUserAircraft();
    EXPECT_EQ(g_simRequestErrors.load(), 2);
    EXPECT_FALSE(g_simConnectFailed.load());
    EXPECT_FALSE(logContains("SimConnect request error"));
    EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet);
    EXPECT_EQ(logCount("===> SimConnect request user ac position fails"), 2u);

    gf_requestUserAircraft();
    EXPECT_TRUE(logHas("SimConnect request error 3, see Log.txt"));
    EXPECT_TRUE(g_simConnectFailed.load());
    EXPECT_EQ(g_exitReason.load(), ExitReason::restart);
    EXPECT_EQ(g_exitDelaySeconds.load(), 10);

    // While the restart is pending no request is made, and the queues go unsent,
    // except the removals, so that no AI object is left behind in the simulator.
    const std::uint64_t requests = si::callCount(si::CallKind::requestDataOnSimObject);
    // Returns before it reaches the simulator, which the unchanged call count shows.
    gf_requestUserAircraft();
    EXPECT_EQ(si::callCount(si::CallKind::requestDataOnSimObject), requests);
    si::clearRecording();
    handOver({lf_position(keep, lf_airportLat + 0.001, lf_airportLon)});
    gf_queueEngineStart(keep);
    gf_queueAiCreate(AiCreateRequest{lf_onGroundNearby(0.05), "DLH3", "Standin A320", 0x3C0003});
    gf_queueAiRemove(gone);
    step(1);
    // The position, the engine start and the creation were queued before the removal, yet the
    // removal is the only call.
    EXPECT_EQ(allCallTexts(), std::vector<std::string>{"aiRemoveObject(" + std::to_string(gone) + ", 105)"});
    // The unsent entries are thrown away, not kept, so nothing builds up while the restart is
    // pending.
    EXPECT_TRUE(g_positionSend->empty());
    EXPECT_TRUE(g_clientEventQueue.empty());
    EXPECT_TRUE(g_aiCreateQueue.empty());
    EXPECT_TRUE(g_aiRemoveQueue.empty());
    step(3);
    EXPECT_FALSE(si::object(gone).has_value());
    EXPECT_TRUE(si::object(keep).has_value());
}

// Failed creations and removals feed the same counter as failed data requests. Two failures stay
// one below the limit of three, so no restart is due yet.
TEST_F(SimQueues, FailedCreationsAndRemovalsCount)
{
    connect(airportScenario());
    step(1);
    const std::uint32_t id = createdObject("DLH1", 0x3C0001);
    failNext(si::CallKind::aiCreateNonAtcAircraft);
    failNext(si::CallKind::aiRemoveObject);
    gf_queueAiCreate(AiCreateRequest{lf_onGroundNearby(0.05), "DLH3", "Standin A320", 0x3C0003});
    gf_queueAiRemove(id);
    step(1);
    // The number after hexid is the key in decimal: 0x3C0003 is 3932163.
    EXPECT_TRUE(logHas("! Simcon call to create ac in sim failed, hexid:3932163, liv: \"Standin A320\", callsign: DLH3"));
    EXPECT_TRUE(logContains("!Simconnect call to remove AI ac from sim failed, id " + std::to_string(id) + "?"));
    EXPECT_EQ(g_simRequestErrors.load(), 2);
    // A creation whose call failed leaves no entry, as there is no packet that a later exception
    // could refer to.
    EXPECT_TRUE(g_sentAiCreates.empty());
}

}  // namespace
