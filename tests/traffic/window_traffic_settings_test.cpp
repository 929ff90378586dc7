// The callsign block, the destination and the automatic range, from Enter in
// their boxes (handed to the main loop) to their effect.

#include "shell/window_fixture.h"

#include "airports/airport_list.h"
#include "airports/park/park_airport_list.h"
#include "foundation/settings/lateral_range.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/gui_hand_over.h"
#include "window_state/status_line.h"
#include "window_state/window_requests.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/lists/auto_range.h"
#include "traffic/lists/callsign_block.h"
#include "traffic/lists/destination.h"
#include "traffic/tick/traffic_state.h"

#include <gtest/gtest.h>

namespace {

// Works on the program's global settings, lists and user state, which outlive a test, so they are
// put back both before and after each one. Tests enter text or click as a user would, let the
// handed-over work run, and then compare the value in memory, the stored value, the box and the
// status line.
class TrafficSettings : public ztest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        openWindow();
        gf_resetTrafficState();
        g_parBlockCallsign.assign("");
        g_parDestination.assign("");
        // The first case below reads this flag as its result, so a request left by another test
        // must not remain.
        g_blockCallsignRequest = false;
    }
    void TearDown() override
    {
        gf_resetTrafficState();
        gf_resetAirportList();
        g_parBlockCallsign.assign("");
        g_parDestination.assign("");
        // The range test changes the user's state, which would otherwise leak into later tests.
        g_userOnGround = false;
        g_userSnapshot = UserAircraftData{};
        WindowTest::TearDown();
    }
    // Enter in the box, and the main loop's next cycle.
    static void enterAndRun(const Control& box, const std::string& text)
    {
        enter(box, text);
        // Without this step the entered text would stay handed over and the checks would see the
        // old state.
        gf_runHandedOverWork();
    }
    static bool enabled(const Control& c) { return ui::isEnabled(c.controlId); }
};

TEST_F(TrafficSettings, TheCallsignBlockTakesFourToEightCharactersInUpperCase)
{
    struct Case {
        const char* typed;
        const char* status;
        const char* blockedAfter;
        bool request;
    };
    // The cases build on each other: the second needs the callsign set by the first, and the last
    // finds nothing left to unblock. AB1 has 3 characters and ABCDE1234 has 9, just outside the
    // limits. The literal is split before F1 because those are hex digits and would be read as
    // part of the escape \xA9.
    const Case cases[] = {
        {"klm1234", "live aircraft with callsign \"KLM1234\" will be blocked", "KLM1234", true},
        {"KLM1234", "callsign \"KLM1234\" was already set ...", "KLM1234", false},
        {"AB1", "callsign \"AB1\" is not valid", "KLM1234", false},
        {"ABCDE1234", "callsign \"ABCDE1234\" is not valid", "KLM1234", false},
        {"D\xC3\xA9" "F1", "live aircraft with callsign \"D\xC3\xA9" "F1\" will be blocked", "D\xC3\xA9" "F1",
         true},  // 5 bytes; only a to z change case
        {"dlh4", "live aircraft with callsign \"DLH4\" will be blocked", "DLH4", true},
        {"", "no more blocking of live aircraft \"DLH4\"", "", true},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // An old text shows that the status really changes; the last case expects it to be wiped,
        // not left standing.
        gf_showStatus("old", false);
        enterAndRun(g_parBlockCallsign, c.typed);
        EXPECT_EQ(statusText(), c.status);
        EXPECT_EQ(g_parBlockCallsign.valueCopy(), c.blockedAfter);
        // A setting that was never stored and one stored as empty count as the same here.
        EXPECT_EQ(storedValue("BLOCK_CALLSIGN").value_or(""), c.blockedAfter);
        EXPECT_EQ(boxText(g_parBlockCallsign), c.blockedAfter) << "the box shows the stored value";
        EXPECT_EQ(enabled(g_parUnblock), std::string(c.blockedAfter) != "");
        // Reads the request and clears it in one step, so the next case starts without one.
        EXPECT_EQ(g_blockCallsignRequest.exchange(false), c.request);
        if (*c.status != '\0') {
            EXPECT_TRUE(logHas(c.status));
        }
    }
}

TEST_F(TrafficSettings, UnblockLiftsTheBlockAndTheRequestRemovesTheBlockedAircraft)
{
    TrackPoint p;
    AircraftRecord r;
    r.callsign = "KLM1234";
    r.key = 0x400001;
    for (const SimStatus status : {SimStatus::creationRequested, SimStatus::inSim, SimStatus::inSim}) {
        AiAircraft a(p, r, 0);
        a.simStatus = status;
        // The list grows by one each round, giving the ids 300, 301 and 302. The aircraft with 300
        // is only requested, so 301 is the first that can be removed.
        a.objectId = static_cast<std::uint32_t>(300 + g_liveAircraft.size());
        ++r.key;
        g_liveAircraft.push_back(a);
    }
    enterAndRun(g_parBlockCallsign, "KLM1234");
    // All three aircraft share the callsign, yet one request queues one removal.
    gf_serveBlockCallsignRequest();
    EXPECT_EQ(g_removalQueue, std::deque<std::uint32_t>{301}) << "the first one in the simulator";
    EXPECT_FALSE(g_blockCallsignRequest);
    gf_serveBlockCallsignRequest();
    EXPECT_EQ(g_removalQueue.size(), 1U) << "served once";

    click(g_parUnblock);
    gf_runHandedOverWork();
    EXPECT_EQ(g_parBlockCallsign.valueCopy(), "");
    EXPECT_EQ(storedValue("BLOCK_CALLSIGN"), "");
    EXPECT_FALSE(enabled(g_parUnblock));
    EXPECT_EQ(statusText(), "no more blocking of live aircraft \"KLM1234\"");
    // Lifting the block raises a request as well, but with an empty callsign it must match no
    // aircraft.
    gf_serveBlockCallsignRequest();
    EXPECT_EQ(g_removalQueue.size(), 1U) << "nothing blocked: nothing removed";
}

TEST_F(TrafficSettings, TheDestinationMustBeAKnownFourLetterCode)
{
    // AMS is in this list as the second code of EHAM and is still refused as a destination; KJFK
    // has the right form but is missing from the list, which gives a different message.
    g_airports = {AirportInfo{"EDDF", "FRA", 50.0333, 8.5706, 364}, AirportInfo{"EHAM", "AMS", 52.3086, 4.7639, -11}};
    struct Case {
        const char* typed;
        const char* status;
        const char* destinationAfter;
        std::optional<std::string> storedAfter;
        bool reReadEnabled;
    };
    // These run in order too. Emptying the box clears the value in memory but leaves EHAM stored,
    // which is why the two expectations differ in that case.
    const Case cases[] = {
        {"eham", "New destination: EHAM", "EHAM", "EHAM", false},
        {"EHAM", "destination \"EHAM\" was already set ...", "EHAM", "EHAM", false},
        {"AMS", "destination \"AMS\" is not valid", "EHAM", "EHAM", false},
        {"KJFK", "destination \"KJFK\" is unknown ...", "EHAM", "EHAM", false},
        {"", "destination set to empty", "", "EHAM", true},  // for this run only
        {"EDDF", "New destination: EDDF", "EDDF", "EDDF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set to the opposite of what is expected, so the check below passes only if the entry
        // itself switched the button.
        ui::setEnabled(g_parReRead.controlId, !c.reReadEnabled);
        enterAndRun(g_parDestination, c.typed);
        EXPECT_EQ(statusText(), c.status);
        EXPECT_TRUE(logHas(c.status));
        EXPECT_EQ(g_parDestination.valueCopy(), c.destinationAfter);
        EXPECT_EQ(storedValue("DESTINATION"), c.storedAfter);
        EXPECT_EQ(boxText(g_parDestination), c.destinationAfter);
        // Refused or repeated entries are left out, as they are not expected to touch the button.
        if (std::string(c.status).starts_with("New") || std::string(c.status).ends_with("empty")) {
            EXPECT_EQ(enabled(g_parReRead), c.reReadEnabled);
        }
        if (std::string(c.status).starts_with("New")) {
            ASSERT_FALSE(g_parkAirports.empty());
            EXPECT_EQ(g_parkAirports.front().icao, c.destinationAfter) << "the first park airport";
        }
    }
    // Two different destinations were accepted, and entering EHAM twice added no second entry.
    EXPECT_EQ(g_parkAirports.size(), 2U);
}

TEST_F(TrafficSettings, AStoredDestinationIsAppliedAtTheRunsStartWhenKnown)
{
    g_airports = {AirportInfo{"EHAM", "AMS", 52.3086, 4.7639, -11}};
    // Assigned directly, as a value loaded from the settings would be, without Enter. LFPG is not
    // in the list and is passed over without the message that a typed code would get.
    g_parDestination.assign("LFPG");
    gf_applyStoredDestination();
    EXPECT_EQ(statusText(), "");
    g_parDestination.assign("EHAM");
    gf_applyStoredDestination();
    EXPECT_EQ(statusText(), "New destination: EHAM");
    EXPECT_EQ(storedValue("DESTINATION"), "EHAM");
}

TEST(AutoRange, TheRangeFollowsThePhaseOfTheFlight)
{
    struct Case {
        const char* what;
        bool onGround;
        double altitudeFt;
        std::optional<double> distanceNm;
        std::int32_t range;
    };
    // Both heights count only when exceeded: 30000 and 18000 still belong to the lower band.
    // Between 7 and 37 nm the expected range equals the distance rounded to a whole number plus 3,
    // so 12.5 gives 13 + 3 = 16 and 12.4 gives 12 + 3 = 15; the results stay within 10 and 40.
    // Being on the ground goes before altitude and distance.
    const Case cases[] = {
        {"on the ground", true, 45000, 200, 10},
        {"above AUTO_RANGE_ABOVE_HEIGHT", false, 30001, 5, 100},
        {"at AUTO_RANGE_ABOVE_HEIGHT", false, 30000, 5, 40},
        {"above AIRPORT_HEIGHT", false, 18001, 5, 40},
        {"within 7 nm", false, 18000, 7, 10},
        {"12.5 nm rounds up", false, 3000, 12.5, 16},
        {"12.4 nm", false, 3000, 12.4, 15},
        {"36.9 nm", false, 3000, 36.9, 40},
        {"37 nm", false, 3000, 37, 40},
        {"7.2 nm", false, 3000, 7.2, 10},
        {"no park airport", false, 3000, std::nullopt, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoRangeInput in;
        in.onGround = c.onGround;
        in.altitudeFt = c.altitudeFt;
        in.parkAirportDistanceNm = c.distanceNm;
        // In hundreds of feet, so 300 is the 30000 ft of the cases, while the next field is in
        // plain feet.
        in.aboveHeightHundredsFt = 300;
        in.airportHeightFt = 18000;
        EXPECT_EQ(gf_autoRangeNm(in), c.range);
    }
}

TEST_F(TrafficSettings, TheAutomaticRangeSetsTheRangeAndRadiusUnsaved)
{
    struct Case {
        bool autoRange;
        bool onGround;
        double altitudeFt;
        std::int32_t range;
        std::int32_t radius;
        bool at10;
    };
    // The radius is the range in metres plus 10000: 10 x 1852 + 10000 = 28520, and 100 x 1852 +
    // 10000 = 195200.
    const Case cases[] = {
        {true, true, 0, 10, 28520, true},
        {true, false, 41000, 100, 195200, false},
        {true, false, 20000, 40, 84080, false},
        {false, true, 0, 10, 28520, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitudeFt);
        g_parAutoRange.value = c.autoRange;
        g_userOnGround = c.onGround;
        g_userSnapshot.altitude = c.altitudeFt;
        // 25 is none of the expected ranges, so the result has to come from gf_autoRange().
        gf_setLateralRange(25);
        gf_autoRange();
        EXPECT_EQ(g_parLateralRange.value, c.range);
        EXPECT_EQ(g_lateralRangeNm, c.range);
        EXPECT_EQ(g_requestRadiusM, c.radius);
        EXPECT_EQ(g_autoRangeAt10, c.at10);
        EXPECT_EQ(boxText(g_parLateralRange), std::to_string(c.range));
    }
    EXPECT_EQ(storedValue("LATERAL_RANGE"), std::nullopt) << "never saved";

    // Low in the air, by the distance to the first park airport.
    g_parAutoRange.value = true;
    g_userOnGround = false;
    g_userSnapshot.altitude = 3000;
    g_userSnapshot.latitude = 0;
    g_userSnapshot.longitude = 0;
    // On the equator a degree of longitude is about 60 nm, so 12.5 / 60 lies 12.5 nm from the
    // user. The second airport is nearer, at 3 nm, but must not count: it would give 10 instead of
    // 16.
    g_parkAirports = {ParkAirportEntry{"EHAM", "", 0, 12.5 / 60}, ParkAirportEntry{"EDDF", "", 0, 3 / 60.0}};
    gf_autoRange();
    EXPECT_EQ(g_parLateralRange.value, 16);
    // 16 x 1852 + 10000 = 39632.
    EXPECT_EQ(g_requestRadiusM, 39632);
    g_parkAirports.front().lon = 6.5 / 60;
    gf_autoRange();
    EXPECT_EQ(g_parLateralRange.value, 10);
    EXPECT_TRUE(g_autoRangeAt10) << "also near the park airport below AIRPORT_HEIGHT";
    // TearDown does not name this setting, so it is switched off here for the tests that follow.
    g_parAutoRange.value = false;
}

}  // namespace
