// AI aircraft in the simulator stand-in: creation, the replies about the
// aircraft around the user, positions written by the client, removal.

#include "standin_fixture.h"

#include <algorithm>
#include <fstream>
#include <numbers>

using namespace standin_test;

namespace {

using StandinAiObjects = StandinTest;

// A point over the airport area of airportScenario(), where the tests below expect the ground at
// 364.
constexpr double lf_lat = 50.0333;
constexpr double lf_lon = 8.5706;

// Keeps the order of the messages. The result holds the pointers that as() gives, so callers keep
// the drained list in a named variable while they use them.
std::vector<const sc::ObjectDataInfo*> lf_byType(const std::vector<sc::Message>& list)
{
    std::vector<const sc::ObjectDataInfo*> out;
    for (const auto& m : list) {
        if (m.id == sc::MessageId::objectDataByType) {
            out.push_back(m.as<sc::ObjectDataInfo>());
        }
    }
    return out;
}

TEST_F(StandinAiObjects, CreationIsAnnouncedOnALaterFrameAndIdentifiedByTailNumber)
{
    si::Scenario s = airportScenario();
    // With 3, the two frames stepped first must stay silent and the third brings the object.
    s.objectAddedAfterFrames = 3;
    const sc::Handle h = ready(s);
    ASSERT_EQ(sc::aiCreateNonAtcAircraft(h, "Standin Airliner", "DLH4AB", onGroundAt(lf_lat, lf_lon), reqCreate),
              sc::ok);
    si::stepFrames(2);
    EXPECT_TRUE(only(drain(h), sc::MessageId::objectAddRemove).empty());
    // The request for the aircraft around goes out in the frame before the object comes.
    sc::requestDataOnSimObjectType(h, reqAround, defAround, 84080, sc::ObjectType::aircraft);
    si::stepFrames(1);
    const auto list = drain(h);

    // Assigned id, then ObjectAdded, then the by-type replies that list the new object.
    const auto added = std::find_if(list.begin(), list.end(), [](const sc::Message& m) {
        return m.id == sc::MessageId::objectAddRemove;
    });
    ASSERT_NE(added, list.end());
    const auto* info = added->as<sc::ObjectAddRemoveInfo>();
    EXPECT_EQ(info->eventId, 202u);
    EXPECT_EQ(info->objectType, sc::ObjectType::aircraft);
    // The id is checked against the lower bound only, as the exact number is a matter for the test
    // of id assignment below.
    EXPECT_GE(info->objectId, s.firstAiObjectId);
    const auto assigned = only(list, sc::MessageId::objectIdAssigned);
    ASSERT_EQ(assigned.size(), 1u);
    EXPECT_EQ(assigned[0].as<sc::ObjectIdAssignedInfo>()->requestId, reqCreate);
    EXPECT_EQ(assigned[0].as<sc::ObjectIdAssignedInfo>()->objectId, info->objectId);

    const auto firstReply = std::find_if(list.begin(), list.end(), [](const sc::Message& m) {
        return m.id == sc::MessageId::objectDataByType;
    });
    // Both iterators point into the same vector, so the smaller one is the earlier message.
    // Without any reply firstReply would be the end and this would pass too; the size check below
    // rules that out.
    EXPECT_LT(added, firstReply);
    const auto around = lf_byType(list);
    ASSERT_EQ(around.size(), 2u);  // the user and the new aircraft
    EXPECT_EQ(around[0]->objectId, s.userObjectId);
    EXPECT_EQ(around[1]->objectId, info->objectId);
    for (std::uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(around[i]->requestId, reqAround);
        // Entries count from 1 up to outOf, so a receiver can tell the last reply of a request by
        // entryNumber == outOf.
        EXPECT_EQ(around[i]->entryNumber, i + 1);
        EXPECT_EQ(around[i]->outOf, 2u);
    }
    const AroundBlock ai = readAround(*around[1]);
    EXPECT_EQ(ai.atcId, "DLH4AB");
    EXPECT_DOUBLE_EQ(ai.groundAltitude, 364);
    // An aircraft standing on the ground still has a height above it, the scenario's static
    // height, and reports onGround as 1 all the same.
    EXPECT_DOUBLE_EQ(ai.aboveGround, s.aiStaticCgFt);
    EXPECT_EQ(ai.onGround, 1);
    EXPECT_EQ(readAround(*around[0]).atcId, s.userAtcId);
}

TEST_F(StandinAiObjects, WrittenPositionsMoveTheObjectAndKeepHeightsConsistent)
{
    const sc::Handle h = ready(airportScenario());
    const sc::ObjectId id = createAndWait(h, "Standin Airliner", "DLH4AB", onGroundAt(lf_lat, lf_lon));
    ASSERT_NE(id, 0u);

    // The first three values are written to the object; the other three are what the by-type reply
    // must then report for that place and altitude.
    struct Case {
        double lat, lon, altitude;
        double ground, aboveGround;
        std::int64_t onGround;
    };
    const Case cases[] = {
        {50.04, 8.58, 2364, 364, 2000, 0},      // over the airport area
        {50.30, 8.90, 1100, 100, 1000, 0},      // outside it: the default ground
        {50.035, 8.571, 364 + 7.5, 364, 7.5, 1}, // on the ground within the tolerance
        {50.035, 8.571, 300, 364, 0, 1},        // below the ground: never negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude);
        // Angles are in radians, so the heading of pi / 2 is 90 degrees. The values apart from the
        // place and the altitude are the same in every case.
        const PositionBlock p{c.lat, c.lon, -0.05, 0.1, std::numbers::pi / 2, c.altitude, 5, 140};
        ASSERT_EQ(sc::setDataOnSimObject(h, defPosition, id, 0, 0, sizeof p, &p.latitude), sc::ok);
        // Read before any frame is stepped: a written position holds at once, while the reply
        // about the aircraft around needs the next frame.
        const auto o = si::object(id);
        ASSERT_TRUE(o.has_value());
        EXPECT_DOUBLE_EQ(o->latitude, c.lat);
        EXPECT_DOUBLE_EQ(o->longitude, c.lon);
        EXPECT_DOUBLE_EQ(o->pitch, -0.05);
        EXPECT_DOUBLE_EQ(o->heading, std::numbers::pi / 2);
        EXPECT_DOUBLE_EQ(o->verticalSpeedFps, 5);
        EXPECT_DOUBLE_EQ(o->airspeedKt, 140);

        sc::requestDataOnSimObjectType(h, reqAround, defAround, 195200, sc::ObjectType::aircraft);
        si::stepFrames(1);
        const auto list = drain(h);
        const auto around = lf_byType(list);
        ASSERT_EQ(around.size(), 2u);
        const AroundBlock b = readAround(*around[1]);
        EXPECT_DOUBLE_EQ(b.groundAltitude, c.ground);
        // The height is the altitude less the ground: 2364 - 364 = 2000 over the airport, 1100 -
        // 100 = 1000 outside. For 300 over a ground of 364 the difference is -64 and 0 is
        // reported. The tolerance allows for rounding in the subtraction.
        EXPECT_NEAR(b.aboveGround, c.aboveGround, 1e-9);
        EXPECT_EQ(b.onGround, c.onGround);
    }
}

TEST_F(StandinAiObjects, ControlBlockAndBadWrites)
{
    const sc::Handle h = ready(airportScenario());
    const sc::ObjectId id = createAndWait(h, "Standin Airliner", "DLH4AB", onGroundAt(lf_lat, lf_lon));
    // One spoiler value followed by two throttle values, in the order in which the object's fields
    // are checked below.
    const double controls[3] = {100, -100, -100};
    sc::setDataOnSimObject(h, defControls, id, 0, 0, sizeof controls, controls);
    const auto o = si::object(id);
    EXPECT_EQ(o->spoilersPercent, 100);
    EXPECT_EQ(o->throttlePercent, (std::array<double, 2>{-100, -100}));
    // A write that succeeds sends nothing back, so a client learns of a failure by an exception
    // and of success by silence.
    EXPECT_TRUE(drain(h).empty());

    // A block of the wrong size changes nothing; no data is not sent at all.
    sc::setDataOnSimObject(h, defControls, id, 0, 0, 16, controls);
    // Must be read directly after the write, because the next call that is sent replaces the last
    // packet id.
    std::uint32_t packet = 0;
    sc::getLastSentPacketId(h, packet);
    const auto list = drain(h);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].as<sc::ExceptionInfo>()->code, sc::ExceptionCode::invalidDataSize);
    EXPECT_EQ(list[0].as<sc::ExceptionInfo>()->sendId, packet);
    EXPECT_NE(sc::setDataOnSimObject(h, defControls, id, 0, 0, sizeof controls, nullptr), sc::ok);
    std::uint32_t after = 0;
    sc::getLastSentPacketId(h, after);
    // The null write was turned down before it was sent, so it used up no packet id. An exception
    // with a matching sendId can therefore never follow such a call.
    EXPECT_EQ(after, packet);
}

TEST_F(StandinAiObjects, RemovalIsAnnouncedOnTheNextFrame)
{
    const sc::Handle h = ready(airportScenario());
    const sc::ObjectId id = createAndWait(h, "Standin Airliner", "DLH4AB", onGroundAt(lf_lat, lf_lon));
    ASSERT_EQ(sc::aiRemoveObject(h, id, reqRemove), sc::ok);
    // The request alone changes nothing yet: the aircraft exists until the next frame, which
    // removes it and announces that in one go.
    EXPECT_TRUE(si::object(id).has_value());
    si::stepFrames(1);
    const auto events = only(drain(h), sc::MessageId::objectAddRemove);
    ASSERT_EQ(events.size(), 1u);
    const auto* e = events[0].as<sc::ObjectAddRemoveInfo>();
    EXPECT_EQ(e->eventId, 203u);
    EXPECT_EQ(e->objectId, id);
    EXPECT_EQ(e->objectType, sc::ObjectType::aircraft);
    EXPECT_FALSE(si::object(id).has_value());

    // The same id again is unknown now.
    sc::aiRemoveObject(h, id, reqRemove);
    si::stepFrames(1);
    const auto list = drain(h);
    ASSERT_EQ(only(list, sc::MessageId::exception).size(), 1u);
    EXPECT_EQ(only(list, sc::MessageId::exception)[0].as<sc::ExceptionInfo>()->code, sc::ExceptionCode::unrecognizedId);
}

TEST_F(StandinAiObjects, FailedCreationsAnswerWithTheirPacketId)
{
    si::Scenario s = airportScenario();
    // The case below spells this title in lower case, so the match must ignore case. That creation
    // also meets a full simulator but reports createObjectFailed, which means the title is judged
    // before the number of aircraft.
    s.failTitles = {"Broken Livery"};
    s.maxAiObjects = 1;
    const sc::Handle h = ready(s);
    struct Case {
        std::string title;
        sc::ExceptionCode code;
    };
    // The first creation takes the only place, so the third finds the simulator full.
    const Case cases[] = {{"Standin Airliner", sc::ExceptionCode::none},
                          {"broken livery", sc::ExceptionCode::createObjectFailed},
                          {"Standin Airliner", sc::ExceptionCode::tooManyObjects},
                          {"", sc::ExceptionCode::createObjectFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The call reports ok even for the creations that fail; it only says that the request was
        // sent.
        ASSERT_EQ(sc::aiCreateNonAtcAircraft(h, c.title, "TAIL1", onGroundAt(lf_lat, lf_lon), reqCreate), sc::ok);
        // Taken before the frames are stepped. It is what ties the exception to this creation,
        // since an exception carries the packet id and not the request id.
        std::uint32_t packet = 0;
        ASSERT_EQ(sc::getLastSentPacketId(h, packet), sc::ok);
        // Steps as far as a successful creation would need, so that a missing announcement means a
        // refusal and not just a wait that was too short.
        si::stepFrames(s.objectAddedAfterFrames);
        const auto list = drain(h);
        const auto exceptions = only(list, sc::MessageId::exception);
        if (c.code == sc::ExceptionCode::none) {
            EXPECT_TRUE(exceptions.empty());
            EXPECT_EQ(only(list, sc::MessageId::objectAddRemove).size(), 1u);
            continue;
        }
        ASSERT_EQ(exceptions.size(), 1u);
        EXPECT_EQ(exceptions[0].as<sc::ExceptionInfo>()->code, c.code);
        EXPECT_EQ(exceptions[0].as<sc::ExceptionInfo>()->sendId, packet);
        EXPECT_TRUE(only(list, sc::MessageId::objectAddRemove).empty());
    }
    // The list leaves out the user's aircraft: only the first creation of the loop is in it.
    EXPECT_EQ(si::objects().size(), 1u);
}

TEST_F(StandinAiObjects, AiIdsAreAboveTheUsersAndNeverReused)
{
    si::Scenario s = airportScenario();
    s.userObjectId = 150;
    // The configured first id lies below the user's 150, so numbering has to start at 151 instead
    // of 100.
    s.firstAiObjectId = 100;
    const sc::Handle h = ready(s);
    const sc::ObjectId a = createAndWait(h, "Standin Airliner", "A1", onGroundAt(lf_lat, lf_lon));
    sc::aiRemoveObject(h, a, reqRemove);
    si::stepFrames(1);
    // Created after the first aircraft has gone, which makes 151 free again. The expected 152
    // shows that the id is not handed out a second time, so a late message about the old aircraft
    // cannot be taken for the new one.
    const sc::ObjectId b = createAndWait(h, "Standin Airliner", "B2", onGroundAt(lf_lat, lf_lon));
    EXPECT_EQ(a, 151u);
    EXPECT_EQ(b, 152u);
}

TEST_F(StandinAiObjects, ClientEventsReleaseAndFlightPlans)
{
    const sc::Handle h = ready(airportScenario());
    sc::mapClientEventToSimEvent(h, 214, "FREEZE_LATITUDE_LONGITUDE_SET");
    sc::mapClientEventToSimEvent(h, 217, "FLAPS_SET");
    const sc::ObjectId id = createAndWait(h, "Standin Airliner", "DLH4AB", onGroundAt(lf_lat, lf_lon));
    EXPECT_EQ(sc::aiReleaseControl(h, id, 103), sc::ok);
    sc::transmitClientEvent(h, id, 214, 1, 301, 0);
    sc::transmitClientEvent(h, id, 217, 3072, 301, 0);
    // The same event as before with other data: the object keeps the latest value, 16383, and
    // counts both sends.
    sc::transmitClientEvent(h, id, 217, 16383, 301, 0);
    const std::filesystem::path plan = work() / "orig_dest" / "100.pln";
    // The file has to exist when the plan is set; the refused case below names one that does not
    // and gets loadFlightPlanFailed.
    ztest::writeFile(plan, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    sc::aiSetAircraftFlightPlan(h, id, plan.string(), 110);
    EXPECT_TRUE(drain(h).empty());

    const auto o = si::object(id);
    EXPECT_TRUE(o->aiReleased);
    EXPECT_EQ(o->lastEventData.at("FREEZE_LATITUDE_LONGITUDE_SET"), 1u);
    EXPECT_EQ(o->lastEventData.at("FLAPS_SET"), 16383u);
    EXPECT_EQ(o->eventCounts.at("FLAPS_SET"), 2u);
    EXPECT_EQ(o->flightPlanPath, plan.string());

    // What the simulator refuses, each with its own exception.
    struct Case {
        // The lambdas capture the handle and the id by reference and run only in the loop below,
        // so each refusal can be drained before the next call is made.
        std::function<void()> call;
        sc::ExceptionCode code;
    };
    const Case refused[] = {
        {[&] { sc::transmitClientEvent(h, id, 222, 0, 301, 0); }, sc::ExceptionCode::unrecognizedId},  // not mapped
        {[&] { sc::transmitClientEvent(h, 9999, 217, 0, 301, 0); }, sc::ExceptionCode::unrecognizedId},
        {[&] { sc::aiSetAircraftFlightPlan(h, id, (work() / "none.pln").string(), 110); },
         sc::ExceptionCode::loadFlightPlanFailed},
        {[&] { sc::aiReleaseControl(h, sc::userObject, 103); }, sc::ExceptionCode::invalidForObjectType},
        {[&] { sc::aiRemoveObject(h, 1, 105); }, sc::ExceptionCode::invalidForObjectType},  // the user's id
    };
    for (const Case& c : refused) {
        c.call();
        // No frame is stepped: these refusals wait right after the call. Exactly one message also
        // shows that no earlier case left anything behind.
        const auto list = drain(h);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].as<sc::ExceptionInfo>()->code, c.code);
    }
    EXPECT_TRUE(si::object(id).has_value());
}

TEST_F(StandinAiObjects, ByTypeRepliesKeepToTypeAndRadius)
{
    // Traffic of the simulator's own: a helicopter nearby, an airliner 20 nm away.
    si::Scenario s = airportScenario();
    si::ScenarioStep heli;
    heli.action = si::StepAction::addObject;
    heli.objectType = sc::ObjectType::helicopter;
    heli.atcId = "DHHEL";
    // 0.01 degrees of latitude is 0.6 nm, about 1.1 km, so the helicopter lies within both of the
    // larger radii and the first case leaves it out by type alone.
    heli.latitude = lf_lat + 0.01;
    heli.longitude = lf_lon;
    // A copy, so the action and the longitude carry over; type, tail number and latitude are set
    // anew.
    si::ScenarioStep far = heli;
    far.objectType = sc::ObjectType::aircraft;
    far.atcId = "FAR1";
    // One minute of latitude is one nautical mile. 20 nm are 37040 m, beyond the radius of 13704
    // and within 84080.
    far.latitude = lf_lat + 20.0 / 60;  // 20 nm north
    s.steps.push_back(heli);
    s.steps.push_back(far);
    const sc::Handle h = ready(s);

    struct Case {
        std::uint32_t radius;
        sc::ObjectType type;
        std::vector<std::string> atcIds;
    };
    const Case cases[] = {
        {13704, sc::ObjectType::aircraft, {"N172SA"}},
        {84080, sc::ObjectType::aircraft, {"N172SA", "FAR1"}},
        {84080, sc::ObjectType::helicopter, {"DHHEL"}},
        {84080, sc::ObjectType::all, {"N172SA", "DHHEL", "FAR1"}},
        {0, sc::ObjectType::user, {"N172SA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        sc::requestDataOnSimObjectType(h, reqAround, defAround, c.radius, c.type);
        si::stepFrames(1);
        std::vector<std::string> ids;
        const auto list = drain(h);
        for (const auto* d : lf_byType(list)) {
            ids.push_back(readAround(*d).atcId);
        }
        // Compared without sorting, so the order counts as well: the user first, then the others
        // in the order in which the scenario adds them.
        EXPECT_EQ(ids, c.atcIds);
    }
}

TEST_F(StandinAiObjects, NoFlightNoAircraft)
{
    si::Scenario s;  // the simulator is in its menu
    const sc::Handle h = ready(s);
    sc::aiCreateNonAtcAircraft(h, "Standin Airliner", "DLH4AB", onGroundAt(lf_lat, lf_lon), reqCreate);
    sc::requestDataOnSimObjectType(h, reqAround, defAround, 84080, sc::ObjectType::aircraft);
    // Enough frames for an aircraft to appear if the creation had been accepted.
    si::stepFrames(s.objectAddedAfterFrames);
    const auto list = drain(h);
    EXPECT_TRUE(lf_byType(list).empty());
    // Two requests but one exception: the creation is refused, while the question about the
    // aircraft around is simply left without replies.
    ASSERT_EQ(only(list, sc::MessageId::exception).size(), 1u);
    EXPECT_EQ(only(list, sc::MessageId::exception)[0].as<sc::ExceptionInfo>()->code,
              sc::ExceptionCode::createObjectFailed);
}

}  // namespace
