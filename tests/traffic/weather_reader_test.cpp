#include "rt_standin_fixture.h"
#include "foundation/exit/exit_request.h"
#include "traffic/weather/qnh.h"
#include "traffic/realtraffic/reader_stopped.h"
#include "traffic/realtraffic/reader_user_position.h"
#include "traffic/weather/weather_reader.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

class WeatherReaderTest : public ztest::RtStandinTest {
protected:
    void SetUp() override
    {
        RtStandinTest::SetUp();
        // Global and left true by an ending with an error, so an earlier test would otherwise make
        // endedQuietly() fail here.
        g_rtReaderFailed = false;
        // The altitude has a fraction on purpose: the request checked below must carry 1234, which
        // shows that 1234.9 is cut and not rounded.
        gf_setReaderUserPosition({52.45, 5.5, 1234.9});
        gf_rtLogin();
        // Without a session id the reader ends at once with status 0, so the other tests would
        // fail for a misleading reason.
        ASSERT_FALSE(g_rtWeatherClient.guidCopy().empty());
    }
    void TearDown() override
    {
        // The thread must be joined before the base fixture goes, and a std::thread destroyed
        // while joinable would end the whole program.
        stopReader();
        RtStandinTest::TearDown();
    }

    void startReader() { reader = std::thread(&gf_weatherReaderThread); }
    // May be called more than once, as TearDown does after a test has already stopped the reader:
    // a joined thread is no longer joinable and the join is skipped.
    void stopReader()
    {
        g_rtWeatherClient.stop = true;
        if (reader.joinable()) {
            reader.join();
        }
    }
    // Lets the reader run until it has made n requests to path, then stops it.
    void runUntil(const std::string& path, std::size_t n)
    {
        // EXPECT and not ASSERT, so that the reader is still stopped and joined when the wait runs
        // out.
        EXPECT_TRUE(waitFor([&] { return service().requestsTo(path).size() >= n; })) << path;
        stopReader();
    }
    // Lets the reader run to its own end.
    void runToEnd()
    {
        // No stop flag is set here, so a reader that does not end by itself keeps this join
        // waiting.
        reader.join();
        EXPECT_EQ(g_window.weatherLight, g_lightStopped);
    }
    bool endedQuietly() const
    {
        // The log prefix alone does not cover a 401, whose line starts differently; the traffic
        // client's stop flag catches that ending.
        return !logHasPrefix("===> Weather RT API") && !g_rtReaderFailed && !g_rtTrafficClient.stop;
    }

    std::thread reader;
};

}  // namespace

TEST_F(WeatherReaderTest, FindsTheStationAndPublishesTheQnh)
{
    struct Case {
        nlohmann::json qnh;
        std::int32_t hpa;
    };
    // 1008 is already in hPa and passes unchanged; 2992 is in hundredths of an inch of mercury,
    // and 29.92 x 33.864 gives 1013.2, hence 1013.
    for (const Case& c : {Case{1008, 1008}, Case{2992, 1013}}) {
        SCOPED_TRACE(c.qnh.dump());
        // Zero means not shown yet. Without it the second case would stop waiting at once on the
        // 1008 of the first.
        g_window.qnhShown = 0;
        g_rtWeatherClient.stop = false;
        service().setQnh(c.qnh);
        service().clearRequests();
        startReader();
        ASSERT_TRUE(waitFor([] { return g_window.qnhShown != 0; }));
        // Must come before runUntil, which joins the thread and so turns the light to stopped.
        EXPECT_EQ(g_window.weatherLight, g_lightRunning);
        runUntil("/v4/nearestmetar", 2);
        EXPECT_EQ(g_window.qnhShown, c.hpa);
        EXPECT_EQ(g_qnh, c.hpa);
        EXPECT_EQ(g_rtTrafficClient.qnh, c.hpa);
        EXPECT_EQ(g_rtWeatherClient.nearestStation, "EHLE");
        EXPECT_TRUE(g_rtWeatherClient.weatherOk);
        EXPECT_EQ(g_window.weatherLight, g_lightStopped);
        EXPECT_TRUE(endedQuietly());
    }
    // The requests were cleared at the start of the second case, so index 0 below is the first
    // request of that run.
    const std::string guid = g_rtWeatherClient.guidCopy();
    const auto metar = service().requestsTo("/v4/nearestmetar");
    EXPECT_EQ(metar.at(0).body, "GUID=" + guid + "&toffset=0&lat=52.4500&lon=5.5000");
    const auto weather = service().requestsTo("/v4/weather");
    // The station in the airports field is the one the nearestmetar reply gave, which shows that
    // the first request feeds the second.
    EXPECT_EQ(weather.at(0).body,
              "GUID=" + guid + "&querytype=locwx&toffset=0&lat=52.4500&lon=5.5000&alt=1234&airports=EHLE");
    EXPECT_TRUE(logHas("          Weather Reader connected"));
}

TEST_F(WeatherReaderTest, NegativeAltitudeIsSentAsZero)
{
    // Replaces the position from SetUp before the thread starts, so the very first request carries
    // it. Only the altitude is held at zero; the southern latitude keeps its sign.
    gf_setReaderUserPosition({-33.9461, 151.1772, -20.0});
    startReader();
    runUntil("/v4/weather", 1);
    EXPECT_NE(service().requestsTo("/v4/weather").at(0).body.find("&lat=-33.9461&lon=151.1772&alt=0&"),
              std::string::npos);
}

TEST_F(WeatherReaderTest, StationRepliesThatLetTheReaderGoOn)
{
    struct Case {
        const char* reply;
        const char* warning;  // "" for none
    };
    // An empty list, an entry without ICAO and an ICAO that is a number pass without an expected
    // warning, while an object in place of the list raises a type error that is logged. A 403 is
    // passed over for the station, though it ends the reader when it answers the weather request.
    const Case cases[] = {
        {R"({"status":200,"data":[]})", ""},
        {R"({"status":200,"data":[{}]})", ""},
        {R"({"status":200,"data":[{"ICAO":5}]})", ""},
        {R"({"status":200,"data":{"ICAO":"EHAM"}})", "===> nearestmetar exception: [json.exception.type_error"},
        {R"({"status":406,"message":"too fast"})", "===> 406 json nearestmetar too fast"},
        {R"({"status":500,"message":"db"})", "===> 500 json nearestmetar db"},
        {R"({"status":403})", ""},
        {"", "===> nearest metar: empty content"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        g_rtWeatherClient.stop = false;
        g_rtWeatherClient.nearestStation = "OLD";
        service().clearRequests();
        // Forced for one request, so the reader's next station request gets the ordinary reply.
        service().forceBody("/v4/nearestmetar", c.reply, 1);
        startReader();
        // The second station request shows the reader went on.
        runUntil("/v4/nearestmetar", 2);
        if (*c.warning != '\0') {
            EXPECT_TRUE(logHasPrefix(c.warning));
        }
        EXPECT_TRUE(endedQuietly());
    }
}

TEST_F(WeatherReaderTest, FailuresEndTheReaderWithTheirStatus)
{
    struct Case {
        const char* path;
        const char* reply;
        const char* warning;
        bool restart;
    };
    // A status sent as the text "200" is no success: it ends the reader as error 100. The 401
    // differs from the others in asking for a restart.
    const Case cases[] = {
        {"/v4/nearestmetar", R"({"status":400})", "===> Weather RT API: parameter fault", false},
        {"/v4/weather", R"({"status":403})", "===> Weather RT API: No data for this license type", false},
        {"/v4/weather", R"({"status":"200"})", "===> Weather RT API error: 100", false},
        {"/v4/weather", R"({"status":404})", "===> Weather RT API error: 404", false},
        {"/v4/nearestmetar", R"({"status":401})", "===> re-authentication to RT API is needed, restart Zavik", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        g_rtWeatherClient.stop = false;
        // The ending of the previous case set this flag; left alone, it would satisfy the check
        // below without the reader doing anything.
        g_rtTrafficClient.stop = false;
        g_rtReaderFailed = false;
        service().forceBody(c.path, c.reply, 1);
        startReader();
        runToEnd();
        EXPECT_TRUE(logHas(c.warning));
        EXPECT_TRUE(g_rtTrafficClient.stop) << "the traffic reader is stopped too";
        EXPECT_TRUE(logHas("The Weather Reader has stopped with an error"));
        // A 401 leads to a restart and is therefore not marked as a failure; the other endings
        // are.
        EXPECT_EQ(g_rtReaderFailed, !c.restart);
    }
    // The 401 asked for the restart after 15 seconds.
    EXPECT_EQ(g_exitReason, ExitReason::restart);
    EXPECT_EQ(g_exitDelaySeconds, 15);
}

TEST_F(WeatherReaderTest, WeatherRepliesThatLetTheReaderGoOn)
{
    const char* replies[] = {R"({"status":406,"message":"slow down"})", R"({"status":500})", "not json", ""};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        g_rtWeatherClient.stop = false;
        service().clearRequests();
        service().forceBody("/v4/weather", reply, 1);
        startReader();
        runUntil("/v4/weather", 2);
        EXPECT_TRUE(endedQuietly());
    }
    // Checked after the loop, so this relies on the log keeping the lines of all four cases.
    EXPECT_TRUE(logHas("===> 406 json weather slow down"));
    // The reply had no message, so the line ends after the blank.
    EXPECT_TRUE(logHas("===> 500 json weather "));
    EXPECT_TRUE(logHasPrefix("===> weather exception: [json.exception.parse_error"));
    EXPECT_TRUE(logHas("===> Empty content?, no QNH to be found"));
}

TEST_F(WeatherReaderTest, FaultsOfTheServiceAreLoggedAndTheReaderGoesOn)
{
    // Short limits let the stalled cases finish well inside the 5 seconds checked below.
    gf_setRtRequestTimeouts({1000, 1000});
    struct Case {
        const char* name;
        standin::ReplyFault fault;
        const char* logged;  // a part of the line that says why
    };
    // 64 x 1048576 = 67108864 bytes, 64 times the limit named in the expected log line.
    const std::size_t huge = std::size_t{64} << 20;
    const Case cases[] = {
        {"station: HTTP 503 without a body", {.pathPrefix = "/v4/nearestmetar", .status = 503, .count = 1},
         "nearest metar: empty content"},
        {"station: stalls half way", {.pathPrefix = "/v4/nearestmetar", .stallAfterBodyBytes = 20, .count = 1},
         " nearestmetar code_w: Timeout was reached"},
        {"station: huge", {.pathPrefix = "/v4/nearestmetar", .count = 1, .padToBytes = huge},
         " nearestmetar code_w: reply larger than 1048576 bytes"},
        {"weather: HTTP 502 without a body", {.pathPrefix = "/v4/weather", .status = 502, .count = 1},
         "Empty content?, no QNH to be found"},
        {"weather: stalls half way", {.pathPrefix = "/v4/weather", .stallAfterBodyBytes = 20, .count = 1},
         " weather code_w: Timeout was reached"},
        {"weather: huge", {.pathPrefix = "/v4/weather", .count = 1, .padToBytes = huge},
         " weather code_w: reply larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_rtWeatherClient.stop = false;
        service().clearRequests();
        server.knobs().add(c.fault);
        const auto start = std::chrono::steady_clock::now();
        startReader();
        // The second request to the same place shows the reader went on.
        runUntil(c.fault.pathPrefix, 2);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        const auto lines = logLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(c.logged) != std::string::npos; }));
        EXPECT_TRUE(endedQuietly());
        // Capacity and not size is compared, because clearing a string usually keeps its memory.
        EXPECT_LE(g_rtWeatherClient.replyText.capacity(), g_rtShortReplyLimitBytes) << "the huge reply is not kept";
    }
}

TEST_F(WeatherReaderTest, NoSessionEndsAtOnceWithStatusZero)
{
    // Undoes the login of SetUp, so the reader has to give up before its first station request.
    g_rtWeatherClient.setGuid({});
    startReader();
    runToEnd();
    EXPECT_TRUE(logHas("===> Weather RT API error: 0"));
    EXPECT_TRUE(g_rtReaderFailed);
    EXPECT_TRUE(service().requestsTo("/v4/nearestmetar").empty());
}

TEST_F(WeatherReaderTest, AStalledServerTimesOutAndTheReaderGoesOn)
{
    gf_setRtRequestTimeouts({1000, 1000});
    server.knobs().add({"/v4/weather", std::chrono::milliseconds(0), true, std::nullopt, std::nullopt, 1});
    const auto start = std::chrono::steady_clock::now();
    startReader();
    runUntil("/v4/weather", 2);
    const auto took = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the request really waited for its time-out of 1000 ms, with some
    // room for timer differences.
    EXPECT_GE(took, 900ms);
    EXPECT_LT(took, 5s);
    const auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(" weather code_w: Timeout was reached") != std::string::npos;
    }));
    EXPECT_TRUE(endedQuietly());
}

TEST_F(WeatherReaderTest, AStopRequestEndsAStalledRequestWellBeforeItsTimeOut)
{
    // With 20 seconds allowed for the request, an end within 3 seconds can only come from the stop
    // flag.
    gf_setRtRequestTimeouts({1000, 20000});
    server.knobs().add({"/v4/weather", std::chrono::milliseconds(0), true, std::nullopt, std::nullopt, -1});
    startReader();
    // The stop has to fall while the request is stalled, so wait until the service has seen it.
    ASSERT_TRUE(waitFor([&] { return !service().requestsTo("/v4/weather").empty(); }));
    const auto start = std::chrono::steady_clock::now();
    stopReader();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(g_window.weatherLight, g_lightStopped);
    EXPECT_TRUE(endedQuietly());
    EXPECT_FALSE(logHasPrefix("===> ")) << "a stop is no failure";
}
