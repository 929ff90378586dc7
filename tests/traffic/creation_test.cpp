// The creation of live aircraft: the lead time, the holds for the user and the
// waiting requests, MAX_LIVE and the block, the identity from the
// registration, the livery, the place it starts (airborne, on a free stand,
// taxiing) and the create request made from it.

#include "live_traffic_fixture.h"

#include "airports/learning/park_slots.h"
#include "foundation/time/clock.h"
#include "traffic/creation/creation_attitude.h"
#include "traffic/lists/coupled_check.h"
#include "liveries/aircraft_types.h"
#include "traffic/lists/ghosts.h"
#include "traffic/lists/group_removals.h"
#include "traffic/realtraffic/rt_client.h"

#include <gtest/gtest.h>

using namespace traffic_test;

namespace {

// 0.2 degrees of latitude north of the stand point, 12 nm, so the stands there play no part.
const LatLon away{parkLat + 0.2, parkLon};

// Creation runs in steps: gf_intakeRecord() makes or extends a record with its stream of points,
// creationDue() decides when the first point is near and lists the key in g_pendingLiveIds, and
// the traffic tick turns that into a create request. dueAt() runs the decision alone; ticks() runs
// the loop. A tick is 10 ms, so 100 make a second.
class Creation : public LiveTrafficTest {
protected:
    // An aircraft with two received points, the first due at dueTick; the second 5 s later, 100 m north.
    static AiAircraft& twoPoints(std::uint32_t hexid, const std::string& callsign, const LatLon& at,
                                 std::int32_t dueTick, double altitudeFt, double groundSpeedKt)
    {
        gf_intakeRecord(record(hexid, callsign, at, dueTick, 1000, altitudeFt, groundSpeedKt));
        RtLiveRecord second = record(hexid, callsign, offsetMetres(at, 100, 0), dueTick + 500, 1005, altitudeFt,
                                     groundSpeedKt);
        // Intake keeps a point that brings news; the turn makes this one count as such. The tests
        // about dropped points rely on both being in the stream.
        second.point.track = 30;
        gf_intakeRecord(second);
        AiAircraft* a = liveByKey(static_cast<std::int32_t>(hexid));
        EXPECT_NE(a, nullptr);
        EXPECT_EQ(a->stream.size(), 2u);
        return *a;
    }
    // Asks the aircraft's creation test at a tick.
    static void dueAt(AiAircraft& a, std::int32_t tick)
    {
        // No tick runs, so an aircraft marked erase stays in the list and can still be looked at.
        g_trafficTicks = tick;
        a.creationDue();
    }
};

TEST_F(Creation, AnAircraftIsConsideredOneSecondBeforeItsFirstPointOrThreeWhenItTaxis)
{
    struct Case {
        const char* what;
        double altitudeFt;
        double groundSpeedKt;
        std::int32_t leadTicks;
    };
    const Case cases[] = {
        {"flying", 3000, 250, 100},
        {"standing", 0, 0, 100},
        {"taxiing", 0, 12, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_liveAircraft.clear();
        g_pendingLiveIds.clear();
        AiAircraft& a = twoPoints(0x400100, "KLM100", away, 1000, c.altitudeFt, c.groundSpeedKt);
        // Flying or standing, tick 899 is too early and 900 is right; taxiing, 699 and 700.
        dueAt(a, 1000 - c.leadTicks - 1);
        EXPECT_EQ(a.simStatus, SimStatus::notInSim);
        dueAt(a, 1000 - c.leadTicks);
        EXPECT_EQ(a.simStatus, SimStatus::creationRequested);
        EXPECT_EQ(g_pendingLiveIds, std::vector<std::int32_t>{0x400100});
    }
}

TEST_F(Creation, AStreamOfOnePointIsErasedWhenItFallsDueAndASecondPointKeepsTheAircraft)
{
    gf_intakeRecord(record(0x400101, "KLM101", away, 400, 1000, 3000, 250));
    gf_intakeRecord(record(0x400102, "KLM102", offsetMetres(away, 0, 5000), 400, 1000, 3000, 250));
    RtLiveRecord second = record(0x400102, "KLM102", offsetMetres(away, 200, 5000), 900, 1004, 3000, 250);
    second.point.track = 20;
    gf_intakeRecord(second);
    // Runs ticks 0 to 299. Both first points are due at 400 and the lead is 100 ticks, so nothing
    // may happen yet.
    ticks(300);
    EXPECT_EQ(g_liveAircraft.size(), 2u);
    ticks(1);  // tick 300: one second before 400
    EXPECT_EQ(liveCallsigns(), std::vector<std::string>{"KLM102"});
    EXPECT_EQ(g_liveAircraft[0].simStatus, SimStatus::creationRequested);
}

// Two batches as the reader hands them over, taken in by the main loop's next
// cycle: records without a data time among timed ones are due at once, records
// far after their batch's median a day ahead at most.
TEST_F(Creation, RecordsFarFromTheirBatchsTimesAreDueAtOnceOrADayAhead)
{
    constexpr std::int32_t now = 50000;
    constexpr std::int32_t dayTicks = 24 * 60 * 60 * 100;
    constexpr double t = 1748779200;
    constexpr double year2100 = 4102444800;
    // Each aircraft's next point 5 s on and turning, so that intake takes it as news.
    const auto at = [](std::uint32_t hexid, const char* callsign, double eastM, double dataTime, bool next = false) {
        // The due tick is left at 0; it comes from the data time and the delay when the batch is
        // handed over.
        RtLiveRecord r =
            record(hexid, callsign, offsetMetres(away, next ? 300 : 0, eastM), 0, dataTime, 3000, 250);
        r.point.track = next ? 20 : 0;
        return r;
    };
    g_trafficTicks = now;
    RtTrafficClient& c = g_rtTrafficClient;
    // The median of these times lies at t or within 5 s after it, so 0 counts as having no data
    // time and the year 2100 as far too late. Both records with 0 are due at once; KLM201 has no
    // point to follow it.
    c.live = {at(0x400201, "KLM201", 0, 0),        at(0x400202, "KLM202", 3000, 0),
              at(0x400203, "KLM203", 6000, t),     at(0x400203, "KLM203", 6000, t + 5, true),
              at(0x400204, "KLM204", 9000, year2100), at(0x400204, "KLM204", 9000, year2100 + 5, true)};
    c.handBatch(30);
    // KLM202 gets its second point from the second batch, due 30 s on. It must join the stream
    // before the tick, or the aircraft would be erased like KLM201.
    c.live = {at(0x400202, "KLM202", 3000, t + 5, true)};
    c.handBatch(30);
    gf_takeDelayedTraffic();
    ticks(1);

    EXPECT_EQ(liveByKey(0x400201), nullptr) << "its only point, due at once: erased";
    const AiAircraft* withNext = liveByKey(0x400202);
    ASSERT_NE(withNext, nullptr);
    EXPECT_EQ(withNext->simStatus, SimStatus::creationRequested) << "created with its next point";
    const AiAircraft* timed = liveByKey(0x400203);
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->simStatus, SimStatus::notInSim) << "due 30 s on";
    const AiAircraft* late = liveByKey(0x400204);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->simStatus, SimStatus::notInSim);
    ASSERT_EQ(late->stream.size(), 2u);
    EXPECT_EQ(late->stream[0].dueTick, now + dayTicks);
    // Both points are held to the day ahead, 50000 + 8640000 = 8690000, and the second is put one
    // tick later, so the due ticks in the stream keep rising although the 5 s between them are
    // lost.
    EXPECT_EQ(late->stream[1].dueTick, now + dayTicks + 1);
}

TEST_F(Creation, TheCreateRequestCarriesThePositionAttitudeTailNumberAndLivery)
{
    AiAircraft& a = twoPoints(0x400103, "KLM103", away, 150, 3000, 250);
    a.stream[0].verticalRate = 2400;
    a.stream[0].ias = 230;
    a.stream[0].bank = 0.1;
    a.stream[0].bankValid = true;
    ticks(51);  // tick 50 requests it and hands the request over in its 500 ms slot only at tick 100
    ASSERT_EQ(g_pendingLiveCreates.size(), 1u);
    const AiCreateRequest& r = g_pendingLiveCreates.front();
    EXPECT_EQ(r.tailNumber, "KLM103");
    EXPECT_EQ(r.title, genericTitle("B738"));
    EXPECT_EQ(r.key, 0x400103);
    EXPECT_DOUBLE_EQ(r.initPosition.latitude, away.lat);
    EXPECT_DOUBLE_EQ(r.initPosition.altitude, 3000);
    // In the simulator's convention a negative pitch is nose up; 2400 ft/min is a climb.
    EXPECT_NEAR(r.initPosition.pitch, -11.8, 1e-9);
    EXPECT_NEAR(r.initPosition.bank, 0.1 * g_radToDeg, 1e-9);
    EXPECT_NEAR(r.initPosition.heading, 0, 1e-6) << "towards the second point, due north";
    EXPECT_EQ(r.initPosition.onGround, 0u);
    EXPECT_EQ(a.motionState, MotionState::airborne);
    EXPECT_EQ(a.previousMotionState, MotionState::newAircraft);
    // The rate arrives in feet per minute and is kept per second: 2400 / 60 = 40.
    EXPECT_EQ(a.verticalSpeed, 40);
    // The received indicated airspeed is taken as it is for the first true airspeed.
    EXPECT_EQ(a.trueAirspeed, 230);
    EXPECT_EQ(g_coupledCheckIds, std::deque<std::int32_t>{0x400103});
    ticks(50);
    EXPECT_EQ(queuedCreations().size(), 1u);
    EXPECT_TRUE(g_pendingLiveCreates.empty());
}

TEST_F(Creation, TheInitialPitchFollowsTheVerticalRate)
{
    struct Case {
        bool airborne;
        double verticalRateFpm;
        double pitchDeg;
    };
    // Level flight gives -3.0 degrees. Descending, 1200 ft/min add 2.2 degrees, so -3000 gives
    // -3.0 + 5.5 = 2.5, where it stops; a climb has reached its limit of -11.8 at 2400. On the
    // ground the same climb rate leaves the pitch at 0.6.
    const Case cases[] = {
        {true, 2400, -11.8}, {true, 4000, -11.8}, {true, 0, -3.0},
        {true, -1200, -0.8}, {true, -3000, 2.5},  {true, -5000, 2.5},
        {false, 2400, 0.6},
    };
    for (const Case& c : cases) {
        TrackPoint p;
        p.airborne = c.airborne;
        p.verticalRate = c.verticalRateFpm;
        EXPECT_NEAR(gf_creationPitch(p) * g_radToDeg, c.pitchDeg, 1e-9) << c.verticalRateFpm;
    }
    // One turn is added or taken off to come into the circle. Exactly 2 pi is left alone and does
    // not become 0.
    EXPECT_DOUBLE_EQ(gf_creationHeading(-0.5), 2 * g_pi - 0.5);
    EXPECT_DOUBLE_EQ(gf_creationHeading(2 * g_pi + 0.5), 0.5);
    EXPECT_DOUBLE_EQ(gf_creationHeading(2 * g_pi), 2 * g_pi);
}

TEST_F(Creation, ManyWaitingRequestsHoldANewAircraftButNotARecreation)
{
    // One more than the ten that may wait without holding a newcomer.
    for (int i = 0; i < 11; ++i) {
        g_pendingLiveCreates.push_back(request("W" + std::to_string(i), 0x500000 + i));
    }
    AiAircraft& a = twoPoints(0x400104, "KLM104", away, 1000, 3000, 250);
    // A third point, so that two are left after the hold has dropped one; a stream of a single
    // point would be erased when it falls due. It turns, to be taken as news.
    gf_intakeRecord([] {
        RtLiveRecord r = record(0x400104, "KLM104", offsetMetres(away, 300, 0), 1800, 1010, 3000, 250);
        r.point.track = 90;
        return r;
    }());
    ASSERT_EQ(a.stream.size(), 3u);
    dueAt(a, 900);
    EXPECT_EQ(a.stream.size(), 2u) << "the first point is dropped";
    EXPECT_EQ(a.simStatus, SimStatus::notInSim);
    g_pendingLiveCreates.pop_back();  // ten waiting: no longer held
    // The next point is due at 1500, so 1400 is its lead time.
    dueAt(a, 1400);
    EXPECT_EQ(a.simStatus, SimStatus::creationRequested);

    g_pendingLiveCreates.push_back(request("W10", 0x50000A));
    AiAircraft& b = twoPoints(0x400105, "KLM105", offsetMetres(away, 0, 4000), 1000, 3000, 250);
    b.motionState = MotionState::airborne;  // created before: back for a new object
    b.liveryTitle = "Title";
    dueAt(b, 900);
    EXPECT_EQ(b.simStatus, SimStatus::creationRequested);
}

TEST_F(Creation, MaxLiveAndTheBlockedCallsignEraseANewcomer)
{
    g_parMaxLive.value = 0;
    AiAircraft& a = twoPoints(0x400106, "KLM106", away, 1000, 3000, 250);
    dueAt(a, 900);
    EXPECT_TRUE(a.erase) << "no aircraft in the simulator is farther";

    // One in the simulator farther away makes room for the newcomer.
    g_parMaxLive.value = 1;
    g_liveAircraft.push_back(live(0x400200, "FAR1", SimStatus::inSim, 900, parkLat - 0.5, parkLon));
    AiAircraft& b = twoPoints(0x400107, "KLM107", away, 1000, 3000, 250);
    dueAt(b, 900);
    EXPECT_EQ(b.simStatus, SimStatus::creationRequested);
    EXPECT_EQ(liveByKey(0x400200)->simStatus, SimStatus::beingRemoved);

    g_parMaxLive.value = -1;
    g_parBlockCallsign.assign("KLM108");
    AiAircraft& c = twoPoints(0x400108, "KLM108", away, 1000, 3000, 250);
    dueAt(c, 900);
    EXPECT_TRUE(c.erase);
    g_parBlockCallsign.assign("");
}

TEST_F(Creation, TheRegistrationCompletesTheIdentityAndANewTypeBringsItsOwnValues)
{
    struct Case {
        const char* what;
        std::string callsign;
        std::string registration;
        std::string airline;
        std::string type;
        std::int32_t category;
        double halfSpanNm;
        double climbStep;
        bool cargo;
        bool erased;
    };
    // The spans are in metres, halved and turned into nm: 35.8 / 2 / 1852 is about 0.0097. Where
    // the registration is known, its type wins over the received one, and category, span, climb
    // step and cargo flag change with it. The dash makes no difference, and a known registration
    // also serves when the callsign is unusable. With neither usable, the aircraft is erased.
    const Case cases[] = {
        {"same type", "KLM1", "PH-BXA", "KLM", "B738", 2, 35.8 / 2 / 1852, 0.6, false, false},
        {"a heavy freighter", "DLH8", "D-ABYA", "DLH", "B744", 3, 64.4 / 2 / 1852, 0.5, true, false},
        {"the operator flies it", "DLH9", "D-AIPA", "CLH", "A320", 2, gf_halfWingspanNm("A320"), 0.6, false, false},
        {"written without the dash", "DLH8", "DABYA", "DLH", "B744", 3, 64.4 / 2 / 1852, 0.5, true, false},
        {"the registration as callsign", "@@@@@@@@", "D-ABYA", "DLH", "B744", 3, 64.4 / 2 / 1852, 0.5, true, false},
        {"unknown registration, no usable callsign", "TOOLONGCS", "D-XXXX", "", "B738", 2, 35.8 / 2 / 1852, 0.6,
         false, true},
        {"a light aircraft while they are off", "N172SP", "N172SP", "PVT", "C172", 0, 11.0 / 2 / 1852, 0.5, false,
         true},
    };
    g_parLightAircraft.value = false;
    std::uint32_t hexid = 0x400300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_liveAircraft.clear();
        // A new hex id for each case, because a livery is remembered by hex id and would be
        // carried over.
        RtLiveRecord r = record(++hexid, c.callsign, away, 1000, 1000, 3000, 250);
        r.registration = c.registration;
        gf_intakeRecord(r);
        AiAircraft& a = g_liveAircraft.back();
        // Put into the stream directly, past intake, so the case controls exactly what is there:
        // 0.01 degrees north and 5 s later.
        TrackPoint second = a.stream[0];
        second.lat += 0.01;
        second.dueTick = 1500;
        a.stream.push_back(second);
        dueAt(a, 900);
        // Type, category and span are expected for the erased aircraft too: the identity is
        // completed before the decision to erase falls.
        EXPECT_EQ(a.erase, c.erased);
        EXPECT_EQ(a.type, c.type);
        EXPECT_EQ(a.category, c.category);
        EXPECT_DOUBLE_EQ(a.halfSpan, c.halfSpanNm);
        EXPECT_DOUBLE_EQ(a.climbStep, c.climbStep);
        EXPECT_EQ(a.cargo, c.cargo);
        if (!c.erased) {
            EXPECT_EQ(a.airline, c.airline);
            EXPECT_EQ(a.simStatus, SimStatus::creationRequested);
        }
    }
}

TEST_F(Creation, AnAircraftWithoutAirlineFliesPrivateAndAGhostOfALiveTwinIsErased)
{
    RtLiveRecord r = record(0x400400, "N12345", away, 1000, 1000, 3000, 250);
    r.airline = "";
    gf_intakeRecord(r);
    AiAircraft& a = g_liveAircraft.back();
    // A copy of the first point, moved 0.01 degrees north, is enough to keep the aircraft from
    // being erased as a stream of one.
    a.stream.push_back(a.stream[0]);
    a.stream[1].lat += 0.01;
    dueAt(a, 900);
    EXPECT_EQ(a.airline, "PVT");
    EXPECT_EQ(a.simStatus, SimStatus::creationRequested);

    // The underscore at the end marks a ghost, here of N12345, whose creation was requested just
    // above. A requested twin counts as alive.
    AiAircraft& b = twoPoints(0x400401, "N12345_", offsetMetres(away, 0, 3000), 1000, 3000, 250);
    dueAt(b, 900);
    EXPECT_TRUE(b.erase) << "its twin lives";

    // No DLH1 exists here, so it is the list of removed ghosts alone that refuses this one.
    g_removedGhosts.push_back("DLH1_");
    AiAircraft& c = twoPoints(0x400402, "DLH1_", offsetMetres(away, 0, 6000), 1000, 3000, 250);
    dueAt(c, 900);
    EXPECT_TRUE(c.erase) << "a ghost once removed never comes back";
}

TEST_F(Creation, RequestingAnAircraftRemovesItsGhost)
{
    // The ghost has its own key; it is found by its callsign with the underscore added.
    g_liveAircraft.push_back(live(0x400500, "KLM500_", SimStatus::inSim, 800, away.lat, away.lon + 0.1));
    AiAircraft& a = twoPoints(0x400501, "KLM500", away, 1000, 3000, 250);
    dueAt(a, 900);
    EXPECT_EQ(liveByKey(0x400500)->simStatus, SimStatus::beingRemoved);
    EXPECT_EQ(g_removedGhosts, std::vector<std::string>{"KLM500_"});
    // The queue carries the number passed to live(), not the key.
    EXPECT_EQ(g_removalQueue, std::deque<std::uint32_t>{800});
}

TEST_F(Creation, AnAircraftKeepsItsLiveryForItsHexIdUnlessTheSimulatorFailedToCreateIt)
{
    AiAircraft& a = twoPoints(0x400600, "KLM600", away, 1000, 3000, 250);
    dueAt(a, 900);
    ASSERT_EQ(g_liveryTitleCache.count(0x400600), 1u);
    const std::string_view title = g_liveryTitleCache.at(0x400600);

    // The same hex id again after its removal: the cached title, logged as such.
    g_liveAircraft.clear();
    AiAircraft& b = twoPoints(0x400600, "KLM600", away, 2000, 3000, 250);
    dueAt(b, 1900);
    EXPECT_EQ(b.liveryTitle, title);
    EXPECT_TRUE(logContains(std::string("KLM600   ")) && logContains(" =c= " + std::string(title)));

    // A title the simulator refused is never taken from the cache again; nothing else matches here.
    b.reportCreateFailure();
    g_liveAircraft.clear();
    AiAircraft& c = twoPoints(0x400600, "KLM600", away, 3000, 3000, 250);
    // The cache entry is gone and the refused title is barred. Matching runs again, finds no other
    // livery, marks the aircraft for erasure and notes its key in g_noMatchKeys.
    dueAt(c, 2900);
    EXPECT_TRUE(c.erase);
    EXPECT_EQ(g_liveryTitleCache.count(0x400600), 0u);
    EXPECT_TRUE(g_noMatchKeys.contains(c.noMatchKey()));

    // Until the set is emptied the same airline, type and registration is not matched again.
    g_liveAircraft.clear();
    AiAircraft& d = twoPoints(0x400601, "KLM601", away, 4000, 3000, 250);
    // Another hex id, so the cache cannot answer; the noted key for airline, type and registration
    // ends it before a title is chosen.
    dueAt(d, 3900);
    EXPECT_TRUE(d.erase);
    EXPECT_TRUE(d.liveryTitle.empty());
}

class UserHolds : public Creation {};

TEST_F(UserHolds, AGroundAircraftIsNotCreatedAtTheUserOnTheGround)
{
    placeUser(away, true);
    for (const bool guard : {true, false}) {
        SCOPED_TRACE(guard);
        g_liveAircraft.clear();
        g_parCollisionUserGnd.value = guard;
        AiAircraft& a = twoPoints(0x400700, "KLM700", offsetMetres(away, 140, 0), 1000, 0, 12);
        // 700 is the lead time of a taxiing aircraft due at 1000. A hold does not erase: it drops
        // the first point, leaving one of two, and the aircraft is asked again when the next falls
        // due.
        dueAt(a, 700);
        EXPECT_EQ(a.stream.size(), guard ? 1u : 2u);
        EXPECT_EQ(a.simStatus == SimStatus::creationRequested, !guard);
    }
    g_liveAircraft.clear();
    g_parCollisionUserGnd.value = true;
    AiAircraft& b = twoPoints(0x400701, "KLM701", offsetMetres(away, 160, 0), 1000, 0, 12);
    dueAt(b, 700);
    EXPECT_EQ(b.simStatus, SimStatus::creationRequested) << "150 m away is enough";
}

TEST_F(UserHolds, AHoldForTheUserEndsOnlyWhenBothCreepAndTheAircraftIsFarEnough)
{
    struct Case {
        const char* what;
        double userSpeedKt;
        double aircraftSpeedKt;
        double northM;
        bool created;
    };
    const Case cases[] = {
        {"both creep, 600 m", 5, 5, 600, true},
        {"the user taxis", 12, 5, 600, false},
        {"the aircraft taxis", 5, 12, 600, false},
        {"400 m", 5, 5, 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_liveAircraft.clear();
        placeUser(away, true, 0, 0, 0, c.userSpeedKt);
        AiAircraft& a = twoPoints(0x400710, "KLM710", offsetMetres(away, c.northM, 0), 1000, 0, c.aircraftSpeedKt);
        // The hold is set by hand, as if it had begun earlier. At 400 to 600 m the 150 m rule
        // alone would hold none of them, so the outcome shows the stricter rule for ending a hold.
        a.heldForUser = true;
        dueAt(a, 900);
        EXPECT_EQ(a.simStatus == SimStatus::creationRequested, c.created);
        EXPECT_EQ(a.heldForUser, !c.created);
    }
}

TEST_F(UserHolds, AFlyingUserHoldsAircraftOnItsLandingLineAndOnItsPath)
{
    // The user 1000 m south of the aircraft, heading north, 800 ft above the ground.
    const LatLon user = offsetMetres(away, -1000, 0);
    struct Case {
        const char* what;
        double aglFt;
        double eastM;
        bool held;
    };
    // The strip ends between 140 and 160 m to the side, and 1000 ft is too high. The altitude
    // stays 800 ft throughout, so it is the height above the ground that counts.
    const Case cases[] = {
        {"ahead on the line", 800, 0, true},
        {"140 m beside it", 800, 140, true},
        {"160 m beside it", 800, 160, false},
        {"the user at 1000 ft", 1000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_liveAircraft.clear();
        placeUser(user, false, 800, 0, c.aglFt);
        AiAircraft& a = twoPoints(0x400720, "KLM720", offsetMetres(away, 0, c.eastM), 1000, 0, 12);
        dueAt(a, 700);
        EXPECT_EQ(a.heldForUser, c.held);
        EXPECT_EQ(a.simStatus == SimStatus::creationRequested, !c.held);
        if (c.held) {
            // Held once, a ground aircraft waits while the user flies, far away or not.
            EXPECT_EQ(a.stream.size(), 1u);
            // The hold used up one of the two points. With a second one again, the next drop
            // leaves one; the remaining first point is due at 1500, so 1200 is its lead time.
            a.stream.push_back(a.stream[0]);
            a.stream[1].dueTick = 2000;
            // 30 km off and at 3000 ft the user meets none of the conditions that started the
            // hold, yet it lasts.
            placeUser(offsetMetres(away, -30000, 0), false, 3000, 0, 3000);
            dueAt(a, 1200);
            EXPECT_EQ(a.stream.size(), 1u);
            EXPECT_FALSE(a.erase);
            EXPECT_EQ(a.simStatus, SimStatus::notInSim);
        }
    }

    // An airborne aircraft whose first point's track crosses the user's position, 5 nm out at its height.
    g_liveAircraft.clear();
    placeUser(away, false, 5000, 0, 5000);
    RtLiveRecord r = record(0x400730, "KLM730", offsetMetres(away, 9000, 0), 1000, 1000, 5500, 250);
    // South, straight at the user 4.9 nm away and 500 ft lower.
    r.point.track = 180;
    gf_intakeRecord(r);
    AiAircraft& b = g_liveAircraft.back();
    b.stream.push_back(b.stream[0]);
    b.stream[1].lat -= 0.01;
    dueAt(b, 900);
    EXPECT_TRUE(b.heldForUser);
    EXPECT_EQ(b.stream.size(), 1u);
    // Flying away from the user's position on a parallel line 1 nm beside it: created.
    g_liveAircraft.clear();
    r = record(0x400731, "KLM731", offsetMetres(away, 9000, 1852), 1000, 1000, 5500, 250);
    r.point.track = 0;
    gf_intakeRecord(r);
    AiAircraft& c = g_liveAircraft.back();
    c.stream.push_back(c.stream[0]);
    c.stream[1].lat += 0.01;
    dueAt(c, 900);
    EXPECT_FALSE(c.heldForUser);
    EXPECT_EQ(c.simStatus, SimStatus::creationRequested);
}

// The stands lie in a row 80 m apart from west to east, E2 marked as a cargo stand. Stand ids
// start at 1, so stand 2 is g_stands[1].
class StandCreation : public Creation {
protected:
    void SetUp() override
    {
        Creation::SetUp();
        g_parLightAircraft.value = true;
        gf_setTestClock(SystemTime{} + std::chrono::seconds(1748779200));
        setParkAirport({stand("E1", offsetMetres(gate, 0, 0), 135), stand("E2", offsetMetres(gate, 0, 80), 45, true),
                        stand("E3", offsetMetres(gate, 0, 160), 90)});
    }
    void TearDown() override
    {
        // Handed back at the end of each test, so no later one runs on the fixed time.
        gf_setTestClock(std::nullopt);
        Creation::TearDown();
    }
    // A standing aircraft: both points stopped at the position.
    AiAircraft& standingAt(std::uint32_t hexid, const LatLon& at)
    {
        // 0x400800 is 4196352, so the first one is KLM352.
        gf_intakeRecord(record(hexid, "KLM" + std::to_string(hexid % 1000), at, 1000, 1000, 0, 0));
        AiAircraft& a = *liveByKey(static_cast<std::int32_t>(hexid));
        TrackPoint second = a.stream[0];
        second.stopped = true;
        second.dueTick = 1500;
        a.stream.push_back(second);
        return a;
    }
    const LatLon gate = offsetMetres(LatLon{parkLat, parkLon}, 500, 0);
};

TEST_F(StandCreation, AStandingAircraftStartsParkedOnTheNearestFreeStand)
{
    g_weekSlotNow = WeekSlot{3, 24}.packed();
    // 14 m from E2 and 71 m from E1.
    AiAircraft& a = standingAt(0x400800, offsetMetres(gate, 10, 70));
    a.registration = "PH-BXA";
    dueAt(a, 900);
    EXPECT_EQ(a.simStatus, SimStatus::creationRequested);
    EXPECT_EQ(a.motionState, MotionState::parked);
    EXPECT_EQ(a.standId, 2);
    EXPECT_TRUE(a.standHeld);
    EXPECT_TRUE(g_stands[1].taken);
    EXPECT_TRUE(a.cargoStand);
    // The time is kept in units of 100 ns, ten million to the second.
    EXPECT_EQ(a.parkedSince, std::int64_t{1748779200} * 10000000);
    // The received points are replaced by a single one on the stand. Position and heading come
    // from the stand from then on, so the aircraft does not stand askew or 14 m beside it.
    ASSERT_EQ(a.stream.size(), 1u);
    EXPECT_EQ(a.stream[0].lat, g_stands[1].lat);
    EXPECT_EQ(a.stream[0].lon, g_stands[1].lon);
    EXPECT_DOUBLE_EQ(a.stream[0].track, 45);
    EXPECT_TRUE(a.stream[0].stopped);
    EXPECT_DOUBLE_EQ(a.heading, 45 * g_degToRad) << "the stand's heading";
    EXPECT_DOUBLE_EQ(a.lat, g_stands[1].lat);
    EXPECT_DOUBLE_EQ(a.pitch, g_groundCreationPitchRad);
    // Seen on the stand: learned as a real user of it at this half hour.
    ASSERT_EQ(g_stands[1].options.size(), 1u);
    EXPECT_EQ(g_stands[1].options[0].cs, "KLM352");
    ASSERT_EQ(g_aircraftParkSlots.size(), 1u);
    EXPECT_EQ(g_aircraftParkSlots[0].aircraftKey, 0x400800);
    EXPECT_EQ(g_aircraftParkSlots[0].slot, 24);

    // The next one standing there takes the nearest free one within 55 m, or none.
    AiAircraft& b = standingAt(0x400801, offsetMetres(gate, 0, 120));
    // 40 m from E2 and E3 alike; E2 is taken.
    dueAt(b, 900);
    EXPECT_EQ(b.standId, 3);
    AiAircraft& c = standingAt(0x400802, offsetMetres(gate, 0, 100));
    dueAt(c, 900);
    EXPECT_EQ(c.standId, 0) << "E2 and E3 are taken, E1 is 100 m away";
    EXPECT_EQ(c.motionState, MotionState::newAircraft);
    EXPECT_EQ(c.stream.size(), 1u) << "standing without a stand it loses a point per tick";
}

TEST_F(StandCreation, NoAircraftIsCreatedOnTheUsersOrTheReservedStand)
{
    // Without the ground guard, which keeps any aircraft 150 m away from the user.
    g_parCollisionUserGnd.value = false;
    // 4 m from E1, which makes it the user's stand. The next stand is 80 m away, beyond the 55 m
    // limit, so the aircraft is erased.
    placeUser(offsetMetres(gate, 3, 3), true);
    AiAircraft& a = standingAt(0x400810, offsetMetres(gate, 5, 0));
    dueAt(a, 900);
    EXPECT_TRUE(a.erase);
    EXPECT_FALSE(g_stands[0].taken);

    placeUser(offsetMetres(gate, 3000, 0), true);
    {
        // The stands' mutex is held for the assignment alone and is free again when the creation
        // test runs.
        const std::lock_guard lock(g_standsMutex);
        g_reservedStand = "E3";
    }
    AiAircraft& b = standingAt(0x400811, offsetMetres(gate, 0, 165));
    dueAt(b, 900);
    EXPECT_TRUE(b.erase);
    EXPECT_FALSE(g_stands[2].taken);
    // E1 was refused before for the user's sake and not marked; with the user 3 km away it is
    // given out.
    AiAircraft& c = standingAt(0x400812, offsetMetres(gate, 0, 5));
    dueAt(c, 900);
    EXPECT_EQ(c.standId, 1);
    const std::lock_guard lock(g_standsMutex);
    g_reservedStand.clear();
}

TEST_F(StandCreation, AMovingOrFarAircraftTaxisAndACreepingOneParksWhereItsDataEnds)
{
    struct Case {
        const char* what;
        LatLon first;
        double firstSpeedKt;
        double secondSpeedKt;
        LatLon last;
        MotionState state;
        std::int32_t standId;
    };
    // At 12 kt the aircraft taxis on, while creeping at 3 kt from 20 m to 2 m north of E1 parks it
    // there. Creeping from 60 m to 20 m it still taxis. Far from the airport even a standing
    // aircraft is created as taxiing, where near the stands it would lose its points and not be
    // created.
    const Case cases[] = {
        {"taxiing past", offsetMetres(gate, 0, 200), 12, 12, offsetMetres(gate, 0, 300), MotionState::taxi, 0},
        {"creeping onto E1", offsetMetres(gate, 20, 0), 3, 3, offsetMetres(gate, 2, 0), MotionState::parked, 1},
        {"creeping far", offsetMetres(gate, 60, 0), 3, 3, offsetMetres(gate, 20, 0), MotionState::taxi, 0},
        {"6 nm from the airport", offsetMetres(gate, 11000, 0), 0, 0, offsetMetres(gate, 11000, 0),
         MotionState::taxi, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_liveAircraft.clear();
        for (Stand& s : g_stands) {
            s.taken = false;
        }
        gf_intakeRecord(record(0x400820, "KLM820", c.first, 1000, 1000, 0, c.firstSpeedKt));
        AiAircraft& a = g_liveAircraft.back();
        TrackPoint p = a.stream[0];
        p.groundSpeed = c.secondSpeedKt;
        p.lat = c.last.lat;
        p.lon = c.last.lon;
        p.dueTick = 1500;
        a.stream.push_back(p);
        dueAt(a, 900);
        EXPECT_EQ(a.simStatus, SimStatus::creationRequested);
        EXPECT_EQ(a.motionState, c.state);
        EXPECT_EQ(a.standId, c.standId);
    }
}

TEST_F(StandCreation, ACreationDroppedOrErasedAfterItTookItsStandFreesTheStand)
{
    // Its request still waits: dropped with it.
    AiAircraft& a = standingAt(0x400830, offsetMetres(gate, 0, 2));
    dueAt(a, 900);
    ASSERT_TRUE(g_stands[0].taken);
    // dueAt() has listed the key but built no request. The test moves the aircraft one step on by
    // hand: out of the list of keys, into the waiting requests.
    g_pendingLiveIds.clear();
    g_pendingLiveCreates.push_back(request(a.callsign, a.key));
    EXPECT_TRUE(gf_dropPendingCreations(a.callsign));
    EXPECT_FALSE(g_stands[0].taken);

    // Back for a new creation, then erased (blocked): the tick frees its stand with the record.
    AiAircraft& b = standingAt(0x400831, offsetMetres(gate, 0, 2));
    dueAt(b, 900);
    ASSERT_TRUE(g_stands[0].taken);
    // The record waits for another creation while its stand stays taken; the erasure has to give
    // it back.
    b.simStatus = SimStatus::notInSim;
    // The message is just queued here; the tick takes it in, marks the record and erases it.
    gf_postSimMessage(SimMessage{0, b.key, 0, SimMessageKind::callsignBlocked, 0, 0});
    g_trafficTicks = 901;
    gf_trafficTick();
    EXPECT_EQ(liveByKey(0x400831), nullptr);
    EXPECT_FALSE(g_stands[0].taken);
}

TEST_F(StandCreation, AParkedAircraftStillOnTheStandMakesPlaceOrRefusesTheNewcomer)
{
    struct Case {
        const char* what;
        std::string holder;
        bool holderMoving;
        bool created;
    };
    const Case cases[] = {
        {"the same flight", "KLM880", false, true},
        {"a ghost of it", "KLM880_", false, true},
        {"another, standing", "DLH5", false, true},
        {"another, still receiving positions", "DLH5", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_liveAircraft.clear();
        g_stands[0].taken = false;
        // Its data ran out: it stands on E1, which is no longer marked taken.
        g_liveAircraft.push_back(live(0x400880, c.holder, SimStatus::inSim, 880, g_stands[0].lat, g_stands[0].lon));
        g_liveAircraft[0].motionState = MotionState::parked;
        g_liveAircraft[0].standId = 1;
        // The flag that decides: a holder still receiving positions keeps its place and the
        // newcomer is erased; a standing one is removed for it, whether or not it is the same
        // flight.
        g_liveAircraft[0].moving = c.holderMoving;
        gf_intakeRecord(record(0x400881, "KLM880", offsetMetres(gate, 3, 0), 1000, 1000, 0, 0));
        AiAircraft& a = *liveByKey(0x400881);
        a.stream.push_back(a.stream[0]);
        a.stream[1].stopped = true;
        dueAt(a, 900);
        EXPECT_EQ(a.simStatus == SimStatus::creationRequested, c.created);
        EXPECT_EQ(a.erase, !c.created);
        // Exactly one of the two survives.
        EXPECT_EQ(g_liveAircraft[0].simStatus == SimStatus::beingRemoved, c.created);
        EXPECT_EQ(g_stands[0].taken, c.created);
    }
}

TEST_F(Creation, AnAircraftIsCreatedWithTheLiveryMatchingFinds)
{
    const std::string klm = "KLM Boeing 737-800";
    const std::string fsltl = "FSLTL_FSL_B738";
    const std::string freighter = "Lufthansa Cargo Boeing 747-400F";
    // The cases differ in airline, type, cargo flag and title. The one DLH livery is a B744
    // freighter, so DLH1 with a B738 has to fall back on the generic title.
    installLiveries({{1, "KLM", "B738", false, klm, "", false},
                     {1, "FSL", "B738", false, fsltl, "", false},
                     {1, "DLH", "B744", true, freighter, "", false}});
    struct Case {
        const char* what;
        std::string callsign;
        std::string type;
        std::string registration;
        std::string title;  // empty: none, erased
        bool reverseThrust;
    };
    // reverseThrust depends on the chosen title: the third case's switches it on, the others leave
    // it off.
    const Case cases[] = {
        {"the airline's own", "KLM1", "B738", "", klm, false},
        {"the generic one of the type", "DLH1", "B738", "", genericTitle("B738"), false},
        {"an FSLTL title", "FSL1", "B738", "", fsltl, true},
        {"a freighter gets its airline's cargo livery", "DLH8", "B744", "D-ABYA", freighter, false},
        {"no livery of the type", "DLH2", "A388", "", "", false},
    };
    std::uint32_t hexid = 0x400900;
    // The list is not cleared between cases, because the first aircraft is needed again at the
    // end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtLiveRecord r = record(++hexid, c.callsign, away, 1000, 1000, 3000, 250);
        r.type = c.type;
        r.registration = c.registration;
        gf_intakeRecord(r);
        AiAircraft* a = liveByKey(static_cast<std::int32_t>(hexid));
        if (a == nullptr) {
            // A388 is no type of the small data base: give it a listed aircraft by hand.
            g_liveAircraft.push_back(live(static_cast<std::int32_t>(hexid), c.callsign, SimStatus::notInSim, 0,
                                          away.lat, away.lon));
            a = &g_liveAircraft.back();
            a->type = c.type;
            a->stream[0].airborne = true;
            a->stream[0].dueTick = 1000;
        }
        a->stream.push_back(a->stream[0]);
        a->stream[1].lat += 0.01;
        dueAt(*a, 900);
        EXPECT_EQ(a->liveryTitle, c.title);
        EXPECT_EQ(a->reverseThrust, c.reverseThrust);
        EXPECT_EQ(a->erase, c.title.empty());
    }
    // A title the simulator refused is passed over: the next rule's livery.
    liveByKey(0x400901)->reportCreateFailure();
    g_liveAircraft.clear();
    // 0x400901 was KLM1 with the airline's own title. This aircraft has a new hex id, so no cached
    // title helps, and the search passes the refused title and ends at the generic one.
    AiAircraft& b = twoPoints(0x400910, "KLM3", offsetMetres(away, 0, 3000), 2000, 3000, 250);
    dueAt(b, 1900);
    EXPECT_EQ(b.liveryTitle, genericTitle("B738"));
}

}  // namespace
