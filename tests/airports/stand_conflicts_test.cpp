// Stand conflicts between live and parked aircraft: wing-span overlap, the
// give-way rules against a parked live holder, statics making place, parked
// neighbours blocking, and the stand assigned at the end of a taxi-in.

#include "airports/stand_fixture.h"
#include "traffic/traffic_fixture.h"

#include "airports/conflicts/adjacent_parked_live.h"
#include "airports/conflicts/clear_stand_for_live.h"
#include "airports/conflicts/span_overlap.h"
#include "airports/conflicts/stand_holder.h"
#include "airports/stands/closest_stand_name.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_dbase.h"
#include "simlink/user/user_aircraft.h"

#include <mutex>
#include <string>
#include <vector>

using namespace traffic_test;
using namespace stands_test;

namespace {

constexpr const char* lf_wide = "B744";      // 30 m half span
constexpr const char* lf_regional = "CRJ9";  // 14 m half span
constexpr const char* lf_small = "C172";     // 5.5 m half span

// Sets up three stands whose numbers are their list positions plus one, and keeps the log on so
// that tests can check the reason given when an aircraft stays or goes.
class StandConflictsTest : public TrafficTest {
protected:
    void SetUp() override
    {
        TrafficTest::SetUp();
        // Wing overlap is worked out from type names through this table. Two wide bodies need 60
        // m, a wide body and a regional jet 44 m, two regional jets 28 m, and S1 and S2 are 40 m
        // apart.
        g_halfWingspans[lf_wide] = metres(30);
        g_halfWingspans[lf_regional] = metres(14);
        g_halfWingspans[lf_small] = metres(5.5);
        g_parLog.value = true;
        // S1 and S2 40 m apart and neighbours; S1 also names a stand that does not exist.
        std::vector<Stand> stands{standAt("S1", 0, 35), standAt("S2", 40, 35, {true, false, false}),
                                  standAt("S3", 200, 35)};
        // Neighbours are stand numbers, not indexes: 2 is S2 and 9 names no stand, so code that
        // walks this list has to cope with a number it cannot find.
        stands[0].neighbours = {2, 9};
        stands[1].neighbours = {1};
        useStands(stands);
        {
            const std::lock_guard lock(g_standsMutex);
            g_reservedStand.clear();
        }
    }
    void TearDown() override
    {
        // The half spans, the log switch and the user flag are globals; the last is turned on by a
        // taxi-in test and would otherwise stay on for later tests.
        g_halfWingspans.clear();
        g_parLog.value = false;
        g_userOnGround = false;
        TrafficTest::TearDown();
    }

    // Setting standId leaves the stand's own taken flag alone, which is why a search can still
    // return a stand that has a parked holder.
    static AiAircraft parkedLive(std::int32_t key, const std::string& callsign, std::int32_t stand,
                                 const std::string& type = lf_wide)
    {
        AiAircraft a = live(key, callsign, SimStatus::inSim, static_cast<std::uint32_t>(key));
        a.motionState = MotionState::parked;
        a.standId = stand;
        a.type = type;
        return a;
    }
    static SimAircraft staticOn(std::int32_t key, const std::string& callsign, std::int32_t stand, SimStatus status,
                                const std::string& type = lf_wide)
    {
        SimAircraft s = staticAircraft(key, callsign, status, static_cast<std::uint32_t>(key));
        s.standId = stand;
        s.type = type;
        return s;
    }
    // The half span given here stays 30 whatever the type; the overlap checks go by the type, so
    // the table rows vary that.
    static AircraftRecord newcomer(const std::string& callsign, const std::string& type = lf_wide)
    {
        AircraftRecord r = aircraftWithSpan(30, callsign);
        r.type = type;
        r.registration = "PH-NEW";
        return r;
    }
    static Stand& stand(std::size_t i) { return g_stands[i]; }
    // Starts Log.txt afresh, for the next case of a table.
    void restartLog() const
    {
        // A line left from an earlier row could otherwise satisfy the check of a later one.
        g_log.close();
        ASSERT_TRUE(g_log.open(work() / g_logFileName));
    }
};

TEST_F(StandConflictsTest, WingsTouchWhenTheHalfSpansExceedTheDistance)
{
    struct Case {
        const char* name;
        const char* typeA;
        std::int32_t standA;
        const char* typeB;
        bool overlap;
    };
    const Case cases[] = {
        {"two wide bodies 40 m apart: 60 m", lf_wide, 2, lf_wide, true},
        {"two regional jets 40 m apart: 28 m", lf_regional, 2, lf_regional, false},
        {"a wide body and a regional jet: 44 m", lf_wide, 2, lf_regional, true},
        {"a stand number that names no stand", lf_wide, 9, lf_wide, false},
        {"200 m apart", lf_wide, 3, lf_wide, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second aircraft is on S1 in each row. Stand 9 gives false, so an unknown number
        // reads as no overlap.
        EXPECT_EQ(gf_spansOverlap(c.typeA, c.standA, c.typeB, stand(0)), c.overlap);
    }
}

// gf_resolveStandHolder reports two things: the return value says whether this aircraft is the
// parked holder of the stand, and ok turns false when the newcomer must not have it. A holder that
// gives way is marked beingRemoved and ok stays true.
TEST_F(StandConflictsTest, TheParkedHolderOrTheNewcomerGivesWay)
{
    enum class Outcome { notTheHolder, holderRemoved, newcomerRefused };
    struct Case {
        const char* name;
        const char* holder;
        bool moving;
        const char* newcomer;
        Outcome outcome;
        const char* logged;  // nullptr: no line
    };
    // KLM1_ counts as a ghost even against BAW2. BAW123 has no underscore, but as BAW12 with one
    // more character it is treated as that flight's ghost: refused as a newcomer, replaced as a
    // holder. The moving flag also protects a holder: KLM1 keeps the stand against BAW2 with it
    // and loses the stand without it.
    const Case cases[] = {
        {"the same callsign: the holder goes", "KLM1", false, "KLM1", Outcome::holderRemoved,
         "S1      : KLM1     ac with same callsign KLM1 wants it, remove existing ... "},
        {"the holder's ghost is refused", "KLM1", false, "KLM1_", Outcome::newcomerRefused,
         "S1      : KLM1     ghost KLM1_ wants it, but don't do it ... "},
        {"a ghost holder makes place for its flight", "KLM1_", false, "KLM1", Outcome::holderRemoved,
         "S1      : KLM1_    ghost, replace by KLM1"},
        {"a ghost holder makes place for anyone", "KLM1_", false, "BAW2", Outcome::holderRemoved,
         "S1      : KLM1_    ghost, replace by BAW2"},
        {"a ghost newcomer is refused", "KLM1", false, "BAW2_", Outcome::newcomerRefused,
         "S1      : KLM1     ghost BAW2_ wants it, refused "},
        {"a holder still receiving positions stays", "KLM1", true, "BAW2", Outcome::newcomerRefused, nullptr},
        {"otherwise the holder goes", "KLM1", false, "BAW2", Outcome::holderRemoved,
         "S1      : KLM1     removed because of new BAW2"},
        // One more character of any kind counts as a ghost mark.
        {"BAW12 parked refuses BAW123", "BAW12", false, "BAW123", Outcome::newcomerRefused, nullptr},
        {"BAW123 parked makes place for BAW12", "BAW123", false, "BAW12", Outcome::holderRemoved, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartLog();
        AiAircraft holder = parkedLive(20001, c.holder, 1);
        holder.moving = c.moving;
        bool ok = true;
        EXPECT_TRUE(gf_resolveStandHolder(holder, ok, 1, c.newcomer));
        EXPECT_EQ(ok, c.outcome != Outcome::newcomerRefused);
        EXPECT_EQ(holder.simStatus == SimStatus::beingRemoved, c.outcome == Outcome::holderRemoved);
        if (c.logged != nullptr) {
            EXPECT_TRUE(logHas(c.logged));
        }
    }
    // Only a parked live aircraft on the stand counts.
    bool ok = true;
    // On stand 2 instead of 1, and further down on the right stand but taxiing: either is enough
    // for the function to return false and to change neither ok nor the aircraft.
    AiAircraft elsewhere = parkedLive(20002, "KLM1", 2);
    EXPECT_FALSE(gf_resolveStandHolder(elsewhere, ok, 1, "KLM1"));
    AiAircraft taxiing = parkedLive(20003, "KLM1", 1);
    taxiing.motionState = MotionState::taxi;
    EXPECT_FALSE(gf_resolveStandHolder(taxiing, ok, 1, "KLM1"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(elsewhere.simStatus, SimStatus::inSim);
    EXPECT_EQ(taxiing.simStatus, SimStatus::inSim);
}

// Unlike a holder of the stand itself, a live aircraft parked beside it stays in place and the
// newcomer is refused. The return value is true when the neighbour blocks, and ok is cleared in
// the same case.
TEST_F(StandConflictsTest, AParkedNeighbourWhoseWingsTouchBlocksTheNewcomer)
{
    struct Case {
        const char* name;
        AiAircraft other;
        const char* newcomerType;
        bool blocks;
    };
    AiAircraft taxiing = parkedLive(20004, "DLH4", 2);
    taxiing.motionState = MotionState::taxi;
    // In the last row the wings would touch, 60 m against 40 m, but the callsign is the newcomer's
    // own, so it does not block itself.
    const Case cases[] = {
        {"two wide bodies", parkedLive(20001, "DLH1", 2), lf_wide, true},
        {"two regional jets", parkedLive(20002, "DLH2", 2, lf_regional), lf_regional, false},
        {"on another stand", parkedLive(20003, "DLH3", 3), lf_wide, false},
        {"not parked", taxiing, lf_wide, false},
        {"the newcomer itself", parkedLive(20005, "KLM1", 2), lf_wide, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = true;
        EXPECT_EQ(gf_checkAdjacentParkedLive(c.other, 2, newcomer("KLM1", c.newcomerType), stand(0), ok), c.blocks);
        EXPECT_EQ(ok, !c.blocks);
        EXPECT_EQ(c.other.simStatus, SimStatus::inSim) << "a blocking neighbour is not removed";
    }
    // The log is not restarted in the loop, so the lines of the first two rows are still there.
    // The second shows that a neighbour whose wings fit is logged too, though nothing is refused.
    EXPECT_TRUE(logHas("S2      : DLH1     at adjacent and colliding, S1 blocks live KLM1 parking"));
    EXPECT_TRUE(logContains("S2      : DLH2     stays, while live KLM1 at adjacent, and possibly colliding S1, is "
                            "parking, but wingspans fit "));
}

// A static on the wanted stand is handled by how far its creation has got: in the simulator it is
// marked beingRemoved, still queued it is dropped from both lists, and requested but no longer
// queued it gets removeWhenCreated, so that it goes once it exists.
TEST_F(StandConflictsTest, StaticsMakePlaceForALiveAircraft)
{
    struct Case {
        const char* name;
        std::vector<SimAircraft> statics;
        std::vector<AiCreateRequest> queued;
        std::vector<std::string> left;         // the statics still listed
        std::vector<std::string> removed;      // being removed
        std::vector<std::string> removeOnArrival;
        std::size_t queuedAfter;
    };
    // In the neighbour row with four statics the newcomer is a regional jet. S2A* is not in the
    // simulator yet and is skipped, S2B* needs 14 + 14 = 28 m and stays, S2C* needs 30 + 14 = 44 m
    // against 40 and goes, and S2D* would touch too but stays, since one has already gone.
    const Case cases[] = {
        {"in the simulator: removed", {staticOn(1, "S1A*", 1, SimStatus::inSim)}, {}, {"S1A*"}, {"S1A*"}, {}, 0},
        {"still queued: dropped from the queue",
         {staticOn(1, "S1A*", 1, SimStatus::creationRequested), staticOn(2, "S3A*", 3, SimStatus::creationRequested)},
         {request("S1A*", 1), request("S3A*", 2)},
         {"S3A*"},
         {},
         {},
         1},
        {"handed to the simulator: removed once it is created",
         {staticOn(1, "S1A*", 1, SimStatus::creationRequested)}, {}, {"S1A*"}, {}, {"S1A*"}, 0},
        // The first static on the stand decides, whatever its state.
        {"one already going keeps a second on the stand",
         {staticOn(1, "S1A*", 1, SimStatus::beingRemoved), staticOn(2, "S1B*", 1, SimStatus::inSim)}, {},
         {"S1A*", "S1B*"}, {"S1A*"}, {}, 0},
        {"a static on another stand stays", {staticOn(1, "S3A*", 3, SimStatus::inSim)}, {}, {"S3A*"}, {}, {}, 0},
        {"the first touching static on a neighbour goes",
         {staticOn(1, "S2A*", 2, SimStatus::creationRequested), staticOn(2, "S2B*", 2, SimStatus::inSim, lf_regional),
          staticOn(3, "S2C*", 2, SimStatus::inSim), staticOn(4, "S2D*", 2, SimStatus::inSim)},
         {},
         {"S2A*", "S2B*", "S2C*", "S2D*"},
         {"S2C*"},
         {},
         0},
        {"a static on a neighbour whose wings do not touch stays",
         {staticOn(1, "S2A*", 2, SimStatus::inSim, lf_regional)}, {}, {"S2A*"}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_staticAircraft = c.statics;
        g_pendingStaticCreates.assign(c.queued.begin(), c.queued.end());
        // For the neighbour cases a regional jet: its wings reach a wide body 40 m away, not another regional jet.
        const bool regional = std::string(c.name).find("neighbour") != std::string::npos;
        // The newcomer's type hangs on the word neighbour in the row's name, so renaming a row can
        // change what it tests.
        gf_clearStandForLive(newcomer("KLM1", regional ? lf_regional : lf_wide), stand(0));
        EXPECT_EQ(staticCallsigns(), c.left);
        std::vector<std::string> removed;
        std::vector<std::string> onArrival;
        for (const SimAircraft& s : g_staticAircraft) {
            if (s.simStatus == SimStatus::beingRemoved) {
                removed.push_back(s.callsign);
            }
            if (s.removeWhenCreated) {
                onArrival.push_back(s.callsign);
            }
        }
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(onArrival, c.removeOnArrival);
        EXPECT_EQ(g_pendingStaticCreates.size(), c.queuedAfter);
    }
}

TEST_F(StandConflictsTest, TheMakesPlaceLinesNameTheSameAircraft)
{
    SimAircraft same = staticOn(1, "KLM1*", 1, SimStatus::inSim);
    // A learnCs equal to the newcomer's callsign brings the wording for the same flight; the
    // static's own callsign ends in an asterisk and is not equal to it.
    same.learnCs = "KLM1";
    same.registration = "PH-BXA";
    g_staticAircraft = {same};
    gf_clearStandForLive(newcomer("KLM1"), stand(0));
    EXPECT_TRUE(logContains("S1      : KLM1*    PH-BXA makes place for the same live version KLM1 PH-NEW "));

    SimAircraft queued = staticOn(2, "BAW9*", 1, SimStatus::creationRequested);
    queued.registration = "G-ABCD";
    g_staticAircraft = {queued};
    // The pending request is what makes this a queued static, hence the word queued at the front
    // of the line.
    g_pendingStaticCreates = {request("BAW9*", 2)};
    gf_clearStandForLive(newcomer("KLM1"), stand(0));
    EXPECT_TRUE(logContains("queued S1      : BAW9*    G-ABCD makes place for KLM1 PH-NEW "));

    g_staticAircraft = {staticOn(3, "S2A*", 2, SimStatus::inSim)};
    gf_clearStandForLive(newcomer("KLM1"), stand(0));
    EXPECT_TRUE(logHas("S2      : S2A*     removed by adjacent parking KLM1 at 1"));

    // Only with LOG on.
    g_parLog.value = false;
    // The lines logged above already contain these words, so the log has to be emptied before
    // their absence can be checked.
    restartLog();
    g_staticAircraft = {staticOn(4, "S1A*", 1, SimStatus::inSim)};
    gf_clearStandForLive(newcomer("KLM1"), stand(0));
    EXPECT_FALSE(logContains("makes place"));
}

// Tests the end of a taxi-in through parkAtNearestStand, which searches from the last point of the
// stream and joins the stand search with the conflict rules tested above.
class TaxiInTest : public StandConflictsTest {
protected:
    // A taxiing aircraft whose stream ends at a point m metres from the origin.
    static AiAircraft taxiingTo(double m, const std::string& type = lf_wide)
    {
        // Starts 0.01 degrees north, roughly 1.1 km, with a middle point halfway back, so that
        // cutting the stream to its first point shows.
        AiAircraft a = live(30001, "KLM1", SimStatus::inSim, 9, g_origin.lat + 0.01, g_origin.lon);
        a.type = type;
        a.halfSpan = g_halfWingspans[type];
        a.motionState = MotionState::taxi;
        TrackPoint mid = a.stream.front();
        mid.lat -= 0.005;
        a.stream.push_back(mid);
        TrackPoint last;
        const LatLon p = pointAt(m);
        last.lat = p.lat;
        last.lon = p.lon;
        last.stopped = true;
        a.stream.push_back(last);
        return a;
    }
};

TEST_F(TaxiInTest, TheAircraftIsSentToTheNearestFreeStand)
{
    // The taxiing aircraft stops 3 m from S1. DLH2 holds S1, DLH1 on S2 needs 60 m against 40, and
    // BAW3, also on S2, needs 30 + 5.5 = 35.5 m and so may stay.
    g_liveAircraft = {taxiingTo(3), parkedLive(20001, "DLH1", 2), parkedLive(20002, "DLH2", 1),
                      parkedLive(20003, "BAW3", 2, lf_small)};
    g_staticAircraft = {staticOn(1, "S1A*", 1, SimStatus::inSim)};
    const TrackPoint first = g_liveAircraft[0].stream.front();

    AiAircraft& a = g_liveAircraft[0];
    ASSERT_TRUE(a.parkAtNearestStand(false));
    EXPECT_EQ(a.standId, 1);
    EXPECT_DOUBLE_EQ(a.standLat, stand(0).lat);
    EXPECT_DOUBLE_EQ(a.standLon, stand(0).lon);
    EXPECT_EQ(a.standHeading, stand(0).heading);
    EXPECT_FALSE(a.cargoStand);
    EXPECT_EQ(a.motionState, MotionState::taxiToStand);
    EXPECT_EQ(a.previousMotionState, MotionState::taxi);
    // Cut to its first point, then the taxi onto the stand and the stop there.
    ASSERT_EQ(a.stream.size(), 3u);
    EXPECT_DOUBLE_EQ(a.stream.front().lat, first.lat);
    EXPECT_DOUBLE_EQ(a.stream[1].lat, stand(0).lat);
    EXPECT_TRUE(a.stream[2].stopped);
    EXPECT_FALSE(stand(0).taken) << "taken only when it arrives";
    // Assignment and arrival are separate steps: the aircraft has its stand number by now, but
    // does not hold the stand yet.
    EXPECT_FALSE(a.standHeld);

    // The parked holder of the stand, the touching neighbour and the static on the stand go; the small one stays.
    EXPECT_EQ(g_liveAircraft[1].simStatus, SimStatus::beingRemoved);
    EXPECT_EQ(g_liveAircraft[2].simStatus, SimStatus::beingRemoved);
    EXPECT_EQ(g_liveAircraft[3].simStatus, SimStatus::inSim);
    EXPECT_EQ(g_staticAircraft[0].simStatus, SimStatus::beingRemoved);
    EXPECT_TRUE(logContains("S1      : DLH2     removed "));
    EXPECT_TRUE(logContains("S2      : DLH1     removed by adjacent parking KLM1 "));
    EXPECT_TRUE(logHas("S2      : BAW3     stays, while live KLM1 at adjacent, and possibly colliding S1, is parking, "
                       "but wingspans fit"));

    // Assigned again at a stand: the previous state stays what it was before the first assignment.
    a.stream.push_back(a.stream.front());
    a.stream.back().lat = stand(1).lat;
    a.stream.back().lon = stand(1).lon;
    // The aircraft is now in taxiToStand. Copying that into previousMotionState would lose taxi,
    // the state from before the first assignment. S2 is the cargo stand of the fixture, hence the
    // flag.
    ASSERT_TRUE(a.parkAtNearestStand(false));
    EXPECT_EQ(a.standId, 2);
    EXPECT_TRUE(a.cargoStand);
    EXPECT_EQ(a.previousMotionState, MotionState::taxi);
}

TEST_F(TaxiInTest, OneSearchPerLastPosition)
{
    // This point is 100 m past S3, beyond the wide search and the 85 m fallback alike.
    g_liveAircraft = {taxiingTo(300)};
    AiAircraft& a = g_liveAircraft[0];
    EXPECT_FALSE(a.parkAtNearestStand(true)) << "no stand within 55 m";
    // A stand appears there; the same last position is not searched again.
    std::vector<Stand> stands = g_stands;
    stands.push_back(standAt("S4", 300, 35));
    useStands(stands);
    EXPECT_FALSE(a.parkAtNearestStand(true));
    EXPECT_EQ(a.standId, 0);
    // About 1 cm: even so small a change of the last position permits a new search, which now
    // finds S4. Until then the earlier failure stands, although the list of stands has changed.
    a.stream.back().lat += 0.0000001;
    EXPECT_TRUE(a.parkAtNearestStand(true));
    EXPECT_EQ(a.standId, 4);
}

TEST_F(TaxiInTest, TheSearchReachAndTheStandsNeverAssigned)
{
    struct Case {
        const char* name;
        // Negative values lie west of S1. At +25 m the aircraft would be 15 m from S2 and within
        // the narrow reach; at -25 m S2 is 65 m away and S1 is the nearest.
        double metresFromS1;
        bool wide;
        const char* reserved;
        double userMetres;  // the user's aircraft, on the ground; far away unless on a stand
        std::int32_t expected;
    };
    // For the reserved stand and the user's stand the answer is no stand at all, although S2 is 37
    // m away and within the wide reach of 55 m.
    const Case cases[] = {
        {"narrow: 15 m", 15, false, "", 1000, 1},
        {"narrow: 25 m is too far", -25, false, "", 1000, 0},
        {"wide: 25 m", -25, true, "", 1000, 1},
        {"the reserved stand", 3, true, "S1", 1000, 0},
        {"another reserved stand", 3, true, "S3", 1000, 1},
        {"the user's stand", 3, true, "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const std::lock_guard lock(g_standsMutex);
            g_reservedStand = c.reserved;
        }
        {
            const LatLon user = pointAt(c.userMetres);
            const std::lock_guard lock(g_userAircraftMutex);
            g_userAircraft.latitude = user.lat;
            g_userAircraft.longitude = user.lon;
        }
        g_userOnGround = true;
        // West of S1, away from S2.
        g_liveAircraft = {taxiingTo(c.metresFromS1)};
        AiAircraft& a = g_liveAircraft[0];
        EXPECT_EQ(a.parkAtNearestStand(c.wide), c.expected != 0);
        EXPECT_EQ(a.standId, c.expected);
        // A search without a result must leave the aircraft in taxi, so its state changes together
        // with the stand number or not at all.
        EXPECT_EQ(a.motionState, c.expected != 0 ? MotionState::taxiToStand : MotionState::taxi);
    }
    const std::lock_guard lock(g_standsMutex);
    g_reservedStand.clear();
}

}  // namespace
