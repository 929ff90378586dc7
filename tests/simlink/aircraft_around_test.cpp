// The reply listing the aircraft around the user: the program's creations are
// identified by their ATC id, the others reported while near the ground.

#include "simlink_fixture.h"

using namespace simlink_test;

namespace {

// Feeds hand-made replies to the dispatcher through around() and reads the outcome from global
// state: the messages, the queue of client events, the list of new objects and the list of sent
// creations. Because that state is global, a test that loops over cases has to clear what the
// previous case left.
class AircraftAround : public SimLinkTest {
protected:
    static void around(std::uint32_t objectId, double aboveGroundFt, const std::string& atcId,
                       std::int64_t onGround = 0, std::uint32_t requestId = 101)
    {
        // The values must stand in the order in which definition 404 declares them in the set-up:
        // height above ground, ground altitude, ground flag, ATC id. The ground altitude is fixed
        // at 364 ft, which the tests later expect as value1.
        dispatchData(sc::MessageId::objectDataByType, requestId, objectId,
                     sc::BlockWriter().float64(aboveGroundFt).float64(364).int64(onGround).string32(atcId).take());
    }
    static std::vector<std::array<std::uint32_t, 3>> queuedEvents()
    {
        std::vector<std::array<std::uint32_t, 3>> list;
        for (const ClientEventRequest& e : g_clientEventQueue) {
            list.push_back({e.objectId, e.eventId, e.data});
        }
        return list;
    }
};

TEST_F(AircraftAround, NewObjectsAreIdentifiedByTheirTailNumber)
{
    struct Case {
        std::int32_t key;
        SimMessageKind kind;
        double value2;
    };
    // Keys 10001 and 10000 sit on either side of the border between live and static aircraft. A
    // live one passes on its height above ground as value2, a static one passes 0.
    const Case cases[] = {{0x3C6A2B, SimMessageKind::liveCreated, 12.5},
                          {10001, SimMessageKind::liveCreated, 12.5},
                          {10000, SimMessageKind::staticCreated, 0},
                          {3, SimMessageKind::staticCreated, 0},
                          // The static serials wrap around to 0 after 9999.
                          {0, SimMessageKind::staticCreated, 0}};
    std::uint32_t id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        g_simMessages.clear();
        g_clientEventQueue.clear();
        ++id;
        // Object 150 is still waiting for its own reply and must stay in the list when the other
        // id is taken out.
        g_newSimObjects = {150, id};
        // Two entries share the tail number, so the test shows that the first match, with the key
        // of the case, wins over the one with key 98.
        g_sentAiCreates = {{7, 99, "OTHER"}, {8, c.key, "DLH4AB"}, {9, 98, "DLH4AB"}};

        around(id, 12.5, "DLH4AB", 1);

        const auto list = messages();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].kind, c.kind);
        EXPECT_EQ(list[0].objectId, id);
        EXPECT_EQ(list[0].key, c.key);
        EXPECT_EQ(list[0].value1, 0.0);
        EXPECT_EQ(list[0].value2, c.value2);
        EXPECT_EQ(g_newSimObjects, std::vector<std::uint32_t>{150});
        // The first entry with the tail number was taken out; the last took its place.
        ASSERT_EQ(g_sentAiCreates.size(), 2u);
        EXPECT_EQ(g_sentAiCreates[1].key, 98);
        // These are the three freeze events for latitude/longitude, altitude and attitude, each
        // switched on with data 1.
        EXPECT_EQ(queuedEvents(), (std::vector<std::array<std::uint32_t, 3>>{{id, 214, 1}, {id, 215, 1}, {id, 216, 1}}));
    }
}

TEST_F(AircraftAround, NewObjectNotCreatedHereIsWarnedOnceThenTreatedLikeAnyOther)
{
    g_newSimObjects = {300, 301};
    g_sentAiCreates = {{7, 0x3C0001, "DLH1"}};
    // At 100 ft both objects are low enough to be reported, so the missing message for 300 comes
    // from its being on the list of new objects.
    around(300, 100, "N12345");
    around(301, 100, "");
    EXPECT_TRUE(logHas("===> just created, but not by Zavik, oid: 300, callsign \"N12345\" unknown"));
    EXPECT_TRUE(logHas("===> just created, but not by Zavik, oid: 301, callsign \"\" unknown"));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(g_clientEventQueue.empty());
    EXPECT_EQ(g_sentAiCreates.size(), 1u);

    // The first reply took 300 off the list of new objects, so this one goes the ordinary way: no
    // second warning, but a report whose key is the ground flag.
    around(300, 100, "N12345", 1);
    EXPECT_EQ(logCount("===> just created, but not by Zavik, oid: 300, callsign \"N12345\" unknown"), 1u);
    const auto list = messages();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, SimMessageKind::aircraftNearUser);
    EXPECT_EQ(list[0].key, 1);
}

TEST_F(AircraftAround, OtherAircraftAreReportedNearTheGround)
{
    g_userObjectId = 5;
    struct Case {
        std::uint32_t objectId;
        double aboveGroundFt;
        std::string atcId;
        std::int64_t onGround;
        std::uint32_t requestId;
        bool reported;
    };
    // The height limit of 2500 ft is inclusive. An empty ATC id, one ending in an asterisk, and an
    // object id not above the user's 5 are all passed over.
    const Case cases[] = {
        {400, 2500, "N400", 1, 101, true},
        {401, 0, "N401", 0, 101, true},
        {402, 2500.1, "N402", 0, 101, false},
        {403, 10, "DLH1*", 1, 101, false},
        {404, 10, "", 1, 101, false},
        {5, 10, "USER", 1, 101, false},  // the user's own aircraft
        {4, 10, "LOW", 1, 101, false},
        {405, 10, "N405", 1, 102, false},  // another request
        {406, 10, "N406", std::int64_t{1} << 32, 101, true},
    };
    for (const Case& c : cases) {
        around(c.objectId, c.aboveGroundFt, c.atcId, c.onGround, c.requestId);
    }
    std::vector<std::uint32_t> reported;
    for (const SimMessage& m : messages()) {
        reported.push_back(m.objectId);
        EXPECT_EQ(m.kind, SimMessageKind::aircraftNearUser);
        EXPECT_EQ(m.value1, 364.0);
    }
    EXPECT_EQ(reported, (std::vector<std::uint32_t>{400, 401, 406}));
    const auto list = messages();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].key, 1);
    EXPECT_EQ(list[0].value2, 2500.0);
    EXPECT_EQ(list[2].key, 0);  // only the low 32 bits of the ground flag
}

TEST_F(AircraftAround, AtcIdFillingAllItsBytesIsReadWithinTheBlock)
{
    // 32 characters fill the whole field and leave no room for a terminating zero, so the reader
    // has to stop at the field's length.
    const std::string full(32, 'X');
    around(500, 10, full);
    const auto list = messages();
    ASSERT_EQ(list.size(), 1u);
    around(501, 10, "SHORT");
    // Messages add up over the replies, so the count is 2 here and must still be 2 after the short
    // block, which holds only 16 of the 56 bytes.
    EXPECT_EQ(messages().size(), 2u);
    // A truncated block is dropped.
    dispatchData(sc::MessageId::objectDataByType, 101, 502, sc::BlockWriter().float64(10).float64(364).take());
    EXPECT_EQ(messages().size(), 2u);
}

}  // namespace
