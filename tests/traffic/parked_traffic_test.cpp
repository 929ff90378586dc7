/*
 * Follows a parked aircraft from the service's reply to the list the program keeps: decoding one
 * record, counting its age in half hours, filtering and ordering the list, and the hand-over
 * between the traffic reader and the main loop. The hand-over runs in a fixed order: an ask, the
 * reader serving it with a request, and a fetch that takes the answer. The tests run these steps
 * in turn themselves, so they can check the state in between. The client, settings and reload flag
 * are globals, which the fixture sets before each test, with the clock held at one moment.
 */
#include "traffic/park_airport_fixture.h"
#include "foundation/exceptions.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/clock.h"
#include "liveries/aircraft_dbase.h"
#include "parked_tables.h"
#include "rt_standin_fixture.h"
#include "window_state/window_requests.h"
#include "traffic/decoding/live_decode_inputs.h"
#include "traffic/parked/parked_order.h"
#include "traffic/parked/parked_traffic.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The expected request box is worked out around this point, so it has to agree with the position
// of ztest::g_testEham, which the fetch uses.
constexpr LatLon eham{52.3086, 4.7639};
// Sunday 1 June 2025, 00:35:10 UTC: half hour 1 of the day.
constexpr std::int64_t nowUnix = 1748738110;

// A parked record as the service writes it.
nlohmann::json lf_parked(nlohmann::json stand, nlohmann::json type, nlohmann::json reg, nlohmann::json callsign,
                         nlohmann::json observed = nowUnix - 600)
{
    // The decoder reads the fields by position, so their order matters. The parameters are JSON
    // values rather than strings so that a case can put a number or null where text belongs.
    return nlohmann::json::array({52.3158, 4.7564, std::move(stand), std::move(type), std::move(reg),
                                  std::move(observed), std::move(callsign)});
}

class ParkedTrafficTest : public ztest::RtStandinTest {
protected:
    void SetUp() override
    {
        RtStandinTest::SetUp();
        // The expected ages and half hours count back from this moment; with the real clock they
        // would differ on every run.
        gf_setTestClock(std::chrono::system_clock::time_point(std::chrono::seconds(nowUnix)));
        ztest::setParkedTrafficTables();
        g_parRtParktrafficOnly.value = false;
        // 47 is the greatest age in half hours that still lies within a day, so by default this
        // limit drops nothing that the one-day limit would keep.
        g_parMaxFit.value = 47;
        // The fetch keeps its state between calls, so an ask or answer left by an earlier test
        // must not reach this one.
        gf_resetParkedTrafficFetch();
        gf_setParkedStandSources({});
        g_reloadRequested = false;
    }
    void TearDown() override
    {
        // The test clock is global: unless it is released, later tests in the same process would
        // go on reading June 2025.
        gf_setTestClock(std::nullopt);
        RtStandinTest::TearDown();
    }

    // Decodes one record under key; the listed record, or nullopt when refused.
    static std::optional<RtParkedRecord> decode(const std::string& key, const nlohmann::json& record)
    {
        // Emptying the list first makes an empty list afterwards mean a refusal; otherwise the
        // record of an earlier call would pass for this one.
        RtTrafficClient& c = g_rtTrafficClient;
        c.parkedFetched.clear();
        // processLine is given only the key and takes the record from parkedReply, so the record
        // must be in place before the call.
        c.parkedReply = record;
        c.processLine(key);
        if (c.parkedFetched.empty()) {
            return std::nullopt;
        }
        return c.parkedFetched.back();
    }

    // A failed ASSERT leaves only this helper, not the test that called it. The GUID is checked
    // here because the traffic request carries it.
    void loginAtEham()
    {
        gf_rtLogin();
        ASSERT_FALSE(g_rtTrafficClient.guidCopy().empty());
        ztest::setParkAirport(ztest::g_testEham);
    }

    // The main loop's fetch with the reader's serving of its ask in between.
    static bool askAndFetch()
    {
        // True only when a good answer for the present park airport was waiting. Serving comes
        // before the fetch, so the fetch finds its answer and has no need to ask for a reload.
        gf_askParkedTraffic();
        gf_serveParkedTrafficAsk();
        return gf_fetchParkedTraffic();
    }
};

RtParkedRecord lf_aged(const char* stand, const char* callsign, std::int64_t ageHalfHours)
{
    // Going back by whole half hours keeps the 5 minutes 10 seconds that now lies into its half
    // hour. Age 5 gives 22:05:10 the day before, which counts as exactly 5.
    RtParkedRecord r;
    r.stand = stand;
    r.callsign = callsign;
    r.observedUnix = nowUnix - ageHalfHours * g_secondsPerHalfHour;
    return r;
}

// In an ordered list slot holds the age in half hours, while straight after decoding it holds the
// half hour of the day. The text is therefore stand/callsign/age only for records that
// gf_orderParkedTraffic has handled.
std::vector<std::string> lf_standsAndAges(const std::vector<RtParkedRecord>& records)
{
    std::vector<std::string> out;
    for (const RtParkedRecord& r : records) {
        out.push_back(r.stand + "/" + r.callsign + "/" + std::to_string(r.slot));
    }
    return out;
}

}  // namespace

TEST_F(ParkedTrafficTest, EachRuleOfTheRecordDecoderByCase)
{
    using Check = std::function<void(const RtParkedRecord&)>;
    // The check runs only on an accepted record; a case with an empty check tests acceptance
    // alone.
    struct Case {
        const char* name;
        const char* key;
        nlohmann::json record;
        bool accepted;
        Check check;
    };
    const Check none;
    // Faults have two outcomes. A key out of range, an unknown type, a stand that is not text or
    // the position 0, 0 refuses the whole record, whereas an unusable callsign or registration
    // only empties that field. Keys are hexadecimal: 2710 is 10000 and still refused, 2711 is the
    // first accepted. A fractional observation time is cut, not rounded: 0.9 s past now still
    // gives now.
    const Case cases[] = {
        {"a known airliner", "484b01", lf_parked("D2", "B738", "PH-ZZZ", "KLM1809"), true,
         [](const RtParkedRecord& r) {
             EXPECT_EQ(r.hexid, 0x484b01U);
             EXPECT_EQ(r.stand, "D2");
             EXPECT_EQ(r.type, "B738");
             EXPECT_EQ(r.registration, "PH-ZZZ");
             EXPECT_EQ(r.callsign, "KLM1809");
             EXPECT_TRUE(r.airline.empty()) << "no registration found";
             EXPECT_EQ(r.lat, 52.3158);
             EXPECT_EQ(r.lon, 4.7564);
             EXPECT_EQ(r.observedUnix, nowUnix - 600);
             // The half hour of the day, not the age: 00:25:10 lies in half hour 0, although its
             // age at 00:35:10 is already 1.
             EXPECT_EQ(r.slot, 0U) << "seen at 00:25";
             EXPECT_FALSE(r.coupledSearched);
         }},
        {"key 2710 (10000)", "2710", lf_parked("D2", "B738", "", "KLM1"), false, none},
        {"key 2711 (10001)", "2711", lf_parked("D2", "B738", "", "KLM1"), true, none},
        {"key beyond the record key's type", "80000000", lf_parked("D2", "B738", "", "KLM1"), false, none},
        {"A380 without a registration hit", "484b02", lf_parked("E2", "A380", "F-HPJA", "AFR1"), true,
         [](const RtParkedRecord& r) { EXPECT_EQ(r.type, "A388"); }},
        {"A380 with a registration hit", "484b03", lf_parked("E4", "A380", "D-ABYA", "DLH400"), true,
         [](const RtParkedRecord& r) {
             // A registration that is found outranks the type sent, so A380 does not become A388
             // here as it does in the case without a hit.
             EXPECT_EQ(r.type, "B744") << "the registration's type replaces it";
             EXPECT_EQ(r.airline, "DLH");
         }},
        {"B767 becomes B763", "484b04", lf_parked("E6", "B767", "", "UAL70"), true,
         [](const RtParkedRecord& r) { EXPECT_EQ(r.type, "B763"); }},
        {"the operator is the airline", "400b05", lf_parked("E8", "A320", "G-ZPEA", "EZY7925"), true,
         [](const RtParkedRecord& r) { EXPECT_EQ(r.airline, "EJU"); }},
        {"a leading dot goes", "484b06", lf_parked("F2", "B738", "", ".ABC"), true,
         [](const RtParkedRecord& r) { EXPECT_EQ(r.callsign, "ABC"); }},
        {"five zeros: the registration found takes its place", "484b07",
         lf_parked("F4", "B738", "PH-ZPA", "AB00000C"), true,
         [](const RtParkedRecord& r) {
             EXPECT_EQ(r.callsign, "PH-ZPA");
             EXPECT_EQ(r.airline, "KLM");
         }},
        {"five zeros, registration unknown", "484b08", lf_parked("F6", "B738", "PH-XXX", "AB00000C"), true,
         [](const RtParkedRecord& r) { EXPECT_TRUE(r.callsign.empty()); }},
        {"nine-character callsign", "484b09", lf_parked("F8", "B738", "", "KLM123456"), true,
         [](const RtParkedRecord& r) { EXPECT_TRUE(r.callsign.empty()); }},
        {"callsign with an at sign", "484b0a", lf_parked("G2", "B738", "", "KL@1"), true,
         [](const RtParkedRecord& r) { EXPECT_TRUE(r.callsign.empty()); }},
        {"registration of 13 characters", "484b0b", lf_parked("G4", "B738", "PH-ZPA-123456", "KLM2"), true,
         [](const RtParkedRecord& r) { EXPECT_TRUE(r.registration.empty()); }},
        {"unknown type", "484b0c", lf_parked("G6", "XXXX", "", "KLM3"), false, none},
        {"type ZZZZ, no registration", "484b0d", lf_parked("G8", "ZZZZ", "", "KLM4"), false, none},
        {"business jet", "484b0e", lf_parked("H2", "C25C", "", ""), true, none},
        {"stand as a number", "484b0f", lf_parked(12, "B738", "", "KLM5"), false, none},
        {"no stand", "484b10", lf_parked(nullptr, "B738", "", "KLM6"), false, none},
        {"integer position", "484b11", nlohmann::json::array({52, 5, "H4", "B738", "", nowUnix, "KLM7"}), true,
         [](const RtParkedRecord& r) { EXPECT_EQ(r.lat, 52); }},
        {"position 0, 0", "484b12", nlohmann::json::array({0.0, 0.0, "H6", "B738", "", nowUnix, "KLM8"}), false,
         none},
        {"observation time as a float", "484b13", lf_parked("H8", "B738", "", "KLM9", nowUnix + 0.9), true,
         [](const RtParkedRecord& r) { EXPECT_EQ(r.observedUnix, nowUnix); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RtParkedRecord> r = decode(c.key, c.record);
        // An ASSERT, so the first wrong verdict ends the whole table and later cases are not
        // reached.
        ASSERT_EQ(r.has_value(), c.accepted);
        if (r && c.check) {
            c.check(*r);
        }
    }
    // A refusal by rule must not pass through the exception handler of processLine, which would
    // write a line for it.
    EXPECT_FALSE(logHasPrefix("exception")) << "refusals are silent";
}

TEST_F(ParkedTrafficTest, ClassesSwitchedOffAreNotListed)
{
    struct Case {
        const char* type;
        CheckBoxParameter* setting;
    };
    for (const Case& c : {Case{"C172", &g_parLightAircraft}, Case{"R44", &g_parHelicopters},
                          Case{"F16", &g_parHighPerfAircraft}}) {
        SCOPED_TRACE(c.type);
        // The same record is decoded with the setting on and then off, so the setting alone
        // explains the difference.
        c.setting->value = true;
        EXPECT_TRUE(decode("484c01", lf_parked("A1", c.type, "", "X1")));
        c.setting->value = false;
        EXPECT_FALSE(decode("484c01", lf_parked("A1", c.type, "", "X1")));
        // Leaves the class switched on, as these settings are globals that outlive the loop.
        c.setting->value = true;
    }
}

TEST_F(ParkedTrafficTest, ARecordWithoutANumberedTimeIsLoggedAndDropped)
{
    for (const nlohmann::json& observed : {nlohmann::json("yesterday"), nlohmann::json(nullptr)}) {
        EXPECT_FALSE(decode("484b01", lf_parked("D2", "B738", "", "KLM1", observed)));
    }
    // The array ends after the stand, so the fields behind it cannot be read at all.
    EXPECT_FALSE(decode("484b01", nlohmann::json::array({52.3, 4.7, "D2"})));
    const auto lines = logLines();
    // One line for each bad record: the exception is caught inside processLine and does not reach
    // the caller.
    ASSERT_EQ(lines.size(), 3U);
    for (const std::string& l : lines) {
        EXPECT_TRUE(l.starts_with("exception in processLine: [json.exception.")) << l;
    }
    // A good record under the same key is still accepted, so the failures left nothing behind that
    // blocks it.
    EXPECT_TRUE(decode("484b01", lf_parked("D2", "B738", "", "KLM1")));
}

// Age is the number of half-hour boundaries between the two times, not the elapsed time divided by
// 30 minutes. Seen six minutes ago, at 00:29:10, is already age 1. Midnight does not restart the
// count: half hour 46 the day before to half hour 1 is 49 - 46 = 3. A time after now gives 0,
// never a negative age.
TEST_F(ParkedTrafficTest, AgesCountTheWholeTimeLine)
{
    struct Case {
        const char* name;
        std::int64_t observed;
        std::int64_t age;
    };
    const std::int64_t slot46Yesterday = nowUnix - 35 * 60 - 50 * 60;  // 23:10 the day before
    const Case cases[] = {
        {"now in half hour 1, seen in half hour 46 the day before", slot46Yesterday, 3},
        {"the same half hour", nowUnix - 60, 0},
        {"the half hour before, a minute ago", nowUnix - 6 * 60, 1},
        {"a day ago at this half hour", nowUnix - 86400, 48},
        {"three days ago", nowUnix - 3 * 86400, 144},
        {"after now", nowUnix + 4000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gf_parkedAgeHalfHours(c.observed, nowUnix), c.age) << c.name;
    }
}

TEST_F(ParkedTrafficTest, TheOrderedListByCase)
{
    struct Case {
        const char* name;
        std::vector<RtParkedRecord> decoded;
        std::int32_t maxFit;
        bool parkTrafficOnly;
        ParkedStandsToSkip skip;
        std::vector<std::string> listed;  // stand/callsign/age
    };
    // Both limits include their own value: with a maximum of 4, age 4 stays and 5 goes; within a
    // day, 47 stays and 48 goes. RT_PARKTRAFFIC_ONLY lifts the first limit but not the second.
    // Skipped stands must go before callsigns are compared: R1/X1/0 would otherwise claim X1 as
    // the younger and push out A1/X1/3. Empty callsigns do not count as duplicates of each other,
    // but empty stand names do.
    const Case cases[] = {
        {"youngest first", {lf_aged("A1", "X1", 5), lf_aged("A2", "X2", 0), lf_aged("A3", "X3", 2)}, 47, false, {},
         {"A2/X2/0", "A3/X3/2", "A1/X1/5"}},
        {"MAX_FIT 4 drops age 5", {lf_aged("A1", "X1", 5), lf_aged("A2", "X2", 4)}, 4, false, {}, {"A2/X2/4"}},
        {"RT_PARKTRAFFIC_ONLY keeps every age of a day", {lf_aged("A1", "X1", 47), lf_aged("A2", "X2", 4)}, 4, true,
         {}, {"A2/X2/4", "A1/X1/47"}},
        {"older than a day is never listed", {lf_aged("A1", "X1", 48), lf_aged("A2", "X2", 200)}, 47, true, {}, {}},
        {"one stand: the younger", {lf_aged("A1", "X1", 2), lf_aged("A1", "X2", 0)}, 47, false, {}, {"A1/X2/0"}},
        {"one callsign on two stands: the younger", {lf_aged("A1", "X1", 2), lf_aged("A2", "X1", 1)}, 47, false, {},
         {"A2/X1/1"}},
        {"two empty callsigns on two stands", {lf_aged("A1", "", 2), lf_aged("A2", "", 1)}, 47, false, {},
         {"A2//1", "A1//2"}},
        {"two empty stand names are one stand", {lf_aged("", "X1", 2), lf_aged("", "X2", 1), lf_aged("A3", "X3", 3)},
         47, false, {"R1", "U1"}, {"/X2/1", "A3/X3/3"}},
        {"the reserved and the user's stand are left out before the callsigns count",
         {lf_aged("R1", "X1", 0), lf_aged("U1", "X2", 0), lf_aged("A1", "X1", 3), lf_aged("A2", "X2", 4)}, 47, false,
         {"R1", "U1"}, {"A1/X1/3", "A2/X2/4"}},
        {"no stands to skip: an empty stand name is listed", {lf_aged("", "X1", 1)}, 47, false, {"R1", "U1"},
         {"/X1/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_parMaxFit.value = c.maxFit;
        g_parRtParktrafficOnly.value = c.parkTrafficOnly;
        EXPECT_EQ(lf_standsAndAges(gf_orderParkedTraffic(c.decoded, nowUnix, c.skip)), c.listed);
    }
}

TEST_F(ParkedTrafficTest, TheFetchTakesTheReadersAnswerForTheParkAirportsBox)
{
    loginAtEham();
    std::string user = "D4";
    static std::string* userStand = &user;
    // The unary plus turns each lambda into a plain function pointer, which works only without
    // captures.
    gf_setParkedStandSources({+[] { return std::string("D8"); }, +[](const LatLon&) { return *userStand; }});
    // Ages follow half-hour boundaries here too: 45 minutes ago is 23:50:10, half hour 47 of the
    // day before, and now is 49 on that count, so E6 has age 2.
    ASSERT_TRUE(askAndFetch());
    // The stand-in's parked aircraft on stands D2 to E8, less the reserved D8 and the user's D4;
    // seen 30, 120, 90, 45 minutes ago and 3 and 4 hours ago.
    EXPECT_EQ(lf_standsAndAges(g_rtTrafficClient.parked),
              (std::vector<std::string>{"D2/KLM1809/1", "E6/EIN6015/2", "E2/EZY7925/3", "D6/KLM0871/4",
                                        "E4//6", "E8/KLM0605/8"}));
    const auto requests = service().requestsTo("/v4/traffic");
    ASSERT_EQ(requests.size(), 1U);
    // The request carries the box rounded to two decimals, the client keeps it in full: a top of
    // about 52.3586 is sent as 52.36.
    EXPECT_EQ(requests[0].body, "GUID=" + g_rtTrafficClient.guidCopy() +
                                    "&top=52.36&bottom=52.26&left=4.68&right=4.85&querytype=parkedtraffic&toffset=0");
    const RtBox box = gf_parkedBoxAround(eham);
    EXPECT_DOUBLE_EQ(box.top, 52.3086 + 0.04996402877697842);
    EXPECT_DOUBLE_EQ(g_rtTrafficClient.parkedBox.left, box.left);
    EXPECT_FALSE(g_reloadRequested) << "the plan had its answer";
    // An answer is served once.
    EXPECT_FALSE(gf_fetchParkedTraffic());
}

TEST_F(ParkedTrafficTest, AFailedRequestIsAFailureAndLeavesTheListAsItWas)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* warning;  // a line that starts so
    };
    // The log is not cleared between cases, so each needs a warning start of its own, or a line
    // from an earlier case would satisfy it. A reply without a status is reported as 100, a failed
    // transport as 0. The final 1 limits each fault to one request.
    const Case cases[] = {
        {"status 500", [this] { service().forceBody("/v4/traffic", R"({"status":500})", 1); },
         "===> RT parkedtraffic error status: 500"},
        {"no status", [this] { service().forceBody("/v4/traffic", R"({"data":{}})", 1); },
         "===> RT parkedtraffic error status: 100"},
        {"status 401",
         [this] { service().forceBody("/v4/traffic", R"({"status":401})", 1); },
         "===> RT Parked traffic: re-authentication to RT API is needed Zavik"},
        {"not JSON", [this] { service().breakBody("/v4/traffic", standin::RtMalformed::notJson, 1); },
         "===> parkedtraffic exception: [json.exception.parse_error"},
        {"data as an array",
         [this] {
             service().forceBody("/v4/traffic", R"({"status":200,"data":[[52.3,4.7,"D2","B738","",1,"X"]]})", 1);
         },
         "===> parkedtraffic exception: [json.exception.type_error"},
        {"a transport error",
         [this] {
             // Shorter timeouts keep this case from waiting for the usual limits; the loop puts
             // those back after each case.
             gf_setRtRequestTimeouts({500, 500});
             server.knobs().add({"/v4/traffic", 0ms, true, std::nullopt, std::nullopt, 1});
         },
         "===> RT parkedtraffic error status: 0"},
    };
    loginAtEham();
    ASSERT_TRUE(askAndFetch());
    // A copy, because the comparison has to be with the list as it stood before the failures.
    const std::vector<RtParkedRecord> before = g_rtTrafficClient.parked;
    ASSERT_FALSE(before.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_FALSE(askAndFetch());
        EXPECT_TRUE(logHasPrefix(c.warning));
        EXPECT_EQ(lf_standsAndAges(g_rtTrafficClient.parked), lf_standsAndAges(before));
        gf_setRtRequestTimeouts({1000, 5000});
    }
    EXPECT_TRUE(logHasPrefix("===> ")) << "the transport error has its own warning";
    const auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(" curl parkedtraffic code_pt: Timeout was reached") != std::string::npos;
    }));
}

TEST_F(ParkedTrafficTest, Status400And403EndTheProgramThroughThePlan)
{
    loginAtEham();
    struct Case {
        int status;
        const char* text;
    };
    for (const Case& c : {Case{400, "sys error 400: RT API parameter fault"},
                          Case{403, "sys error 403: No data for this license type"}}) {
        service().forceBody("/v4/traffic", "{\"status\":" + std::to_string(c.status) + "}", 1);
        // The reader's part stands outside the try block: the error must not be thrown while
        // serving, but kept until the main loop's fetch raises it. The second round shows that a
        // new ask works after such a throw.
        gf_askParkedTraffic();
        gf_serveParkedTrafficAsk();
        try {
            gf_fetchParkedTraffic();
            ADD_FAILURE() << "no system error " << c.status;
        } catch (const zvk::SysErrorException& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

// A fetch that finds no answer returns false and leaves an ask behind. Only when such an ask is
// then answered well is a reload requested, so that a new plan can use the aircraft.
TEST_F(ParkedTrafficTest, APlanWithoutAnAnswerAsksAndItsArrivalAsksForAReload)
{
    loginAtEham();
    EXPECT_FALSE(gf_fetchParkedTraffic()) << "nothing asked yet";
    EXPECT_TRUE(gf_parkedTrafficAsked());
    EXPECT_FALSE(g_reloadRequested);
    gf_serveParkedTrafficAsk();
    EXPECT_TRUE(g_reloadRequested) << "the answer came after the plan";
    EXPECT_TRUE(gf_fetchParkedTraffic());
    EXPECT_FALSE(g_rtTrafficClient.parked.empty());

    // An answer for another airport's box is not served to this one.
    g_reloadRequested = false;
    gf_askParkedTraffic();
    gf_serveParkedTrafficAsk();
    // The airport changes after the answer was made for the old box. The fetch turns that answer
    // down and asks again, so the next serving counts as late and requests the reload.
    ztest::setParkAirport({"EHRD", "RTM", 51.9569, 4.4372, -15});
    EXPECT_FALSE(gf_fetchParkedTraffic());
    gf_serveParkedTrafficAsk();
    EXPECT_TRUE(g_reloadRequested);
    EXPECT_TRUE(gf_fetchParkedTraffic());
    // An empty list is a valid answer: the fetch returned true, unlike after a failure.
    EXPECT_TRUE(g_rtTrafficClient.parked.empty()) << "nobody parks at Rotterdam in the stand-in";

    // A failed late answer asks for no reload; without a park airport nothing is asked.
    g_reloadRequested = false;
    // The earlier answer has been taken, so this fetch finds nothing and asks; the forced status
    // then meets that one request.
    service().forceBody("/v4/traffic", R"({"status":500})", 1);
    EXPECT_FALSE(gf_fetchParkedTraffic());
    gf_serveParkedTrafficAsk();
    EXPECT_FALSE(g_reloadRequested);
    ztest::setParkAirport({});
    EXPECT_FALSE(gf_fetchParkedTraffic());
    EXPECT_FALSE(gf_parkedTrafficAsked());
}
