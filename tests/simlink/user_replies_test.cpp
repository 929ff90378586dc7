// Replies about the user aircraft: title, model and wing span, ground state and
// the one-second tick, position with the teleport test and the simulator's clock.

#include "simlink_fixture.h"

#include "foundation/exceptions.h"
#include "simlink/connection/sim_ids.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/realtraffic/rt_client.h"
#include "simlink/user/user_replies.h"
#include "simlink/user/user_type_lookup.h"

#include <map>
#include <stdexcept>

using namespace simlink_test;

namespace {

constexpr double lf_maxSpanNm = 0.0432;

// A small data base of half wing spans (nautical miles).
UserTypeLookup lf_lookup()
{
    // Static, so the lambda below can use it without a capture and after this function has
    // returned. The std::less<> comparator lets find() take a string_view without building a
    // string.
    static const std::map<std::string, double, std::less<>> spans{
        {"B738", 0.0097}, {"B737", 0.0092}, {"B736", 0.0090}, {"B739", 0.0098}, {"CRJ7", 0.0064},
        {"E190", 0.0078}, {"A320", 0.0097}, {"DH8", 0.0075}, {"A388", lf_maxSpanNm}};
    UserTypeLookup l;
    l.halfWingspanNm = [](std::string_view type) {
        // Lets a test make the lookup fail in the middle of a model reply.
        if (type == "BOOM") {
            throw std::runtime_error("data base fault");
        }
        const auto it = spans.find(type);
        return it == spans.end() ? 0.0 : it->second;
    };
    // Goes by the first letter alone, so text that is no known type still gets a category:
    // "A2.0.text" is Large, "737" and "ZZZZZ" are Light.
    l.categoryName = [](std::string_view type) { return type.starts_with('B') || type.starts_with('A') ? "Large" : "Light"; };
    l.maxHalfWingspanNm = [] { return lf_maxSpanNm; };
    return l;
}

class UserReplies : public SimLinkTest {
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        gf_setUserTypeLookup(lf_lookup());
    }

    // The title travels as a string of variable length, the model below as a fixed 32-byte field,
    // so each needs its own writer call to match what the handler unpacks.
    static void title(const std::string& text)
    {
        dispatchData(sc::MessageId::objectData, 106, 1, sc::BlockWriter().stringV(text).take());
    }
    static void model(const std::string& text)
    {
        dispatchData(sc::MessageId::objectData, 107, 1, sc::BlockWriter().string32(text).take());
    }
    static void onGround(std::int64_t value)
    {
        dispatchData(sc::MessageId::objectData, 108, 1, sc::BlockWriter().int64(value).take());
    }
    static void userAircraft(const UserAircraftData& data, std::uint32_t objectId = 1)
    {
        const auto bytes = sc::recordBytes(data);
        dispatchData(sc::MessageId::objectData, 109, objectId, {bytes.begin(), bytes.end()});
    }
    // Day 152 of 2025 is 1 June and 43200 seconds are noon, which gives the Unix time 1748779200
    // expected further down.
    static UserAircraftData at(double lat, double lon)
    {
        UserAircraftData d;
        d.latitude = lat;
        d.longitude = lon;
        d.altitude = 1200;
        d.zuluYear = 2025;
        d.zuluDayOfYear = 152;
        d.zuluTime = 43200;
        return d;
    }
};

TEST_F(UserReplies, Title)
{
    title("");
    EXPECT_TRUE(logHas("! title of your ac is empty?"));
    EXPECT_EQ(window().topRepaints, 0);

    const std::string sixty = "Standin Airliner 737-800 Lufthansa D-ABCD Winglets Scimitar";
    ASSERT_EQ(sixty.size(), 59u);
    // 59 characters and the X make 60, of which the first 48 are kept.
    title(sixty + "X");
    const std::string cut = sixty.substr(0, 48);
    EXPECT_EQ(window().userTitle, cut);
    EXPECT_EQ(g_lastUserTitle, cut);
    EXPECT_EQ(logCount("          SimConnect: User aircraft title: " + cut), 1u);

    // X and Y differ beyond byte 48, so both titles are equal after the cut and neither a second
    // log line nor a second repaint follows.
    title(sixty + "Y");  // the same once cut
    EXPECT_EQ(logCount("          SimConnect: User aircraft title: " + cut), 1u);
    EXPECT_EQ(window().topRepaints, 1);

    // The cut never splits a character: "é" would straddle byte 48.
    const std::string accented = std::string(47, 'a') + "\xC3\xA9" + "b";
    // The two bytes of the accented letter are the 48th and 49th. A plain cut at 48 would keep
    // half of it and leave invalid UTF-8, so the whole letter goes and 47 bytes remain.
    title(accented);
    EXPECT_EQ(window().userTitle, std::string(47, 'a'));
}

TEST_F(UserReplies, ModelGivesTypeAndWingSpan)
{
    struct Case {
        std::string title;
        std::string model;
        // Half the wing span in nautical miles. The log shows meters: 0.0097 * 1852 = 17.96,
        // printed as 18.0.
        std::optional<double> span;
        bool typeKnown;
        // Given without the ten leading spaces, which the check adds.
        std::string logLine;  // the model line, empty when none is logged
        std::string status;   // a status logged, empty when none
    };
    const std::string unknownStatus = "User aircraft wing span unknown, max is taken instead, please report in my Forum!";
    // The model "737" is refined by the title: "DG 737-800" gives B738, while "Some 737" stays 737
    // and counts as known with a span of 0.0. A text key is cut down to the type inside it.
    // "camerapod" and "Crew Vessel 1" get the span of the E190 and log no model line. "AB320X" is
    // not in the table, so A320 is taken from the title; A319 is found there too but has no span,
    // so the maximum is used and the type counts as unknown.
    const Case cases[] = {
        {"Any", "", 0.0064, false, "", "171: No model info from your user aircraft received in SimConnect, CRJ7 is taken instead"},
        {"PMDG DG 737-800 Lufthansa", "737", 0.0097, true,
         "SimConnect: User aircraft model: B738, half wing span: 18.0 meter, category: Large", ""},
        {"DG 737-700 WL", "737", 0.0092, true, "SimConnect: User aircraft model: B737, half wing span: 17.0 meter, category: Large", ""},
        {"DG 737-600", "737", 0.0090, true, "SimConnect: User aircraft model: B736, half wing span: 16.7 meter, category: Large", ""},
        {"DG 737-900ER", "737", 0.0098, true, "SimConnect: User aircraft model: B739, half wing span: 18.1 meter, category: Large", ""},
        {"Some 737", "737", 0.0, true, "SimConnect: User aircraft model: 737, half wing span: 0.0 meter, category: Light", ""},
        {"Any", "ATCCOM.AC_MODEL_B738.0.text", 0.0097, true,
         "SimConnect: User aircraft model: B738, half wing span: 18.0 meter, category: Large", ""},
        {"Any", "ATCCOM.AC_MODEL DH8.0.text", 0.0075, true,
         "SimConnect: User aircraft model: DH8, half wing span: 13.9 meter, category: Light", ""},
        // Fewer than four characters before the text key mark: only the pieces that exist are tried.
        {"Any", "DH8.0.text", 0.0075, true, "SimConnect: User aircraft model: DH8, half wing span: 13.9 meter, category: Light", ""},
        {"Any", "A2.0.text", lf_maxSpanNm, false, "SimConnect: User aircraft model: A2.0.text, category: Large", unknownStatus},
        {"Any", ".0.text", lf_maxSpanNm, false, "SimConnect: User aircraft model: .0.text, category: Light", unknownStatus},
        {"Any", "camerapod", 0.0078, true, "", ""},
        {"Any", "Crew Vessel 1", 0.0078, true, "", ""},
        {"Some plane", "ZZZZZ", lf_maxSpanNm, false, "SimConnect: User aircraft model: ZZZZZ, category: Light", unknownStatus},
        {"Aerosoft A320 Lufthansa", "AB320X", 0.0097, true,
         "SimConnect: User aircraft model deduced from title: A320, half wing span: 18.0 meter, category: Large", ""},
        {"Aerosoft A319", "AB319X", lf_maxSpanNm, false,
         "SimConnect: User aircraft model deduced from title: A319, category: Large", unknownStatus},
        // The largest type counts as unknown.
        {"Any", "A388", lf_maxSpanNm, false, "SimConnect: User aircraft model: A388, category: Large", unknownStatus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model + " / " + c.title);
        g_log.close();
        ASSERT_TRUE(g_log.open(work() / g_logFileName));
        resetWindow();
        // Emptied so that the has_value() check proves this very reply set the span.
        g_userHalfWingspan.reset();
        // Set directly and not by a title reply, which would ask for a repaint of its own and
        // upset the count of one below.
        g_lastUserTitle = c.title;

        model(c.model);

        ASSERT_TRUE(g_userHalfWingspan.has_value());
        EXPECT_NEAR(*g_userHalfWingspan, *c.span, 1e-12);
        const auto lines = logLines();
        // Counts by the common beginning, so a second model line with other wording, such as
        // "deduced from title", would be noticed as well.
        const auto modelLines = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("SimConnect: User aircraft model") != std::string::npos;
        });
        if (c.logLine.empty()) {
            EXPECT_EQ(modelLines, 0);
        } else {
            EXPECT_EQ(modelLines, 1);
            EXPECT_TRUE(logHas("          " + c.logLine));
        }
        if (!c.status.empty()) {
            EXPECT_TRUE(logHas(c.status));
        }
        const WindowView d = window();
        // Without a model the window title is replaced by a fixed text, here in place of "Any",
        // and the span is that of the CRJ7.
        if (c.model.empty()) {
            EXPECT_EQ(d.userTitle, "Unknown (encrypted?) aircraft");
        } else {
            EXPECT_EQ(d.userTypeKnown, c.typeKnown);
            EXPECT_EQ(d.topRepaints, 1);
            EXPECT_EQ(logContains(unknownStatus), !c.typeKnown);
        }
    }
}

TEST_F(UserReplies, FailureWhileWorkingOutTheTypeIsUserError73)
{
    try {
        // The table throws a std::runtime_error for this type. It has to leave the dispatch as a
        // UserErrorException with the text for the user; the bare runtime_error would not match
        // the catch and would fail the test.
        model("BOOM");
        ADD_FAILURE() << "no user error";
    } catch (const zvk::UserErrorException& e) {
        EXPECT_STREQ(e.what(), "73: It looks like you have not selected an aircraft as user vehicle");
    }
}

TEST_F(UserReplies, ModelWithoutAircraftDataIsOnlyLogged)
{
    // Replaces the table from SetUp by a lookup with no functions set. The model text is then
    // logged whole, without B738 being picked out of it.
    gf_setUserTypeLookup(UserTypeLookup{});
    model("ATCCOM.AC_MODEL_B738.0.text");
    EXPECT_TRUE(logContains("SimConnect: User aircraft model: ATCCOM.AC_MODEL_B738.0.text"));
}

TEST_F(UserReplies, OnGroundSetsTheTickAndOnceThePositionIsKnownTheGroundState)
{
    onGround(1);
    // exchange(false) reads the tick and clears it, so the same check further down can pass only
    // on a new reply.
    EXPECT_TRUE(g_secondTick.exchange(false));
    // No position has come yet, so the reply gives the tick but its ground state is not taken
    // over.
    EXPECT_FALSE(g_userGroundKnown.load());
    EXPECT_FALSE(g_userOnGround.load());

    userAircraft(at(50.03, 8.57));
    onGround(1);
    EXPECT_TRUE(g_secondTick.exchange(false));
    EXPECT_TRUE(g_userGroundKnown.load());
    EXPECT_TRUE(g_userOnGround.load());
    onGround(std::int64_t{1} << 32);  // only the low 32 bits count
    EXPECT_FALSE(g_userOnGround.load());
}

TEST_F(UserReplies, PositionAndTeleport)
{
    UserAircraftData first = at(50.0, 8.0);
    // Below zero, to show that a negative altitude is stored as 0.
    first.altitude = -12;
    userAircraft(first, 7);
    EXPECT_EQ(g_userAircraft.altitude, 0.0);
    EXPECT_EQ(g_userObjectId.load(), 7u);
    EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet);  // the first fix follows the origin

    // 0.165 degrees of latitude are 9.9 nm, 0.175 are 10.5 nm.
    userAircraft(at(50.165, 8.0));
    EXPECT_FALSE(logHas("Teleport"));
    userAircraft(at(50.34, 8.0));
    EXPECT_TRUE(logHas("Teleport"));
    EXPECT_EQ(g_exitReason.load(), ExitReason::restart);
    EXPECT_EQ(g_exitDelaySeconds.load(), 45);
    // The previous fix moves on even when a teleport was found. If it stayed behind, the next
    // reply from the new place would be reported as another jump.
    EXPECT_DOUBLE_EQ(g_userPreviousFix.lat, 50.34);
    EXPECT_EQ(gf_userAircraftCopy().latitude, 50.34);
}

TEST_F(UserReplies, SimulatorClockIsTakenOnlyInAProfessionalSession)
{
    struct Case {
        std::int64_t year, dayOfYear, zuluTime, unix;
    };
    // Days count from 1, so day 1 of 1970 at 5 seconds gives 5. Day 60 is 29 February in 2024 but
    // 1 March in 2026, and day 366 of 2000 at 86399 is the last second of that leap year.
    const Case cases[] = {{2025, 1, 0, 1735689600}, {2024, 60, 3600, 1709168400}, {2026, 60, 0, 1772323200},
                          {1970, 1, 5, 5}, {2000, 366, 86399, 978307199}};
    // The standard session has to come first: it expects 0, and nothing in this loop clears a time
    // left by a professional one.
    for (const bool professional : {false, true}) {
        g_rtProfessional = professional;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.year) + (professional ? " professional" : " standard"));
            UserAircraftData d = at(50, 8);
            d.zuluYear = c.year;
            d.zuluDayOfYear = c.dayOfYear;
            d.zuluTime = c.zuluTime;
            userAircraft(d);
            EXPECT_EQ(g_simTimeUnix.load(), professional ? c.unix : 0) << "nothing else may shift the traffic";
            EXPECT_EQ(gf_userAircraftCopy().zuluYear, c.year) << "the reply itself is always kept";
        }
    }
}

TEST_F(UserReplies, SimTimeFollowsTheSimulatorsClock)
{
    // Outside a professional session the reply's clock is ignored, and there would be no time for
    // the setting to keep.
    g_rtProfessional = true;
    UserAircraftData d = at(50, 8);  // 1 June 2025, 12:00:00 UTC
    userAircraft(d);
    ASSERT_EQ(g_simTimeUnix.load(), 1748779200);

    // Switched off, the time shift keeps the simulator's time it saw last; switched on, it starts over.
    g_parSimTime.value = false;
    gf_applySimTimeSetting();
    EXPECT_EQ(g_simTimeLastSeen.load(), 1748779200);
    g_parSimTime.value = true;
    gf_applySimTimeSetting();
    EXPECT_EQ(g_simTimeLastSeen.load(), 0);
}

TEST_F(UserReplies, StandUnderTheUser)
{
    gf_showUserStand("");
    // An empty stand was already showing, so nothing changed and no repaint is due. The same rule
    // makes the repeated "A12" below count once.
    EXPECT_EQ(window().topRepaints, 0);
    gf_showUserStand("A12");
    gf_showUserStand("A12");
    EXPECT_EQ(window().userStand, "A12");
    EXPECT_EQ(window().topRepaints, 1);
    gf_showUserStand("");
    EXPECT_EQ(window().userStand, "");
    EXPECT_EQ(window().topRepaints, 2);
}

TEST_F(UserReplies, StaticAttitudeIsReported)
{
    // A full block is two doubles, 16 bytes, which become value1 and value2; 150 is the object the
    // message is about.
    dispatchData(sc::MessageId::objectData, 102, 150, sc::BlockWriter().float64(7.5).float64(-0.01).take());
    dispatchData(sc::MessageId::objectData, 102, 151, sc::BlockWriter().float64(7.5).take());  // short: dropped
    const auto list = messages();
    // An ASSERT, because list[0] must not be read when the list is empty.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, SimMessageKind::staticAttitude);
    EXPECT_EQ(list[0].objectId, 150u);
    EXPECT_EQ(list[0].value1, 7.5);
    EXPECT_EQ(list[0].value2, -0.01);
}

// Through the simulator: the run phase's title and model request, the once-a-second
// ground state, and the traffic tick's request for the user aircraft.
TEST_F(UserReplies, RequestsToTheSimulator)
{
    g_rtProfessional = true;  // the simulator's clock is taken
    connect(airportScenario());
    step(1);
    gf_requestUserTitleAndModel();
    {
        // The call below goes straight to the shared connection, so the test takes the
        // connection's mutex itself.
        std::lock_guard lock(g_simConnectMutex);
        // Request id 108 routes the replies to the ground-state handler, and Period::second brings
        // one per simulated second until the connection ends.
        sc::requestDataOnSimObject(g_simConnect.load(), 108, 409, sc::userObject, sc::Period::second);
    }
    // The call returns the position held so far and does not wait. The request it sends is
    // answered during the next step, so the second call below returns the airport's latitude.
    EXPECT_EQ(gf_requestUserAircraft().latitude, 0.0);  // the reply comes later
    step(1);
    EXPECT_TRUE(logHas("          SimConnect: User aircraft title: Standin Airliner"));
    EXPECT_TRUE(logHas("          SimConnect: User aircraft model: B738, half wing span: 18.0 meter, category: Large"));
    EXPECT_NEAR(gf_requestUserAircraft().latitude, 50.0333, 1e-9);
    EXPECT_EQ(g_userObjectId.load(), 1u);
    EXPECT_EQ(g_simTimeUnix.load(), 1748779200);

    // Clears the tick of the first reply, so the count below starts from nothing.
    EXPECT_TRUE(g_secondTick.exchange(false));
    int ticks = 0;
    for (int i = 0; i < 90; ++i) {
        step(1);
        // Read after each frame because the tick is a flag and not a counter: two ticks between
        // reads would count as one. 90 frames are 3 seconds, hence 3 ticks.
        ticks += g_secondTick.exchange(false) ? 1 : 0;
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(g_userGroundKnown.load());
    EXPECT_TRUE(g_userOnGround.load());
}

TEST_F(UserReplies, FailedTitleAndModelRequestsCount)
{
    connect(airportScenario());
    // Comes after connect(), since failNext() counts on from the calls already made. Title and
    // model each use one requestDataOnSimObject call, so both fail, and the model is still asked
    // for after the title request has failed.
    failNext(si::CallKind::requestDataOnSimObject, 2);
    gf_requestUserTitleAndModel();
    EXPECT_TRUE(logHas("===> SimConnect request user ac title fails"));
    EXPECT_TRUE(logHas("===> SimConnect reques user ac model fails"));
    EXPECT_EQ(g_simRequestErrors.load(), 2);
}

}  // namespace
