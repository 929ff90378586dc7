// The dispatch of the simulator's messages: the connection reply, message ids,
// events, added and removed objects, exceptions and the frame rate.

#include "simlink_fixture.h"

#include "foundation/exceptions.h"
#include "foundation/settings/settings_catalogue.h"
#include "simlink/user/user_aircraft.h"

using namespace simlink_test;

using SimDispatch = SimLinkTest;

namespace {

sc::Message openReply(const std::string& name)
{
    return sc::Message{sc::MessageId::open, sc::OpenInfo{name, 1, 37, 19, 0}};
}

// Each row pairs a reported name with the state of the 2020 checkbox. A match sets the simulator's
// name and clears the status text. A mismatch or an unknown name throws a user error, yet the
// window still counts as connected. An empty name does neither: no error and no connection.
TEST_F(SimDispatch, OpenReplyIdentifiesTheSimulator)
{
    struct Case {
        std::string name;
        bool msfs2020Box;
        std::string simName;  // empty: none set
        std::string error;    // the user error's text, empty: none
        bool connected;
    };
    // The 2020 name is still recognized with a hyphen, a dot or a two-byte UTF-8 character in it.
    // The escape \xA9 ends before the H because H is no hex digit. The 2024 name is shown without
    // a version.
    const Case cases[] = {
        {"KittyHawk", true, "MSFS 2020 (1.37.19.0)", "", true},
        {"Kitty-Hawk.", true, "MSFS 2020 (1.37.19.0)", "", true},
        {"Kitty\xC3\xA9Hawk", true, "MSFS 2020 (1.37.19.0)", "", true},
        {"SunRise", false, "MSFS 2024", "", true},
        {"KittyHawk", false, "",
         "71: MSFS 2020 is running ..., switch Sim or toggle the Install path checkbox of Zavik", true},
        {"SunRise", true, "",
         "71: MSFS 2024 is running ..., switch Sim or toggle the Install path checkbox of Zavik", true},
        {"Foo", true, "", "77: \"Foo\" not being MSFS 2020 or MSFS 2024 connects ... ? ", true},
        {"", true, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (c.msfs2020Box ? " / 2020 box" : " / 2024 box"));
        resetWindow();
        // Seeds a status text, so that an empty one after the dispatch can only mean that the
        // accepted name cleared it.
        gf_showStatus("Waiting for MSFS 2020 ...", false);
        g_parMsfs2020.value = c.msfs2020Box;
        std::string error;
        try {
            dispatch(openReply(c.name));
        } catch (const zvk::UserErrorException& e) {
            // The error is caught per row and compared below, so the state it leaves behind can be
            // checked too.
            error = e.what();
        }
        const WindowView d = window();
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(d.simConnected, c.connected);
        EXPECT_EQ(d.simName, c.simName);
        EXPECT_EQ(d.statusText.empty(), !c.simName.empty());
        if (!c.simName.empty()) {
            EXPECT_TRUE(logHas(c.simName + " connected "));
        }
    }
    // The log is not reopened between the rows, so a count of one shows that just the empty name
    // was reported.
    EXPECT_EQ(logCount("! Simulator name empty?"), 1u);
}

// Ids 0, 10 and 99 stand for unknown messages and must be logged. Ids 12, 16 and 27 are known but
// unused and must pass without a log line.
TEST_F(SimDispatch, MessageIdsNotHandledAreLoggedUnlessUnused)
{
    for (const std::uint32_t id : {0u, 10u, 12u, 16u, 27u, 99u}) {
        dispatch(sc::Message{static_cast<sc::MessageId>(id), {}});
    }
    EXPECT_TRUE(logHas("! Unknown Dispatch dwID 0"));
    EXPECT_TRUE(logHas("! Unknown Dispatch dwID 10"));
    EXPECT_TRUE(logHas("! Unknown Dispatch dwID 99"));
    EXPECT_FALSE(logContains("dwID 12"));
    EXPECT_FALSE(logContains("dwID 16"));
    EXPECT_FALSE(logContains("dwID 27"));
    // The callback must also return when it gets no message at all; there is nothing to assert
    // beyond coming back from the call.
    gf_simDispatch(nullptr, 0, nullptr);
}

// Additions arrive as event 202, removals as 203. An addition counts when it is an aircraft with
// an id above the user's, here 5, so of 4, 5, 6 and 7 only 7 is kept to be identified later. Of
// the removals 8 and 9, the ground vehicle is ignored.
TEST_F(SimDispatch, AddedAndRemovedObjects)
{
    g_userObjectId = 5;
    const auto addRemove = [](sc::EventId event, sc::ObjectId id, sc::ObjectType type) {
        dispatch(sc::Message{sc::MessageId::objectAddRemove, sc::ObjectAddRemoveInfo{event, id, type}});
    };
    addRemove(202, 4, sc::ObjectType::aircraft);     // below the user's id
    addRemove(202, 5, sc::ObjectType::aircraft);     // the user's id
    addRemove(202, 6, sc::ObjectType::helicopter);   // not an aircraft
    addRemove(202, 7, sc::ObjectType::aircraft);
    addRemove(203, 8, sc::ObjectType::groundVehicle);
    addRemove(203, 9, sc::ObjectType::aircraft);

    EXPECT_EQ(g_newSimObjects, (std::vector<std::uint32_t>{7}));
    const auto removed = messages();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].kind, SimMessageKind::objectRemoved);
    EXPECT_EQ(removed[0].objectId, 9u);
    // A removal is reported by object id alone; the key stays 0.
    EXPECT_EQ(removed[0].key, 0);
}

// Event 201 carries the running state as its data, 1 or 0, which must reach both the atomic flag
// and the window.
TEST_F(SimDispatch, FlightStateAndNewFlights)
{
    const auto event = [](sc::EventId id, std::uint32_t data) {
        dispatch(sc::Message{sc::MessageId::event, sc::EventInfo{sc::unusedId, id, data}});
    };
    event(201, 1);
    EXPECT_TRUE(g_flightRunning.load());
    EXPECT_TRUE(window().simRunning);
    event(201, 0);
    EXPECT_FALSE(g_flightRunning.load());
    EXPECT_FALSE(window().simRunning);
    // One repaint for the start and one for the stop.
    EXPECT_EQ(window().topRepaints, 2);
    event(201, 1);
    // Quitting stops the flight but asks for no exit, in contrast to the new flights below.
    dispatch(sc::Message{sc::MessageId::quit, {}});
    EXPECT_FALSE(g_flightRunning.load());
    EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet);

    // A new flight, by either message, restarts after 45 seconds.
    struct Case {
        sc::Message message;
        const char* warning;
    };
    const Case cases[] = {
        {sc::Message{sc::MessageId::event, sc::EventInfo{sc::unusedId, 205, 0}}, "===> Flight loaded"},
        {sc::Message{sc::MessageId::fileName, sc::FileNameInfo{205, "flight.FLT"}}, "===> New file loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        // Reset for each row, or the restart set by the first row would satisfy the check of the
        // second.
        g_exitReason = ExitReason::notYetSet;
        dispatch(c.message);
        EXPECT_TRUE(logHas(c.warning));
        EXPECT_EQ(g_exitReason.load(), ExitReason::restart);
        EXPECT_EQ(g_exitDelaySeconds.load(), 45);
    }
}

// Most codes only write a log line. Code 5, the version mismatch, is the one that throws, with the
// exception's index in its text. None of the codes used here posts a message to the main loop.
TEST_F(SimDispatch, Exceptions)
{
    const auto exception = [](std::uint32_t code, std::uint32_t sendId = 0, std::uint32_t index = 0) {
        dispatch(sc::Message{sc::MessageId::exception,
                             sc::ExceptionInfo{static_cast<sc::ExceptionCode>(code), sendId, index}});
    };
    // Unrecognized id: quiet while the user aircraft is at the origin.
    exception(3);
    EXPECT_FALSE(logContains("UNRECOGNIZED_ID"));
    // Any position away from 0/0 will do: it tells that the user aircraft's data has arrived, and
    // from then on the exception is logged.
    g_userAircraft.latitude = 50.03;
    g_userAircraft.longitude = 8.57;
    exception(3);
    EXPECT_TRUE(logHas("===> SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID"));

    exception(11);
    EXPECT_TRUE(logHas("SimConnect: too many objects (max 1000)"));
    exception(19);
    EXPECT_TRUE(logHas("SIMCON EXCEP 19"));
    exception(23);
    EXPECT_TRUE(logHas("===> Simconnect Exception: load flight plan failed"));
    exception(24);
    EXPECT_TRUE(logHas("SIMCON EXCEP 24"));
    exception(7);
    EXPECT_TRUE(logHas("===> SIMCON EXCEP 7"));
    try {
        exception(5, 0, 4);
        ADD_FAILURE() << "no user error";
    } catch (const zvk::UserErrorException& e) {
        EXPECT_STREQ(e.what(), "95: Simconnect Version Mismatch, dwindex: 4 ");
    }
    EXPECT_TRUE(messages().empty());
}

// A refused creation is traced back by the packet id noted when it was sent. The entry found is
// taken out and its key is posted, so the main loop learns which aircraft failed.
TEST_F(SimDispatch, CreateFailedMatchesItsPacket)
{
    const auto createFailed = [](std::uint32_t sendId) {
        dispatch(sc::Message{sc::MessageId::exception, sc::ExceptionInfo{sc::ExceptionCode::createObjectFailed, sendId, 0}});
    };
    // The fields are packet id, key and tail number. Packet id 0 marks an entry whose id could not
    // be read.
    g_sentAiCreates = {{40, 4001, "DLH1"}, {0, 4002, "DLH2"}, {42, 4003, "DLH3"}, {43, 0, "XXX"}};
    createFailed(41);  // no such packet
    createFailed(0);   // an unknown packet id never matches the entry whose id could not be read
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(g_sentAiCreates.size(), 4u);

    createFailed(40);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].kind, SimMessageKind::createFailed);
    EXPECT_EQ(messages()[0].key, 4001);
    EXPECT_EQ(messages()[0].objectId, 0u);
    // The last entry took the place of the one taken out.
    ASSERT_EQ(g_sentAiCreates.size(), 3u);
    // Packet ids 40, 0, 42, 43 become 43, 0, 42, so the order of the list means nothing after a
    // removal.
    EXPECT_EQ(g_sentAiCreates[0].tailNumber, "XXX");

    createFailed(43);  // key 0: a static serial that wrapped around, still a static's failure
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].kind, SimMessageKind::createFailed);
    EXPECT_EQ(messages()[1].key, 0);
    EXPECT_EQ(g_sentAiCreates.size(), 2u);
}

// Frames 1 to 29 leave the rate at 0 and frame 30 stores 40. After the change to 20, frames 31 to
// 59 still show 40 and frame 60 stores 20, so the stored rate can lag by up to 30 frames.
TEST_F(SimDispatch, FrameRateIsTakenFromEveryThirtiethFrame)
{
    si::Scenario s = airportScenario();
    s.frameRate = 40;
    connect(s);
    step(29);
    EXPECT_EQ(g_simFrameRate.load(), 0.0f);
    step(1);
    EXPECT_EQ(g_simFrameRate.load(), 40.0f);
    si::setFrameRate(20);
    step(29);
    EXPECT_EQ(g_simFrameRate.load(), 40.0f);
    step(1);
    EXPECT_EQ(g_simFrameRate.load(), 20.0f);
}

}  // namespace
