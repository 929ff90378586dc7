// The aircraft records: the builder's per-category values, the texts, the
// commands to the simulator object and the start of a removal.

#include "traffic_fixture.h"

#include "foundation/geo.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"
#include "simlink/connection/sim_ids.h"
#include "traffic/lists/callsign_object_ids.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/records/category_values.h"
#include "traffic/records/stand_label.h"
#include "airports/files/stand_list.h"

#include <cmath>
#include <random>
#include <stdexcept>

using namespace traffic_test;

namespace {

// Sets up one known type for each of three size lists, and half wingspans for two of them. The
// lists are globals that outlive a test, so TearDown empties them again before the base class
// cleans up.
class AircraftRecords : public TrafficTest {
protected:
    void SetUp() override
    {
        TrafficTest::SetUp();
        g_largeTypes = {"A320"};
        g_heavyTypes = {"B744"};
        g_rotorcraftTypes = {"R44"};
        // R44 is left out on purpose of the expected values: a type without an entry gets a half
        // span of 0.
        g_halfWingspans = {{"B744", 0.0345}, {"A320", 0.0193}};
    }
    void TearDown() override
    {
        g_largeTypes.clear();
        g_heavyTypes.clear();
        g_rotorcraftTypes.clear();
        g_halfWingspans.clear();
        TrafficTest::TearDown();
    }
};

// The value moved up or down by the percentage, as the next draw of the generator decides.
double lf_jittered(std::mt19937& rng, double value, double percent)
{
    // An odd draw gives the minus sign. With -5 and 2.5 percent the result is -4.875 after an odd
    // draw and -5.125 after an even one. Each call uses up exactly one draw.
    const double sign = rng() % 2 == 1 ? -1.0 : 1.0;
    return value + sign * value * percent / 100;
}

// Builds a record from live traffic for one type of each list and for an unknown type, and
// compares the ticks, the pitches and the copied texts.
TEST_F(AircraftRecords, TheBuilderTakesTheTypesTicksAndJitteredPitches)
{
    struct Case {
        const char* type;
        std::int32_t flare, touchdown, run, rotation;
        double rotationPitchDeg, climbPitchDeg, halfSpan;
    };
    const Case cases[] = {
        {"B744", 450, 450, 250, 400, -5, -12.5, 0.0345},
        {"A320", 400, 350, 200, 300, -6, -16.5, 0.0193},
        {"R44", 100, 100, 100, 100, -20, -30, 0},
        {"ZZZZ", 250, 250, 100, 200, -9, -15, 0},  // unknown: the Light values
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RtLiveRecord source;
        source.type = c.type;
        source.callsign = "DLH4AB";
        source.registration = "D-AIAB";
        source.origin = "FRA";
        source.coupledSearched = true;
        // The copy must be taken before the builder runs. It then yields the same draws as the
        // builder's own generator, so the random signs can be predicted.
        std::mt19937 expected = g_threadRng;
        const AircraftRecord r = gf_aircraftFromTraffic(source);
        EXPECT_EQ(r.callsign, "DLH4AB");
        EXPECT_EQ(r.registration, "D-AIAB");
        EXPECT_EQ(r.origin, "FRA");
        EXPECT_TRUE(r.coupledSearched);
        // The category stays 2 for all four types, although the ticks and pitches already follow
        // the type.
        EXPECT_EQ(r.category, 2) << "the caller stores the category";
        EXPECT_EQ(r.flareTicks, c.flare);
        EXPECT_EQ(r.touchdownTicks, c.touchdown);
        EXPECT_EQ(r.runTicks, c.run);
        EXPECT_EQ(r.rotationTicks, c.rotation);
        EXPECT_DOUBLE_EQ(r.halfSpan, c.halfSpan);
        // The order of these two checks matters: the builder draws for the rotation pitch first
        // and for the climb pitch second. The jitter is applied in degrees, before the conversion
        // to radians.
        EXPECT_DOUBLE_EQ(r.rotationPitch, lf_jittered(expected, c.rotationPitchDeg, 2.5) * g_degToRad);
        EXPECT_DOUBLE_EQ(r.climbPitch, lf_jittered(expected, c.climbPitchDeg, 5) * g_degToRad);
        EXPECT_EQ(r.turnRate, 0);
        EXPECT_EQ(r.climbStep, 0);
        EXPECT_EQ(r.taxiSpeed, 0);
        EXPECT_EQ(r.key, 0);
        EXPECT_TRUE(r.liveryTitle.empty());
    }
}

// Rows are addressed by the category number itself. Numbers outside the table, on either side,
// throw instead of giving a default row.
TEST(CategoryValues, EachCategoryHasItsRowAndOthersAreAnError)
{
    EXPECT_EQ(gf_categoryValues(1).baseTurnRateDegPerTick, 0.10);
    EXPECT_EQ(gf_categoryValues(3).taxiSpeedKt, 3.0);
    EXPECT_EQ(gf_categoryValues(4).climbStepFtPerTick, 1.0);
    EXPECT_EQ(gf_categoryValues(5).climbPitchDeg, -30);
    EXPECT_THROW(gf_categoryValues(6), std::out_of_range);
    EXPECT_THROW(gf_categoryValues(-1), std::out_of_range);
}

TEST(AircraftTexts, RouteReportAndKeys)
{
    struct Case {
        const char* airline;
        const char* type;
        const char* callsign;
        const char* registration;
        const char* origin;
        const char* destination;
        const char* route;
        const char* report;
        const char* noMatch;
    };
    // Callsign and registration are padded to 8 characters and the type to 4. A missing origin
    // leaves three blanks before the arrow, and a route with neither end is eight blanks, so the
    // columns of a report stay in line.
    const Case cases[] = {
        {"KLM", "B738", "KLM1234", "PH-BXA", "AMS", "LHR", "AMS->LHR", "KLM1234  PH-BXA   AMS->LHR KLM B738",
         "KLM B738 PH-BXA"},
        {"PVT", "C72", "NAB12", "", "", "EHAM", "   ->EHAM", "NAB12                ->EHAM PVT C72 ", "PVT C72  "},
        {"DLH", "A320", "DLH4AB", "D-AIAB", "", "", "        ", "DLH4AB   D-AIAB            DLH A320",
         "DLH A320 D-AIAB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callsign);
        AircraftRecord r;
        r.airline = c.airline;
        r.type = c.type;
        r.callsign = c.callsign;
        r.registration = c.registration;
        r.origin = c.origin;
        r.destination = c.destination;
        EXPECT_EQ(r.routeText(), c.route);
        EXPECT_EQ(r.reportLine(), c.report);
        EXPECT_EQ(r.noMatchKey(), c.noMatch);
        // Padding fills up to 8 characters; the expected size also allows for a callsign that is
        // longer and must not be cut.
        EXPECT_EQ(r.callsignText().size(), std::max<std::size_t>(8, std::string(c.callsign).size()));
        // Here the registration goes in without padding, unlike in the report line.
        EXPECT_EQ(r.callsignRegTypeText(), r.callsignText() + " " + c.registration + " " + r.airlineTypeText());
    }
}

// Two separate questions about a callsign. It is usable when it is not empty, not a row of @ signs
// and not longer than 8 characters. It names an airline when three capital letters are followed
// directly by a digit: KLM1 does, KLMA123 and KLM do not. KLM123456 is too long to be usable and
// still gives its airline.
TEST(AircraftTexts, CallsignTests)
{
    struct Case {
        const char* callsign;
        bool usable;
        bool airlineTaken;
    };
    const Case cases[] = {
        {"KLM1234", true, true},   {"DLH4AB", true, true},    {"D4ABC", true, false},  {"KL1234", true, false},
        {"KLMA123", true, false},  {"klm1234", true, false},  {"KLM", true, false},    {"KLM1", true, true},
        {"", false, false},        {"@@@@@@@@", false, false}, {"KLM123456", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callsign);
        AircraftRecord r;
        r.callsign = c.callsign;
        r.airline = "PVT";
        EXPECT_EQ(r.hasUsableCallsign(), c.usable);
        // This call also writes the airline into the record, so it has to come before the check of
        // r.airline. When it returns false, the old airline stays.
        EXPECT_EQ(r.airlineFromCallsign(), c.airlineTaken);
        EXPECT_EQ(r.airline, c.airlineTaken ? std::string(c.callsign).substr(0, 3) : "PVT");
    }
}

// The client events an aircraft queued, as {event, data}.
std::vector<std::pair<std::uint32_t, std::uint32_t>> lf_events(std::uint32_t objectId)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> events;
    // The queue is shared, so it is read and emptied under one lock.
    const std::lock_guard lock(g_simConnectMutex);
    for (const ClientEventRequest& e : g_clientEventQueue) {
        EXPECT_EQ(e.objectId, objectId);
        events.emplace_back(e.eventId, e.data);
    }
    // Emptying it means that the next call returns just the events queued since this one.
    g_clientEventQueue.clear();
    return events;
}

// Follows the events for flaps, throttle, spoilers and gear. A flaps or throttle index equal to
// the stored one sends nothing.
TEST_F(AircraftRecords, CommandsSendTheirValuesSkipRepeatsAndSpareRotorcraft)
{
    using Events = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    SimAircraft a = staticAircraft(12, "KLM1*", SimStatus::inSim, 301);
    a.category = 2;

    a.setFlaps(4);
    EXPECT_EQ(lf_events(301), Events{}) << "4 is the value at construction";
    // Four calls give three events: the second 0 is a repeat, then index 2 sends 10240 and index 3
    // sends 16383.
    a.setFlaps(0);
    a.setFlaps(0);
    a.setFlaps(2);
    a.setFlaps(3);
    EXPECT_EQ(lf_events(301), (Events{{217, 0}, {217, 10240}, {217, 16383}}));

    // Index 4 sends 16383 once. Index 5 is stored but sends no event, so five calls leave three
    // events.
    a.setThrottle(0);
    a.setThrottle(4);
    a.setThrottle(4);
    a.setThrottle(5);
    EXPECT_EQ(a.throttleIndex, 5);
    a.setThrottle(0);
    EXPECT_EQ(lf_events(301), (Events{{222, 0}, {222, 16383}, {222, 0}})) << "after 5 the next index is sent";

    a.setSpoilers(true);
    a.setSpoilers(false);
    a.setGear(1);
    // 0x100 has a low byte of 0 and is sent as 0.
    a.setGear(0x100);
    EXPECT_EQ(lf_events(301), (Events{{218, 16383}, {218, 0}, {219, 1}, {219, 0}}));

    // Flaps take 0 to 4 and throttle 0 to 5. The index is checked before anything is queued, so a
    // bad one leaves no half-done command.
    EXPECT_THROW(a.setFlaps(5), std::out_of_range);
    EXPECT_THROW(a.setThrottle(6), std::out_of_range);
    EXPECT_THROW(a.setThrottle(-1), std::out_of_range);
    EXPECT_EQ(lf_events(301), Events{}) << "nothing queued before the throw";

    // It has the same object id as the aircraft above, whose events have been taken out by now.
    SimAircraft heli = staticAircraft(13, "HELI1", SimStatus::inSim, 301);
    heli.category = 5;
    heli.setFlaps(1);
    heli.setSpoilers(true);
    heli.setGear(1);
    heli.setThrottle(2);
    EXPECT_EQ(lf_events(301), (Events{{222, 8191}})) << "a rotorcraft gets throttle only";
    // The ignored flaps command must not change the stored index either.
    EXPECT_EQ(heli.flapsIndex, 4);
}

// Parking sends throttle, flaps, spoilers or lights in a fixed order, with the cabin light last.
// The cases vary the nav light setting and the cargo stand, which decide two of the values.
TEST_F(AircraftRecords, ParkingStopsTheEnginesAndSetsTheParkedLights)
{
    using Events = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    struct Case {
        bool navWhileParked;
        bool cargoStand;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.navWhileParked << c.cargoStand);
        g_parNavLightsWhileParked.value = c.navWhileParked;
        SimAircraft a = staticAircraft(12, "KLM1*", SimStatus::inSim, 301);
        a.cargoStand = c.cargoStand;
        // Both indexes start away from 0; otherwise the zero commands expected below would be
        // skipped as repeats.
        a.throttleIndex = 3;
        a.flapsIndex = 2;
        std::mt19937 expected = g_threadRng;
        // On a cargo stand the cabin is dark and no number is drawn, as the || stops early.
        // Elsewhere one draw decides, and a remainder of 9 out of ten means dark.
        const std::uint32_t cabin = c.cargoStand || expected() % 10 == 9 ? 0 : 1;
        a.setParked();
        const std::uint32_t nav = c.navWhileParked ? 1 : 0;
        EXPECT_EQ(lf_events(301), (Events{{222, 0}, {217, 0}, {221, 0}, {207, nav}, {206, 0}, {210, 0}, {208, 0},
                                          {209, 0}, {212, 1}, {211, cabin}}));
    }
    // The setting is global, so it is put back for the tests that follow.
    g_parNavLightsWhileParked.value = true;
}

TEST_F(AircraftRecords, ParkedCabinsAreLitForNineAircraftInTen)
{
    int lit = 0;
    for (int i = 0; i < 1000; ++i) {
        SimAircraft a = staticAircraft(12, "KLM1*", SimStatus::inSim, 301);
        a.setParked();
        // The cabin light is the last event that setParked queues, so back() finds it.
        lit += lf_events(301).back().second == 1 ? 1 : 0;
    }
    // About 900 of 1000 are expected, with a standard deviation of about 9.5. The limits lie five
    // of those away, so chance hardly ever breaks the test.
    EXPECT_GT(lit, 850);
    EXPECT_LT(lit, 950);
}

// What a removal does depends on how far the aircraft got. Never in the simulator: marked for
// erasing at once. Creation requested but no object id yet: marked as being removed and logged.
// With an object id: the id is queued for removal as well.
TEST_F(AircraftRecords, ARemovalMarksQueuesOrErases)
{
    AiAircraft never = live(0x4840D6, "KLM1", SimStatus::notInSim);
    gf_removeAiAircraft(never);
    EXPECT_TRUE(never.erase);
    EXPECT_EQ(never.simStatus, SimStatus::notInSim);
    EXPECT_TRUE(g_removalQueue.empty());

    AiAircraft noObject = live(0x4840D7, "KLM2", SimStatus::creationRequested);
    gf_removeAiAircraft(noObject);
    EXPECT_EQ(noObject.simStatus, SimStatus::beingRemoved);
    EXPECT_FALSE(noObject.erase);
    // Without an object id there is nothing to name in a removal request, so the queue stays
    // empty.
    EXPECT_TRUE(g_removalQueue.empty());
    EXPECT_TRUE(logHas("removing act " + noObject.reportLine() + " with objectId=0 ?"));

    // Stand 17 is held by the static on it; stand 18 was left by KLM4 and is taken by another aircraft now.
    for (const std::int32_t number : {17, 18}) {
        g_stands.emplace_back("G" + std::to_string(number), std::vector<StandOption>{}, 50, 8, 0, 30, false, true,
                              false);
        g_stands.back().number = number;
        g_stands.back().taken = true;
    }
    SimAircraft parked = staticAircraft(3, "KLM3*", SimStatus::inSim, 305);
    parked.standId = 17;
    // This flag, and not the stand number, decides whether the removal frees the stand.
    parked.standHeld = true;
    AiAircraft departed = live(0x4840D8, "KLM4", SimStatus::inSim, 306);
    departed.standId = 18;  // kept for its log lines, no longer held
    gf_removeAiAircraft(parked);
    gf_removeAiAircraft(departed);
    EXPECT_EQ(parked.simStatus, SimStatus::beingRemoved);
    EXPECT_FALSE(parked.standHeld);
    EXPECT_FALSE(g_stands[0].taken) << "the holder frees its stand";
    EXPECT_TRUE(g_stands[1].taken) << "the aircraft now on the stand keeps it";
    // The number outlives the hold, so later log lines can still name the stand.
    EXPECT_EQ(parked.standId, 17);
    EXPECT_EQ(departed.standId, 18);
    EXPECT_EQ(g_removalQueue, (std::deque<std::uint32_t>{305, 306}));
    // The label is looked up by stand number. A number without a stand gives "unknown", and 0,
    // which means no stand, has its own text.
    EXPECT_EQ(gf_standLabel(departed), "G18");
    departed.standId = 19;
    EXPECT_EQ(gf_standLabel(departed), "unknown");
    departed.standId = 0;
    EXPECT_EQ(gf_standLabel(departed), "sid==0?");
}

TEST_F(AircraftRecords, RemovingTheShownAircraftEmptiesTheObjectIdQuery)
{
    AiAircraft shown = live(0x4840D6, "KLM1", SimStatus::inSim, 305);
    AiAircraft other = live(0x4840D7, "KLM2", SimStatus::inSim, 306);
    // The shown id, its text in the window and the callsign query belong together, so the removal
    // has to clear all three.
    g_shownObjectId = 305;
    g_window.setText(&MainWindow::objectIdText, "= 305");
    g_parCallsign2Objectid.assign("KLM1");

    // Removing an aircraft with another object id must leave the query alone.
    gf_removeAiAircraft(other);
    EXPECT_EQ(g_shownObjectId, 305U);
    EXPECT_EQ(g_window.text(&MainWindow::objectIdText), "= 305");

    gf_removeAiAircraft(shown);
    EXPECT_EQ(g_shownObjectId, 0U);
    EXPECT_EQ(g_window.text(&MainWindow::objectIdText), "");
    EXPECT_EQ(g_parCallsign2Objectid.valueCopy(), "");
    EXPECT_GE(repaints(WindowArea::Middle), 1);
}

}  // namespace
