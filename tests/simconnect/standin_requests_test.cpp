// Data requests on the user's aircraft: once, every simulated second, and
// what the replies hold.

#include "standin_fixture.h"

#include <cmath>
#include <numbers>

using namespace standin_test;

namespace {

using StandinRequests = StandinTest;

// Frame numbers at which replies to a request arrive while frames run one by one.
std::vector<std::uint64_t> lf_replyFrames(sc::Handle h, sc::RequestId request, std::uint64_t frames)
{
    std::vector<std::uint64_t> at;
    for (std::uint64_t i = 0; i < frames; ++i) {
        // Stepping one frame and emptying the queue before the next ties each reply to the frame
        // that produced it. Messages that belong to other requests are taken as well and lost.
        si::stepFrames(1);
        sc::Message m;
        while (sc::getNextDispatch(h, m) == sc::ok) {
            if (const auto* d = m.as<sc::ObjectDataInfo>(); d != nullptr && d->requestId == request) {
                // This is the simulator's own count since it was started, not the loop's index, so
                // a second call on the same simulator goes on from where the first ended.
                at.push_back(si::frameNumber());
            }
        }
    }
    return at;
}

TEST_F(StandinRequests, PeriodicRequestAnswersOncePerSimulatedSecond)
{
    // Each round starts a new simulator through ready, so the frame numbers begin again and the
    // first reply can be expected on frame 1.
    for (const double rate : {30.0, 45.0, 60.0, 24.0}) {
        SCOPED_TRACE(rate);
        si::Scenario s = airportScenario();
        s.frameRate = rate;
        const sc::Handle h = ready(s);
        ASSERT_EQ(sc::requestDataOnSimObject(h, reqOnGround, defOnGround, sc::userObject, sc::Period::second), sc::ok);
        // Exact because the rates listed are whole numbers; one like 29.97 would be cut off and
        // the distances below would no longer fit.
        const auto frames = static_cast<std::uint64_t>(rate);
        // At 30 frames per second this runs 300 frames, with replies on frames 1, 31, 61 and so on
        // up to 271, which makes ten.
        const auto at = lf_replyFrames(h, reqOnGround, 10 * frames);
        ASSERT_EQ(at.size(), 10u);
        EXPECT_EQ(at.front(), 1u);  // the first reply on the next frame
        for (std::size_t i = 1; i < at.size(); ++i) {
            EXPECT_EQ(at[i] - at[i - 1], frames);
        }
    }
}

TEST_F(StandinRequests, PeriodKeepsToSecondsAcrossAFrameRateChange)
{
    const sc::Handle h = ready(airportScenario());
    sc::requestDataOnSimObject(h, reqOnGround, defOnGround, sc::userObject, sc::Period::second);
    si::stepSeconds(2.5);  // replies at 1/30 s, 1 s + 1/30 s, 2 s + 1/30 s
    // The next reply is due at 3 s + 1/30 s. From 2.5 s, at 1/60 s a frame, that is the 32nd
    // frame, and the one after it the 92nd. A period kept as 30 frames would bring replies twice
    // as often.
    si::setFrameRate(60);
    // Removes the three replies from before the change, which the helper would otherwise count on
    // its first frame.
    drain(h);
    const auto at = lf_replyFrames(h, reqOnGround, 120);  // 2 s at 60 frames per second
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[1] - at[0], 60u);
    // 2.5 s before the change and 120 / 60 = 2 s after it. The tolerance allows for the rounding
    // of many added frame times.
    EXPECT_NEAR(si::simSeconds(), 4.5, 1e-9);
}

TEST_F(StandinRequests, OnceIsAnsweredOnceAndNeverEndsAPeriod)
{
    const sc::Handle h = ready(airportScenario());
    sc::requestDataOnSimObject(h, reqUser, defUser, sc::userObject, sc::Period::once);
    // ready steps no frames, so the next frame is number 1. The other 89 frames show that no
    // second reply follows.
    EXPECT_EQ(lf_replyFrames(h, reqUser, 90), (std::vector<std::uint64_t>{1}));

    sc::requestDataOnSimObject(h, reqOnGround, defOnGround, sc::userObject, sc::Period::second);
    // The first reply comes on the first of these frames and the second 30 frames later, on the
    // 31st; with 30 frames there would be one.
    EXPECT_EQ(lf_replyFrames(h, reqOnGround, 31).size(), 2u);
    // Ending a periodic request takes the same request id with the period never. The 90 frames
    // that follow cover three periods in which a reply would have come.
    sc::requestDataOnSimObject(h, reqOnGround, defOnGround, sc::userObject, sc::Period::never);
    EXPECT_TRUE(lf_replyFrames(h, reqOnGround, 90).empty());
}

TEST_F(StandinRequests, UserAircraftRepliesHoldTheScenario)
{
    si::Scenario s = airportScenario();
    // The requests below name sc::userObject, but the replies must carry the aircraft's real id.
    // An id of 7 keeps the two apart.
    s.userObjectId = 7;
    s.userLightStates = 0x24;
    s.steps[0].atcModel = "ATCCOM.AC_MODEL_B738.0.textXXXXX";  // exactly 32 characters
    const sc::Handle h = ready(s);
    sc::requestDataOnSimObject(h, reqUser, defUser, sc::userObject, sc::Period::once);
    sc::requestDataOnSimObject(h, 106, defTitle, sc::userObject, sc::Period::once);
    sc::requestDataOnSimObject(h, 107, defModel, sc::userObject, sc::Period::once);
    sc::requestDataOnSimObject(h, reqOnGround, defOnGround, sc::userObject, sc::Period::once);
    // One frame answers all four requests, and the replies come in the order of the requests,
    // which the indexes below depend on.
    si::stepFrames(1);
    const auto replies = only(drain(h), sc::MessageId::objectData);
    ASSERT_EQ(replies.size(), 4u);
    for (const auto& r : replies) {
        EXPECT_EQ(r.as<sc::ObjectDataInfo>()->objectId, 7u);
    }

    const UserBlock user = readUser(*replies[0].as<sc::ObjectDataInfo>());
    EXPECT_DOUBLE_EQ(user.latitude, 50.0333);
    EXPECT_DOUBLE_EQ(user.longitude, 8.5706);
    // The definition asks for radians, while the scenario gives the heading as 250 degrees, about
    // 4.363 radians.
    EXPECT_NEAR(user.heading, 250 * std::numbers::pi / 180, 1e-12);
    EXPECT_DOUBLE_EQ(user.altitude, 364 + s.userStaticCgFt);  // parked: ground plus the reference height
    EXPECT_DOUBLE_EQ(user.aboveGround, s.userStaticCgFt);
    EXPECT_EQ(user.groundSpeed, 0);
    // Noon: 12 * 3600 = 43200 seconds. Day 152 of 2025 is 1 June, after the 151 days of January to
    // May.
    EXPECT_EQ(user.zuluTime, 43200);
    EXPECT_EQ(user.zuluDayOfYear, 152);
    EXPECT_EQ(user.zuluYear, 2025);
    EXPECT_EQ(user.lightStates, 0x24);

    std::string title;
    sc::BlockReader(replies[1].as<sc::ObjectDataInfo>()->data).readStringV(title);
    EXPECT_EQ(title, "Standin Airliner");
    const auto& model = replies[2].as<sc::ObjectDataInfo>()->data;
    ASSERT_EQ(model.size(), 32u);
    EXPECT_NE(model.back(), std::byte{0});  // a full STRING32 carries no NUL
    std::string modelText;
    sc::BlockReader(model).readString32(modelText);
    // With no terminator in the block, the reader has to stop after 32 bytes by itself; running on
    // would give a longer text.
    EXPECT_EQ(modelText, *s.steps[0].atcModel);
    std::int64_t onGround = 0;
    sc::BlockReader(replies[3].as<sc::ObjectDataInfo>()->data).readInt64(onGround);
    EXPECT_EQ(onGround, 1);
}

TEST_F(StandinRequests, ZuluClockRunsAndRollsOver)
{
    // startUnix is in seconds since 1970, and seconds is how long the clock then runs. The days
    // count from 1. Day 60 appears twice on purpose: it is 29 February in 2024 (31 + 29) but 1
    // March in 2026 (31 + 28 + 1).
    struct Case {
        std::int64_t startUnix;
        double seconds;
        std::int64_t time, day, year;
    };
    const Case cases[] = {
        {1735689599, 2, 1, 1, 2025},        // 2024-12-31 23:59:59 + 2 s
        {1709164800 - 1, 1, 0, 60, 2024},   // 2024-02-28 23:59:59 + 1 s: 29 February
        {1772323200 + 3599, 1, 3600, 60, 2026},  // 2026-03-01 00:59:59 + 1 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startUnix);
        si::Scenario s = airportScenario();
        s.zuluStartUnix = c.startUnix;
        const sc::Handle h = ready(s);
        si::stepSeconds(c.seconds);
        drain(h);
        sc::requestDataOnSimObject(h, reqUser, defUser, sc::userObject, sc::Period::once);
        // The frame that brings the reply moves the clock on by a fraction of a second. The time
        // is reported in whole seconds, so the expected values still hold.
        si::stepFrames(1);
        const auto replies = only(drain(h), sc::MessageId::objectData);
        ASSERT_EQ(replies.size(), 1u);
        const UserBlock user = readUser(*replies[0].as<sc::ObjectDataInfo>());
        EXPECT_EQ(user.zuluTime, c.time);
        EXPECT_EQ(user.zuluDayOfYear, c.day);
        EXPECT_EQ(user.zuluYear, c.year);
    }
}

// A wrong id is not seen in the call's own result, which is ok, but in an exception message that
// arrives later. The client matches it to the call by packet id.
TEST_F(StandinRequests, UnknownDefinitionOrObjectIsAnException)
{
    const sc::Handle h = ready(airportScenario());
    struct Case {
        sc::DefinitionId definition;
        sc::ObjectId object;
        std::uint32_t index;
    };
    // index says which argument was wrong, counted without the handle: the request id is 1, the
    // definition 2 and the object 3.
    for (const Case c : {Case{499, sc::userObject, 2}, Case{defUser, 4242, 3}}) {
        ASSERT_EQ(sc::requestDataOnSimObject(h, reqUser, c.definition, c.object, sc::Period::once), sc::ok);
        std::uint32_t packet = 0;
        // Has to follow the request at once, as the number belongs to the last packet sent.
        sc::getLastSentPacketId(h, packet);
        si::stepFrames(1);
        const auto list = drain(h);
        const auto exceptions = only(list, sc::MessageId::exception);
        ASSERT_EQ(exceptions.size(), 1u);
        const auto* e = exceptions[0].as<sc::ExceptionInfo>();
        EXPECT_EQ(e->code, sc::ExceptionCode::unrecognizedId);
        EXPECT_EQ(e->sendId, packet);
        EXPECT_EQ(e->index, c.index);
        EXPECT_TRUE(only(list, sc::MessageId::objectData).empty());
    }
}

TEST_F(StandinRequests, FieldsTheSimulatorDoesNotKnowAreRefused)
{
    // No aircraft or flight is needed: the exceptions are there as soon as the definition call
    // returns, so the test steps no frames.
    const sc::Handle h = connect(si::Scenario{});
    drain(h);
    struct Case {
        const char* datum;
        const char* unit;
        sc::DataType type;
    };
    // Covers a variable, a unit and a data type that do not fit, then an engine number beyond the
    // two that defineAll uses, and an index on a variable that has none.
    const Case refused[] = {
        {"PLANE NOSE ART", "feet", sc::DataType::float64},   // unknown variable
        {"PLANE ALTITUDE", "degrees", sc::DataType::float64}, // a unit of another kind
        {"PLANE ALTITUDE", "furlongs", sc::DataType::float64},
        {"ATC ID", "", sc::DataType::float64},                 // text as a number
        {"PLANE ALTITUDE", "feet", sc::DataType::string32},    // number as text
        {"GENERAL ENG THROTTLE LEVER POSITION:3", "percent", sc::DataType::float64},
        {"PLANE ALTITUDE:1", "feet", sc::DataType::float64},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.datum);
        sc::addToDataDefinition(h, 450, c.datum, c.unit, sc::DataType(c.type));
        const auto list = drain(h);
        // Exactly one message for each refused field; the drain in every round keeps one case's
        // exception out of the next.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].as<sc::ExceptionInfo>()->code, sc::ExceptionCode::nameUnrecognized);
    }
    // Names and units compare without case.
    sc::addToDataDefinition(h, 450, "plane altitude", "METERS", sc::DataType::float32);
    // An accepted field sends no message, so silence is the sign of success.
    EXPECT_TRUE(drain(h).empty());
}

TEST_F(StandinRequests, UserReportsTheOriginWhileTheFlightLoads)
{
    si::Scenario s = airportScenario();
    // Requests go out at 0, 1, 2, 3 and 4 seconds and are answered one frame later. The first
    // three answers fall within the three seconds at the origin and give latitude 0; the fourth,
    // just after 3 s, gives the real place.
    s.steps[0].originSeconds = 3;
    const sc::Handle h = ready(s);
    std::vector<double> latitudes;
    for (int second = 0; second < 5; ++second) {
        // Asked again in each round, because a request with the period once gets a single reply.
        sc::requestDataOnSimObject(h, reqUser, defUser, sc::userObject, sc::Period::once);
        si::stepSeconds(1);
        for (const auto& m : only(drain(h), sc::MessageId::objectData)) {
            latitudes.push_back(readUser(*m.as<sc::ObjectDataInfo>()).latitude);
        }
    }
    EXPECT_EQ(latitudes, (std::vector<double>{0, 0, 0, 50.0333, 50.0333}));
}

}  // namespace
