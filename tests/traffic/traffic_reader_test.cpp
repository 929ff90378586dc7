#include "traffic/park_airport_fixture.h"
#include "liveries/aircraft_dbase.h"
#include "rt_standin_fixture.h"
#include "foundation/exit/exit_request.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/decoding/live_decode_inputs.h"
#include "traffic/handover/traffic_handover.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/live_record_builder.h"
#include "traffic/parked/parked_traffic.h"
#include "traffic/reader/traffic_box.h"
#include "traffic/reader/traffic_reader.h"
#include "traffic/realtraffic/reader_stopped.h"
#include "traffic/realtraffic/reader_user_position.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr LatLon eham{52.3086, 4.7639};

class TrafficReaderTest : public ztest::RtStandinTest {
protected:
    void SetUp() override
    {
        RtStandinTest::SetUp();
        g_rtReaderFailed = false;
        g_trafficTicks = 0;
        // With the main loop marked as not running, the batch without delay stays out of
        // g_trafficBuffer. The test that looks for it there switches this on itself.
        gf_setMainLoopRunning(false);
        gf_setReaderUserPosition({eham.lat, eham.lon, 0});
        g_userSnapshot.latitude = eham.lat;
        g_userSnapshot.longitude = eham.lon;
        gf_updateTrafficBox();
        gf_rtLogin();
        // Every request body starts with this GUID, so without a login the polling tests would
        // have nothing to check.
        ASSERT_FALSE(g_rtTrafficClient.guidCopy().empty());
    }
    void TearDown() override
    {
        // The thread has to be joined before the fixture goes: destroying a std::thread that is
        // still joinable ends the whole process.
        stopReader();
        RtStandinTest::TearDown();
    }

    void startReader() { reader = std::thread(&gf_trafficReaderThread); }
    void stopReader()
    {
        // The flag stays set after the join, so a test that starts a second reader clears it
        // first. Because of the joinable check, TearDown can call this again after a test has
        // already stopped the reader.
        g_rtTrafficClient.stop = true;
        if (reader.joinable()) {
            reader.join();
        }
    }
    std::size_t trafficRequests() { return service().requestsTo("/v4/traffic").size(); }
    // Lets the reader run until it has made n traffic requests, then stops it.
    void runUntil(std::size_t n)
    {
        // Counts requests as they reach the service, so the n-th reply may not be worked off yet.
        // A test that needs the effect of reply n waits for request n + 1. The check does not
        // abort, so the reader is stopped even when the wait fails.
        EXPECT_TRUE(waitFor([&] { return trafficRequests() >= n; }));
        stopReader();
    }
    void runToEnd()
    {
        // Joins without setting the stop flag, so this returns only when the reader gives up by
        // itself.
        reader.join();
        EXPECT_EQ(g_window.trafficLight, g_lightStopped);
    }
    bool endedQuietly() const
    {
        // The log line of a 401 starts differently and leaves g_rtReaderFailed unset; that ending
        // is caught here by the weather reader's stop flag.
        return !logHasPrefix("===> Traffic RT API") && !g_rtReaderFailed && !g_rtWeatherClient.stop;
    }
    // The history reply and then the reply of the first live poll.
    void forceHistoryThen(const std::string& live)
    {
        // Each forced body serves one request, so the order of the two calls decides which poll
        // gets which reply. The history's rrl of 10 keeps the wait before the live poll to 10 ms.
        service().forceBody("/v4/traffic", R"({"status":200,"rrl":10,"data":{}})", 1);
        service().forceBody("/v4/traffic", live, 1);
    }
    static std::vector<RtLiveRecord> delayed()
    {
        // Copies under the mutex, because the reader thread may still be adding records while a
        // test looks.
        std::lock_guard lock(g_trafficBufferMutex);
        return {g_delayedTraffic.begin(), g_delayedTraffic.end()};
    }

    std::thread reader;
};

std::string lf_slot(const char* hexid, const char* callsign)
{
    nlohmann::json slot;
    slot[hexid] = ztest::LiveRecord().hexid(hexid).callsign(callsign).json();
    return slot.dump();
}

}  // namespace

TEST_F(TrafficReaderTest, TheHistoryIsReadOnceThenLivePollsFollowTheServersRate)
{
    constexpr std::int32_t rrlMs = 60;
    service().setWaits(rrlMs, ztest::g_testWaitMs);
    startReader();
    // The running light has to be seen before runUntil, which stops the reader and so turns the
    // light to stopped.
    ASSERT_TRUE(waitFor([] { return g_window.trafficLight == g_lightRunning; }));
    runUntil(4);
    const auto requests = service().requestsTo("/v4/traffic");
    const std::string guid = g_rtTrafficClient.guidCopy();
    const std::string box = "&top=52.97&bottom=51.64&left=3.67&right=5.85&querytype=locationtraffic&toffset=0";
    EXPECT_EQ(requests.at(0).body, "GUID=" + guid + box + "&buffercount=5&buffertime=6");
    // Only request 0 asks for the buffered history; from index 1 on the body must end after
    // toffset.
    for (std::size_t i = 1; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].body, "GUID=" + guid + box);
        EXPECT_GE(requests[i].unixMs - requests[i - 1].unixMs, rrlMs - 1) << "the service's wait between requests";
    }
    EXPECT_EQ(g_rtTrafficClient.rrl, rrlMs);
    EXPECT_GT(g_rtTrafficClient.liveCount, 0) << "airborne traffic around Schiphol";
    EXPECT_GT(g_rtTrafficClient.lastDataTime.load(), 1e9);
    EXPECT_TRUE(g_rtTrafficClient.collectIds) << "the history starts the collection";
    {
        std::lock_guard lock(g_trafficBufferMutex);
        EXPECT_FALSE(g_rtTrafficClient.liveCallsigns.empty());
        EXPECT_TRUE(g_trafficBuffer.empty()) << "the batch without delay waits for a running main loop";
    }
    // Four history slots (6 to 24 s) and the live polls (30 s) were queued for the main loop.
    std::set<std::int32_t> delays;
    for (const RtLiveRecord& r : delayed()) {
        // The traffic clock stands at 0 and 100 ticks make a second, so a record due at tick 1200
        // counts as 12 s. The set folds the many records of one reply into a single entry.
        delays.insert(r.point.dueTick / 100);  // one data time per reply: due at the delay
    }
    EXPECT_EQ(delays, (std::set<std::int32_t>{6, 12, 18, 24, 30}));
    EXPECT_EQ(g_window.trafficLight, g_lightStopped);
    EXPECT_TRUE(logHas("          Traffic Reader connected"));
    EXPECT_TRUE(endedQuietly());
    EXPECT_FALSE(logHasPrefix("===> ")) << "a stop is no failure";
}

TEST_F(TrafficReaderTest, HistorySlotsKeepTheDelaysOfTheirNames)
{
    gf_setMainLoopRunning(true);
    // A clock that is not at 0 shows that due ticks count from the present tick: buffer_4 has no
    // delay and is due at 500.
    g_trafficTicks = 500;
    // The delay comes from the number in the name, (4 - n) * 6 s: buffer_2 waits 12 s and is due
    // at 1200 + 500 = 1700, buffer_0 waits 24 s and is due at 2900. Counting the slots present
    // would give buffer_2 only 6 s.
    const std::string history = R"({"status":200,"rrl":10,"data":{"buffer_4":)" + lf_slot("484a04", "KLM4") +
                                R"(,"buffer_2":)" + lf_slot("484a02", "KLM2") + R"(,"buffer_0":)" +
                                lf_slot("484a00", "KLM0") + "}}";
    service().forceBody("/v4/traffic", history, 1);
    service().forceBody("/v4/traffic", R"({"status":200,"rrl":10,"data":{}})", 1);
    startReader();
    runUntil(2);
    {
        std::lock_guard lock(g_trafficBufferMutex);
        ASSERT_EQ(g_trafficBuffer.size(), 1U) << "buffer_4 goes through the buffer";
        EXPECT_EQ(g_trafficBuffer[0].callsign, "KLM4");
        EXPECT_EQ(g_trafficBuffer[0].point.dueTick, 500);
    }
    const auto queued = delayed();
    ASSERT_EQ(queued.size(), 2U);
    EXPECT_EQ(queued[0].callsign, "KLM2");
    EXPECT_EQ(queued[0].point.dueTick, 1200 + 500) << "buffer_3 is missing: buffer_2 still waits 12 s";
    EXPECT_EQ(queued[1].callsign, "KLM0");
    EXPECT_EQ(queued[1].point.dueTick, 2400 + 500);
    EXPECT_FALSE(logHasPrefix("===> buffer failed"));
}

TEST_F(TrafficReaderTest, AFailedHistoryIsToldAndLivePollingStartsAnyway)
{
    struct Case {
        const char* reply;
        const char* warning;
        const char* failed;
    };
    // A null warning means that only the "buffer failed" line is expected: the first reply is well
    // formed but holds no slots. The number in that line is 406 for the refused request and 0 in
    // the other cases.
    const Case cases[] = {
        {R"({"status":200,"rrl":10,"data":{}})", nullptr, "===> buffer failed 0"},
        {R"({"status":406,"message":"slow down"})", "===>  buffer traffic msg slow down", "===> buffer failed 406"},
        {"<html>502</html>", "===> buffer traffic exception: [json.exception.parse_error", "===> buffer failed 0"},
        {"", "===> buffer traffic: empty content", "===> buffer failed 0"},
        {R"({"status":200,"rrl":10,"data":[1]})", "===> buffer traffic exception: [json.exception.type_error",
         "===> buffer failed 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        g_rtTrafficClient.stop = false;
        // runUntil counts from the service's list, so the requests of the previous case would
        // otherwise satisfy it at once.
        service().clearRequests();
        service().forceBody("/v4/traffic", c.reply, 1);
        startReader();
        runUntil(3);  // the reply of the second request is in by the third
        if (c.warning != nullptr) {
            EXPECT_TRUE(logHasPrefix(c.warning));
        }
        EXPECT_TRUE(logHas(c.failed));
        EXPECT_TRUE(endedQuietly());
    }
    EXPECT_TRUE(delayed().size() > 0) << "the live polls brought traffic";
}

TEST_F(TrafficReaderTest, LiveRepliesThatEndTheReader)
{
    struct Case {
        const char* reply;
        const char* warning;
        bool restart;
    };
    // A status sent as text instead of a number is reported as 100. The 401 comes last because the
    // exit reason and delay are checked after the loop.
    const Case cases[] = {
        {R"({"status":"200","data":{}})", "===> Traffic RT API error: 100", false},
        {R"({"status":400})", "===> Traffic RT API: parameter fault", false},
        {R"({"status":403})", "===> Traffic RT API: No data for this license type", false},
        {R"({"status":503})", "===> Traffic RT API error: 503", false},
        {R"({"status":401})", "===> re-authentication to RT API is needed, restart Zavik", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        // The previous case ended with the weather reader stopped and mostly with the failure flag
        // set; left alone, they would make this case's checks pass by themselves.
        g_rtTrafficClient.stop = false;
        g_rtWeatherClient.stop = false;
        g_rtReaderFailed = false;
        forceHistoryThen(c.reply);
        startReader();
        runToEnd();
        EXPECT_TRUE(logHas(c.warning));
        EXPECT_TRUE(g_rtWeatherClient.stop) << "the weather reader is stopped too";
        EXPECT_TRUE(logHas("The Traffic Reader has stopped with an error"));
        // A 401 leads to a restart of the program and is not marked as a reader failure; the other
        // endings are.
        EXPECT_EQ(g_rtReaderFailed, !c.restart);
    }
    EXPECT_EQ(g_exitReason, ExitReason::restart) << "the 401 asked for the restart";
    EXPECT_EQ(g_exitDelaySeconds, 15);
}

TEST_F(TrafficReaderTest, LiveRepliesThatLetTheReaderGoOn)
{
    const char* cases[][2] = {
        {R"({"status":406,"message":"too fast"})", "===> curl traffic msg too fast"},
        {R"({"status":200,"data":[["484a01"]]})", "===> traffic exception: [json.exception.type_error"},
        {"<html>502</html>", "===> traffic exception: [json.exception.parse_error"},
        {"", "===> traffic receive: empty content"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        g_rtTrafficClient.stop = false;
        service().clearRequests();
        forceHistoryThen(c[0]);
        startReader();
        runUntil(3);  // the poll after the bad one shows the reader went on
        EXPECT_TRUE(logHasPrefix(c[1]));
        EXPECT_TRUE(endedQuietly());
    }
}

TEST_F(TrafficReaderTest, AStalledOrCutReplyNeverStopsTheReader)
{
    // Short limits let the stalled history request run into its timeout within the test's
    // patience. The cut reply that follows then fails in the JSON parser.
    gf_setRtRequestTimeouts({1000, 1000});
    server.knobs().add({"/v4/traffic", 0ms, true, std::nullopt, std::nullopt, 1});
    service().breakBody("/v4/traffic", standin::RtMalformed::truncated, 2);
    startReader();
    runUntil(4);
    const auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(" buffer traffic code_t: Timeout was reached") != std::string::npos;
    }));
    EXPECT_TRUE(logHasPrefix("===> traffic exception: [json.exception.parse_error"));
    EXPECT_TRUE(endedQuietly());
}

TEST_F(TrafficReaderTest, ALiveReplyWithoutRrlWaitsTheDefaultAndAnEmptyPollClearsTheDataTime)
{
    forceHistoryThen(R"({"status":200,"data":{}})");
    // A value other than 0 beforehand, so that the 0 checked below can only come from the empty
    // poll.
    g_rtTrafficClient.lastDataTime = 5.0;
    startReader();
    // Seeing rrl at 2000 proves that the live reply has been worked off and the reader is about to
    // wait those 2000 ms. The stop must then return in under 1 s, and no third request may have
    // gone out.
    ASSERT_TRUE(waitFor([&] { return trafficRequests() == 2 && g_rtTrafficClient.rrl == 2000; }));
    const auto start = std::chrono::steady_clock::now();
    stopReader();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "a stop ends the wait early";
    EXPECT_EQ(g_rtTrafficClient.lastDataTime.load(), 0.0);
    EXPECT_EQ(g_rtTrafficClient.liveCount, 0);
    EXPECT_EQ(trafficRequests(), 2U);
    EXPECT_TRUE(endedQuietly());
}

TEST_F(TrafficReaderTest, NoSessionEndsAtOnceWithStatusZero)
{
    // Replaces the GUID from SetUp's login, so the reader ends before its first request, with no
    // status received.
    g_rtTrafficClient.setGuid({});
    startReader();
    runToEnd();
    EXPECT_TRUE(logHas("===> Traffic RT API error: 0"));
    EXPECT_TRUE(g_rtReaderFailed);
    EXPECT_TRUE(g_rtWeatherClient.stop);
    EXPECT_EQ(trafficRequests(), 0U);
}

TEST_F(TrafficReaderTest, AnAskForParkedTrafficIsServedBetweenTwoPolls)
{
    g_knownTypes = {"B738", "A320"};
    g_largeTypes = {"B738", "A320"};
    ztest::setParkAirport(ztest::g_testEham);
    startReader();
    // Two requests mean that the history is done and live polling has begun, so the ask falls
    // among the live polls.
    ASSERT_TRUE(waitFor([&] { return trafficRequests() >= 2; }));
    EXPECT_FALSE(gf_fetchParkedTraffic()) << "asked now; the reader answers between its polls";
    // The first call only leaves the ask; repeating it until it returns true waits for the
    // reader's answer.
    ASSERT_TRUE(waitFor([] { return gf_fetchParkedTraffic(); }));
    EXPECT_FALSE(g_rtTrafficClient.parked.empty());
    // One more request after the answer gives a repeated parked request the chance to show up in
    // the count below.
    runUntil(trafficRequests() + 1);
    std::size_t parked = 0;
    for (const auto& r : service().requestsTo("/v4/traffic")) {
        parked += r.fields.at("querytype") == "parkedtraffic" ? 1 : 0;
    }
    EXPECT_EQ(parked, 1U);
    EXPECT_TRUE(endedQuietly());
}
