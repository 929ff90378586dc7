// Intake of live records: a newer record of a listed aircraft is tested for
// staleness and plausibility, merged and appended; a new one is completed,
// filtered and listed; a callsign or route change in the simulator may make the
// aircraft be created again.

#include "live_traffic_fixture.h"

#include "liveries/aircraft_types.h"
#include "window_state/main_window.h"
#include "traffic/intake/record_staleness.h"
#include "traffic/lists/callsign_object_ids.h"
#include "traffic/lists/ghosts.h"

#include <gtest/gtest.h>

using namespace traffic_test;

namespace {

// About 12 nm north of the park airport, as a degree of latitude is 60 nm.
const LatLon away{parkLat + 0.2, parkLon};

// The fixture reserves room in g_liveAircraft, so references into the list survive later intakes
// until a test clears it.
class LiveIntake : public LiveTrafficTest {};

// Asks gf_recordIsStale directly about an aircraft outside the list. Neither point gets a
// position, so the distance limits show up purely as time: speed times seconds against 450 m in
// the air or 20 m on the ground.
TEST_F(LiveIntake, ANewerRecordIsIgnoredWhenStaleImplausibleOrOnTheStraightLine)
{
    struct Case {
        const char* what;
        double lastSpeedKt;
        double lastTrackDeg;
        bool airborne;
        double speedKt;
        double trackDeg;
        double dt;
        std::int32_t extrapolationCount;
        bool stale;
    };
    // The speed ratio is not held against a standing aircraft: 3 to 79 kt is 26 times faster and
    // passes, while 6 to 60 kt is refused. The row at nine times waits 16 s so that the 15 s
    // ground limit cannot decide it. At 120 kt, 450 m take 7.3 s, yet 2 s suffice, so the
    // straight-line limit does not apply at that speed. Across north, 359.5 to 0.2 degrees must
    // count as 0.7.
    const Case cases[] = {
        {"exactly 1 s newer", 200, 90, true, 200, 120, 1.00, 0, true},
        {"1.01 s newer", 200, 90, true, 200, 120, 1.01, 0, false},
        {"older", 200, 90, true, 200, 120, -5, 0, true},
        {"standing to 80 kt", 3, 90, false, 80, 90, 5, 0, true},
        {"standing to 79 kt", 3, 90, false, 79, 90, 5, 0, false},
        {"80 kt to standing", 80, 90, false, 4, 90, 5, 0, true},
        {"ten times faster", 6, 90, false, 60, 90, 5, 0, true},
        {"ten times slower", 100, 90, false, 10, 90, 5, 0, true},
        {"nine times faster", 6, 90, false, 54, 90, 16, 0, false},
        // 450 m at 300 kt take 2.916 s.
        {"straight at 300 kt, 2.91 s", 300, 90, true, 300, 90.5, 2.91, 0, true},
        {"straight at 300 kt, 2.93 s", 300, 90, true, 300, 90.5, 2.93, 0, false},
        {"turning at 300 kt", 300, 90, true, 300, 91.5, 2.0, 0, false},
        {"straight across north", 300, 359.5, true, 300, 0.2, 2.0, 0, true},
        {"straight at 120 kt", 120, 90, true, 120, 90, 2.0, 0, false},
        {"straight at 300 kt while extrapolating", 300, 90, true, 300, 90, 2.0, 3, false},
        // 20 m at 10 kt take 3.888 s.
        {"ground at 10 kt, 3.88 s", 10, 90, false, 10, 91.5, 3.88, 0, true},
        {"ground at 10 kt, 3.90 s", 10, 90, false, 10, 91.5, 3.90, 0, false},
        {"ground turning", 10, 90, false, 10, 92.5, 2.0, 0, false},
        {"ground standing, 15 s", 0, 90, false, 0, 90, 15, 0, true},
        {"ground standing, 15.5 s", 0, 90, false, 0, 90, 15.5, 0, false},
        {"ground at 31 kt", 31, 90, false, 31, 90, 1.5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackPoint last;
        last.groundSpeed = c.lastSpeedKt;
        last.track = c.lastTrackDeg;
        last.airborne = c.airborne;
        // Data time 1000 is the base to which dt is added below, so a dt of -5 makes a record five
        // seconds older than the aircraft's.
        AiAircraft a(last, AircraftRecord{}, 1000);
        a.extrapolationCount = c.extrapolationCount;
        RtLiveRecord r;
        r.point.groundSpeed = c.speedKt;
        r.point.track = c.trackDeg;
        r.point.airborne = c.airborne;
        r.dataTime = 1000 + c.dt;
        EXPECT_EQ(gf_recordIsStale(a, r), c.stale);
    }
}

TEST_F(LiveIntake, TheAltitudeTestKeepsLowPositionsNearTheParkAirportOut)
{
    struct Case {
        bool parkAirport;
        double altitudeFt;
        bool allowed;
    };
    // Altitudes of 0 and -20 ft pass although they are just 11 and 9 ft off the airport's
    // altitude, so the refused band does not reach down to zero. Its upper end belongs to it: 120
    // ft off is still refused.
    const Case cases[] = {
        {false, 0, true},     {false, 100, true},  {false, 9999, true},
        {true, 0, true},      {true, -20, true},   {true, 10000, true},
        // The park airport lies at -11 ft: 109 ft is 120 ft off it, 110 ft more.
        {true, 89, false},    {true, 109, false},  {true, 110, true},
        {true, 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parkAirport << " " << c.altitudeFt);
        if (c.parkAirport) {
            setParkAirport({});
        } else {
            // The airport is global state and outlives a row, so it is emptied explicitly.
            g_parkAirport = AirportInfo{};
        }
        RtLiveRecord r;
        r.point.altitude = c.altitudeFt;
        EXPECT_EQ(r.altitudeAllowsNewAi(), c.allowed);
    }
}

// Follows one aircraft through two records: the first makes the entry, with values found by its
// type, and the second adds to it. The type is B738, which record() fills in.
TEST_F(LiveIntake, ANewAircraftIsListedWithItsCategoryValuesAndNotYetInTheSimulator)
{
    RtLiveRecord r = record(0x484CB1, "KLM1234", away, 500, 1000, 3000, 250);
    r.registration = "PH-BXA";
    gf_intakeRecord(r);
    ASSERT_EQ(g_liveAircraft.size(), 1u);
    const AiAircraft& a = g_liveAircraft[0];
    EXPECT_EQ(a.key, 0x484CB1);
    EXPECT_EQ(a.callsign, "KLM1234");
    EXPECT_EQ(a.learnCs, "KLM1234");
    EXPECT_EQ(a.category, 2);
    EXPECT_EQ(a.motionState, MotionState::newAircraft);
    EXPECT_EQ(a.simStatus, SimStatus::notInSim);
    // The small data base gives the B738 a span of 35.8 m; half of it, 17.9 m, is held in nautical
    // miles, about 0.00967.
    EXPECT_DOUBLE_EQ(a.halfSpan, 35.8 / 2 / 1852);
    EXPECT_DOUBLE_EQ(a.baseTurnRate, 0.07 * g_degToRad);
    EXPECT_DOUBLE_EQ(a.turnRate, a.baseTurnRate);
    EXPECT_DOUBLE_EQ(a.climbStep, 0.6);
    EXPECT_DOUBLE_EQ(a.taxiSpeed, 4.0);
    EXPECT_EQ(a.dataTime, 1000);
    ASSERT_EQ(a.stream.size(), 1u);
    EXPECT_EQ(a.stream[0].dueTick, 500);

    // A newer record of it joins its stream.
    RtLiveRecord next = record(0x484CB1, "KLM1234", offsetMetres(away, 0, 500), 700, 1005, 3200, 250);
    // Five seconds at 250 kt cover about 643 m, more than the 450 m of the straight-line limit, so
    // the record would be fresh enough even without a turn.
    next.point.track = 45;
    gf_intakeRecord(next);
    ASSERT_EQ(g_liveAircraft.size(), 1u);
    EXPECT_EQ(g_liveAircraft[0].stream.size(), 2u);
    EXPECT_EQ(g_liveAircraft[0].dataTime, 1005);
    // Counts the records, not the aircraft: two came in and the list has one entry.
    EXPECT_EQ(gf_intakeCount(), 2);
}

// The type is completed before it is judged: an empty or unknown one is replaced by the type its
// registration has in the data base, and the category follows from that result.
TEST_F(LiveIntake, TheClassFiltersAndTheTypeCompletionDecideWhoIsListed)
{
    struct Case {
        const char* what;
        std::string type;
        std::string registration;
        bool lightOn;
        bool heliOn;
        bool highPerfOn;
        double altitudeFt;
        bool parkAirport;
        std::string listedType;  // empty: not listed
    };
    // The airliners and the business jet pass with the three switches off. In the refused
    // rotorcraft and high performance rows the other two switches are on, so the class's own
    // switch must be the cause. In the last pair, 89 ft is 100 ft above the airport's -11 ft and
    // is refused even 12 nm away.
    const Case cases[] = {
        {"large", "B738", "", false, false, false, 3000, false, "B738"},
        {"buzjet", "C25C", "", false, false, false, 3000, false, "C25C"},
        {"heavy", "B744", "", false, false, false, 3000, false, "B744"},
        {"light off", "C172", "", false, false, false, 3000, false, ""},
        {"light on", "C172", "", true, false, false, 3000, false, "C172"},
        {"rotorcraft off", "R44", "", true, false, true, 3000, false, ""},
        {"rotorcraft on", "R44", "", false, true, false, 3000, false, "R44"},
        {"high performance off", "F16", "", true, true, false, 3000, false, ""},
        {"high performance on", "F16", "", false, false, true, 3000, false, "F16"},
        {"empty type from the registration", "", "PH-BXA", false, false, false, 3000, false, "B738"},
        {"unknown type from the registration", "B73X", "D-ABYA", false, false, false, 3000, false, "B744"},
        {"unknown type, unknown registration", "B73X", "D-XXXX", false, false, false, 3000, false, ""},
        {"empty type, no registration", "", "", false, false, false, 3000, false, ""},
        {"100 ft above the park airport", "B738", "", false, false, false, 89, true, ""},
        {"100 ft without park airport", "B738", "", false, false, false, 100, false, "B738"},
    };
    std::uint32_t hexid = 0x400000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_liveAircraft.clear();
        g_parLightAircraft.value = c.lightOn;
        g_parHelicopters.value = c.heliOn;
        g_parHighPerfAircraft.value = c.highPerfOn;
        if (c.parkAirport) {
            setParkAirport({});
        } else {
            g_parkAirport = AirportInfo{};
        }
        RtLiveRecord r = record(++hexid, "ABC123", away, 500, 1000, c.altitudeFt, 120);
        r.type = c.type;
        r.registration = c.registration;
        gf_intakeRecord(r);
        if (c.listedType.empty()) {
            EXPECT_TRUE(g_liveAircraft.empty());
        } else {
            ASSERT_EQ(g_liveAircraft.size(), 1u);
            // Compares the completed type, not the received one: B73X with D-ABYA must be listed
            // as B744.
            EXPECT_EQ(g_liveAircraft[0].type, c.listedType);
            EXPECT_EQ(g_liveAircraft[0].category, gf_typeCategory(c.listedType));
        }
    }
}

TEST_F(LiveIntake, ASecondHexIdOfOneFlightAndRecordsOfAircraftBeingRemovedAreIgnored)
{
    gf_intakeRecord(record(0x400001, "KLM1", away, 500, 1000, 3000, 200));
    // Same callsign and type under another hex id: one flight.
    gf_intakeRecord(record(0x400002, "KLM1", away, 500, 1000, 3000, 200));
    EXPECT_EQ(liveCallsigns(), (std::vector<std::string>{"KLM1"}));
    // Another type is another aircraft.
    RtLiveRecord other = record(0x400003, "KLM1", away, 500, 1000, 3000, 200);
    other.type = "A320";
    gf_intakeRecord(other);
    EXPECT_EQ(g_liveAircraft.size(), 2u);

    // The record is 900 m further on and ten seconds newer, so the status alone can refuse it. As
    // it is ignored, the data time stays 1000 and the same record is still newer in the second
    // round.
    for (const SimStatus status : {SimStatus::recreating, SimStatus::beingRemoved}) {
        g_liveAircraft[0].simStatus = status;
        gf_intakeRecord(record(0x400001, "KLM1", offsetMetres(away, 900, 0), 900, 1010, 3100, 200));
        EXPECT_EQ(g_liveAircraft.size(), 2u) << "no second aircraft is made";
        EXPECT_EQ(g_liveAircraft[0].stream.size(), 1u);
    }
    // Not yet in the simulator: a low position near the park airport does not update it either.
    setParkAirport({});
    // The loop left beingRemoved here, which would refuse the record by itself. Now the altitude
    // decides: 50 ft is 61 ft above the airport and so within the refused 120 ft.
    g_liveAircraft[0].simStatus = SimStatus::notInSim;
    gf_intakeRecord(record(0x400001, "KLM1", offsetMetres(away, 900, 0), 900, 1010, 50, 200));
    EXPECT_EQ(g_liveAircraft[0].stream.size(), 1u);
    EXPECT_EQ(g_liveAircraft[0].dataTime, 1000);
}

// The two helpers share hex id 0x400010: inSim() lists the aircraft and newer() builds a record
// that the intake merges into it. The tests vary callsign, route or state in between.
class RecordMerge : public LiveIntake {
protected:
    // An aircraft in the simulator, taxiing on the ground, from AMS to LHR.
    AiAircraft& inSim()
    {
        // Listed by a real intake, then given by hand the state of a created aircraft. Later tests
        // look for the object id 321 and the heading 1.5. Clearing the list ends the returned
        // reference, so the loops call this again after a clear.
        gf_intakeRecord(record(0x400010, "KLM1", away, 500, 1000, 0, 10));
        AiAircraft& a = g_liveAircraft.back();
        a.simStatus = SimStatus::inSim;
        a.objectId = 321;
        a.motionState = MotionState::taxi;
        a.onGround = true;
        a.heading = 1.5;
        a.origin = "AMS";
        a.destination = "LHR";
        a.registration = "PH-BXA";
        return a;
    }
    // Ten seconds at 10 kt are about 51 m, beyond the 20 m ground limit. What a test sees ignored
    // is therefore due to the merge rules and not to staleness.
    static RtLiveRecord newer(const std::string& callsign, const std::string& origin, const std::string& destination,
                              double dataTime = 1010)
    {
        RtLiveRecord r = record(0x400010, callsign, offsetMetres(away, 100, 0), 1500, dataTime, 0, 10);
        r.point.track = 40;
        r.origin = origin;
        r.destination = destination;
        return r;
    }
};

// While the aircraft is not in the simulator, later records fill its empty fields and leave the
// filled ones. Once it is there, a new callsign does replace the old one, as the next test shows.
TEST_F(RecordMerge, BeforeItsCreationTheAircraftTakesWhatItLacks)
{
    RtLiveRecord first = record(0x400011, "", away, 500, 1000, 3000, 200);
    gf_intakeRecord(first);
    RtLiveRecord r = record(0x400011, "KLM9", offsetMetres(away, 1000, 0), 900, 1010, 3100, 200);
    r.origin = "AMS";
    r.destination = "";
    r.registration = "PH-BXA";
    gf_intakeRecord(r);
    const AiAircraft& a = g_liveAircraft[0];
    EXPECT_EQ(a.callsign, "KLM9");
    EXPECT_EQ(a.origin, "AMS");
    EXPECT_EQ(a.registration, "PH-BXA");
    EXPECT_EQ(a.stream.size(), 2u);
    // What it has stays.
    RtLiveRecord again = record(0x400011, "KLM7", offsetMetres(away, 2000, 0), 1300, 1020, 3200, 200);
    again.registration = "PH-XXX";
    gf_intakeRecord(again);
    EXPECT_EQ(a.callsign, "KLM9");
    EXPECT_EQ(a.registration, "PH-BXA");
}

// One callsign change, with the setting off and on. Off, the name is stored in place and the
// position joins the stream; on, the object is queued for removal and the entry waits to be
// created again.
TEST_F(RecordMerge, ACallsignChangeIsStoredAndWithGuidChangesTheAircraftIsCreatedAgain)
{
    for (const bool guidChanges : {false, true}) {
        SCOPED_TRACE(guidChanges);
        g_liveAircraft.clear();
        g_removalQueue.clear();
        g_parGuidChanges.value = guidChanges;
        AiAircraft& a = inSim();
        // The window and the callsign setting both point at this aircraft, so the test can see
        // them follow: the shown id falls to 0 and the setting moves on to KLM2.
        g_shownObjectId = 321;
        g_parCallsign2Objectid.assign("KLM1");
        gf_intakeRecord(newer("KLM2", "AMS", "LHR"));
        EXPECT_EQ(a.callsign, "KLM2");
        EXPECT_EQ(a.learnCs, "KLM2");
        if (!guidChanges) {
            EXPECT_EQ(a.simStatus, SimStatus::inSim);
            EXPECT_TRUE(g_removalQueue.empty());
            EXPECT_EQ(a.stream.size(), 2u) << "the position is taken";
            EXPECT_EQ(g_shownObjectId, 321u);
            continue;
        }
        EXPECT_EQ(a.simStatus, SimStatus::recreating);
        EXPECT_EQ(g_removalQueue, (std::deque<std::uint32_t>{321}));
        EXPECT_TRUE(a.hasSavedHeading);
        EXPECT_EQ(a.savedHeading, 1.5);
        EXPECT_EQ(a.dataTime, 1000) << "the record that carried the change brings no position";
        EXPECT_EQ(g_shownObjectId, 0u);
        EXPECT_EQ(g_window.text(&MainWindow::objectIdText), "");
        EXPECT_EQ(g_parCallsign2Objectid.valueCopy(), "KLM2");
    }
}

// The callsign stays KLM1 and the setting is on, so a new creation can come from the route alone.
TEST_F(RecordMerge, TheRouteChangesOnlyWithSomethingNewOrBothCodesDifferent)
{
    g_parGuidChanges.value = true;
    struct Case {
        const char* what;
        std::string mineOrigin;
        std::string mineDestination;
        std::string origin;
        std::string destination;
        bool recreated;
        std::string routeAfter;
    };
    // One differing code keeps the old route, as with LHR against CDG. Filling an empty code or
    // two differing codes replace it, except when the received route is the exact reverse and
    // leads back to the park airport.
    const Case cases[] = {
        {"the same route", "AMS", "LHR", "AMS", "LHR", false, "AMS LHR"},
        {"nothing received", "AMS", "LHR", "", "", false, "AMS LHR"},
        {"one code differs", "AMS", "LHR", "AMS", "CDG", false, "AMS LHR"},
        {"a code filled in", "AMS", "", "AMS", "CDG", true, "AMS CDG"},
        {"both differ", "AMS", "LHR", "FRA", "CDG", true, "FRA CDG"},
        // The turnaround of a flight that left the park airport.
        {"back to the park airport", "AMS", "LHR", "LHR", "AMS", false, "AMS LHR"},
    };
    // Needed for the last row. The aircraft of inSim() is still listed, since its 0 ft passes the
    // altitude test even with a park airport.
    setParkAirport({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_liveAircraft.clear();
        g_removalQueue.clear();
        AiAircraft& a = inSim();
        a.origin = c.mineOrigin;
        a.destination = c.mineDestination;
        // Contradicts the record, which has the aircraft on the ground, so that the FRA row can
        // see the motion state worked out anew.
        a.motionState = MotionState::airborne;
        gf_intakeRecord(newer("KLM1", c.origin, c.destination));
        EXPECT_EQ(a.simStatus == SimStatus::recreating, c.recreated);
        EXPECT_EQ(a.origin + " " + a.destination, c.routeAfter);
        if (c.recreated && c.origin == "FRA") {
            EXPECT_EQ(a.motionState, MotionState::taxi) << "on the ground and not parked";
            EXPECT_EQ(a.previousMotionState, MotionState::airborne);
            // The course is taken from the aircraft's heading, not from the record's track of 40
            // degrees, which would be about 0.70.
            EXPECT_EQ(a.course, 1.5);
        }
    }
}

TEST_F(RecordMerge, WhatTheMergeLeavesAlone)
{
    g_parGuidChanges.value = true;
    struct Case {
        const char* what;
        std::string callsign;
        MotionState state;
        bool takeoffRoll;
        bool recreated;
    };
    // PH-BXA is the registration inSim() sets. The take-off roll is a flag beside the motion
    // state, so its row is in taxi like the last one, which shows that the same callsign gets
    // through otherwise. A refused callsign is not even stored.
    const Case cases[] = {
        {"its registration as callsign", "PH-BXA", MotionState::taxi, false, false},
        {"an empty callsign", "", MotionState::taxi, false, false},
        {"during the push back", "KLM2", MotionState::pushBack, false, false},
        {"while holding after it", "KLM2", MotionState::pushedBack, false, false},
        {"in the take-off roll", "KLM2", MotionState::taxi, true, false},
        {"a new callsign", "KLM2", MotionState::taxi, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_liveAircraft.clear();
        AiAircraft& a = inSim();
        a.motionState = c.state;
        a.takeoffRoll = c.takeoffRoll;
        gf_intakeRecord(newer(c.callsign, "AMS", "LHR"));
        EXPECT_EQ(a.callsign, c.recreated ? "KLM2" : "KLM1");
        EXPECT_EQ(a.simStatus == SimStatus::recreating, c.recreated);
    }
}

TEST_F(RecordMerge, ANewCallsignRemovesItsGhostAndAGhostCallsignOfALiveTwinBringsNoPosition)
{
    // The trailing underscore makes this the ghost of KLM2. It is taken in first, so it is entry 0
    // and the aircraft of inSim() is entry 1.
    gf_intakeRecord(record(0x400020, "KLM2_", away, 500, 1000, 3000, 200));
    g_liveAircraft.back().simStatus = SimStatus::inSim;
    g_liveAircraft.back().objectId = 400;
    inSim();
    gf_intakeRecord(newer("KLM2", "AMS", "LHR"));
    EXPECT_EQ(g_liveAircraft[0].simStatus, SimStatus::beingRemoved) << "the ghost of the new callsign goes";
    EXPECT_EQ(g_removedGhosts, std::vector<std::string>{"KLM2_"});

    // Another aircraft takes a ghost callsign whose twin lives: its position is not taken.
    gf_intakeRecord(record(0x400030, "DLH5", offsetMetres(away, 0, 3000), 500, 1000, 0, 10));
    AiAircraft& b = g_liveAircraft.back();
    b.simStatus = SimStatus::inSim;
    b.objectId = 401;
    b.motionState = MotionState::taxi;
    // Another place, 100 m of movement and ten seconds of age difference leave the live KLM2 as
    // the reason why the position is not taken. The callsign itself is still stored.
    RtLiveRecord r = record(0x400030, "KLM2_", offsetMetres(away, 100, 3000), 1500, 1010, 0, 10);
    r.point.track = 40;
    gf_intakeRecord(r);
    EXPECT_EQ(b.callsign, "KLM2_");
    EXPECT_EQ(b.stream.size(), 1u);
    EXPECT_EQ(liveByKey(0x400010)->callsign, "KLM2");
}

}  // namespace
