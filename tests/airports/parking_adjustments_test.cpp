// The adjustments of the static parking: the plan made again for the current
// half hour, the statics that still fit kept where they stand (and their plan
// entries dropped, so no second static is made), those whose aircraft flies
// live or that lose their stand to a later sighting removed, and parked live
// aircraft, stayers and new statics held to the wanted count.

#include "airports/statics_fixture.h"

#include "airports/statics/adjustments/parking_adjustments.h"
#include "airports/statics/adjustments/static_review.h"
#include "airports/statics/adjustments/static_stayers.h"
#include "foundation/time/system_ticks.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>

using namespace statics_test;

namespace {

// Builds a parking situation for one half hour, runs the adjustment and checks who stays, who goes
// and what remains to be created. Two tests call the comparison and the parked-traffic check
// directly; the others run gf_parkingAdjustments as a whole, which remakes the plan, weighs it
// against the statics and live aircraft and trims the total. Results are read from three shared
// places: g_staticStayers for the kept statics, g_removalQueue for object ids to remove and
// g_staticPlan for what is still to be made. The clock must be set before statics are built, since
// their parked slot uses the current day.
class ParkingAdjustmentsTest : public StaticsTest {
protected:
    void TearDown() override
    {
        g_staticStayers.clear();
        g_staticRemovals.clear();
        g_staticPlan.clear();
        StaticsTest::TearDown();
    }

    // Read afresh from the shared clock on each call, so it follows a setNow made earlier in the
    // same test.
    static WeekSlot now() { return WeekSlot::fromPacked(g_weekSlotNow.load()); }

    // A learned static on a stand, parked at a half hour of today.
    static SimAircraft learnedStatic(std::int32_t key, const std::string& cs, std::int32_t stand, std::int32_t slot,
                                     SimStatus status = SimStatus::inSim)
    {
        // The star is added here, so tests pass the plain callsign but find the static among the
        // stayers as KLM1*.
        SimAircraft s = staticOn(key, cs + "*", stand, g_narrow, status);
        s.parkedSlot = WeekSlot{now().day, slot};
        return s;
    }
    // A live aircraft parked on a stand for so many minutes.
    static AiAircraft parkedLive(std::int32_t key, const std::string& callsign, std::int32_t stand, double minutes)
    {
        // The object id equals the key, while statics have 100 plus their key. With live keys from
        // 1001 up, one sorted list of removed ids still tells the two kinds apart.
        AiAircraft a = live(key, callsign, SimStatus::inSim, static_cast<std::uint32_t>(key));
        a.motionState = MotionState::parked;
        a.standId = stand;
        const double ticks = minutes * static_cast<double>(g_systemTicksPerMinute);
        // Moved back from the present, so a larger number of minutes means parked for longer.
        a.parkedSince = gf_systemTicksNow() - static_cast<std::int64_t>(ticks);
        return a;
    }
    // What the traffic reader collected since the last plan.
    static void seenLive(std::set<std::string> callsigns, std::set<std::int32_t> hexids = {})
    {
        // Fills the client's collected sets, which the full adjustment picks up. The test that
        // calls the parked-traffic check directly sets g_seenLiveHexids instead.
        g_rtTrafficClient.liveCallsigns = std::move(callsigns);
        g_rtTrafficClient.liveHexids = std::move(hexids);
    }

    // Keeps the order of the stayers list; a test that does not care about it sorts the result.
    static std::vector<std::string> stayerNames()
    {
        std::vector<std::string> names;
        for (const StaticStayer& t : g_staticStayers) {
            names.push_back(t.callsign);
        }
        return names;
    }
    // Works on a sorted copy, so expectations do not depend on the order in which removals were
    // queued, and the queue itself is left as it was.
    static std::vector<std::uint32_t> removedObjects()
    {
        std::vector<std::uint32_t> ids(g_removalQueue.begin(), g_removalQueue.end());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(ParkingAdjustmentsTest, APlanEntryAgainstAStaticIsLaterOnlyWhenParkedInALaterHalfHour)
{
    struct Case {
        const char* name;
        WeekSlot now;
        std::int32_t offset;  // the entry's half hours before now
        WeekSlot parked;      // the static's
        bool entryLater;
    };
    // The entry's slot is now minus its offset: from slot 20, offset 2 is slot 18, which ties with
    // the static and so is not later. From slot 0 of day 3, offset 1 is slot 47 of day 2, later
    // than slot 40. The last two cases cross the end of the week, where day 7 comes just before
    // day 1, so comparing day numbers alone would give the wrong answer.
    const Case cases[] = {
        {"entry now, static earlier today", {3, 20}, 0, {3, 18}, true},
        {"the same half hour: the static wins", {3, 20}, 2, {3, 18}, false},
        {"entry earlier than the static", {3, 20}, 3, {3, 18}, false},
        {"entry of the previous day's last half hour", {3, 0}, 1, {2, 40}, true},
        {"Sunday 23:30 against Monday 00:00: Monday is later", {1, 0}, 1, {1, 0}, false},
        {"Monday 00:00 against Sunday 23:30", {1, 0}, 0, {7, 47}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaticPlanEntry e = learnedEntry(1, "KLM2", c.offset);
        SimAircraft s = staticOn(1, "KLM1*", 0);
        s.parkedSlot = c.parked;
        EXPECT_EQ(gf_entryLaterThanStatic(e, s, c.now), c.entryLater);
    }
}

// Calls the check for one static at a time, with a plan written by hand, so neither the refill nor
// the trimming to the wanted count can affect the result.
TEST_F(ParkingAdjustmentsTest, AParkedTrafficStaticStaysOnlyWhereTheNewPlanPutsItsAircraft)
{
    useStands({standAt("S1", 0, 40), standAt("S2", 200, 40)});
    struct Case {
        const char* name;
        std::vector<StaticPlanEntry> plan;
        std::set<std::int32_t> seenHexids;
        SimStatus status;
        bool stays;
        bool removed;
        // Shows whether the entry was used up: a static that stays takes its entry with it, while
        // an entry for another stand is left so that its static can still be made there.
        std::size_t planLeft;
    };
    const StaticPlanEntry onItsStand{0x4840d6, 3, "KLM", g_narrow, 1, "KLM1", "", "PH-BXA", true, true};
    StaticPlanEntry onAnother = onItsStand;
    onAnother.standNumber = 2;
    // Differs from the static in the callsign alone, KLM777 against KLM1; hex id and registration
    // agree, so a changed callsign must not cost the static its stand.
    StaticPlanEntry byRegistration{0x4840d6, 3, "KLM", g_narrow, 1, "KLM777", "", "PH-BXA", true, true};
    // A static being removed is neither kept nor queued a second time, and it leaves the entry on
    // its stand in place for a successor.
    const Case cases[] = {
        {"the plan puts it on its stand", {onItsStand}, {}, SimStatus::inSim, true, false, 0},
        {"found by its registration", {byRegistration}, {}, SimStatus::inSim, true, false, 0},
        {"the plan puts it on another stand", {onAnother}, {}, SimStatus::inSim, false, true, 1},
        {"the plan has it no more", {}, {}, SimStatus::inSim, false, true, 0},
        {"it flies live now", {onItsStand}, {0x4840d6}, SimStatus::inSim, false, true, 1},
        {"still being created, the plan has it no more", {}, {}, SimStatus::creationRequested, false, true, 0},
        {"still being created, the plan puts it on its stand", {onItsStand}, {}, SimStatus::creationRequested, true,
         false, 0},
        {"on its way out", {onItsStand}, {}, SimStatus::beingRemoved, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_staticStayers.clear();
        g_staticRemovals.clear();
        g_staticPlan = c.plan;
        g_seenLiveHexids = c.seenHexids;
        SimAircraft s = staticOn(7, "KLM1*", 1, g_narrow, c.status);
        s.parkedTraffic = true;
        s.ptHexid = 0x4840d6;
        s.registration = "PH-BXA";
        gf_checkStaticAgainstParkedTraffic(false, s, now());
        EXPECT_EQ(g_staticStayers.size(), c.stays ? 1u : 0u);
        EXPECT_EQ(g_staticRemovals.size(), c.removed ? 1u : 0u);
        // The check changes the static it is given: a removal sets the status at once, and
        // otherwise the status stays as it was.
        EXPECT_EQ(s.simStatus, c.removed ? SimStatus::beingRemoved : c.status);
        EXPECT_EQ(g_staticPlan.size(), c.planLeft);
        if (c.removed) {
            EXPECT_EQ(g_staticRemovals[0].key, 7);
        }
    }

    // One still being created that a removal of all statics marked to go once created holds nothing.
    g_staticStayers.clear();
    g_staticRemovals.clear();
    g_staticPlan = {onItsStand};
    g_seenLiveHexids.clear();
    SimAircraft marked = staticOn(7, "KLM1*", 1, g_narrow, SimStatus::creationRequested);
    marked.parkedTraffic = true;
    // Without this mark the same situation, still being created with an entry on its stand, would
    // make it a stayer and drop the entry. Here the entry has to survive, because this static will
    // not remain to fill the stand.
    marked.removeWhenCreated = true;
    gf_checkStaticAgainstParkedTraffic(false, marked, now());
    EXPECT_TRUE(g_staticStayers.empty());
    EXPECT_TRUE(g_staticRemovals.empty());
    EXPECT_EQ(g_staticPlan.size(), 1u);
}

TEST_F(ParkingAdjustmentsTest, ALearnedStaticAgainstTheEntryOnItsStand)
{
    struct Case {
        const char* name;
        std::string optionCs;       // the stand's one option, at the current half hour
        std::int32_t parkedSlot;    // the static's, today
        bool stays;
    };
    // The option always gives an entry at slot 20, offset 0. For KLM1 that is later than slot 16,
    // but identity comes first and the static stays. For KLM2 the time decides: 20 is later than
    // 18, so the static goes, while 20 against 20 is a tie and it stays.
    const Case cases[] = {
        {"the entry is its own aircraft", "KLM1", 16, true},
        {"another aircraft parked later", "KLM2", 18, false},
        {"another aircraft in the same half hour", "KLM2", 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_removalQueue.clear();
        g_staticAircraft.clear();
        useStands({standWith("S1", 0, {option({c.optionCs, 3, {20}})})});
        g_staticAircraft.push_back(learnedStatic(5, "KLM1", 1, c.parkedSlot));
        gf_parkingAdjustments(false);
        EXPECT_EQ(stayerNames(), c.stays ? std::vector<std::string>{"KLM1*"} : std::vector<std::string>{});
        // Key 5 has object id 105.
        EXPECT_EQ(removedObjects(), c.stays ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{105});
        // The stand keeps one aircraft: the static, or the entry that replaces it.
        EXPECT_EQ(planTexts(), c.stays ? std::vector<std::string>{} : std::vector<std::string>{"S1:KLM2/0"});
    }
}

// Covers both ways of matching a live flight, by the static's own callsign and by its coupled one,
// and a stand that holds two statics at once.
TEST_F(ParkingAdjustmentsTest, StaticsWhoseAircraftFliesLiveGoAndRemovalsFindTheirStaticByKey)
{
    useStands({standWith("S1", 0, {option({"KLM1", 3, {20}})}),
               standWith("S2", 200, {option({"KLM2", 3, {20}, "KLM", g_narrow, "", "KLM92"})}),
               standWith("S3", 400, {option({"KLM3", 3, {20}})})});
    // Put in first so that a search by stand would meet it before key 5. It is already being
    // removed and must not be queued again.
    g_staticAircraft.push_back(learnedStatic(4, "OLD1", 1, 20, SimStatus::beingRemoved));  // on its way out
    g_staticAircraft.push_back(learnedStatic(5, "KLM1", 1, 20));
    SimAircraft coupled = learnedStatic(6, "KLM2", 2, 20);
    coupled.coupledCs = "KLM92";
    g_staticAircraft.push_back(coupled);
    g_staticAircraft.push_back(learnedStatic(7, "KLM3", 3, 20));
    // KLM92 is merely the coupled callsign of the static on S2, yet seeing it live is enough to
    // remove that static. KLM3 is not seen and stays.
    seenLive({"KLM1", "KLM92"});
    gf_parkingAdjustments(false);
    EXPECT_EQ(removedObjects(), (std::vector<std::uint32_t>{105, 106})) << "not 104, which is first on S1";
    EXPECT_EQ(stayerNames(), std::vector<std::string>{"KLM3*"});
    EXPECT_TRUE(g_staticPlan.empty()) << "an option whose aircraft flies live gives no static";
    EXPECT_TRUE(logHas("Parking adjustments: 2 to be removed, 0 to be added"));
}

// Follows a learned static through the stages it can be in when the switch is turned on: in the
// simulator, requested, or waiting to be requested. Each needs a different way out, since removal
// by object id works only for the first.
TEST_F(ParkingAdjustmentsTest, ParkTrafficOnlySwitchedOnRemovesEveryLearnedStatic)
{
    useStands({standWith("S1", 0, {option({"KLM1", 3, {20}})}), standWith("S2", 200, {option({"KLM2", 3, {20}})}),
               standAt("S3", 400, 40)});
    g_staticAircraft.push_back(learnedStatic(5, "KLM1", 1, 20));
    // Two still being created: one whose request went out, one whose request still waits.
    g_staticAircraft.push_back(learnedStatic(6, "KLM2", 2, 20, SimStatus::creationRequested));
    // Zero stands for no object yet, so there is nothing to put in the removal queue and the
    // removal has to wait.
    g_staticAircraft.back().objectId = 0;
    SimAircraft pt = learnedStatic(7, "DLH3", 3, 20);
    pt.parkedTraffic = true;
    g_staticAircraft.push_back(pt);
    g_staticAircraft.push_back(learnedStatic(8, "KLM4", 3, 20, SimStatus::creationRequested));
    g_staticAircraft.back().objectId = 0;
    AiCreateRequest waiting;
    // The matching key is what sets this static apart from key 6: its request is still in the list
    // and can be withdrawn, so no object is ever made.
    waiting.key = 8;
    g_pendingStaticCreates.push_back(waiting);
    g_parRtParktrafficOnly.value = true;
    // DLH3 has no entry in the plan and would be removed if that counted. Without an answer its
    // absence proves nothing, so it is left alone.
    gf_parkingAdjustments(true);  // no parked-traffic answer
    EXPECT_EQ(removedObjects(), std::vector<std::uint32_t>{105}) << "only one static has an object yet";
    EXPECT_TRUE(g_staticAircraft[1].removeWhenCreated) << "the sent one goes as soon as it arrives";
    EXPECT_TRUE(g_staticAircraft[3].erase) << "the waiting one is withdrawn";
    EXPECT_TRUE(g_pendingStaticCreates.empty());
    EXPECT_EQ(g_staticAircraft[2].simStatus, SimStatus::inSim) << "parked traffic is neither confirmed nor removed";
    EXPECT_TRUE(g_staticPlan.empty());
    EXPECT_TRUE(g_parkingControlsLocked.load()) << "until the park-airport tick finds the plan worked off";
}

TEST_F(ParkingAdjustmentsTest, TheSurplusGoesFromThePlanThenTheStayersThenTheParkedLive)
{
    // Four stands with live aircraft, each with a learned static beside it (a
    // fifth beside L4), and three free stands with options 0, 1 and 2 half
    // hours back. The statics stand beside planned stands: the fill leaves
    // them alone and the review keeps them while their option fits.
    struct Case {
        const char* name;
        int customMaxPark;
        std::vector<std::string> plan;
        std::vector<std::string> stayers;
        std::vector<std::uint32_t> removed;  // object ids: statics 100 + key, live aircraft their key
    };
    // In the first case 4 live aircraft, 5 stayers and 3 entries make 12, two above the 10 wanted,
    // so the entries with offsets 2 and 1 go and KLM10 remains. In the second, the entries and
    // both stayers are given up and 4 live aircraft still exceed 3, so one of them goes: key 1004,
    // parked for 40 minutes against 30, 20 and 10.
    const Case cases[] = {
        {"wanted 10: the two entries of the largest offsets go", 10, {"O1:KLM10/0"},
         {"KLM1*", "KLM2*", "KLM3*", "KLM4*", "KLM5*"}, {}},
        {"wanted 3: the longest parked live aircraft, then both stayers", 3, {}, {},
         {101, 102, 1004}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_removalQueue.clear();
        g_liveAircraft.clear();
        g_staticAircraft.clear();
        std::vector<Stand> stands;
        // Stands are numbered in the order they are added: L1 to L4 become 1, 3, 5 and 7, T1 to T4
        // become 2, 4, 6 and 8, T5 is 9 and the O stands are 10 to 12. The index arithmetic
        // further down depends on this order.
        for (int i = 0; i < 4; ++i) {
            stands.push_back(standAt("L" + std::to_string(i + 1), 500.0 * i, 40));
            const std::string n = std::to_string(i + 1);
            stands.push_back(standWith("T" + n, 500.0 * i + 60, {option({"KLM" + n, 3, {20}})}));
        }
        stands.push_back(standWith("T5", 1440, {option({"KLM5", 3, {20}})}));
        for (int i = 0; i < 3; ++i) {
            const std::string cs = "KLM1" + std::to_string(i);
            // Slots 20, 19 and 18 give the three entries offsets 0, 1 and 2, so it is clear which
            // should be dropped first.
            stands.push_back(standWith("O" + std::to_string(i + 1), 3000.0 + 500.0 * i, {option({cs, 3, {20 - i}})}));
        }
        useStands(stands);
        // Links both ways, since either stand may be the one that is occupied. It writes to
        // g_stands by number minus one, so the stands must already be in place.
        const auto neighbours = [](std::int32_t a, std::int32_t b) {
            g_stands[static_cast<std::size_t>(a - 1)].neighbours.push_back(b);
            g_stands[static_cast<std::size_t>(b - 1)].neighbours.push_back(a);
        };
        for (std::int32_t i = 0; i < 4; ++i) {
            neighbours(2 * i + 1, 2 * i + 2);
        }
        // Joins T5 to L4 as well, the stand 60 m from it on the other side.
        neighbours(7, 9);
        g_parCustomMaxPark.value = c.customMaxPark;
        for (std::int32_t i = 0; i < 4; ++i) {
            g_liveAircraft.push_back(parkedLive(1001 + i, "DLH" + std::to_string(i + 1), 2 * i + 1, 10.0 * (i + 1)));
        }
        // The second case has just two statics, so that its list of removals stays short: 101 and
        // 102.
        const std::int32_t statics = c.customMaxPark == 3 ? 2 : 5;
        for (std::int32_t i = 0; i < statics; ++i) {
            const std::int32_t stand = i < 4 ? 2 * i + 2 : 9;
            g_staticAircraft.push_back(learnedStatic(i + 1, "KLM" + std::to_string(i + 1), stand, 20 - i));
        }
        gf_parkingAdjustments(false);
        EXPECT_EQ(planTexts(), c.plan);
        EXPECT_EQ(sorted(stayerNames()), c.stayers);
        EXPECT_EQ(removedObjects(), c.removed);
    }
    // Comes from the second case: 4 live aircraft against 3 wanted.
    EXPECT_TRUE(logHas("Parking adjustments: 1 more live ac than wanted"));
}

// A count of 0 is not treated like a small one: with 3 wanted a surplus live aircraft is removed,
// but here DLH1 stays although it is one more than 0.
TEST_F(ParkingAdjustmentsTest, WithNoStaticsWantedTheParkedLiveAircraftStay)
{
    useStands({standAt("L1", 0, 40), standWith("S2", 200, {option({"KLM1", 3, {20}})})});
    g_liveAircraft.push_back(parkedLive(1001, "DLH1", 1, 30));
    g_staticAircraft.push_back(learnedStatic(1, "KLM1", 2, 20));
    g_parCustomMaxPark.value = 0;
    gf_parkingAdjustments(false);
    EXPECT_EQ(removedObjects(), std::vector<std::uint32_t>{101}) << "the static goes, the live aircraft stays";
    EXPECT_EQ(g_liveAircraft[0].simStatus, SimStatus::inSim);
}

// Dropping out of the stayers is not a removal: the static's status and the removal queue stay
// untouched, and its own entry must still leave the plan.
TEST_F(ParkingAdjustmentsTest, AStayerWhoseOptionEndsLeavesTheStayersButStaysInTheSimulator)
{
    struct Case {
        const char* name;
        std::int32_t day;
        std::int32_t slot;
        std::vector<StandOption> options;
        bool leaving;
    };
    // The half hour after the current one decides. From slot 20 that is slot 21 of the same day;
    // from slot 47 it is slot 0 of day 4. In the last case the option at that slot belongs to
    // KLM7, so the static is kept without its own callsign being there.
    const Case cases[] = {
        {"no bit in the next half hour", 3, 20, {option({"KLM1", 3, {20}, "KLM", g_narrow, "", "KLM2"})}, true},
        {"the next half hour is set", 3, 20, {option({"KLM1", 3, {20, 21}, "KLM", g_narrow, "", "KLM2"})}, false},
        {"across midnight, nothing tomorrow", 3, 47, {option({"KLM1", 3, {47}, "KLM", g_narrow, "", "KLM2"})}, true},
        {"across midnight, the type at 00:00 tomorrow", 3, 47,
         {option({"KLM1", 3, {47}, "KLM", g_narrow, "", "KLM2"}), option({"KLM7", 4, {0}})}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_removalQueue.clear();
        g_staticAircraft.clear();
        // Has to come before the stands and the static, because the static takes its day from the
        // clock.
        setNow(c.day, c.slot);
        useStands({standWith("S1", 0, c.options)});
        SimAircraft s = learnedStatic(5, "KLM1", 1, c.slot);
        // Matches the coupled callsign in the option, so static and option describe the same
        // aircraft in full.
        s.coupledCs = "KLM2";
        g_staticAircraft.push_back(s);
        gf_parkingAdjustments(false);
        EXPECT_EQ(stayerNames(), c.leaving ? std::vector<std::string>{} : std::vector<std::string>{"KLM1*"});
        EXPECT_TRUE(removedObjects().empty());
        EXPECT_EQ(g_staticAircraft[0].simStatus, SimStatus::inSim);
        EXPECT_TRUE(g_staticPlan.empty()) << "no second static of its aircraft";
    }
}

}  // namespace
