/*
 * Checks what the RealTraffic clients keep, clear and show, by working directly on the global
 * objects g_rtTrafficClient, g_rtWeatherClient and g_window. A test writes fields into them, calls
 * one of the state functions and reads the same fields back; no login is made. Because the objects
 * are shared by the whole test program, values set by one test can still be there when the next
 * one runs.
 */
#include "traffic/park_airport_fixture.h"
#include "foundation/time/time_shift.h"
#include "foundation/time/traffic_clock.h"
#include "traffic/decoding/live_decode_inputs.h"
#include "traffic/parked/parked_traffic.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/rt_collected_ids.h"
#include "window_state/main_window.h"
#include "traffic/top_repaints.h"
#include "traffic/realtraffic/rt_lights.h"

#include <gtest/gtest.h>

TEST(RtLightsTest, NothingBeforeLoginThenOneChangePerTransition)
{
    g_window.rtAuthenticated = false;
    g_rtWeatherClient.weatherOk = true;
    g_rtTrafficClient.liveCount = 5;
    g_window.weatherLight = g_lightStopped;
    g_window.trafficLight = g_lightStopped;
    // The repaint count is a running total, so the checks below compare against this start value
    // and not against zero.
    const std::int64_t start = lf_topRepaints();
    gf_updateRtLights();
    EXPECT_EQ(g_window.weatherLight, g_lightStopped);
    EXPECT_EQ(g_window.trafficLight, g_lightStopped);
    EXPECT_EQ(lf_topRepaints(), start);

    // With the login in place both lights leave stopped for running, weather through weatherOk and
    // traffic through the live count of 5. That is one repaint per light, hence start + 2.
    g_window.rtAuthenticated = true;
    gf_updateRtLights();
    EXPECT_EQ(g_window.weatherLight, g_lightRunning);
    EXPECT_EQ(g_window.trafficLight, g_lightRunning);
    EXPECT_EQ(lf_topRepaints(), start + 2);

    // A poll without records: idle once, then no more repaints while it stays so.
    g_rtTrafficClient.liveCount = 0;
    // The first call moves the traffic light to idle, the second finds nothing to change. One
    // repaint is added to the two before, hence start + 3.
    gf_updateRtLights();
    gf_updateRtLights();
    EXPECT_EQ(g_window.trafficLight, g_lightIdle);
    EXPECT_EQ(g_window.weatherLight, g_lightRunning);
    EXPECT_EQ(lf_topRepaints(), start + 3);
}

TEST(RtCollectedIdsTest, TakingCopiesAndEmptiesEvenWhenCollectionHadEnded)
{
    g_rtTrafficClient.liveCallsigns = {"KLM1001", "DLH22"};
    g_rtTrafficClient.liveHexids = {0x484a01, 0x3c6a03};
    // Collecting is already off here, yet the ids gathered before must still be handed out and
    // both sets emptied.
    g_rtTrafficClient.collectIds = false;
    const RtCollectedIds ids = gf_takeCollectedLiveIds();
    EXPECT_EQ(ids.callsigns, (std::set<std::string>{"DLH22", "KLM1001"}));
    EXPECT_EQ(ids.hexids, (std::set<std::int32_t>{0x484a01, 0x3c6a03}));
    EXPECT_TRUE(g_rtTrafficClient.liveCallsigns.empty());
    EXPECT_TRUE(g_rtTrafficClient.liveHexids.empty());

    // Taking the ids also ends a collection that is still running; the returned ids don't matter
    // here.
    g_rtTrafficClient.collectIds = true;
    gf_takeCollectedLiveIds();
    EXPECT_FALSE(g_rtTrafficClient.collectIds);
}

TEST(RtResetTest, TrafficResetKeepsTheParkedFieldsAndTheWaits)
{
    // The fields get values that differ from what the reset gives, so a field that was cleared can
    // be told from one that was kept.
    RtTrafficClient& c = g_rtTrafficClient;
    c.setGuid("g");
    c.reply = nlohmann::json::array({1, 2});
    c.replyText = "text";
    c.rrl = 7;
    c.stop = true;
    c.lastDataTime = 5.0;
    c.liveHexids = {12345};
    c.liveCallsigns = {"A"};
    c.parkedBox.top = 1;
    c.liveBox.top = 1;
    c.boxRange = 30;
    c.boxCentre = {1, 2};
    c.qnh = 990;
    c.parkElevation = 12;
    c.blockNoticePending = false;
    c.live.assign(3, RtLiveRecord{});
    c.liveWork.callsign = "KLM1001";
    c.parked.assign(2, RtParkedRecord{});
    ztest::setParkAirport(ztest::g_testEham);
    gf_askParkedTraffic();
    // Set again after the ask, so that the value checked below is known whatever the ask did to
    // the box.
    c.parkedBox.top = 1;
    gf_resetRtTraffic();
    EXPECT_TRUE(c.guidCopy().empty());
    EXPECT_TRUE(c.reply.is_array());
    EXPECT_TRUE(c.reply.empty());
    EXPECT_TRUE(c.replyText.empty());
    EXPECT_EQ(c.rrl, 7);
    EXPECT_FALSE(c.stop);
    EXPECT_EQ(c.lastDataTime, 0.0);
    EXPECT_TRUE(c.liveCallsigns.empty());
    // The hex ids outlive the reset although the callsigns are cleared: one went in and one is
    // still there.
    EXPECT_EQ(c.liveHexids.size(), 1u);
    EXPECT_EQ(c.parkedBox.top, 1);
    EXPECT_EQ(c.liveBox.top, 52.44);
    EXPECT_EQ(c.boxRange, -1);
    EXPECT_EQ(c.boxCentre.lat, 0);
    EXPECT_EQ(c.qnh, 1013);
    EXPECT_FALSE(c.parkElevation);
    EXPECT_TRUE(c.blockNoticePending);
    EXPECT_TRUE(c.lightOn);
    EXPECT_TRUE(c.live.empty());
    EXPECT_TRUE(c.liveWork.callsign.empty());
    EXPECT_EQ(c.parked.size(), 2u) << "the parked list stays";
    EXPECT_FALSE(gf_parkedTrafficAsked()) << "an ask of the old run is not served to the new one";
}

TEST(RtClockSourceTest, TheTrafficClockShowsTheDataTimeOfAShiftedProfessionalSession)
{
    // The .7 shows that the fraction is dropped: rounding would give 1'600'000'001. The time shift
    // alone is not enough, the session must be professional too.
    g_rtTrafficClient.lastDataTime = 1'600'000'000.7;
    g_timeShiftActive = true;
    g_rtProfessional = false;
    EXPECT_NE(gf_trafficClockSeconds(), 1'600'000'000);
    g_rtProfessional = true;
    EXPECT_EQ(gf_trafficClockSeconds(), 1'600'000'000);
    // Both flags are global, so they are put back for the tests that follow.
    g_timeShiftActive = false;
    g_rtProfessional = false;
}
