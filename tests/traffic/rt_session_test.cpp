/*
 * Checks the login and logout at the RealTraffic service against a test server that runs inside
 * the test. A login sends the licence key, reads status, GUID, waits and expiry from the reply,
 * waits for wrrl milliseconds and copies the GUID from the weather client to the traffic client;
 * the logout sends the traffic client's GUID back. The tests replace replies, break or stall the
 * transfer, or interrupt the wait, then look at both clients, the window's licence text, the log
 * and the service's own count of sessions. The wall clock is fixed, so days left and log times
 * have known values.
 */
#include "foundation/exit/exit_request.h"
#include "foundation/time/clock.h"
#include "foundation/time/steady_sleep.h"
#include "foundation/exceptions.h"
#include "rt_standin_fixture.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/rt_session.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

using namespace std::chrono_literals;

namespace {

// The fixed wall clock time. In the log it reads "Sun Jun 15 15:06:40 2025", a text several tests
// below search for, so the two must be changed together.
constexpr std::int64_t nowS = 1'750'000'000;

class RtSessionTest : public ztest::RtStandinTest {
protected:
    void SetUp() override
    {
        gf_setTestClock(SystemTime(std::chrono::seconds(nowS)));  // before the stand-in takes its start
        RtStandinTest::SetUp();
        // These globals may still hold the outcome of an earlier login, which would make a failed
        // login look like a session.
        g_rtProfessional = false;
        g_window.rtAuthenticated = false;
        g_window.setText(&MainWindow::rtLicenseText, {});
    }
    void TearDown() override
    {
        gf_setTestClock(std::nullopt);
        RtStandinTest::TearDown();
    }

    // Login with a canned reply; the text of what it raised, empty when nothing.
    std::string loginWith(const std::string& reply)
    {
        // The canned reply is served once; a later login in the same test gets the service's
        // normal answer.
        service().forceBody("/v4/auth", reply, 1);
        try {
            gf_rtLogin();
        } catch (const std::exception& e) {
            // User errors and system errors both end up as text here, so the table can compare
            // either kind with one string.
            return e.what();
        }
        return {};
    }
};

// One canned login reply and what must follow from it. licenseText is compared only when session
// is true.
struct LoginCase {
    const char* name;
    std::string reply;
    bool session;
    std::string licenseText;  // with a session
    bool expiryWarning;
    std::string shown;        // a status text logged, "" for none
    std::string raised;       // the exception's text, "" for none
};

// Builds a successful reply that expires the given number of seconds after the fixed time: two
// days and 10 seconds give 1'750'172'810. The text in more is placed straight after that number,
// so it has to begin with a comma.
std::string expiringIn(std::int64_t seconds, const char* more = "")
{
    return fmt::format(R"({{"status":200,"GUID":"G-1","wrrl":5,"expiry":{}{}}})", nowS + seconds, more);
}

}  // namespace

TEST_F(RtSessionTest, LoginReplies)
{
    // The extra 10 seconds keep the cases off the exact day border. Days are divided towards zero:
    // 172'810 s are 2 days, and -86'410 s are -1 day, not -2. The warning appears at two days or
    // fewer, not at three.
    const std::int64_t day = 86400;
    // A status counts whether it is the number 200 or the text "200". One that is absent or not a
    // number is treated as 100 and so as a failed login. 402, 404 and 405 raise user errors and
    // 500 a system error, while 401 and 503 are just logged.
    const LoginCase cases[] = {
        {"text 200 and professional", R"({"status":"200","GUID":"G-1","type":2,"rrl":7,"wrrl":5,"server":"s1","expiry":)" +
                                          std::to_string(nowS + 3 * day + 10) + "}",
         true, "RT professional license, 3 days left", false, "", ""},
        {"two days", expiringIn(2 * day + 10), true, "RT standard license, 2 days left", true, "", ""},
        {"one day", expiringIn(day + 10), true, "RT standard license, 1 day left", true, "", ""},
        {"today", expiringIn(10), true, "RT standard license, 0 days left", true, "", ""},
        {"yesterday", expiringIn(-day - 10), true, "RT standard license, -1 day left", true, "", ""},
        {"401 is no login", R"({"status":401,"wrrl":5})", false, "", false, "RealTraffic login failed, status: 401", ""},
        {"503 is no login", R"({"status":503})", false, "", false, "RealTraffic login failed, status: 503", ""},
        {"no status is no login", R"({"GUID":"G-1"})", false, "", false, "RealTraffic login failed, status: 100", ""},
        {"text other than 200", R"({"status":"OK","GUID":"G-1"})", false, "", false,
         "RealTraffic login failed, status: 100", ""},
        {"400 is silent", R"({"status":400})", false, "", false, "", ""},
        {"402", R"({"status":402})", false, "", false, "Your RT license is expired", "402: Your RT license is expired"},
        {"404", R"({"status":404})", false, "", false, "RT did not recognize your license",
         "404: RT did not recognize your license"},
        {"405", R"({"status":405})", false, "", false,
         "More than one RealTraffic session is not possible, do not run the RealTraffic app",
         "405: More than one RealTraffic session is not possible, do not run the RealTraffic app"},
        {"500", R"({"status":500})", false, "", false, "", "sys error 500: No RT database connection"},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        gf_resetRtWeather();
        // With an old GUID in the traffic client, the checks show that the login replaces it, by
        // the new one or by an empty one.
        g_rtTrafficClient.setGuid("stale");
        // Set after the reset, so that the short test wait holds whatever the reset does to wrrl.
        g_rtWeatherClient.wrrl = ztest::g_testWaitMs;
        g_window.rtAuthenticated = false;
        // The log grows over all cases. Only lines from this position on belong to the current
        // one, otherwise a warning from an earlier case would be found again.
        const std::size_t before = logLines().size();
        EXPECT_EQ(loginWith(c.reply), c.raised);
        const auto all = logLines();
        const std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
        EXPECT_EQ(g_window.rtAuthenticated, c.session);
        EXPECT_EQ(has("Warning: Your RT license will expire soon"), c.expiryWarning);
        if (!c.shown.empty()) {
            EXPECT_TRUE(has(c.shown)) << c.shown;
        }
        if (c.session) {
            EXPECT_EQ(g_rtWeatherClient.guidCopy(), "G-1");
            EXPECT_EQ(g_rtTrafficClient.guidCopy(), "G-1");
            EXPECT_EQ(g_window.text(&MainWindow::rtLicenseText), c.licenseText);
            EXPECT_EQ(g_rtWeatherClient.wrrl, 5);
        } else if (c.raised.empty()) {
            EXPECT_EQ(g_rtWeatherClient.guidCopy(), "");
            EXPECT_EQ(g_rtTrafficClient.guidCopy(), "") << "the copy follows the failed login";
        }
    }
    EXPECT_EQ(g_rtWeatherClient.rrl, 2000) << "a reply without rrl sets the default";
}

TEST_F(RtSessionTest, AnExpiryAtTheEdgesOfItsIntegerStillOpensTheSession)
{
    // The expiry is kept as text because the largest value, 18446744073709551615, doesn't fit a
    // signed 64-bit integer.
    struct Case {
        const char* expiry;
        const char* shownStart;
        bool warning;
    };
    // Subtracting the current time from the smallest value would overflow a signed 64-bit integer,
    // and the largest value would turn into -1, a date long past, if it were simply converted. So
    // the first must count as expired with a warning, the other two as far in the future without
    // one.
    const Case cases[] = {
        {"-9223372036854775808", "RT standard license, -", true},
        {"9223372036854775807", "RT standard license, 1", false},
        {"18446744073709551615", "RT standard license, 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expiry);
        gf_resetRtWeather();
        g_rtWeatherClient.wrrl = ztest::g_testWaitMs;
        const std::size_t before = logLines().size();
        EXPECT_EQ(loginWith(std::string(R"({"status":200,"GUID":"G-1","wrrl":5,"expiry":)") + c.expiry + "}"), "");
        EXPECT_EQ(g_rtWeatherClient.guidCopy(), "G-1");
        const std::string shown = g_window.text(&MainWindow::rtLicenseText);
        // Only the start and the end of the text are compared, so the exact number of days at
        // these limits is left open.
        EXPECT_TRUE(shown.starts_with(c.shownStart)) << shown;
        EXPECT_TRUE(shown.ends_with(" left")) << shown;
        const auto lines = logLines();
        EXPECT_EQ(std::find(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end(),
                            "Warning: Your RT license will expire soon") != lines.end(),
                  c.warning);
    }
}

TEST_F(RtSessionTest, BareSuccessTakesEveryDefault)
{
    // The 1 is there to be overwritten, which shows that the default replaces an earlier wait. An
    // absent expiry counts as 0, the start of 1970, so the text says -20254 day left:
    // 1'750'000'000 / 86'400 is 20'254.6 and the fraction is dropped.
    g_rtWeatherClient.wrrl = 1;
    // wrrl falls back to 2000: this login waits two seconds.
    EXPECT_EQ(loginWith(R"({"status":200})"), "");
    EXPECT_EQ(g_rtWeatherClient.guidCopy(), "empty GUID?");
    EXPECT_EQ(g_rtWeatherClient.rrl, 2000);
    EXPECT_EQ(g_rtWeatherClient.wrrl, 2000);
    EXPECT_FALSE(g_rtProfessional);
    EXPECT_TRUE(logHas("Authenticated at RT server \"?\""));
    EXPECT_EQ(g_window.text(&MainWindow::rtLicenseText), fmt::format("RT standard license, {} day left", -nowS / 86400));
    EXPECT_TRUE(logHas("Warning: Your RT license will expire soon"));
}

TEST_F(RtSessionTest, LoginAgainstTheServiceOpensAProfessionalSession)
{
    // No canned reply here: the key goes to the service, which checks it and opens a session of
    // its own.
    gf_rtLogin();
    ASSERT_EQ(service().activeSessions(), 1u);
    const auto sent = service().requestsTo("/v4/auth");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, std::string("license=") + ztest::g_testProKey + "&software=Zavik_10.4.3");
    EXPECT_EQ(sent[0].acceptEncoding, "deflate,gzip");
    EXPECT_TRUE(g_rtProfessional);
    // 36 characters is the usual text form of a GUID, 32 hex digits and four hyphens.
    EXPECT_EQ(g_rtWeatherClient.guidCopy().size(), 36u);
    EXPECT_EQ(g_rtTrafficClient.guidCopy(), g_rtWeatherClient.guidCopy());
    EXPECT_EQ(g_rtWeatherClient.wrrl, ztest::g_testWaitMs);
    EXPECT_TRUE(logHas("Authenticated at RT server \"standin-rt01\""));
    EXPECT_EQ(g_window.text(&MainWindow::rtLicenseText), "RT professional license, 30 days left");

    // A standard key has one session: the second login is refused with 405.
    g_rtLicense = ztest::g_testStdKey;
    gf_resetRtWeather();
    g_rtWeatherClient.wrrl = ztest::g_testWaitMs;
    gf_rtLogin();
    EXPECT_FALSE(g_rtProfessional);
    EXPECT_EQ(g_window.text(&MainWindow::rtLicenseText), "RT standard license, 30 days left");
    // The reset makes only the client forget the session. No logout was sent, so the service still
    // counts it and refuses the next login with this key.
    gf_resetRtWeather();
    g_rtWeatherClient.wrrl = ztest::g_testWaitMs;
    EXPECT_THROW(gf_rtLogin(), zvk::UserErrorException);
}

TEST_F(RtSessionTest, FormValuesCannotChangeTheFields)
{
    // The key holds characters with a meaning in a form body. Sent unescaped, the & would begin a
    // new field, software=evil would compete with the real one, the + would become a space and %41
    // an A. The service must see two fields and the key exactly as it is here.
    const std::string key = "K&software=evil+x%41=";
    service().addLicense({key, 1, 10});
    g_rtLicense = key;
    gf_rtLogin();
    const auto sent = service().requestsTo("/v4/auth");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields.size(), 2u);
    EXPECT_EQ(sent[0].fields.at("license"), key);
    EXPECT_EQ(sent[0].fields.at("software"), "Zavik_10.4.3");
    EXPECT_FALSE(g_rtWeatherClient.guidCopy().empty());
}

TEST_F(RtSessionTest, TransportFailureLeavesNoSessionAndStillWaits)
{
    // With the server down the canned reply is never fetched, so what follows is the outcome of
    // the failed transfer alone.
    server.stop();
    // No reply can supply a wait, so the value already in the client applies. It is long enough to
    // be measured: at least 300 ms must pass although the transfer failed.
    g_rtWeatherClient.wrrl = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(loginWith("{}"), "");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_TRUE(g_rtWeatherClient.guidCopy().empty());
    EXPECT_TRUE(logHasPrefix("Sun Jun 15 15:06:40 2025 Authentication code: "));
}

TEST_F(RtSessionTest, AReplyThatIsNoJsonIsLoggedAndNoSession)
{
    // The parse error is caught inside the login: nothing is raised, and the log line is the only
    // trace of it.
    EXPECT_EQ(loginWith("<html>busy</html>"), "");
    EXPECT_TRUE(logHasPrefix("===> authentication exception: [json.exception.parse_error.101]"));
    EXPECT_TRUE(g_rtWeatherClient.guidCopy().empty());
}

TEST_F(RtSessionTest, FaultsOfTheServiceLeaveNoSessionAndEndWithinTheTimeOut)
{
    // Short time-outs let the stalled reply end after about a second, which together with the
    // short wait stays under the 3 s limit below.
    gf_setRtRequestTimeouts({1000, 1000});
    using Fault = std::function<void(standin::StandinServer&, standin::RtService&)>;
    struct Case {
        const char* name;
        Fault fault;
        const char* logged;  // the start of the line that says why
    };
    // An empty body is no JSON, so the cases without a body are logged as a parse error, whatever
    // their HTTP status. The reply cut in half is compared with a shorter text, as the number of
    // the parse error depends on where the cut falls.
    const char* badReply = "===> authentication exception: [json.exception.parse_error.101]";
    const Case cases[] = {
        {"HTTP 503 without a body",
         [](auto& server, auto&) { server.knobs().add({.pathPrefix = "/v4/auth", .status = 503, .count = 1}); },
         badReply},
        {"HTTP 401 without a body",
         [](auto& server, auto&) { server.knobs().add({.pathPrefix = "/v4/auth", .status = 401, .count = 1}); },
         badReply},
        {"a reply cut in half", [](auto&, auto& rt) { rt.breakBody("/v4/auth", standin::RtMalformed::truncated, 1); },
         "===> authentication exception: [json.exception.parse_error"},
        {"an empty reply", [](auto&, auto& rt) { rt.breakBody("/v4/auth", standin::RtMalformed::empty, 1); },
         badReply},
        {"a reply that stalls half way",
         [](auto& server, auto&) {
             // The reply starts normally and then stops after 20 bytes, so the time-out must also
             // cover a body that is already on its way.
             server.knobs().add({.pathPrefix = "/v4/auth", .stallAfterBodyBytes = 20, .count = 1});
         },
         "Sun Jun 15 15:06:40 2025 Authentication code: Timeout was reached"},
        {"a reply larger than any login's",
         [](auto& server, auto&) {
             // 64 << 20 is 67'108'864 bytes, far above the limit of 1'048'576 that the log line
             // names.
             server.knobs().add({.pathPrefix = "/v4/auth", .count = 1, .padToBytes = std::size_t{64} << 20});
         },
         "Sun Jun 15 15:06:40 2025 Authentication code: reply larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gf_resetRtWeather();
        g_rtWeatherClient.wrrl = ztest::g_testWaitMs;
        c.fault(server, service());
        const auto start = std::chrono::steady_clock::now();
        try {
            gf_rtLogin();
        } catch (const std::exception& e) {
            // Recorded as a failure without leaving the test, so the remaining faults are still
            // tried.
            ADD_FAILURE() << "raised " << e.what();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
        EXPECT_TRUE(logHasPrefix(c.logged));
        EXPECT_TRUE(g_rtWeatherClient.guidCopy().empty());
        EXPECT_TRUE(g_rtTrafficClient.guidCopy().empty());
        // Capacity is checked and not size, because a cleared string can still hold on to its
        // memory.
        EXPECT_LE(g_rtWeatherClient.shortReply.capacity(), g_rtShortReplyLimitBytes) << "the huge reply is not kept";
    }
}

// The service may ask for any wait after the login. It is waited out on the
// steady clock, and an exit or a stop ends it; the session goes to the traffic
// client however the wait ended, so the exit can end it.
TEST_F(RtSessionTest, TheWaitAfterTheLoginEndsAtAnExitOrStopAndTheSessionIsHandedOverAllTheSame)
{
    // The wait is much longer than the moment of the interruption, so a wait that was cut short
    // can't be mistaken for one that ran out.
    constexpr std::int32_t askedWaitMs = 40000;
    constexpr auto interruptAfter = 1s;
    struct Case {
        const char* name;
        std::function<void()> interrupt;  // during the wait; none: it runs out
    };
    const Case cases[] = {
        {"no exit", {}},
        {"a close", [] { gf_requestExit(ExitReason::userClosedSim, 0); }},
        {"a restart", [] { gf_requestExit(ExitReason::restart, 0); }},
        {"a stop", [] { g_stopRequested = true; }},
    };
    service().setWaits(ztest::g_testWaitMs, askedWaitMs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both clients are cleared so that a GUID from the previous case can't satisfy the checks
        // on the handover.
        gf_resetRtTraffic();
        gf_resetRtWeather();
        service().clearRequests();
        // Captured by reference and filled in only after the sleeper is installed, right before
        // the login, so the sleeper measures from the same moment as the test.
        SteadyTime start{};
        std::atomic<bool> interrupted{false};
        gf_setTestSleeper(TestSleeper{[&](SteadyTime now, SteadyTime) {
            // exchange(true) returns the old value, so the interruption fires once even if the
            // sleeper is called again after the first second. The empty function of "no exit"
            // counts as false and never fires.
            if (c.interrupt && now - start >= interruptAfter && !interrupted.exchange(true)) {
                c.interrupt();
            }
        }});
        start = gf_steadyNow();
        gf_rtLogin();
        const auto waited = gf_steadyNow() - start;
        // Removed before the checks and the logout, because the sleeper refers to local variables
        // of this loop pass.
        gf_setTestSleeper(std::nullopt);

        // Interrupted at 1 s, the login must return between 1000 and 1100 ms; without an
        // interruption between 40'000 and 40'100 ms.
        if (c.interrupt) {
            EXPECT_GE(waited, interruptAfter);
            EXPECT_LT(waited, interruptAfter + 100ms) << "the wait ended soon after";
        } else {
            EXPECT_GE(waited, std::chrono::milliseconds(askedWaitMs)) << "the service's wait in full";
            EXPECT_LT(waited, std::chrono::milliseconds(askedWaitMs) + 100ms);
        }
        EXPECT_FALSE(g_rtTrafficClient.guidCopy().empty());
        EXPECT_EQ(g_rtTrafficClient.guidCopy(), g_rtWeatherClient.guidCopy());
        // Even with an exit or stop requested the logout is still due. It needs the GUID in the
        // traffic client: without the handover the session would stay open at the service.
        EXPECT_TRUE(gf_rtLogoutDue());
        gf_rtLogout();
        EXPECT_EQ(service().requestsTo("/v4/deauth").size(), 1U);
        EXPECT_EQ(service().activeSessions(), 0U);
        // Both requests are global and would end the wait of the next case at once.
        g_exitReason = ExitReason::notYetSet;
        g_stopRequested = false;
    }
}

TEST_F(RtSessionTest, LogoutEndsTheSession)
{
    gf_rtLogin();
    ASSERT_EQ(service().activeSessions(), 1u);
    gf_rtLogout();
    EXPECT_EQ(service().activeSessions(), 0u);
    // Compared with the weather client's GUID because the logout has already emptied the traffic
    // client's copy.
    EXPECT_EQ(service().requestsTo("/v4/deauth").at(0).fields.at("GUID"), g_rtWeatherClient.guidCopy());
    EXPECT_FALSE(g_window.rtAuthenticated);
    EXPECT_TRUE(g_rtTrafficClient.guidCopy().empty());
    EXPECT_FALSE(g_rtWeatherClient.guidCopy().empty()) << "the weather client's copy waits for the restart reset";
    EXPECT_TRUE(logHas("Deauth success RT server \"standin-rt01\""));
}

TEST_F(RtSessionTest, LogoutRepliesAndFailures)
{
    struct Case {
        const char* reply;  // nullptr: the server is down
        std::string line;   // the line logged (prefix)
        bool ended;
    };
    // The case without a server has to come last, since server.stop() is not undone within the
    // loop. In the first case the reply names neither a message nor a server, so both places in
    // the logged line stay empty and it begins with a space.
    const Case cases[] = {
        {R"({"status":200})", " RT server \"\"", true},
        {R"({"status":401,"message":"GUID not found"})", "===> Deauthentication failed, status: 401", false},
        {R"({"message":"x"})", "===> Deauthentication failed, status: 100", false},
        {"not json", "===> deauthentication exception: [json.exception.parse_error.101]", false},
        {nullptr, "Sun Jun 15 15:06:40 2025 Deauthentication code: ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Put in place by hand for each case, without a login, because a successful logout clears
        // both values.
        g_rtTrafficClient.setGuid("G-1");
        g_window.rtAuthenticated = true;
        if (c.reply != nullptr) {
            service().forceBody("/v4/deauth", c.reply, 1);
        } else {
            server.stop();
        }
        gf_rtLogout();
        EXPECT_TRUE(logHasPrefix(c.line));
        // A logout that failed leaves the flag and the GUID as they were; only status 200 ends the
        // session on this side.
        EXPECT_EQ(g_window.rtAuthenticated, !c.ended);
        EXPECT_EQ(g_rtTrafficClient.guidCopy().empty(), c.ended);
    }
}

TEST_F(RtSessionTest, AddressOtherThanHttpsIsRefusedExceptForThisMachine)
{
    // Names under .invalid never resolve, so "Unsupported protocol" in place of a lookup error
    // shows that the address is refused for its scheme, before a connection is tried.
    g_parRtBaseUrl.assign("http://rt.example.invalid");
    EXPECT_EQ(loginWith("{}"), "");
    EXPECT_TRUE(logHasPrefix("Sun Jun 15 15:06:40 2025 Authentication code: Unsupported protocol"));
    // The test service must not have been contacted in its place either.
    EXPECT_TRUE(service().requests().empty());
}

TEST_F(RtSessionTest, AStalledServerEndsTheLoginAtItsTimeOut)
{
    gf_setRtRequestTimeouts({1000, 1000});
    server.knobs().add({"/v4/auth", std::chrono::milliseconds(0), true, std::nullopt, std::nullopt, 1});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(loginWith("{}"), "");
    const auto took = std::chrono::steady_clock::now() - start;
    // The lower limit shows that the login really waited for the time-out of 1000 ms and did not
    // fail at once; the 100 ms below it leave room for timer inaccuracy. The upper limit is wide
    // so that a slow machine doesn't fail the test.
    EXPECT_GE(took, 900ms);
    EXPECT_LT(took, 5s);
    EXPECT_TRUE(logHasPrefix("Sun Jun 15 15:06:40 2025 Authentication code: Timeout was reached"));
    EXPECT_TRUE(g_rtWeatherClient.guidCopy().empty());
}
