// Connecting to the simulator stand-in: the open reply, the "Sim" event, the
// dispatch, a simulator that quits.

#include "standin_fixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace standin_test;

using StandinConnection = StandinTest;

namespace {

TEST_F(StandinConnection, OpenReplyNamesTheSimulator)
{
    struct Case {
        std::string name;
        std::uint32_t version[4];
    };
    // The numbers are major, minor, build major and build minor. Distinct values in the first two
    // cases would reveal fields that were swapped; the last one has a version of zeros, which must
    // be passed on like any other.
    const Case cases[] = {{"KittyHawk", {1, 37, 19, 0}}, {"SunRise", {1, 2, 7, 0}}, {"Kitty-Hawk.", {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        si::Scenario s;
        s.simulatorName = c.name;
        s.versionMajor = c.version[0];
        s.versionMinor = c.version[1];
        s.buildMajor = c.version[2];
        s.buildMinor = c.version[3];
        const sc::Handle h = connect(s);
        const auto list = drain(h);
        ASSERT_EQ(list.size(), 1u);
        const auto* open = list[0].as<sc::OpenInfo>();
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(list[0].id, sc::MessageId::open);
        EXPECT_EQ(open->applicationName, c.name);
        EXPECT_EQ(open->applicationVersionMajor, c.version[0]);
        EXPECT_EQ(open->applicationVersionMinor, c.version[1]);
        EXPECT_EQ(open->applicationBuildMajor, c.version[2]);
        EXPECT_EQ(open->applicationBuildMinor, c.version[3]);
    }
}

TEST_F(StandinConnection, VersionMismatchFollowsTheOpenReply)
{
    si::Scenario s;
    s.versionMismatch = true;
    // No frame is stepped, so both messages must be waiting as soon as the connection is made, the
    // open reply first.
    const auto list = drain(connect(s));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, sc::MessageId::open);
    const auto* e = list[1].as<sc::ExceptionInfo>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, sc::ExceptionCode::versionMismatch);
}

TEST_F(StandinConnection, NoSimulatorNoConnection)
{
    sc::Handle h{};
    // No scenario has been started here, so there is nothing to connect to. The handle must keep
    // its empty value, and the failed attempt is counted as a call all the same.
    EXPECT_NE(sc::open(h, "Zavik", 0), sc::ok);
    EXPECT_EQ(h, sc::Handle{});
    EXPECT_EQ(si::callCount(si::CallKind::open), 1u);
}

TEST_F(StandinConnection, SimEventAtOnceAndOnEveryChange)
{
    // The flight starts at 1 s and ends at 2 s; a second subscriber joins while it runs.
    si::Scenario s;
    si::ScenarioStep start;
    start.atSeconds = 1;
    start.action = si::StepAction::startFlight;
    start.latitude = 10;
    start.longitude = 20;
    si::ScenarioStep end;
    end.atSeconds = 2;
    end.action = si::StepAction::endFlight;
    s.steps = {start, end};
    const sc::Handle h = connect(s);
    sc::subscribeToSystemEvent(h, 201, "Sim");
    const auto simData = [](const std::vector<sc::Message>& list) {
        std::vector<std::uint32_t> data;
        for (const auto& m : list) {
            // The type check comes first because as() gives null for a message of another kind,
            // such as the open reply that is drained along with the first event.
            if (const auto* e = m.as<sc::EventInfo>(); e != nullptr && e->eventId == 201) {
                data.push_back(e->data);
            }
        }
        return data;
    };
    // The subscription itself is answered with the present state, 0 for no flight, before any time
    // has passed.
    EXPECT_EQ(simData(drain(h)), (std::vector<std::uint32_t>{0}));

    // Stops between the start at 1 s and the end at 2 s.
    si::stepSeconds(1.5);
    EXPECT_TRUE(si::flightRunning());
    EXPECT_EQ(simData(drain(h)), (std::vector<std::uint32_t>{1}));
    sc::Handle second{};
    ASSERT_EQ(sc::open(second, "Other", 0), sc::ok);
    sc::subscribeToSystemEvent(second, 201, "Sim");
    // A late subscriber gets the present state once, and not the 0 that came before it.
    EXPECT_EQ(simData(drain(second)), (std::vector<std::uint32_t>{1}));

    // The clock goes from 1.5 s to 2.5 s and passes the end of the flight, which both connections
    // must hear of.
    si::stepSeconds(1);
    EXPECT_EQ(simData(drain(h)), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(simData(drain(second)), (std::vector<std::uint32_t>{0}));
}

TEST_F(StandinConnection, FlightRunningAtTimeZeroIsReportedBeforeAnyFrame)
{
    const sc::Handle h = connect(airportScenario());
    sc::subscribeToSystemEvent(h, 201, "Sim");
    const auto events = only(drain(h), sc::MessageId::event);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].as<sc::EventInfo>()->data, 1u);
    // Shows that the event came from the subscription and not from a frame.
    EXPECT_EQ(si::frameNumber(), 0u);
}

TEST_F(StandinConnection, UnknownSystemEventIsAnException)
{
    const sc::Handle h = connect(si::Scenario{});
    // Takes the open reply away, so that the exception is the only message left to count.
    drain(h);
    // An unknown name still gives ok, because the request was sent. The refusal follows as an
    // exception that carries this call's packet id.
    ASSERT_EQ(sc::subscribeToSystemEvent(h, 299, "NoSuchEvent"), sc::ok);
    std::uint32_t packet = 0;
    ASSERT_EQ(sc::getLastSentPacketId(h, packet), sc::ok);
    const auto list = drain(h);
    ASSERT_EQ(list.size(), 1u);
    const auto* e = list[0].as<sc::ExceptionInfo>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, sc::ExceptionCode::nameUnrecognized);
    EXPECT_EQ(e->sendId, packet);
}

// Filled by lf_collect through the context pointer of the dispatch. throwAt counts messages from
// 1; the default of -1 matches no count, so nothing is thrown.
struct DispatchLog {
    std::vector<sc::MessageId> ids;
    std::vector<std::uint32_t> sizes;
    int throwAt = -1;
};

void lf_collect(const sc::Message* m, std::uint32_t size, void* context)
{
    auto* log = static_cast<DispatchLog*>(context);
    // Logged before the throw, so the message whose handler fails appears in the log too.
    log->ids.push_back(m->id);
    log->sizes.push_back(size);
    if (static_cast<int>(log->ids.size()) == log->throwAt) {
        throw std::runtime_error("handler fails");
    }
}

TEST_F(StandinConnection, DispatchHandsOutWhatWaitsAndAThrowLeavesTheRest)
{
    const sc::Handle h = connect(airportScenario());
    sc::subscribeToSystemEvent(h, 201, "Sim");
    sc::addToDataDefinition(h, defOnGround, "SIM ON GROUND", "Bool", sc::DataType::int64);
    sc::requestDataOnSimObject(h, reqOnGround, defOnGround, sc::userObject, sc::Period::once);
    si::stepFrames(1);  // open, Sim, the reply

    DispatchLog log;
    log.throwAt = 2;
    // Three messages wait and the handler throws on the second. That one counts as handed out and
    // is not delivered again; the third stays for the next dispatch.
    EXPECT_THROW(sc::callDispatch(h, lf_collect, &log), std::runtime_error);
    EXPECT_EQ(log.ids, (std::vector<sc::MessageId>{sc::MessageId::open, sc::MessageId::event}));
    EXPECT_EQ(si::waitingMessages(h), 1u);

    // Also sets throwAt back to -1, without which the log could throw again.
    log = {};
    EXPECT_EQ(sc::callDispatch(h, lf_collect, &log), sc::ok);
    EXPECT_EQ(log.ids, (std::vector<sc::MessageId>{sc::MessageId::objectData}));
    // For object data the size is that of the requested values, here one int64 of 8 bytes.
    EXPECT_EQ(log.sizes, (std::vector<std::uint32_t>{8}));
    EXPECT_EQ(sc::callDispatch(h, lf_collect, &log), sc::ok);  // nothing waits
    EXPECT_EQ(log.ids.size(), 1u);
}

TEST_F(StandinConnection, QuitEndsTheSimulator)
{
    si::Scenario s = airportScenario();
    si::ScenarioStep quit;
    quit.atSeconds = 2;
    quit.action = si::StepAction::quit;
    s.steps.push_back(quit);
    const sc::Handle h = ready(s);
    // Gives the simulator an aircraft to lose, as otherwise the check that the quit reports no
    // removals would prove nothing.
    const sc::ObjectId id = createAndWait(h, "Standin Airliner", "DLH4AB", onGroundAt(50.0333, 8.5706));
    ASSERT_NE(id, 0u);

    si::stepSeconds(2);
    EXPECT_TRUE(si::hasQuit());
    EXPECT_FALSE(si::flightRunning());
    const auto list = drain(h);
    ASSERT_FALSE(list.empty());
    // The quit must be the last message: a client may stop reading there without missing anything.
    EXPECT_EQ(list.back().id, sc::MessageId::quit);
    EXPECT_TRUE(only(list, sc::MessageId::objectAddRemove).empty());  // no removals reported at a quit

    // The connection stays open, but nothing reaches the simulator any more.
    EXPECT_EQ(si::openConnections(), 1u);
    EXPECT_NE(sc::requestDataOnSimObject(h, reqUser, defUser, sc::userObject, sc::Period::once), sc::ok);
    EXPECT_NE(sc::aiRemoveObject(h, id, reqRemove), sc::ok);
    // Passes no log, which lf_collect could not cope with. The dispatch has to fail before it
    // calls the handler.
    EXPECT_NE(sc::callDispatch(h, lf_collect, nullptr), sc::ok);
    sc::Handle again{};
    EXPECT_NE(sc::open(again, "Zavik", 0), sc::ok);
    // Closing still works after the quit, so a client can always give its connection back.
    EXPECT_EQ(sc::close(h), sc::ok);
}

TEST_F(StandinConnection, AGoneClientsAircraftLeaveTheSimulatorWithIt)
{
    // Traffic of the simulator's own stays whatever the clients do.
    si::Scenario s = airportScenario();
    si::ScenarioStep own;
    own.action = si::StepAction::addObject;
    own.atcId = "OWN1";
    own.latitude = 50.04;
    own.longitude = 8.57;
    s.steps.push_back(own);
    struct Case {
        const char* name;
        bool broken;  // the connection breaks (else the client closes it)
    };
    for (const Case& c : {Case{"closed", false}, Case{"broken", true}}) {
        SCOPED_TRACE(c.name);
        const sc::Handle a = ready(s);
        sc::Handle b{};
        ASSERT_EQ(sc::open(b, "Other", 0), sc::ok);
        subscribeAll(b);
        const sc::ObjectId a1 = createAndWait(a, "Standin Airliner", "A1", onGroundAt(50.0333, 8.5706));
        const sc::ObjectId a2 = createAndWait(a, "Standin Airliner", "A2", onGroundAt(50.0343, 8.5706));
        drain(b);  // the other client heard of both: its own creation comes next
        const sc::ObjectId b1 = createAndWait(b, "Standin Airliner", "B1", onGroundAt(50.0353, 8.5706));
        // An id of 0 stands for a failed creation, and one zero factor makes the product 0, so
        // this checks all three at once.
        ASSERT_NE(a1 * a2 * b1, 0u);
        // A creation still on its way when the client goes never arrives.
        ASSERT_EQ(sc::aiCreateNonAtcAircraft(a, "Standin Airliner", "A3", onGroundAt(50.0363, 8.5706), reqCreate),
                  sc::ok);
        // Clears what the other client has heard so far, so that the messages read after the loss
        // are about removals.
        drain(b);
        if (c.broken) {
            si::loseConnections();
        } else {
            ASSERT_EQ(sc::close(a), sc::ok);
        }
        si::stepFrames(5);
        std::vector<std::string> left;
        for (const si::ObjectState& o : si::objects()) {
            left.push_back(o.atcId);
        }
        std::sort(left.begin(), left.end());
        // With a closed connection only its own two aircraft go and B1 stays. When the connections
        // break, the second client is lost as well, so B1 goes too and only the simulator's own
        // traffic is left.
        const std::vector<std::string> stays = c.broken ? std::vector<std::string>{"OWN1"}
                                                        : std::vector<std::string>{"B1", "OWN1"};
        EXPECT_EQ(left, stays);
        // Every client is gone when the connections break; else the other one hears of each removal.
        std::vector<sc::ObjectId> removed;
        for (const sc::Message& m : only(drain(b), sc::MessageId::objectAddRemove)) {
            removed.push_back(m.as<sc::ObjectAddRemoveInfo>()->objectId);
        }
        std::sort(removed.begin(), removed.end());
        // Ids rise with each creation, so a1, a2 is already the sorted order. A3 is not in the
        // list, because an aircraft that never arrived has no removal to report.
        const std::vector<sc::ObjectId> told = c.broken ? std::vector<sc::ObjectId>{} : std::vector<sc::ObjectId>{a1, a2};
        EXPECT_EQ(removed, told);
        EXPECT_NE(sc::subscribeToSystemEvent(a, 201, "Sim"), sc::ok) << "the gone client's calls fail";
        // The second client's calls must succeed after a mere close of the first and fail once the
        // connections are broken.
        EXPECT_EQ(sc::subscribeToSystemEvent(b, 201, "Sim") == sc::ok, !c.broken);
        sc::close(b);
        // Ends this simulator so that the second round starts without aircraft or connections left
        // from the first.
        si::shutdown();
    }
}

TEST_F(StandinConnection, ClosedOrStaleHandleIsRefused)
{
    const sc::Handle h = connect(si::Scenario{});
    ASSERT_EQ(sc::close(h), sc::ok);
    EXPECT_NE(sc::close(h), sc::ok);
    EXPECT_NE(sc::subscribeToSystemEvent(h, 201, "Sim"), sc::ok);
    // Any value but the initial 0 would do: it shows that a refused call does not write to its
    // output.
    std::uint32_t packet = 7;
    EXPECT_NE(sc::getLastSentPacketId(h, packet), sc::ok);
    EXPECT_EQ(packet, 7u);

    // A handle of an earlier simulator finds nothing in a new one.
    const sc::Handle fresh = connect(si::Scenario{});
    // If handles were used again, the old one would reach the new connection and the next check
    // could not fail as it must.
    EXPECT_NE(fresh, h);
    EXPECT_NE(sc::subscribeToSystemEvent(h, 201, "Sim"), sc::ok);
}

}  // namespace

namespace {

// A client as the program runs it: one thread dispatches every millisecond and
// writes a position on every frame, while the test steps the simulator.
struct FrameWriter {
    // The handle and the object are set before the dispatching thread starts and are only read
    // afterwards. The frame count is written by that thread while the test reads it, so it is
    // atomic.
    sc::Handle handle{};
    sc::ObjectId object = 0;
    std::atomic<int> frames{0};
};

void lf_writeOnFrame(const sc::Message* m, std::uint32_t, void* context)
{
    auto* w = static_cast<FrameWriter*>(context);
    if (m->id != sc::MessageId::frame) {
        return;
    }
    const PositionBlock p{50.0, 8.5, 0, 0, 0, 2000, 0, 200};
    // Called from inside a dispatch on the same connection. The API must therefore not hold a
    // plain lock while it runs a handler, or this call would block for ever.
    sc::setDataOnSimObject(w->handle, defPosition, w->object, 0, 0, sizeof p, &p);
    // Counted after the write, so once the test sees 30 frames the 30 writes have been made.
    ++w->frames;
}

TEST_F(StandinConnection, HandlersOnAnotherThreadMayCallTheApi)
{
    FrameWriter writer;
    writer.handle = ready(airportScenario());
    writer.object = createAndWait(writer.handle, "Standin Airliner", "DLH4AB", onGroundAt(50.0333, 8.5706));
    ASSERT_NE(writer.object, 0u);
    // Forgets the calls made while connecting and creating, so that the count at the end covers
    // only this thread's writes.
    si::clearRecording();

    std::atomic<bool> stop{false};
    // From here to the join no ASSERT may be used: it would leave the function with the thread
    // still running, and destroying a joinable std::thread ends the program.
    std::thread dispatcher([&] {
        while (!stop) {
            sc::callDispatch(writer.handle, lf_writeOnFrame, &writer);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Steps without waiting for the dispatcher. Frames it has not taken yet must queue up and not
    // be dropped, or the count would stay below 30.
    for (int i = 0; i < 30; ++i) {
        si::stepFrames(1);
    }
    // Wait until the dispatcher has taken every frame (the bound only guards a hang).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (writer.frames < 30 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop = true;
    // Joined before the results are read and before writer and stop, which the thread uses by
    // reference, go out of scope.
    dispatcher.join();

    EXPECT_EQ(writer.frames, 30);
    EXPECT_EQ(si::recordedCalls(si::CallKind::setDataOnSimObject).size(), 30u);
    EXPECT_DOUBLE_EQ(si::object(writer.object)->altitudeFt, 2000);
}

}  // namespace
