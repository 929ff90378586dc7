#include "rt_endpoints.h"
#include "rt_scenario.h"
#include "rt_service.h"
#include "standin_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <set>

using nlohmann::json;
using standin::RtMalformed;
using standin::RtService;

namespace {

constexpr std::int64_t startMs = 1'750'000'000'000;
constexpr const char* proKey = "PRO-KEY-0001";
constexpr const char* stdKey = "STD-KEY-0002";

class RtServiceTest : public ::testing::Test {
protected:
    // The clock reads nowMs anew at each call, so a test moves the service's time just by changing
    // the member.
    RtServiceTest() : service(scenario(), [this] { return nowMs; }) {}

    static standin::RtScenario scenario()
    {
        standin::RtScenario s = standin::gf_defaultRtScenario();
        // The second number agrees with the sessions the tests below allow, two for proKey and one
        // for stdKey. The third is the days left: 30 gives the expiry checked at login, and -1 is
        // a licence that has already run out.
        s.licenses = {{proKey, 2, 30}, {stdKey, 1, 30}, {"OLD-KEY", 1, -1}};
        // The rate limit test steps its clock by this same 10 ms, and the replies must report it
        // as rrl and wrrl.
        s.rrlMs = 10;
        s.wrrlMs = 10;
        return s;
    }

    // Parses the reply, so a body that is not JSON throws here. Tests of broken bodies therefore
    // call service.handle themselves. The HTTP status is handed out only when asked for.
    json post(const std::string& path, const std::string& body, int* http = nullptr)
    {
        const standin::RtReply r = service.handle(path, body, "");
        if (http != nullptr) {
            *http = r.httpStatus;
        }
        return json::parse(r.body);
    }

    // A refused login has no GUID and gives an empty string, which the tests use as the sign of
    // refusal. The key goes into the form as it is, so special characters must already be
    // percent-encoded.
    std::string login(const std::string& key)
    {
        const json r = post("/v4/auth", "license=" + key + "&software=Zavik_10.4.3");
        return r.value("GUID", "");
    }

    // The box around the airport, wide enough for the whole approach.
    std::string box(double halfDeg = 0.5) const
    {
        // halfDeg is in degrees to each side. One degree of latitude is about 60 nm, so the
        // default box reaches some 30 nm north and south, and less to the east and west, where
        // degrees are shorter.
        const auto& a = standin::gf_defaultRtScenario().airport.position;
        return "&top=" + std::to_string(a.lat + halfDeg) + "&bottom=" + std::to_string(a.lat - halfDeg) +
               "&left=" + std::to_string(a.lon - halfDeg) + "&right=" + std::to_string(a.lon + halfDeg);
    }

    // Declared before service, because members are initialised in this order: the clock has its
    // value even if the service reads it while being constructed.
    std::int64_t nowMs = startMs;
    RtService service;
};

}  // namespace

// Four logins cover a valid key, an unknown one, an expired one and a missing one. The status
// inside the JSON and the HTTP status must agree in each case.
TEST_F(RtServiceTest, LoginAnswersEachLicenceCase)
{
    struct Case {
        std::string body;
        int status;
    };
    const Case cases[] = {
        {std::string("license=") + proKey + "&software=Zavik_10.4.3", 200},
        {"license=NOBODY&software=x", 404},
        {"license=OLD-KEY&software=x", 402},
        {"software=x", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        int http = 0;
        const json r = post("/v4/auth", c.body, &http);
        EXPECT_EQ(r["status"], c.status);
        EXPECT_EQ(http, c.status);
    }
    // The software field may be left out. This second login uses the other licence, so it does not
    // depend on the session opened in the loop.
    const json ok = post("/v4/auth", std::string("license=") + stdKey);
    EXPECT_EQ(ok["type"], 1);
    EXPECT_EQ(ok["rrl"], 10);
    EXPECT_EQ(ok["wrrl"], 10);
    // The expiry is in seconds while the clock is in milliseconds: 1,750,000,000 + 30 x 86,400 =
    // 1,752,592,000.
    EXPECT_EQ(ok["expiry"], startMs / 1000 + 30 * 86400);
    // A GUID in its usual text form has 32 hex digits and 4 hyphens.
    EXPECT_EQ(ok["GUID"].get<std::string>().size(), 36u);
    EXPECT_TRUE(ok["server"].is_string());
}

// The steps build on each other: the licences are filled up, one professional session is given
// back and taken again, and then time passes so that only the unused session runs out.
TEST_F(RtServiceTest, SessionsAreLimitedPerLicenceAndExpireWhenIdle)
{
    ASSERT_FALSE(login(stdKey).empty());
    EXPECT_TRUE(login(stdKey).empty()) << "a standard licence has one session";
    const std::string p1 = login(proKey);
    const std::string p2 = login(proKey);
    EXPECT_FALSE(p2.empty());
    EXPECT_TRUE(login(proKey).empty()) << "a professional licence has two";
    EXPECT_EQ(post("/v4/auth", std::string("license=") + proKey)["status"], 405);

    // Logging out frees a place at once: the same GUID is unknown afterwards (401), and the
    // professional licence accepts a new login again.
    const json bye = post("/v4/deauth", "GUID=" + p1);
    EXPECT_EQ(bye["status"], 200);
    EXPECT_EQ(bye["message"], "Deauth success");
    EXPECT_TRUE(bye.contains("Session length"));
    EXPECT_EQ(post("/v4/deauth", "GUID=" + p1)["status"], 401);
    EXPECT_FALSE(login(proKey).empty());

    // p2 is kept alive, the standard session is left idle.
    nowMs += 100'000;
    EXPECT_EQ(post("/v4/nearestmetar", "GUID=" + p2 + "&toffset=0&lat=52.3&lon=4.7")["status"], 200);
    // p2 was idle for 100 s and still answered, and that request started its idle time again, so
    // now it has waited only 30 s. The standard session has been idle for all 130 s and its place
    // is free.
    nowMs += 30'000;
    EXPECT_EQ(post("/v4/nearestmetar", "GUID=" + p2 + "&toffset=0&lat=52.3&lon=4.7")["status"], 200);
    EXPECT_FALSE(login(stdKey).empty()) << "the idle standard session has expired";
}

TEST_F(RtServiceTest, FormValuesAreDecoded)
{
    // The form must be split at & and = before the values are decoded. Decoded first, A%26B%3DC
    // would fall apart into two fields. A plus sign means a space, so a real plus arrives as %2B.
    // A name without a value gives an empty string.
    const auto f = RtService::parseForm("a=1&key=A%26B%3DC%2BD%25&plus=x+y&empty=&bare");
    EXPECT_EQ(f.at("a"), "1");
    EXPECT_EQ(f.at("key"), "A&B=C+D%");
    EXPECT_EQ(f.at("plus"), "x y");
    EXPECT_EQ(f.at("empty"), "");
    EXPECT_EQ(f.at("bare"), "");
    // Takes such a key through a whole login: K%26%3D%2B%25 must be found as K&=+%.
    service.addLicense({"K&=+%", 1, 10});
    EXPECT_FALSE(login("K%26%3D%2B%25").empty());
}

TEST_F(RtServiceTest, DataRequestsCheckSessionAndOffset)
{
    // A variable named std does not disturb the std:: names below it, since the lookup of a name
    // before :: passes over variables.
    const std::string std = login(stdKey);
    const std::string pro = login(proKey);
    struct Case {
        std::string body;
        int status;
    };
    // The same offset of 10 is refused to the standard session (403) and granted to the
    // professional one. 407 is for an offset too large even there, and 400 for a value that is no
    // number or a missing latitude.
    const Case cases[] = {
        {"GUID=unknown&toffset=0&lat=52&lon=4", 401},
        {"GUID=" + std + "&toffset=10&lat=52&lon=4", 403},
        {"GUID=" + pro + "&toffset=10&lat=52&lon=4", 200},
        {"GUID=" + pro + "&toffset=40321&lat=52&lon=4", 407},
        {"GUID=" + pro + "&toffset=x&lat=52&lon=4", 400},
        {"GUID=" + pro + "&toffset=0&lon=4", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(post("/v4/nearestmetar", c.body)["status"], c.status);
    }
}

TEST_F(RtServiceTest, WeatherNamesTheNearestStationAndItsQnh)
{
    const std::string g = login(proKey);
    // maxcount asks for two stations, and they must come nearest first.
    const json near = post("/v4/nearestmetar", "GUID=" + g + "&toffset=0&lat=52.45&lon=5.5&maxcount=2");
    ASSERT_EQ(near["data"].size(), 2u);
    EXPECT_EQ(near["data"][0]["ICAO"], "EHLE");
    EXPECT_LT(near["data"][0]["Dist"].get<double>(), near["data"][1]["Dist"].get<double>());

    // The pressure set here must appear in the next weather reply as the same text, not as a
    // number.
    service.setQnh("2992");
    const json wx = post("/v4/weather", "GUID=" + g + "&querytype=locwx&toffset=0&lat=52.45&lon=5.5&alt=0&airports=EHLE");
    EXPECT_EQ(wx["status"], 200);
    EXPECT_EQ(wx["wrrl"], 10);
    EXPECT_EQ(wx["data"]["ICAO"], "EHLE");
    EXPECT_EQ(wx["data"]["QNH"], "2992");
    // An airport the service does not know is no error: the reply still has data, with UNKN as its
    // ICAO code.
    const json unknown = post("/v4/weather", "GUID=" + g + "&querytype=locwx&toffset=0&lat=1&lon=1&alt=0&airports=ZZZZ");
    EXPECT_EQ(unknown["data"]["ICAO"], "UNKN");
    EXPECT_EQ(post("/v4/weather", "GUID=" + g + "&querytype=other&lat=1&lon=1")["status"], 400);
}

// A record is a plain array whose fields are known only by their position, so the size of 48 and
// each index checked here are part of the contract. Among them are 3 for the track, 5 for the
// ground speed, 14 for on the ground, 20 for the airspeed, 23 for the roll and 25 for the heading.
TEST_F(RtServiceTest, LiveRecordsAreTheArraysTheProgramReads)
{
    const std::string g = login(proKey);
    // The wide box matters for the two sets compared at the end: they must match exactly, so an
    // aircraft left out could take its source or category with it.
    const json r = post("/v4/traffic", "GUID=" + g + box(1.5) + "&querytype=locationtraffic&toffset=0");
    ASSERT_EQ(r["status"], 200);
    EXPECT_EQ(r["rrl"], 10);
    const json& data = r["data"];
    ASSERT_FALSE(data.empty());
    bool airborne = false;
    bool onGround = false;
    std::set<std::string> categories;
    std::set<std::string> sources;
    for (const auto& [key, rec] : data.items()) {
        SCOPED_TRACE(key);
        ASSERT_EQ(rec.size(), 48u);
        EXPECT_EQ(rec[0], key);
        // The key is the aircraft's address in hex, read here with base 16.
        EXPECT_GT(std::stoul(key, nullptr, 16), 10000u);
        // Positions and times are written as floats, as the service does.
        EXPECT_TRUE(rec[1].is_number_float());
        EXPECT_TRUE(rec[2].is_number_float());
        EXPECT_TRUE(rec[10].is_number_float());
        EXPECT_NE(rec[1].dump().find('.'), std::string::npos);
        EXPECT_NEAR(rec[10].get<double>(), startMs / 1000.0, 2.0);
        sources.insert(rec[17].get<std::string>());
        categories.insert(rec[28].get<std::string>());
        for (const int text : {8, 9, 11, 12, 13}) {
            EXPECT_TRUE(rec[text].is_string()) << text;
        }
        const double track = rec[3].get<double>();
        const double heading = rec[25].get<double>();
        const double gs = rec[5].get<double>();
        const double ias = rec[20].get<double>();
        const double roll = rec[23].get<double>();
        EXPECT_GE(heading, 0);
        EXPECT_LE(heading, 360);
        // remainder gives the shortest signed difference across north: heading 355 and track 5
        // differ by 350, which becomes -10, well within the limit.
        EXPECT_LT(std::abs(std::remainder(heading - track, 360.0)), 20) << "into a wind of 15 kt";
        EXPECT_LE(std::abs(roll), 30);
        if (rec[14] == 1) {
            onGround = true;
            EXPECT_EQ(ias, -1) << "no airspeed on the ground";
            EXPECT_EQ(roll, 0);
        } else {
            airborne = true;
            EXPECT_GT(ias, 0.4 * gs) << "the airspeed is below the true airspeed aloft";
            EXPECT_LE(ias, gs + 0.5);
        }
    }
    EXPECT_TRUE(airborne);
    EXPECT_TRUE(onGround);
    EXPECT_EQ(sources, (std::set<std::string>{"adsb_icao", "mlat"}));
    EXPECT_EQ(categories, (std::set<std::string>{"A1", "A3", "A5", "C1"}));

    // A box away from the airport holds nothing.
    const json empty = post("/v4/traffic", "GUID=" + g + "&top=10&bottom=9&left=9&right=10&querytype=locationtraffic");
    EXPECT_TRUE(empty["data"].empty());
}

// Samples 260 moments, one each 15 s from 0 to 3885 s, and wants at least one flying aircraft in
// every one. The requests follow each other closely enough to keep the single session alive.
TEST_F(RtServiceTest, TheDefaultSkyAlwaysHoldsAirborneTrafficWithin40Nm)
{
    const std::string g = login(proKey);
    // The box is 1.33 degrees high, which is 80 nm. Its 2.18 degrees of longitude come to about
    // the same width at this latitude, where a degree measures some 37 nm.
    const std::string around = "&top=52.97&bottom=51.64&left=3.67&right=5.85";  // 40 nm around Schiphol
    bool holdingTurns = false;
    for (int s = 0; s < 3 * 1300; s += 15) {
        SCOPED_TRACE(s);
        nowMs = startMs + s * 1000LL;
        const json r = post("/v4/traffic", "GUID=" + g + around + "&querytype=locationtraffic&toffset=0");
        int airborne = 0;
        for (const auto& [key, rec] : r["data"].items()) {
            // Counts an aircraft only when it is off the ground and fields 4 and 5 are above 1000
            // and 35, so one that has barely lifted off does not satisfy the test.
            airborne += rec[14] == 0 && rec[4].get<double>() > 1000 && rec[5].get<double>() > 35 ? 1 : 0;
            // Stays true once seen: this one aircraft needs to bank by more than 15 degrees in at
            // least one sample, not in all.
            holdingTurns = holdingTurns || (key == "484a31" && rec[23].get<double>() > 15);
        }
        ASSERT_GT(airborne, 0);
    }
    EXPECT_TRUE(holdingTurns) << "the holding aircraft banks into its turn";
}

// Asks for five snapshots six seconds apart. buffer_0 is the newest and buffer_4 is 4 x 6 = 24 s
// older, which is also where endepoch must lie. The records' own times lie a further 0.4 s back. A
// count of 11 is refused.
TEST_F(RtServiceTest, HistoryBufferHoldsSnapshotsNewestFirst)
{
    const std::string g = login(proKey);
    const json r = post("/v4/traffic",
                        "GUID=" + g + box() + "&querytype=locationtraffic&toffset=0&buffercount=5&buffertime=6");
    ASSERT_EQ(r["status"], 200);
    const json& data = r["data"];
    ASSERT_EQ(data.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const json& slot = data["buffer_" + std::to_string(i)];
        ASSERT_FALSE(slot.empty()) << i;
        // Every record of a snapshot carries its time: six seconds older per slot.
        EXPECT_NEAR(slot.begin().value()[10].get<double>(), startMs / 1000.0 - 0.4 - 6.0 * i, 0.01) << i;
    }
    EXPECT_EQ(r["endepoch"], startMs / 1000 - 24);
    EXPECT_EQ(post("/v4/traffic", "GUID=" + g + box() + "&querytype=locationtraffic&buffercount=11")["status"], 400);
}

TEST_F(RtServiceTest, ParkedRecordsAreSevenFieldArrays)
{
    const std::string g = login(proKey);
    // The small box still has to hold all eight parked aircraft of the built-in scenario.
    const json r = post("/v4/traffic", "GUID=" + g + box(0.05) + "&querytype=parkedtraffic&toffset=0");
    ASSERT_EQ(r["status"], 200);
    ASSERT_EQ(r["data"].size(), 8u);
    for (const auto& [key, rec] : r["data"].items()) {
        ASSERT_EQ(rec.size(), 7u);
        EXPECT_TRUE(rec[0].is_number_float());
        EXPECT_TRUE(rec[1].is_number_float());
        EXPECT_TRUE(rec[2].is_string());
        EXPECT_TRUE(rec[5].is_number_integer());
        EXPECT_LT(rec[5].get<std::int64_t>(), startMs / 1000);
    }
}

// Each knob takes a count and is used up by that many requests, after which the normal reply
// returns. The order of the calls therefore matters throughout this test.
TEST_F(RtServiceTest, KnobsForceStatusBodyAndBreakage)
{
    const std::string g = login(proKey);
    const std::string metar = "GUID=" + g + "&toffset=0&lat=52&lon=4";
    service.forceStatus("/v4/nearestmetar", 406, 2);
    int http = 0;
    EXPECT_EQ(post("/v4/nearestmetar", metar, &http)["status"], 406);
    EXPECT_EQ(http, 406);
    EXPECT_EQ(post("/v4/nearestmetar", metar)["status"], 406);
    EXPECT_EQ(post("/v4/nearestmetar", metar)["status"], 200);

    // The forced body carries its status as text instead of a number, so the comparison is with
    // "200" in quotes.
    service.forceBody("/v4/auth", R"({"status":"200"})", 1);
    EXPECT_EQ(post("/v4/auth", "license=x")["status"], "200");

    service.forceStatus("", 9999, 1);
    EXPECT_EQ(post("/v4/weather", metar, &http)["status"], 9999);
    EXPECT_EQ(http, 200) << "a status that is no HTTP code is sent as 200";

    // Three faults for one path queue up and are served in the order they were added, one for each
    // request.
    service.breakBody("/v4/nearestmetar", RtMalformed::truncated, 1);
    service.breakBody("/v4/nearestmetar", RtMalformed::empty, 1);
    service.breakBody("/v4/nearestmetar", RtMalformed::notJson, 1);
    // With exceptions turned off, parse returns a discarded value for broken JSON, which lets the
    // test check for it without a catch.
    EXPECT_TRUE(json::parse(service.handle("/v4/nearestmetar", metar, "").body, nullptr, false).is_discarded());
    EXPECT_TRUE(service.handle("/v4/nearestmetar", metar, "").body.empty());
    EXPECT_EQ(service.handle("/v4/nearestmetar", metar, "").body.front(), '<');
    EXPECT_EQ(post("/v4/nearestmetar", metar)["status"], 200);
}

TEST_F(RtServiceTest, RateLimitWhenEnforced)
{
    // Two requests at the same moment break the limit and the second gets 406. Moving the clock by
    // 10 ms, the rrlMs of the fixture, is just enough for the next one.
    service.setEnforceRate(true);
    const std::string g = login(proKey);
    const std::string q = "GUID=" + g + box() + "&querytype=locationtraffic";
    EXPECT_EQ(post("/v4/traffic", q)["status"], 200);
    EXPECT_EQ(post("/v4/traffic", q)["status"], 406);
    nowMs += 10;
    EXPECT_EQ(post("/v4/traffic", q)["status"], 200);
}

TEST_F(RtServiceTest, RequestsAreLoggedAsReceived)
{
    login(proKey);
    // The log keeps the raw body beside the decoded fields, and its time comes from the fixture's
    // clock, so it can be compared exactly.
    const auto log = service.requestsTo("/v4/auth");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].body, std::string("license=") + proKey + "&software=Zavik_10.4.3");
    EXPECT_EQ(log[0].fields.at("software"), "Zavik_10.4.3");
    EXPECT_EQ(log[0].unixMs, startMs);
}

TEST(RtScenarioTest, SampleFileAndTracksBehave)
{
    const standin::RtScenario s = standin::gf_loadRtScenario(std::string(ZAVIK_SOURCE_DIR) +
                                                             "/tools/standin-server/scenarios/eham-small.json");
    EXPECT_EQ(s.aircraft.size(), 4u);
    EXPECT_EQ(s.parked.size(), 2u);
    EXPECT_EQ(s.licenses.size(), 2u);

    // An arrival comes down the approach and ends standing at its stand.
    const standin::ScenarioAircraft& arrival = s.aircraft.at(0);
    const double ground = s.airport.elevationFt;
    // Times given to gf_aircraftStateAt count from the scenario's start, while waypoint times
    // count from the aircraft's own startS, so the two are added.
    const auto first = standin::gf_aircraftStateAt(arrival, arrival.startS, ground);
    const auto last = standin::gf_aircraftStateAt(arrival, arrival.startS + arrival.track.back().tS, ground);
    ASSERT_TRUE(first && last);
    EXPECT_FALSE(first->onGround);
    EXPECT_GT(first->altitudeFt, 4000);
    EXPECT_LT(first->verticalRateFpm, 0);
    EXPECT_TRUE(last->onGround);
    EXPECT_EQ(last->groundSpeedKt, 0);
    // 0.01 nm is about 18.5 m.
    EXPECT_LT(standin::gf_distanceNmBetween(last->position, {52.3152, 4.7551}), 0.01);
    // With a cycle the track comes back; without one it ends.
    EXPECT_TRUE(standin::gf_aircraftStateAt(arrival, arrival.startS + arrival.cycleS + 1, ground));
    // Works on a copy, as the sample's arrival has a cycle. Without one there is no state a second
    // after the last waypoint, while the line above still finds one after a full cycle.
    standin::ScenarioAircraft once = arrival;
    once.cycleS = 0;
    EXPECT_FALSE(standin::gf_aircraftStateAt(once, once.startS + once.track.back().tS + 1, ground));

    EXPECT_THROW(standin::gf_rtScenarioFromJson(json::parse(R"({"aircraft":[{"kind":"glider","hexid":"1"}]})")),
                 std::runtime_error);
}

// The program times its segments from the speeds it is sent: in the built-in
// scenario and the sample file, every second of every segment of every track,
// the distance flown agrees with the speeds served at its ends, standing still
// included, and on the ground the speed builds up and falls off rather than
// jumping to or from taxi speed.
TEST(RtScenarioTest, ServedSpeedsAgreeWithThePositionsServed)
{
    constexpr double stepS = 1;
    // The two allowances add up: at 400 kt the difference may be 0.5 + 4 = 4.5 kt, and at
    // standstill only 0.5 kt.
    constexpr double allowedKt = 0.5;
    constexpr double allowedShare = 0.01;
    constexpr double largestGroundChangeKtPerS = 5;
    const standin::RtScenario scenarios[] = {
        standin::gf_defaultRtScenario(),
        standin::gf_loadRtScenario(std::string(ZAVIK_SOURCE_DIR) + "/tools/standin-server/scenarios/eham-small.json")};
    for (const standin::RtScenario& s : scenarios) {
        for (const standin::ScenarioAircraft& a : s.aircraft) {
            SCOPED_TRACE(a.callsign);
            for (std::size_t i = 0; i + 1 < a.track.size(); ++i) {
                // A replay that starts before the track's end cuts it there.
                const double startS = a.track[i].tS;
                // Stops a step short of the cycle's end, as the aircraft then jumps back to the
                // start of its track and the distance across that jump would mean nothing. A
                // waypoint at 600 s with a cycle of 500 s is cut at 499 s.
                const double endS = a.cycleS > 0 ? std::min(a.track[i + 1].tS, a.cycleS - stepS) : a.track[i + 1].tS;
                // Rounds up and then divides the segment evenly, so a step is never longer than a
                // second and the last one ends exactly at endS: 2.5 s gives three steps of 0.83 s.
                // A segment with no time left gives no steps, so nothing is divided by zero.
                const double steps = std::ceil((endS - startS) / stepS);
                for (double k = 0; k < steps; ++k) {
                    const double dt = (endS - startS) / steps;
                    const double t = startS + k * dt;
                    const auto from = standin::gf_aircraftStateAt(a, a.startS + t, s.airport.elevationFt);
                    const auto to = standin::gf_aircraftStateAt(a, a.startS + t + dt, s.airport.elevationFt);
                    ASSERT_TRUE(from && to) << t;
                    // Nautical miles per second times 3600 are knots: 0.05 nm in one second is 180
                    // kt.
                    const double flownKt = standin::gf_distanceNmBetween(from->position, to->position) / dt * 3600;
                    // The mean of both ends is the right measure for a speed that changes evenly
                    // during the step.
                    const double servedKt = (from->groundSpeedKt + to->groundSpeedKt) / 2;
                    EXPECT_NEAR(flownKt, servedKt, allowedKt + allowedShare * servedKt) << "at " << t << " s";
                    // Looks at the end of the step, so the one that touches down is checked too,
                    // while the one that lifts off is not.
                    if (to->onGround) {
                        EXPECT_LE(std::abs(to->groundSpeedKt - from->groundSpeedKt), largestGroundChangeKtPerS * dt)
                            << "at " << t << " s";
                    }
                }
            }
        }
    }
}

TEST(RtEndpointsTest, RepliesOverHttpMirrorTheStatusAndUseGzipWhenAsked)
{
    standin::StandinServer server;
    standin::RtScenario s = standin::gf_defaultRtScenario();
    s.licenses = {{proKey, 2, 30}};
    // The endpoints are attached before the server starts, and the port is asked for only once it
    // runs.
    standin::RtEndpoints rt(server, s);
    server.start();

    httplib::Client client("127.0.0.1", server.port());
    // The client must leave the body packed, or the gzip bytes checked below would already be
    // gone.
    client.set_decompress(false);
    const std::string body = std::string("license=") + proKey + "&software=Zavik_10.4.3";
    auto plain = client.Post("/v4/auth", body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 200);
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    const std::string guid = json::parse(plain->body)["GUID"];

    const httplib::Headers gzip{{"Accept-Encoding", "deflate,gzip"}};
    auto packed = client.Post("/v4/traffic", gzip,
                              "GUID=" + guid + "&top=53&bottom=52&left=4&right=5.5&querytype=locationtraffic",
                              "application/x-www-form-urlencoded");
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
    ASSERT_GE(packed->body.size(), 2u);
    // Every gzip stream begins with the bytes 1f 8b. The cast is needed because char may be
    // signed, which would make 8b negative.
    EXPECT_EQ(static_cast<unsigned char>(packed->body[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(packed->body[1]), 0x8b);

    auto refused = client.Post("/v4/auth", "license=NOBODY", "application/x-www-form-urlencoded");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 404);
    EXPECT_EQ(json::parse(refused->body)["status"], 404);
    // The login, the traffic request and the refused login are all logged, so a refusal counts
    // too.
    EXPECT_EQ(rt.service().requests().size(), 3u);
    server.stop();
}
