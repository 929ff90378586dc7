// What the stand-in records of the client's calls, and the failures it injects.

#include "standin_fixture.h"

#include <filesystem>

using namespace standin_test;

namespace {

using StandinRecording = StandinTest;

// Reduces the calls to their texts, so that a whole sequence is compared in one expectation and a
// failure prints both lists.
std::vector<std::string> lf_texts(const std::vector<si::RecordedCall>& calls)
{
    std::vector<std::string> texts;
    for (const auto& c : calls) {
        texts.push_back(c.text);
    }
    return texts;
}

// Starts from connect and not ready, so that the recording holds just the calls written out here.
// No frame is stepped, and the calls that name object 100 still have to return ok: a call's result
// says that it was sent, not that it worked.
TEST_F(StandinRecording, EveryCallInOrderWithItsArguments)
{
    const sc::Handle h = connect(airportScenario());
    sc::subscribeToSystemEvent(h, 201, "Sim");
    sc::addToDataDefinition(h, defOnGround, "SIM ON GROUND", "Bool", sc::DataType::int64);
    sc::mapClientEventToSimEvent(h, 219, "GEAR_SET");
    sc::addClientEventToNotificationGroup(h, 301, 219, true);
    sc::setNotificationGroupPriority(h, 301, sc::highestGroupPriority);
    sc::requestDataOnSimObject(h, reqOnGround, defOnGround, sc::userObject, sc::Period::second);
    sc::requestDataOnSimObjectType(h, reqAround, defOnGround, 84080, sc::ObjectType::aircraft);
    sc::aiCreateNonAtcAircraft(h, "Standin Airliner", "DLH4AB", onGroundAt(50.5, 8.25), reqCreate);
    std::uint32_t packet = 0;
    // Asked for straight after the creation, because the next call that sends something would
    // replace the number.
    sc::getLastSentPacketId(h, packet);
    sc::transmitClientEvent(h, 100, 219, 1, 301, 0);
    sc::aiReleaseControl(h, 100, 103);
    sc::aiSetAircraftFlightPlan(h, 100, "orig_dest/100.pln", 110);
    sc::aiRemoveObject(h, 100, reqRemove);
    sc::unsubscribeFromSystemEvent(h, 201);
    sc::clearDataDefinition(h, defOnGround);
    sc::close(h);

    // Read after close, so the recording has to outlast the connection it describes.
    const auto calls = si::recordedCalls();
    // Arguments left out in the calls above appear with their defaults, such as the four zeros
    // after "second". The packet id is 8 because the creation is the eighth call after open, which
    // takes no number itself.
    EXPECT_EQ(lf_texts(calls),
              (std::vector<std::string>{
                  "open(\"Zavik\", 0)",
                  "subscribeToSystemEvent(201, \"Sim\")",
                  "addToDataDefinition(409, \"SIM ON GROUND\", \"Bool\", int64, 0, unused)",
                  "mapClientEventToSimEvent(219, \"GEAR_SET\")",
                  "addClientEventToNotificationGroup(301, 219, maskable)",
                  "setNotificationGroupPriority(301, 1)",
                  "requestDataOnSimObject(108, 409, 0, second, 0, 0, 0, 0)",
                  "requestDataOnSimObjectType(101, 409, 84080, aircraft)",
                  "aiCreateNonAtcAircraft(\"Standin Airliner\", \"DLH4AB\", 50.5, 8.25, 0, 0, 0, 90, 1, 0, 104)",
                  "getLastSentPacketId() = 8",
                  "transmitClientEvent(100, 219, 1, 301, 0)",
                  "aiReleaseControl(100, 103)",
                  "aiSetAircraftFlightPlan(100, \"orig_dest/100.pln\", 110)",
                  "aiRemoveObject(100, 105)",
                  "unsubscribeFromSystemEvent(201)",
                  "clearDataDefinition(409)",
                  "close()",
              }));
    // The list counts from 0 with open in front, so index 8 is the creation, 9 the question for
    // the packet id and 10 the transmitted event. A call added above would move these indexes.
    EXPECT_EQ(calls[8].packetId, packet);
    EXPECT_EQ(calls[8].requestId, reqCreate);
    EXPECT_EQ(calls[9].packetId, 0u);  // asking for the packet id sends nothing
    EXPECT_EQ(calls[10].objectId, 100u);
    EXPECT_EQ(calls[10].eventId, 219u);
    // The open and close records carry the connection's handle too, so the loop needs no exception
    // for them.
    for (const auto& c : calls) {
        EXPECT_EQ(c.result, sc::ok) << c.text;
        EXPECT_EQ(c.handle, static_cast<std::uint32_t>(h));
    }
}

TEST_F(StandinRecording, WritesCarryTheirBlockAndFrame)
{
    const sc::Handle h = ready(airportScenario());
    const sc::ObjectId id = createAndWait(h, "Standin Airliner", "DLH4AB", onGroundAt(50.0333, 8.5706));
    si::clearRecording();
    for (int frame = 0; frame < 3; ++frame) {
        const PositionBlock p{50.0 + frame, 8.5, 0, 0, 0, 1000, 0, 150};
        // p is a new local in each round and is gone by the time the recording is read, so the
        // record must hold its own copy of the bytes.
        sc::setDataOnSimObject(h, defPosition, id, 0, 0, sizeof p, &p);
        // One frame between writes gives each its own frame number, which the check below relies
        // on: write i lies i frames after write 0.
        si::stepFrames(1);
    }
    const auto writes = si::recordedCalls(si::CallKind::setDataOnSimObject);
    // Fatal on a mismatch, since the loop below uses writes[0] and expects three rounds.
    ASSERT_EQ(writes.size(), 3u);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].objectId, id);
        EXPECT_EQ(writes[i].definitionId, defPosition);
        EXPECT_EQ(writes[i].frame, writes[0].frame + i);
        // Decodes the recorded bytes as doubles again. The latitudes are 50, 51 and 52, so a
        // record that shared another write's bytes would be noticed.
        EXPECT_EQ(writes[i].doubles(), (std::vector<double>{50.0 + static_cast<double>(i), 8.5, 0, 0, 0, 1000, 0, 150}));
    }
}

// Takes each message handed over and does nothing with it; the tests that use it are about the
// polling itself.
void lf_ignore(const sc::Message*, std::uint32_t, void*) {}

TEST_F(StandinRecording, EmptyDispatchPollsAreOnlyCounted)
{
    // connect leaves the open reply waiting, which gives the first poll something to fetch. After
    // ready the queue would be empty from the start.
    const sc::Handle h = connect(si::Scenario{});
    sc::callDispatch(h, lf_ignore, nullptr);  // the open reply
    for (int i = 0; i < 5; ++i) {
        sc::callDispatch(h, lf_ignore, nullptr);
    }
    // One poll with a message and five without make 6 in the count, while just the one that found
    // a message is kept as a record.
    EXPECT_EQ(si::callCount(si::CallKind::callDispatch), 6u);
    EXPECT_EQ(lf_texts(si::recordedCalls(si::CallKind::callDispatch)),
              (std::vector<std::string>{"callDispatch() 1 waiting"}));
}

TEST_F(StandinRecording, LimitDropsTheOldest)
{
    si::Scenario s;
    // Five calls are made: open and four unsubscriptions. With room for three, open and the call
    // for event 1 drop out, leaving 2, 3 and 4. The events were not subscribed to, which makes no
    // difference to the recording.
    s.recordingLimit = 3;
    const sc::Handle h = connect(s);
    for (sc::EventId id = 1; id <= 4; ++id) {
        sc::unsubscribeFromSystemEvent(h, id);
    }
    EXPECT_EQ(lf_texts(si::recordedCalls()),
              (std::vector<std::string>{"unsubscribeFromSystemEvent(2)", "unsubscribeFromSystemEvent(3)",
                                        "unsubscribeFromSystemEvent(4)"}));
}

// The demo runs for as long as its user likes: its simulator keeps no calls,
// only their counts, so their memory does not grow with the run.
TEST_F(StandinRecording, TheDemoScenarioKeepsNoCalls)
{
    // Loads the demo's real file and not a copy, so the test fails if its setting for the
    // recording is changed.
    si::Scenario demo = si::loadScenarioFile(std::filesystem::path(ZAVIK_SOURCE_DIR) / "tools" / "demo" /
                                             "simulator-scenario.json");
    demo.trace.reset();  // its trace file would go beside the scenario, into the source tree
    const sc::Handle h = connect(demo);
    for (sc::EventId id = 1; id <= 4; ++id) {
        sc::unsubscribeFromSystemEvent(h, id);
    }
    si::stepSeconds(5);
    // The count must go on although no record is kept, so counts can't be taken from the length of
    // the list.
    EXPECT_EQ(si::callCount(si::CallKind::unsubscribeFromSystemEvent), 4u);
    EXPECT_TRUE(si::recordedCalls().empty());
}

TEST_F(StandinRecording, InjectedFailuresTakeTheNthCallsOfAKind)
{
    const sc::Handle h = ready(airportScenario());
    // The numbers are the first call to fail, counted from 1, and how many fail: {2, 2} hits the
    // second and third calls.
    si::injectFailure({si::CallKind::requestDataOnSimObject, 2, 2});
    std::vector<sc::Status> results;
    for (int i = 0; i < 5; ++i) {
        // Each request gets an id of its own (109, 1109, 2109 and so on), so they stay separate
        // requests and the replies can be counted.
        results.push_back(sc::requestDataOnSimObject(h, reqUser + static_cast<sc::RequestId>(i) * 1000, defUser,
                                                     sc::userObject, sc::Period::once));
    }
    EXPECT_EQ(results, (std::vector<sc::Status>{sc::ok, sc::failed, sc::failed, sc::ok, sc::ok}));
    // A failed call sends nothing and gets no reply.
    const auto calls = si::recordedCalls(si::CallKind::requestDataOnSimObject);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1].result, sc::failed);
    EXPECT_EQ(calls[1].packetId, 0u);
    // The two failed calls between them used up no numbers: if the first call got n, the fourth
    // gets n + 1.
    EXPECT_EQ(calls[3].packetId, calls[0].packetId + 1);
    si::stepFrames(1);
    // Five requests less the two that failed leave three replies.
    EXPECT_EQ(only(drain(h), sc::MessageId::objectData).size(), 3u);
    // Other kinds are not touched.
    EXPECT_EQ(sc::requestDataOnSimObjectType(h, reqAround, defAround, 1000, sc::ObjectType::aircraft), sc::ok);
}

TEST_F(StandinRecording, PacketIdFailsForEverButCreationsStillAnswer)
{
    si::Scenario s = airportScenario();
    s.failTitles = {"Broken Livery"};
    // Starts at the first call, and the count of 0 sets no end to the failures, unlike the 2 in
    // the test above.
    s.failures.push_back({si::CallKind::getLastSentPacketId, 1, 0});
    const sc::Handle h = ready(s);
    sc::aiCreateNonAtcAircraft(h, "Broken Livery", "DLH4AB", onGroundAt(50.0333, 8.5706), reqCreate);
    for (int i = 0; i < 3; ++i) {
        // A value the simulator would not give by chance, to show that a failed call leaves the
        // caller's variable alone.
        std::uint32_t packet = 12345;
        EXPECT_NE(sc::getLastSentPacketId(h, packet), sc::ok);
        EXPECT_EQ(packet, 12345u);
    }
    // By this many frames a good creation would have been announced, so the refusal must have come
    // by then as well.
    si::stepFrames(s.objectAddedAfterFrames);
    const auto exceptions = only(drain(h), sc::MessageId::exception);
    ASSERT_EQ(exceptions.size(), 1u);
    // The client can't ask for the packet id here, so the recording supplies the number that the
    // exception has to name.
    EXPECT_EQ(exceptions[0].as<sc::ExceptionInfo>()->sendId,
              si::recordedCalls(si::CallKind::aiCreateNonAtcAircraft)[0].packetId);
    // Needed beside the comparison above, which would also pass if both numbers were 0.
    EXPECT_NE(exceptions[0].as<sc::ExceptionInfo>()->sendId, 0u);
}

TEST_F(StandinRecording, OpenFailsUntilTheSimulatorIsUp)
{
    si::Scenario s;
    // The opens happen at 0, 1, 2, 3 and 4 seconds. The first three lie before the limit and fail;
    // the one at exactly 3 succeeds.
    s.openFailsUntilSeconds = 3;
    si::startStepped(s);
    std::vector<sc::Status> results;
    for (int second = 0; second < 5; ++second) {
        sc::Handle h{};
        // The handle is dropped without a close, so the two successful opens both still count as
        // connections at the end.
        results.push_back(sc::open(h, "Zavik", 0));
        si::stepSeconds(1);
    }
    EXPECT_EQ(results, (std::vector<sc::Status>{sc::failed, sc::failed, sc::failed, sc::ok, sc::ok}));
    EXPECT_EQ(si::openConnections(), 2u);

    // The same by injection: the first two opens fail.
    si::startStepped(si::Scenario{});
    // Replacing the simulator and then injecting makes the count start afresh: the five opens of
    // the first part do not use up the two failures.
    si::injectFailure({si::CallKind::open, 1, 2});
    results.clear();
    for (int i = 0; i < 3; ++i) {
        sc::Handle h{};
        results.push_back(sc::open(h, "Zavik", 0));
    }
    EXPECT_EQ(results, (std::vector<sc::Status>{sc::failed, sc::failed, sc::ok}));
}

}  // namespace
