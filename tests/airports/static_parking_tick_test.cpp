// The static parking as a whole, tick by tick: the park-airport tick chooses
// Schiphol and asks for RealTraffic's parked traffic (the stand-in service),
// the traffic reader fetches it, and the first plan puts it on its stands
// first; learned options fill the wanted share with a widening fit, and the
// traffic tick makes one static every 0.5 s, which the stepped simulator
// stand-in creates and the simulator link reports as static aircraft by their keys.

#include "airports/statics_fixture.h"

#include "rt_endpoints.h"
#include "standin_server.h"

#include "airports/airport_list.h"
#include "airports/files/half_hours.h"
#include "airports/lifecycle/park_airport_tick.h"
#include "airports/statics/plan/static_parking.h"
#include "foundation/exceptions.h"
#include "foundation/exit/exit_request.h"
#include "foundation/time/steady_sleep.h"
#include "traffic/parked/parked_traffic.h"
#include "traffic/realtraffic/rt_license.h"
#include "traffic/realtraffic/rt_request.h"
#include "traffic/realtraffic/rt_session.h"
#include "foundation/settings/lateral_range.h"
#include "traffic/tick/traffic_tick.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>

using namespace statics_test;

namespace {

constexpr const char* lf_licence = "PROF-KEY-1111-AAAA";
constexpr std::int32_t lf_serviceWaitMs = 10;

class StaticParkingTickTest : public StaticsTest {
protected:
    void SetUp() override
    {
        StaticsTest::SetUp();
        standin::RtScenario s = standin::gf_defaultRtScenario();
        s.licenses = {{lf_licence, 2, 30}};
        s.rrlMs = lf_serviceWaitMs;
        s.wrrlMs = lf_serviceWaitMs;
        scenario = s;
        // The stand-in keeps the program's clock, so the set clock dates its parked aircraft.
        rt = std::make_unique<standin::RtEndpoints>(server, s, [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(gf_systemNow().time_since_epoch()).count();
        });
        server.start();
        g_parRtBaseUrl.assign(server.baseUrl());
        gf_setRtRequestTimeouts({1000, 5000});
        gf_resetRtTraffic();
        gf_resetRtWeather();
        gf_resetParkedTrafficFetch();
        gf_setParkedStandSources({});
        g_rtLicense = lf_licence;
        g_knownTypes = {"A20N", "A320", "A321", "B738", "B789", "B77W", "E175"};
        g_largeTypes = {"A20N", "A320", "A321", "B738", "E175"};
        g_heavyTypes = {"B789", "B77W"};
        // Every static finds the generic livery of its type.
        livtest::installLiveries({}, g_knownTypes);
        g_parLightAircraft.value = true;
        g_parHelicopters.value = true;
        g_parHighPerfAircraft.value = true;
        gf_setLateralRange(10);
    }
    void TearDown() override
    {
        gf_setTestSleeper(std::nullopt);
        g_exiting = false;
        g_stopRequested = false;
        server.stop();
        g_knownTypes.clear();
        gf_resetAirportList();
        StaticsTest::TearDown();
    }

    // A stand at each parked aircraft of the service, then four with learned
    // options 2 km south: KLM11 fits now, KLM12 the half hour before, KLM13 and
    // KLM14 one and two half hours earlier still.
    std::vector<Stand> schipholStands() const
    {
        std::vector<Stand> stands;
        for (const auto& p : scenario.parked) {
            stands.emplace_back(p.stand, std::vector<StandOption>{}, p.position.lat, p.position.lon, 0.0, 40.0, false, false,
                                false);
        }
        for (int i = 0; i < 4; ++i) {
            stands.push_back(standWith("L" + std::to_string(i + 1), 2000.0 + 100.0 * i,
                                       {option({"KLM1" + std::to_string(i + 1), 3, {20 - i}})}));
            const LatLon south = pointAt(2000.0 + 100.0 * i, 180);
            stands.back().lat = south.lat;
            stands.back().lon = south.lon;
        }
        return stands;
    }
    void layOutSchiphol() const { useStands(schipholStands()); }

    // The same stands as Schiphol's parking file among the third-party files,
    // for the park-airport tick to choose and load, with a learned file that
    // keeps parking_percentage at 75.
    void fileSchiphol() const
    {
        gf_resetAirportList();
        g_airports = {ztest::g_testEham};
        g_parMsfs2020.value = true;
        std::string parkpositions;
        for (const Stand& stand : schipholStands()) {
            std::string options;
            for (const StandOption& o : stand.options) {
                options += fmt::format(R"(<opt cs="{}" airl="{}" type="{}" day="{}" hh="{}"/>)", o.cs, o.airline,
                                       o.type, o.day, gf_bitset2hours(o.halfHours));
            }
            parkpositions += fmt::format(R"(<parkpos id="{}" latitude="{:.7f}" longitude="{:.7f}" heading="0" )"
                                         R"(radius="40" cargo="false" ramp="false">{}</parkpos>)",
                                         stand.id, stand.lat, stand.lon, options);
        }
        const auto file = [](const std::string& parameters, const std::string& stands) {
            return std::string("<?xml version=\"1.0\"?>\n<meta><info name=\"author\" value=\"Zavik\"/>") +
                   "<info name=\"version\" value=\"10.4.3\"/><info name=\"date\" value=\"Dec 15, 2026\"/>" +
                   "</meta>\n<parameters>" + parameters + "</parameters>\n<parkpositions>" + stands +
                   "</parkpositions>\n";
        };
        const auto parameter = [](const std::string& name, const std::string& value) {
            return fmt::format(R"(<parameter name="{}" value="{}"/>)", name, value);
        };
        ztest::writeFile("airports/my_thirdparty/EHAM.xml",
                         file(parameter("airport_name", "Amsterdam Schiphol") +
                                  parameter("publisher", "Northwind Scenery") + parameter("altitude", "-11"),
                              parkpositions));
        ztest::writeFile("airports/learned/thirdparty/Northwind Scenery/EHAM.xml",
                         file(parameter("parking_percentage", "75") + parameter("MAX_FIT", "47"), ""));
    }

    void logIn() const
    {
        gf_rtLogin();
        ASSERT_FALSE(g_rtTrafficClient.guidCopy().empty());
    }

    // The user's aircraft on the ground at Schiphol, a kilometre north of its
    // reference point and on none of its stands.
    static void userAtSchiphol()
    {
        const LatLon p = pointAt(1000, 0);
        g_userSnapshot.latitude = p.lat;
        g_userSnapshot.longitude = p.lon;
        g_userSnapshot.altitudeAboveGround = 0;
        g_userOnGround = true;
        g_userGroundKnown = true;
        const std::lock_guard lock(g_userAircraftMutex);
        g_userAircraft = g_userSnapshot;
    }

    // What the traffic reader does in each pause between two of its requests.
    static void readerPause()
    {
        if (gf_parkedTrafficAsked()) {
            gf_serveParkedTrafficAsk();
        }
    }

    // The first "{} parking positions from PT" line of the log, or "".
    std::string firstParkedTrafficLine() const
    {
        for (const std::string& line : logLines()) {
            if (line.ends_with(" parking positions from PT") || line.ends_with(" parking position from PT")) {
                return line;
            }
        }
        return "";
    }

    // Runs ticks, each followed by a simulator frame; the tick after which
    // each creation reached the simulator, with its tail number. The static
    // objects the simulator link reported (object id -> key) are collected
    // after each frame, before a tick can handle them.
    std::map<std::int32_t, std::string> runTicks(int n)
    {
        std::map<std::int32_t, std::string> created;
        for (int i = 0; i < n; ++i) {
            const std::int32_t t = g_trafficTicks;
            const std::size_t before = si::recordedCalls(si::CallKind::aiCreateNonAtcAircraft).size();
            gf_trafficTick();
            step(1);
            for (const SimMessage& m : messagesOf(SimMessageKind::staticCreated)) {
                reportedStatics[m.objectId] = m.key;
            }
            const auto calls = si::recordedCalls(si::CallKind::aiCreateNonAtcAircraft);
            if (calls.size() > before) {
                EXPECT_EQ(calls.size(), before + 1) << "one creation per slot";
                const std::string& text = calls.back().text;
                const std::size_t open = text.find("\", \"") + 4;
                created[t] = text.substr(open, text.find('"', open) - open);
            }
        }
        return created;
    }

    std::map<std::uint32_t, std::int32_t> reportedStatics;
    standin::RtScenario scenario;
    standin::StandinServer server;
    std::unique_ptr<standin::RtEndpoints> rt;
};

TEST_F(StaticParkingTickTest, ParkedTrafficFirstThenTheWidenedFitThenOneStaticEveryHalfSecond)
{
    fileSchiphol();
    logIn();
    // 12 stands at 75 %: 9 statics. Seven reported aircraft have a callsign.
    // Chosen on the ground and loaded by the next tick; the traffic reader pauses in between.
    userAtSchiphol();
    gf_parkAirportTick(false);
    readerPause();
    gf_parkAirportTick(false);
    ASSERT_TRUE(g_apfLoaded);
    ASSERT_EQ(g_stands.size(), 12U);

    EXPECT_EQ(firstParkedTrafficLine(), "7 parking positions from PT") << "the first plan places the parked traffic";
    readerPause();
    EXPECT_FALSE(g_reloadRequested) << "no adjustment is needed to bring it in";
    EXPECT_TRUE(logHas("2 real positions found, Max fit=24 hours, day 3, hh:20 or 10.5 hrs fit: 1 hour"));
    EXPECT_TRUE(logHas("9 positions (75% vs wanted 75%, with Max fit=24 hours)"));
    EXPECT_EQ(g_realFitReach, 1);
    ASSERT_EQ(g_staticPlan.size(), 9U);
    std::vector<std::string> expected{"D2:KLM1809/1", "D4:KLM1355/2", "D6:KLM0871/4", "D8:DLH2209/1",
                                      "E2:EZY7925/3", "E6:EIN6015/2", "E8:KLM0605/8", "L1:KLM11/0",
                                      "L2:KLM12/1"};
    EXPECT_EQ(sorted(planTexts()), expected);
    for (std::size_t i = 1; i < g_staticPlan.size(); ++i) {
        EXPECT_GE(g_staticPlan[i - 1].offset, g_staticPlan[i].offset) << "the closest fits are created first";
    }
    EXPECT_TRUE(g_parkingControlsLocked.load());

    connectAtSchiphol();
    const std::map<std::int32_t, std::string> created = runTicks(500);
    ASSERT_EQ(created.size(), 9U);
    std::int32_t slot = 50;
    std::vector<std::string> names;
    for (const auto& [tick, name] : created) {
        EXPECT_EQ(tick, slot) << name;
        slot += 50;
        EXPECT_TRUE(name.ends_with('*')) << name;
        names.push_back(name);
    }
    EXPECT_EQ(names.front(), "KLM11*") << "offset 0 first";
    EXPECT_EQ(names.back(), "KLM0605*") << "the oldest report last";
    EXPECT_TRUE(g_staticPlan.empty());

    // The simulator link tells each new object by its name and reports it as a static by its key.
    EXPECT_EQ(reportedStatics.size(), 9U);
    for (const auto& [objectId, key] : reportedStatics) {
        EXPECT_GT(key, 0);
        EXPECT_LT(key, 10000);
        const auto s = std::find_if(g_staticAircraft.begin(), g_staticAircraft.end(),
                                    [key = key](const SimAircraft& a) { return a.key == key; });
        ASSERT_NE(s, g_staticAircraft.end());
        const auto object = si::object(objectId);
        ASSERT_TRUE(object.has_value());
        EXPECT_EQ(object->atcId, s->callsign);
        EXPECT_NEAR(object->latitude, s->standLat, 1e-6);
        EXPECT_NEAR(object->longitude, s->standLon, 1e-6);
    }
}

TEST_F(StaticParkingTickTest, AtTheRunStartTheLoadWaitsForTheReadersAnswerUntilItsLimitOrAnExit)
{
    using namespace std::chrono_literals;
    using Duration = std::chrono::steady_clock::duration;
    struct Case {
        const char* name;
        bool readerRuns;      // the traffic reader's loop runs (and serves asks in its pauses)
        int pauseAtSleep;     // the reader pauses at this sleep of the start-up thread; 0: never
        int exitAtSleep;      // an exit is requested at this sleep; 0: none
        bool close;           // the exit is the user's close (else a restart)
        bool loaded;
        const char* firstPlan;  // its parked-traffic line; "": no plan
        std::optional<Duration> waited;  // how long the start-up thread slept; nullopt: the request's limit
        std::optional<std::int32_t> rrl{};  // the reader's pause (ms) the service named; nullopt: the login's
    };
    const Case cases[] = {
        {"the answer comes", true, 3, 0, false, true, "7 parking positions from PT", 300ms},
        {"no answer within the limit", true, 0, 0, false, true, "0 parking positions from PT", std::nullopt},
        {"a close meanwhile", true, 0, 2, true, false, "", 200ms},
        {"a restart meanwhile", true, 0, 2, false, false, "", 200ms},
        {"no reader to answer", false, 0, 0, false, true, "0 parking positions from PT", 0ms},
        {"the longest pause the service can name", true, 3, 0, false, true, "7 parking positions from PT", 300ms,
         std::numeric_limits<std::int32_t>::max()},
    };
    fileSchiphol();
    logIn();
    const std::int32_t loginRrl = g_rtTrafficClient.rrl;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_rtTrafficClient.rrl = c.rrl.value_or(loginRrl);
        restartLog();
        gf_resetParkedTrafficFetch();
        gf_resetParkAirportState();
        g_apfLoaded = false;
        g_staticPlan.clear();
        userAtSchiphol();
        int sleeps = 0;
        Duration slept{};
        gf_setTestSleeper(TestSleeper{[&](SteadyTime now, SteadyTime deadline) {
                                          ++sleeps;
                                          slept += deadline - now;
                                          if (sleeps == c.pauseAtSleep) {
                                              readerPause();
                                          }
                                          if (sleeps == c.exitAtSleep) {
                                              (c.close ? g_stopRequested : g_exiting) = true;
                                          }
                                      },
                                      0});
        {
            std::optional<ParkedAskServing> reader;
            if (c.readerRuns) {
                reader.emplace();
            }
            gf_parkAirportTick(true);
        }
        gf_setTestSleeper(std::nullopt);
        g_exiting = false;
        g_stopRequested = false;

        EXPECT_EQ(g_apfLoaded.load(), c.loaded);
        EXPECT_EQ(firstParkedTrafficLine(), c.firstPlan);
        const Duration limit =
            std::chrono::milliseconds(std::int64_t{gf_rtRequestTimeouts().totalMs} + g_rtTrafficClient.rrl);
        EXPECT_EQ(slept, c.waited.value_or(limit));
    }
}

// RealTraffic's refusals of the parked traffic are system errors that leave
// the park-airport tick for the thread's handler, which ends the program: at
// the run start (the run phase's) as at a later load (the main loop's).
TEST_F(StaticParkingTickTest, RealTrafficsRefusalOfTheParkedTrafficEndsTheProgramAtTheRunStartAsLater)
{
    struct Case {
        const char* name;
        bool runStart;  // loaded by the run start's tick (else chosen by one tick, loaded by the next)
        int status;     // the service's answer to the parked-traffic request
        const char* raised;
    };
    const Case cases[] = {
        {"403 at the run start", true, 403, "sys error 403: No data for this license type"},
        {"400 at the run start", true, 400, "sys error 400: RT API parameter fault"},
        {"403 at a later load", false, 403, "sys error 403: No data for this license type"},
        {"400 at a later load", false, 400, "sys error 400: RT API parameter fault"},
    };
    fileSchiphol();
    logIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartLog();
        gf_resetParkedTrafficFetch();
        gf_resetParkAirportState();
        g_apfLoaded = false;
        g_reloadParkAirport = false;
        g_staticPlan.clear();
        gf_clearStatus();
        userAtSchiphol();
        rt->service().forceStatus("/v4/traffic", c.status, 1);
        std::string raised;
        try {
            if (c.runStart) {
                // The reader pauses during the start-up thread's first sleep of its wait.
                gf_setTestSleeper(TestSleeper{[&](SteadyTime, SteadyTime) { readerPause(); }, 0});
                const ParkedAskServing reader;
                gf_parkAirportTick(true);
            } else {
                gf_parkAirportTick(false);
                readerPause();
                gf_parkAirportTick(false);
            }
        } catch (const zvk::SysErrorException& e) {
            raised = e.what();
        }
        gf_setTestSleeper(std::nullopt);
        rt->service().clearKnobs();

        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(rt->service().requestsTo("/v4/traffic").back().fields["querytype"], "parkedtraffic")
            << "the refusal was the parked traffic's";
        EXPECT_EQ(firstParkedTrafficLine(), "") << "no plan goes on without it";
    }
}

TEST_F(StaticParkingTickTest, AWaitingLiveCreationTakesTheSlotAndTheStaticWaits)
{
    layOutSchiphol();
    g_staticPlan = {learnedEntry(9, "KLM11"), learnedEntry(10, "KLM12")};
    connectAtSchiphol();
    std::map<std::int32_t, std::string> created = runTicks(51);
    EXPECT_EQ(created, (std::map<std::int32_t, std::string>{{50, "KLM12*"}}));
    EXPECT_EQ(g_staticPlan.size(), 0U) << "the second static was made in the same slot";

    AiCreateRequest live;
    live.initPosition.latitude = ztest::g_testEham.lat;
    live.initPosition.longitude = ztest::g_testEham.lon + 0.01;
    live.initPosition.onGround = 1;
    live.tailNumber = "DLH9";
    live.title = "Standin A320";
    live.key = 0x3c0009;
    g_pendingLiveCreates.push_back(live);
    created = runTicks(100);
    EXPECT_EQ(created, (std::map<std::int32_t, std::string>{{100, "DLH9"}, {150, "KLM11*"}}));
}

}  // namespace
