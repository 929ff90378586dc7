// Parked traffic on the plan: which records are placed, on which stand, the
// airline they get, the limit, neighbours, the parked-traffic static already
// on the stand (the later report keeps it), and the removals by key.

#include "airports/statics_fixture.h"

#include "airports/statics/placement/parked_placement.h"
#include "airports/statics/plan/wanted_static_count.h"

#include <functional>

using namespace statics_test;

namespace {

// Runs gf_placeAllParkedTraffic against small sets of stands and checks the plan it leaves behind.
// A test lays out g_stands, fills the shared globals (live aircraft, sightings, statics, plan) and
// hands over records through report(). It then reads g_staticPlan, the stand flags and
// g_staticRemovals. Placement marks a replaced static and queues its removal;
// gf_executeStaticRemovals, run by the last test alone, turns such entries into object ids in
// g_removalQueue. Because this state is global, tests that loop over cases reset what the previous
// case changed before arranging the next.
class ParkedPlacementTest : public StaticsTest {
protected:
    void SetUp() override
    {
        StaticsTest::SetUp();
        // P1 and P2 50 m apart, P3 far off.
        std::vector<Stand> stands{standAt("P1", 0, 40), standAt("P2", 50, 40), standAt("P3", 400, 40)};
        useStands(stands);
    }

    // A record reported m metres from the origin on the stands' line (west of it for m below 0).
    static RtParkedRecord parked(std::uint32_t hexid, const std::string& callsign, double m, std::uint32_t age = 2,
                                 const std::string& reg = "", const std::string& type = g_narrow)
    {
        // The airline is the first three characters of the callsign, so KLM1 gives KLM and an
        // empty callsign gives an empty airline. The age goes into slot, which the plan entry
        // later shows as its offset.
        RtParkedRecord r;
        r.hexid = hexid;
        r.callsign = callsign;
        r.airline = callsign.substr(0, std::min<std::size_t>(3, callsign.size()));
        r.type = type;
        r.registration = reg;
        const LatLon p = m < 0 ? pointAt(-m, 270) : pointAt(m);
        r.lat = p.lat;
        r.lon = p.lon;
        r.slot = age;
        // The name carries the signed distance, so a record at -150 is called RT-150, the text the
        // log test looks for.
        r.stand = "RT" + std::to_string(static_cast<int>(m));
        return r;
    }
    // Replaces the whole list, so a case never sees the records of the case before it.
    static void report(std::vector<RtParkedRecord> records) { g_rtTrafficClient.parked = std::move(records); }

    // A parked-traffic static on P1 parked n half hours ago.
    SimAircraft ptStaticOnP1(std::int32_t key, const std::string& name, std::int32_t halfHoursAgo,
                             SimStatus status = SimStatus::inSim) const
    {
        // Hex id and registration both derive from the key: key 5 gives 0x3c0005 and D-A5. Tests
        // rely on this when they build a plan entry for the same aircraft or check one made from
        // the static.
        SimAircraft s = staticOn(key, name, 1, g_narrow, status);
        s.parkedTraffic = true;
        s.ptHexid = 0x3c0000 + key;
        s.registration = "D-A" + std::to_string(key);
        // Counted back from slot 20 of day 3: three half hours ago is slot 17, which must come
        // back as offset 3 when the static is planned again.
        s.parkedSlot = gf_halfHoursBefore(WeekSlot{3, 20}, halfHoursAgo);
        return s;
    }
};

// Each case differs from the plain one, KLM1 reported 10 m from P1, by its position, its callsign
// or one piece of arranged state, so a failure points at a single rule.
TEST_F(ParkedPlacementTest, ARecordIsPlannedOnTheNearestFreeStandUnlessSkipped)
{
    const auto liveAs = [](std::int32_t key, const std::string& callsign, const std::string& reg) {
        AiAircraft a = live(key, callsign, SimStatus::inSim, 5);
        a.registration = reg;
        g_liveAircraft.push_back(a);
    };
    struct Case {
        const char* name;
        // Runs after the reset and before the report, so it can alter fresh stands or add to an
        // empty plan.
        std::function<void()> arrange;
        double at;
        std::string callsign;
        const char* stand;  // nullptr: not placed
    };
    // A record at 10 is 10 m from P1 and 40 m from P2; at 40 the distances swap. P2 is thus within
    // reach in both, yet a reserved or planned P1 ends the search without a placement, while a P1
    // taken by a live aircraft passes the record on to P2. KLM12 must not block KLM1, so a shared
    // beginning is no match, but KLM1_ does count as the same flight.
    const Case cases[] = {
        {"a record 10 m from P1", [] {}, 10, "KLM1", "P1"},
        {"a record nearer to P2", [] {}, 40, "KLM1", "P2"},
        {"its hex id flies live", [] { g_seenLiveHexids = {0x484001}; }, 10, "KLM1", nullptr},
        {"its callsign flies live", [] { g_seenLiveCallsigns = {"KLM1"}; }, 10, "KLM1", nullptr},
        {"its ghost KLM1_ flies live", [] { g_seenLiveCallsigns = {"KLM1_"}; }, 10, "KLM1", nullptr},
        {"a live aircraft with its key", [&] { liveAs(0x484001, "XYZ1", ""); }, 10, "KLM1", nullptr},
        {"a live aircraft KLM1_", [&] { liveAs(0x484002, "KLM1_", ""); }, 10, "KLM1", nullptr},
        {"a live aircraft with its registration", [&] { liveAs(0x484002, "XYZ1", "PH-AAA"); }, 10, "KLM1", nullptr},
        {"another live aircraft", [&] { liveAs(0x484002, "KLM12", "PH-BBB"); }, 10, "KLM1", "P1"},
        {"no callsign", [] {}, 10, "", nullptr},
        {"the plan holds its registration already",
         [] { g_staticPlan.push_back(StaticPlanEntry{0x484009, 1, "KLM", g_narrow, 3, "KLM9", "", "PH-AAA", true, true}); },
         10, "KLM1", nullptr},
        {"P1 reserved", [] { g_stands[0].reserved = true; }, 10, "KLM1", nullptr},
        {"P1 planned", [] { g_stands[0].planned = true; }, 10, "KLM1", nullptr},
        {"P1 taken by a live aircraft: the next free one", [] { g_stands[0].taken = true; }, 10, "KLM1", "P2"},
        {"no stand within 110 m", [] {}, -150, "KLM1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stands are built anew because cases set reserved, planned or taken on them, and a
        // placement marks its stand as planned.
        useStands({standAt("P1", 0, 40), standAt("P2", 50, 40), standAt("P3", 400, 40)});
        g_staticPlan.clear();
        g_liveAircraft.clear();
        g_seenLiveHexids.clear();
        g_seenLiveCallsigns.clear();
        c.arrange();
        // One case puts an entry into the plan itself, so the result is judged by growth and not
        // by an absolute size.
        const std::size_t before = g_staticPlan.size();
        report({parked(0x484001, c.callsign, c.at, 2, "PH-AAA")});
        gf_placeAllParkedTraffic();
        if (c.stand == nullptr) {
            EXPECT_EQ(g_staticPlan.size(), before);
            continue;
        }
        ASSERT_EQ(g_staticPlan.size(), before + 1);
        const StaticPlanEntry& e = g_staticPlan.back();
        // The plan stores a stand number, while the cases name stands by id, hence the lookup.
        EXPECT_EQ(gf_standByNumber(e.standNumber)->id, c.stand);
        EXPECT_EQ(e.hexid, 0x484001);
        EXPECT_EQ(e.offset, 2) << "its age";
        EXPECT_EQ(e.cs, "KLM1");
        EXPECT_EQ(e.coupledCs, "");
        EXPECT_EQ(e.reg, "PH-AAA");
        EXPECT_EQ(e.airline, "KLM");
        EXPECT_EQ(e.type, g_narrow);
        EXPECT_TRUE(e.parkedTraffic);
        EXPECT_TRUE(e.useCs);
        // The mark is what keeps a later record from being planned on the same stand.
        EXPECT_TRUE(gf_standByNumber(e.standNumber)->planned);
    }
}

TEST_F(ParkedPlacementTest, ARecordFarFromEveryStandIsLogged)
{
    report({parked(0x484001, "KLM1", -150, 2, "PH-AAA")});
    gf_placeAllParkedTraffic();
    // Read back after the placement: a record without a stand stays in the client's list, and the
    // expected text is built from its own coordinates with six decimals.
    const RtParkedRecord& r = g_rtTrafficClient.parked[0];
    EXPECT_TRUE(logHas(fmt::format("          [RT-150    :   484001 KLM1     PH-AAA       ===> could not find a stand for "
                                   "PT's {:.6f},{:.6f}]",
                                   r.lat, r.lon)));
}

TEST_F(ParkedPlacementTest, AnAirlineMissingComesFromTheCallsignElsePrivate)
{
    struct Case {
        const char* callsign;
        const char* airline;
    };
    // Three leading letters are not enough: ABC123 yields ABC, but PHABC, letters throughout,
    // yields PVT just as N123AB does.
    for (const Case& c : {Case{"ABC123", "ABC"}, Case{"N123AB", "PVT"}, Case{"PHABC", "PVT"}}) {
        SCOPED_TRACE(c.callsign);
        g_staticPlan.clear();
        useStands({standAt("P1", 0, 40)});
        RtParkedRecord r = parked(0x484001, c.callsign, 0);
        // parked() has already filled the airline from the callsign, which would give PHA for
        // PHABC, so it is emptied to force the derivation under test.
        r.airline.clear();
        report({r});
        gf_placeAllParkedTraffic();
        ASSERT_EQ(g_staticPlan.size(), 1U);
        EXPECT_EQ(g_staticPlan[0].airline, c.airline);
        EXPECT_EQ(g_rtTrafficClient.parked[0].airline, c.airline) << "the record itself takes it";
    }
}

TEST_F(ParkedPlacementTest, TheWantedCountLimitsParkedTrafficUnlessItIsTheOnlySource)
{
    struct Case {
        const char* name;
        std::int32_t customMax;
        bool parkTrafficOnly;
        std::vector<std::string> plan;
    };
    // The expected texts read stand, callsign and age, so P2:KLM2/3 is KLM2 on P2, parked three
    // half hours ago. With two wanted, ages 1 and 3 are placed and age 5 is left out; the
    // parked-traffic-only switch overrides even a wanted count of 0.
    const Case cases[] = {
        {"nothing wanted", 0, false, {}},
        {"two wanted: the two youngest", 2, false, {"P1:KLM1/1", "P2:KLM2/3"}},
        {"RT_PARKTRAFFIC_ONLY places them all", 0, true, {"P1:KLM1/1", "P2:KLM2/3", "P3:KLM3/5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useStands({standAt("P1", 0, 40), standAt("P2", 50, 40), standAt("P3", 400, 40)});
        g_staticPlan.clear();
        g_parCustomMaxPark.value = c.customMax;
        g_parRtParktrafficOnly.value = c.parkTrafficOnly;
        // Each record lies exactly on a stand of its own, so distance and competition play no part
        // and the count alone decides.
        report({parked(0x484001, "KLM1", 0, 1), parked(0x484002, "KLM2", 50, 3), parked(0x484003, "KLM3", 400, 5)});
        gf_placeAllParkedTraffic();
        EXPECT_EQ(planTexts(), c.plan);
    }
}

TEST_F(ParkedPlacementTest, AFreeStandBesideAPlannedOneIsSkippedWhenTheWingsWouldTouch)
{
    // P1 and P2 are neighbours 50 m apart; P2 already holds a wide body in the plan.
    struct Case {
        const char* type;
        bool placed;
    };
    // The wide body finds no way round: P1 is too close to P2's aircraft, P2 is planned and P3 is
    // 400 m off, beyond the 110 m reach. The plan then keeps its one entry, while the small type
    // makes it two.
    for (const Case& c : {Case{g_wide, false}, Case{g_small, true}}) {
        SCOPED_TRACE(c.type);
        std::vector<Stand> stands{standAt("P1", 0, 40), standAt("P2", 50, 40), standAt("P3", 400, 40)};
        // Neighbours are stand numbers counted from 1, so 2 is P2. There is no stand 7 among these
        // three, so a number without a stand has to be tolerated.
        stands[0].neighbours = {2, 7};
        stands[1].neighbours = {1};
        useStands(stands);
        g_staticPlan = {learnedEntry(2, "DLH5", 0, g_wide)};
        // Marking through the method also tells the neighbours, which the assertion on P1's
        // nearPlanned confirms before the placement relies on it. The entry above supplies the
        // type standing there.
        g_stands[1].markPlanned();
        ASSERT_TRUE(g_stands[0].nearPlanned);
        report({parked(0x484001, "KLM1", 0, 2, "", c.type)});
        gf_placeAllParkedTraffic();
        EXPECT_EQ(g_staticPlan.size(), c.placed ? 2U : 1U);
    }
}

TEST_F(ParkedPlacementTest, TheLaterOfARecordAndAParkedTrafficStaticKeepsTheStand)
{
    struct Case {
        const char* name;
        const char* staticName;
        std::int32_t staticHalfHoursAgo;
        SimStatus status;
        std::uint32_t recordAge;
        bool alreadyPlanned;  // the static's aircraft is in the plan on P3
        std::vector<std::string> plan;
        bool staticRemoved;
    };
    // Ages are half hours before now, so the smaller one is the later sighting. Against a record
    // of age 2, a static of age 6 or 2 loses the stand and one of age 1 keeps it; a tie goes to
    // the record. The comparison is skipped for the record's own static and for one being removed,
    // so the record is planned with age 2 even though those statics have age 1.
    const Case cases[] = {
        {"an older static of another aircraft goes", "DLH5*", 6, SimStatus::inSim, 2, false, {"P1:KLM1/2"}, true},
        {"a static of the same half hour goes", "DLH5*", 2, SimStatus::inSim, 2, false, {"P1:KLM1/2"}, true},
        {"a younger static stays and is planned again", "DLH5*", 1, SimStatus::inSim, 2, false, {"P1:DLH5/1"}, false},
        {"a younger static whose aircraft is planned elsewhere stays unplanned", "DLH5*", 1, SimStatus::inSim, 2, true,
         {"P3:DLH5/0"}, false},
        {"the record's own static is passed over", "KLM1*", 1, SimStatus::inSim, 2, false, {"P1:KLM1/2"}, false},
        {"a younger static still being created stays and is planned again", "DLH5*", 1, SimStatus::creationRequested,
         2, false, {"P1:DLH5/1"}, false},
        {"an older static still being created goes", "DLH5*", 6, SimStatus::creationRequested, 2, false,
         {"P1:KLM1/2"}, true},
        {"a static on its way out is passed over", "DLH5*", 1, SimStatus::beingRemoved, 2, false, {"P1:KLM1/2"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useStands({standAt("P1", 0, 40), standAt("P2", 50, 40), standAt("P3", 400, 40)});
        g_staticPlan.clear();
        g_staticRemovals.clear();
        g_staticAircraft = {ptStaticOnP1(5, c.staticName, c.staticHalfHoursAgo, c.status)};
        if (c.alreadyPlanned) {
            // This entry shares hex id and callsign with the static but has no registration, so
            // the match cannot rest on the registration.
            g_staticPlan.push_back(StaticPlanEntry{0x3c0005, 0, "KLM", g_narrow, 3, "DLH5", "", "", true, true});
        }
        // A second record nearest to P1 too: a stand kept by its static takes nothing more.
        report({parked(0x484001, "KLM1", 5, c.recordAge), parked(0x484002, "KLM2", 0, 4)});
        gf_placeAllParkedTraffic();
        EXPECT_EQ(planTexts(), c.plan);
        const SimAircraft& s = g_staticAircraft[0];
        if (c.staticRemoved) {
            // Placement changes the status at once but only queues the removal, with the key that
            // later finds the static.
            EXPECT_EQ(s.simStatus, SimStatus::beingRemoved);
            ASSERT_EQ(g_staticRemovals.size(), 1U);
            EXPECT_EQ(g_staticRemovals[0].callsign, "DLH5*");
            EXPECT_EQ(g_staticRemovals[0].standNumber, 1);
            EXPECT_EQ(g_staticRemovals[0].key, 5);
        } else {
            EXPECT_EQ(s.simStatus, c.status);
            EXPECT_TRUE(g_staticRemovals.empty());
        }
        // Holds even where the static stays without an entry on P1: the stand must still be closed
        // to further records.
        EXPECT_TRUE(g_stands[0].planned);
    }
}

TEST_F(ParkedPlacementTest, AReEnteredStaticKeepsItsOwnNameAndParkedTime)
{
    // The static's age of 3 beats the record's 4, so the entry is built from the static: its hex
    // id, registration and age, and its name without the star.
    g_staticAircraft = {ptStaticOnP1(5, "DLH5*", 3)};
    report({parked(0x484001, "KLM1", 0, 4)});
    gf_placeAllParkedTraffic();
    ASSERT_EQ(g_staticPlan.size(), 1U);
    const StaticPlanEntry& e = g_staticPlan[0];
    EXPECT_EQ(e.hexid, 0x3c0005);
    EXPECT_EQ(e.offset, 3);
    EXPECT_EQ(e.standNumber, 1);
    EXPECT_EQ(e.cs, "DLH5");
    EXPECT_EQ(e.coupledCs, "");
    EXPECT_EQ(e.reg, "D-A5");
    EXPECT_TRUE(e.parkedTraffic);
    EXPECT_TRUE(e.useCs);
}

// Two statics can share a stand while one is being removed, so stand 1 would lead to key 4 first.
// The key has to decide.
TEST_F(ParkedPlacementTest, ARemovalTakesTheStaticWithItsKeyNotTheFirstOnItsStand)
{
    // P1 holds a static on its way out (key 4) and the one that replaced it (key 6).
    SimAircraft going = staticOn(4, "DLH4*", 1, g_narrow, SimStatus::beingRemoved);
    SimAircraft replaced = staticOn(6, "DLH6*", 1);
    SimAircraft other = staticOn(8, "DLH8*", 2);
    g_staticAircraft = {going, replaced, other};
    // The second request names key 9, which no static has; it must vanish from the list without
    // queueing anything.
    g_staticRemovals = {{"DLH6*", 1, 6}, {"GONE*", 1, 9}};
    gf_executeStaticRemovals();
    EXPECT_TRUE(g_staticRemovals.empty());
    // The queue holds object ids, which staticOn sets to 100 plus the key, so 106 is the static
    // with key 6.
    EXPECT_EQ(g_removalQueue, (std::deque<std::uint32_t>{106}));
    EXPECT_EQ(g_staticAircraft[0].simStatus, SimStatus::beingRemoved);
    EXPECT_EQ(g_staticAircraft[1].simStatus, SimStatus::beingRemoved);
    EXPECT_EQ(g_staticAircraft[2].simStatus, SimStatus::inSim);
}

}  // namespace
