// The static parking plan: the wanted count, the learned passes widening the
// fit half hour by half hour, the thinning of the last offset's finds, the
// tests that an option's aircraft is already represented (one aircraft is
// never planned on two stands), the choice among passing options, the
// neighbours, useCs, soft options, and the first plan as a whole.

#include "airports/statics_fixture.h"

#include "airports/statics/placement/learned_fill.h"
#include "airports/statics/plan/static_parking.h"
#include "airports/statics/placement/stand_search.h"
#include "airports/statics/plan/wanted_static_count.h"

#include <functional>
#include <set>

using namespace statics_test;

namespace {

// The cases share global state: g_stands, g_staticPlan, g_staticAircraft and the g_par settings. A
// test that loops over cases therefore writes back whatever its cases change before each call.
// Plan entries are compared as text in the form stand:callsign/offset, where the offset counts
// half hours back from now.
class StaticPlanTest : public StaticsTest {
protected:
    // Unpacked from the atomic at each call, so a setNow earlier in the same case takes effect in
    // the next fill or search.
    static WeekSlot now() { return WeekSlot::fromPacked(g_weekSlotNow.load()); }
    // The learned fill of the current half hour, nothing planned before.
    static void fill(std::int64_t wanted, std::int32_t count = 0) { gf_fillFromLearned(now(), wanted, count); }
    // Both indices count from 0, while stand numbers in statics and neighbour lists count from 1:
    // optionOf(0, 0) is the first option of S1. The reference points into g_stands, so read it
    // before the stands are laid out again.
    static const StandOption& optionOf(std::size_t stand, std::size_t option) { return g_stands[stand].options[option]; }
};

// The count is the rounded share of the stands, then limited by the custom maximum. Ten stands at
// 50 % give 5, and a maximum of 2 cuts that to 2, while a maximum of 8 leaves a share of 3 alone.
TEST_F(StaticPlanTest, TheWantedCountByCase)
{
    struct Case {
        const char* name;
        int stands;
        int percent;
        // For both custom values -1 means not set. 0 is a real value that brings the count down to
        // 0, so the two must not be confused.
        int customPercent;
        int customMax;
        std::int64_t wanted;
        // The percentage published beside the count. It follows the limit when that one decides: 2
        // of 10 stands show 20 although 50 was set.
        int shownPercent;
    };
    // The edges are the cases to keep in mind. One stand at 0 % still wants one static, and an
    // empty airport wants one below 50 % but none at 50 %.
    const Case cases[] = {
        {"one stand at 0 %", 1, 0, -1, -1, 1, 0},
        {"one stand at 100 %", 1, 100, -1, -1, 1, 100},
        {"three stands at 40 %", 3, 40, -1, -1, 1, 40},
        {"three stands at 50 %: round(1.5)", 3, 50, -1, -1, 2, 50},
        {"four stands at 40 %: round(1.6)", 4, 40, -1, -1, 2, 40},
        {"two stands at 50 %", 2, 50, -1, -1, 1, 50},
        {"five stands at 30 %: a half rounds up", 5, 30, -1, -1, 2, 30},
        {"ten stands at 30 %", 10, 30, -1, -1, 3, 30},
        {"CUSTOM_MAX_PARK 0", 10, 30, -1, 0, 0, 0},
        {"CUSTOM_MAX_PARK below the share", 10, 50, -1, 2, 2, 20},
        {"CUSTOM_MAX_PARK above the share", 10, 30, -1, 8, 3, 30},
        {"CUSTOM_PARKING_PERCENTAGE 0 overrides", 10, 30, 0, -1, 0, 0},
        {"CUSTOM_PARKING_PERCENTAGE 70 overrides", 10, 30, 70, -1, 7, 70},
        {"no stands below 50 %", 0, 30, -1, -1, 1, 30},
        {"no stands at 50 %", 0, 50, -1, -1, 0, 50},
        {"no stands with a maximum", 0, 30, -1, 5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Stand> stands;
        for (int i = 0; i < c.stands; ++i) {
            stands.push_back(standAt("S" + std::to_string(i + 1), 100.0 * i, 40));
        }
        useStands(stands);
        // All three settings are written for each case, -1 included, so that an override from the
        // case before cannot leak into the next.
        g_parParkingPercentage.value = c.percent;
        g_parCustomParkingPercentage.value = c.customPercent;
        g_parCustomMaxPark.value = c.customMax;
        // The call has to come first: it also publishes the count and the percentage in g_window,
        // which the next two lines read.
        EXPECT_EQ(gf_wantedStaticCount(), c.wanted);
        EXPECT_EQ(g_window.maxPark.load(), c.wanted);
        EXPECT_EQ(g_window.maxParkPercent.load(), c.shownPercent);
    }
}

// The search starts at the current half hour and steps back one at a time, stopping when enough is
// found or MAX_FIT is reached. Stepping back past midnight also changes the day: slot 2 on day 1
// less 3 gives slot 47 on day 7.
TEST_F(StaticPlanTest, TheFitWidensHalfHourByHalfHourUpToMaxFit)
{
    struct Case {
        const char* name;
        std::int32_t day;
        std::int32_t slot;
        OptionOf option;
        // Counted in half hours back from now, with the current one as 0, so 47 covers 48 half
        // hours, or a full day.
        std::int32_t maxFit;
        std::vector<std::string> plan;
        // The last offset searched, whether or not it gave a find. With nothing found it equals
        // maxFit, as in the case that looks for slot 18 with a maximum of 1.
        std::int32_t reach;
    };
    const Case cases[] = {
        {"the current half hour", 3, 20, {"KLM1", 3, {20}}, 47, {"S1:KLM1/0"}, 0},
        {"MAX_FIT 0 searches the current half hour only", 3, 20, {"KLM1", 3, {19}}, 0, {}, 0},
        {"MAX_FIT 1 reaches one half hour back", 3, 20, {"KLM1", 3, {19}}, 1, {"S1:KLM1/1"}, 1},
        {"MAX_FIT 1 does not reach two", 3, 20, {"KLM1", 3, {18}}, 1, {}, 1},
        {"offset 3 at Monday 01:00 is Sunday 23:30", 1, 2, {"KLM1", 7, {47}}, 47, {"S1:KLM1/3"}, 3},
        {"another day is not searched without WEEK", 3, 20, {"KLM1", 4, {20}}, 47, {}, 47},
        {"a half hour after now is not searched", 3, 20, {"KLM1", 3, {21}}, 47, {}, 47},
    };
    g_parParkSoft.value = false;  // no soft search after a real one short of wanted
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is set before fill, which reads it through now() when it is called.
        setNow(c.day, c.slot);
        g_parMaxFit.value = c.maxFit;
        g_staticPlan.clear();
        useStands({standWith("S1", 0, {option(c.option)})});
        fill(1);
        EXPECT_EQ(planTexts(), c.plan);
        EXPECT_EQ(g_realFitReach, c.reach);
        // -1 stands for no soft search at all, as distinct from 0, a soft search that ended at the
        // current half hour.
        EXPECT_EQ(g_softFitReach, -1);
    }
}

TEST_F(StaticPlanTest, TheFitSearchLogsWhatItFound)
{
    // Wednesday 10:00 to 10:30 (slot 20): two stands whose aircraft stood there from 09:00.
    useStands({standWith("S1", 0, {option({"KLM1", 3, {18}})}), standWith("S2", 100, {option({"KLM2", 3, {18}})}),
               standWith("S3", 200, {})});
    // Both aircraft turn up at offset 2, and three half hours searched are logged as 1.5 hours.
    // The time is logged as the end of the slot: slot 20 gives 21 halves, or 10.5.
    fill(2);
    EXPECT_TRUE(logHas("2 real positions found, Max fit=24 hours, day 3, hh:20 or 10.5 hrs fit: 1.5 hour"));

    // A fresh log for each part, so that a line from the part before cannot satisfy a check, or
    // break the last one, which expects no such line.
    restartLog();
    g_staticPlan.clear();
    g_parWeek.value = true;
    g_parMaxFit.value = 0;
    // The option is for day 5 while it is day 3, so it can fit only because WEEK is on. S2 has no
    // options, which leaves the fill one short of the two wanted. The line must then use the
    // singular for its one find.
    useStands({standWith("S1", 0, {option({"KLM1", 5, {20}})}), standWith("S2", 100, {})});
    fill(2);
    EXPECT_EQ(planTexts(), std::vector<std::string>{"S1:KLM1/0"}) << "WEEK takes any day";
    EXPECT_TRUE(logHas("1 real position found, Max fit=0.5 hours, week, hh:20 or 10.5 hrs fit: 0.5 hour"));

    restartLog();
    g_staticPlan.clear();
    useStands({standWith("S1", 0, {})});
    fill(1);
    EXPECT_FALSE(logContains("found, Max fit")) << "nothing found, nothing logged";
}

// When an offset brings more finds than are still wanted, the surplus is dropped at random from
// that offset alone. With 8 wanted and none placed, the three closest stay and 5 of the ten at
// offset 1 are drawn.
TEST_F(StaticPlanTest, TheLastOffsetsFindsAreDrawnAndEveryEarlierOneKept)
{
    // Three stands fit the current half hour, ten the half hour before.
    const auto layout = [] {
        std::vector<Stand> stands;
        for (int i = 0; i < 3; ++i) {
            stands.push_back(standWith("A" + std::to_string(i), 100.0 * i, {option({"KLMA" + std::to_string(i), 3, {20}})}));
        }
        for (int i = 0; i < 10; ++i) {
            stands.push_back(
                standWith("B" + std::to_string(i), 300.0 + 100.0 * i, {option({"KLMB" + std::to_string(i), 3, {19}})}));
        }
        useStands(stands);
    };
    struct Case {
        std::int64_t wanted;
        // What already stands or is planned elsewhere, and so counts towards wanted. With 8 wanted
        // and a count of 2, six are added: the three closest and three of the ten.
        std::int32_t count;
        std::size_t fromLastOffset;
    };
    std::set<std::vector<std::string>> draws;
    for (const Case& c : {Case{8, 0, 5}, Case{8, 2, 3}, Case{13, 0, 10}}) {
        // Fixed seeds keep each draw repeatable, and several of them are needed to see that the
        // choice varies.
        for (unsigned seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(testing::Message() << "wanted " << c.wanted << ", count " << c.count << ", seed " << seed);
            // The stands are laid out afresh for each seed, because a search marks the stands it
            // uses as planned and would pass them over the next time.
            layout();
            g_staticPlan.clear();
            g_threadRng.seed(seed);
            fill(c.wanted, c.count);
            const std::vector<std::string> plan = planTexts();
            ASSERT_EQ(plan.size(), static_cast<std::size_t>(c.wanted - c.count));
            for (const char* a : {"A0:KLMA0/0", "A1:KLMA1/0", "A2:KLMA2/0"}) {
                EXPECT_NE(std::find(plan.begin(), plan.end(), a), plan.end()) << a;
            }
            EXPECT_EQ(std::count_if(plan.begin(), plan.end(), [](const std::string& p) { return p.ends_with("/1"); }),
                      static_cast<std::ptrdiff_t>(c.fromLastOffset));
            if (c.wanted == 8 && c.count == 0) {
                // Sorted first, so that two plans with the same stands in another order do not
                // count as two draws.
                draws.insert(sorted(plan));
            }
        }
    }
    EXPECT_GT(draws.size(), 1U) << "the five of ten are drawn, not the first five";
}

// An aircraft can be represented by live traffic, by the plan, by the parked live list or by a
// static, and is matched on its callsign, coupled callsign or registration. If ABC12 is refused at
// offset 0, S1 stays free and takes XYZ9 at offset 1.
TEST_F(StaticPlanTest, AnOptionWhoseAircraftIsRepresentedIsDisabledAndTheStandTriesTheNextOffset)
{
    // S1: ABC12 (registration PH-AAA, coupled callsign ABC12X) fits now; XYZ9 fits the half hour before.
    const auto layout = [] {
        // S2 has no options and so can never add a find. It is there to hold the other aircraft in
        // the cases where a static stands away from S1.
        useStands({standWith("S1", 0,
                             {option({"ABC12", 3, {20}, "ABC", g_narrow, "PH-AAA", "ABC12X"}),
                              option({"XYZ9", 3, {19}, "XYZ"})}),
                   standAt("S2", 200, 40)});
    };
    const auto seen = [](std::set<std::string> callsigns) { g_seenLiveCallsigns = std::move(callsigns); };
    // The entry has the airline and type of ABC12, so that the cases differ by callsign and
    // registration alone.
    const auto planned = [](const std::string& cs, const std::string& reg) {
        g_staticPlan.push_back(StaticPlanEntry{0x484001, 2, "ABC", g_narrow, 2, cs, "", reg, true, true});
    };
    // The star at the end of the name marks a static and is not part of the callsign it is matched
    // by. Stand 1 is S1 itself and 2 is the other stand, which matters for learned statics: one on
    // its own stand does not block its own option.
    const auto standing = [](const std::string& name, std::int32_t stand, bool parkedTraffic, SimStatus status,
                                 const std::string& reg = "") {
        SimAircraft s = staticOn(7, name, stand, g_narrow, status);
        s.airline = "ABC";
        s.parkedTraffic = parkedTraffic;
        s.registration = reg;
        g_staticAircraft.push_back(s);
    };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool represented;
    };
    // Callsigns are compared whole, apart from the ghost's underscore: ABC1 does not block ABC12,
    // though it is the start of it. A static still being created counts like one in the simulator,
    // unless it is already marked for removal.
    const Case cases[] = {
        {"nothing represents it", [] {}, false},
        {"ABC12 flies live", [&] { seen({"ABC12"}); }, true},
        {"its ghost ABC12_ flies live", [&] { seen({"ABC12_"}); }, true},
        {"its coupled callsign flies live", [&] { seen({"ABC12X_"}); }, true},
        {"another callsign flies live", [&] { seen({"ABC1"}); }, false},
        {"the plan holds ABC12", [&] { planned("ABC12", ""); }, true},
        {"the plan holds its coupled callsign", [&] { planned("ABC12X", ""); }, true},
        {"the plan holds its registration", [&] { planned("DEF1", "PH-AAA"); }, true},
        {"parked live as ABC12X", [] { g_parkedLiveList = {{"ABC12X", 2, 10}}; }, true},
        {"a parked-traffic static ABC12* in the simulator", [&] { standing("ABC12*", 2, true, SimStatus::inSim); },
         true},
        {"a parked-traffic static of its registration", [&] { standing("DEF1*", 2, true, SimStatus::inSim, "PH-AAA"); },
         true},
        {"a parked-traffic static ABC12* still being created",
         [&] { standing("ABC12*", 2, true, SimStatus::creationRequested); }, true},
        {"a parked-traffic static ABC12* being created but marked to go", [&] {
             standing("ABC12*", 2, true, SimStatus::creationRequested);
             g_staticAircraft.back().removeWhenCreated = true;
         }, false},
        {"a learned static ABC12* on another stand", [&] { standing("ABC12*", 2, false, SimStatus::inSim); }, true},
        {"a learned static ABC12* on its own stand", [&] { standing("ABC12*", 1, false, SimStatus::inSim); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout();
        g_staticPlan.clear();
        g_staticAircraft.clear();
        g_seenLiveCallsigns.clear();
        g_parkedLiveList.clear();
        // Arranged after the clearing, or the state the case depends on would be wiped before the
        // fill.
        c.arrange();
        const std::size_t before = g_staticPlan.size();
        // The entries the case put into the plan are passed as already placed. With 2 wanted there
        // is room for at least one more, so a missing find is due to the options and not to the
        // count.
        fill(2, static_cast<std::int32_t>(before));
        const std::vector<std::string> plan = planTexts();
        ASSERT_EQ(plan.size(), before + 1);
        EXPECT_EQ(plan.back(), c.represented ? "S1:XYZ9/1" : "S1:ABC12/0");
        // Disabling sets the option's id to 0 and leaves it in the list, so the stand keeps both
        // options and their positions do not shift.
        EXPECT_EQ(optionOf(0, 0).id, c.represented ? 0 : 1) << "disabled for this plan only";
        EXPECT_EQ(g_stands[0].options.size(), 2U) << "never deleted";
    }
}

// Each find must be visible to the stands searched after it, within one offset as well as across
// offsets. In the first case S1 takes ABC12 at offset 0, S2 is refused the same callsign there,
// and takes XYZ9 at offset 1.
TEST_F(StaticPlanTest, OneAircraftIsNeverPlannedOnTwoStands)
{
    // S2 has another aircraft's option for when its first one is refused.
    struct Case {
        const char* name;
        OptionOf first;
        OptionOf second;
        OptionOf other;
        std::vector<std::string> plan;
    };
    // It fits one half hour later in the search than the refused options, so its /1 in the plan
    // shows that S2 was tried again. The case whose refusal comes at offset 1 uses slot 18 instead
    // and ends with /2.
    const OptionOf xyz9{"XYZ9", 3, {19}, "XYZ"};
    const Case cases[] = {
        {"one callsign learned on two stands", {"ABC12", 3, {20}}, {"ABC12", 3, {20}}, xyz9, {"S1:ABC12/0", "S2:XYZ9/1"}},
        {"one registration under two callsigns", {"ABC12", 3, {20}, "KLM", g_narrow, "PH-AAA"},
         {"ABC99", 3, {20}, "KLM", g_narrow, "PH-AAA"}, xyz9, {"S1:ABC12/0", "S2:XYZ9/1"}},
        {"one's coupled callsign is the other's callsign", {"ABC12", 3, {20}, "KLM", g_narrow, "", "DEF34"},
         {"DEF34", 3, {20}}, xyz9, {"S1:ABC12/0", "S2:XYZ9/1"}},
        {"one registration at an earlier offset", {"ABC12", 3, {20}, "KLM", g_narrow, "PH-AAA"},
         {"ABC77", 3, {19}, "KLM", g_narrow, "PH-AAA"}, {"XYZ9", 3, {18}, "XYZ"}, {"S1:ABC12/0", "S2:XYZ9/2"}},
        {"two aircraft", {"ABC12", 3, {20}}, {"ABC13", 3, {20}}, xyz9, {"S1:ABC12/0", "S2:ABC13/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_staticPlan.clear();
        useStands({standWith("S1", 0, {option(c.first)}), standWith("S2", 200, {option(c.second), option(c.other)})});
        // Two are wanted for two stands, so the search goes on after S1 is served and S2 gets its
        // further tries.
        fill(2);
        EXPECT_EQ(planTexts(), c.plan);
    }
}

// A learned static already on the stand wins over the draw if its callsign and type match an
// option, even one outside its hours: KLM3 fits slot 7 only, yet is chosen at slot 20 with offset
// 0.
TEST_F(StaticPlanTest, TheStaticStandingThereDecidesBetweenPassingOptionsElseTheDrawDoes)
{
    const auto layout = [] {
        useStands({standWith("S1", 0, {option({"KLM1", 3, {20}}), option({"KLM2", 3, {20}}), option({"KLM3", 3, {7}})})});
    };
    struct Case {
        const char* name;
        const char* standing;
        const char* type;
        bool parkedTraffic;
        // The choices gathered over all seeds. One member means that the stand's state decided,
        // two mean that the draw did.
        std::set<std::string> chosen;
    };
    const Case cases[] = {
        {"KLM2* stands there", "KLM2*", g_narrow, false, {"S1:KLM2/0"}},
        {"KLM3* stands there: its option is chosen though it does not pass", "KLM3*", g_narrow, false, {"S1:KLM3/0"}},
        {"KLM2* of another type is another aircraft", "KLM2*", g_wide, false, {"S1:KLM1/0", "S1:KLM2/0"}},
        {"a parked-traffic KLM2* does not decide: it represents KLM2", "KLM2*", g_narrow, true, {"S1:KLM1/0"}},
        {"no static", nullptr, g_narrow, false, {"S1:KLM1/0", "S1:KLM2/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::string> chosen;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            // Rebuilt for each seed, since the search marks S1 as planned and can disable an
            // option, and either would change the next result.
            layout();
            g_staticPlan.clear();
            g_staticAircraft.clear();
            if (c.standing != nullptr) {
                SimAircraft s = staticOn(3, c.standing, 1, c.type);
                s.parkedTraffic = c.parkedTraffic;
                g_staticAircraft.push_back(s);
            }
            g_threadRng.seed(seed);
            std::vector<StandCandidate> finds;
            // One pass at offset 0, without the widening or thinning of a fill, so the finds show
            // the choice on the stand itself.
            gf_searchStands(now(), false, 0, finds, {});
            for (const StandCandidate& f : finds) {
                chosen.insert("S1:" + f.cs + "/" + std::to_string(f.offset));
            }
        }
        EXPECT_EQ(chosen, c.chosen);
    }
}

// A static on a neighbouring stand blocks an option if the two types are too wide for the
// distance. It counts from the moment its creation is requested and stops counting once it is
// being removed.
TEST_F(StaticPlanTest, NeighboursHelicopterStandsAndNearPlannedStandsByCase)
{
    // S1 and its neighbour S2 stand 40 m apart.
    struct Case {
        const char* name;
        const char* optionType;
        const char* neighbourType;  // nullptr: no static on S2
        SimStatus neighbourStatus;
        bool heli;
        bool helicopters;
        // The mark a stand gets when a neighbour has been planned. It refuses the stand without
        // looking at the types: even the small aircraft is turned down.
        bool nearPlanned;
        bool planned;
    };
    const Case cases[] = {
        {"wide bodies 40 m apart touch wings", g_wide, g_wide, SimStatus::inSim, false, true, false, false},
        {"a small aircraft beside a wide body fits", g_small, g_wide, SimStatus::inSim, false, true, false, true},
        {"a neighbour still being created", g_wide, g_wide, SimStatus::creationRequested, false, true, false, false},
        {"a neighbour on its way out", g_wide, g_wide, SimStatus::beingRemoved, false, true, false, true},
        {"no static beside", g_wide, nullptr, SimStatus::inSim, false, true, false, true},
        {"a helicopter stand with HELICOPTERS off", g_small, nullptr, SimStatus::inSim, true, false, false, false},
        {"a helicopter stand with HELICOPTERS on", g_small, nullptr, SimStatus::inSim, true, true, false, true},
        {"a stand beside a planned one", g_small, nullptr, SimStatus::inSim, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Stand> stands{standWith("S1", 0, {option({"KLM1", 3, {20}, "KLM", c.optionType})}),
                                  standAt("S2", 40, 40)};
        // Neighbours are stand numbers counted from 1. There is no stand 9 here, so the search
        // also has to cope with a number that leads nowhere.
        stands[0].neighbours = {2, 9};
        stands[1].neighbours = {1};
        stands[0].heli = c.heli;
        stands[0].nearPlanned = c.nearPlanned;
        useStands(stands);
        g_parHelicopters.value = c.helicopters;
        g_staticAircraft.clear();
        if (c.neighbourType != nullptr) {
            g_staticAircraft.push_back(staticOn(3, "DLH1*", 2, c.neighbourType, c.neighbourStatus));
        }
        std::vector<StandCandidate> finds;
        gf_searchStands(now(), false, 0, finds, {});
        EXPECT_EQ(finds.size(), c.planned ? 1U : 0U);
        EXPECT_EQ(g_stands[0].planned, c.planned);
        // S2 is marked through S1's neighbour list, and only if S1 was really planned. A refused
        // stand must leave its neighbours free.
        EXPECT_EQ(g_stands[1].nearPlanned, c.planned) << "marking planned marks the neighbours";
    }
}

// An aircraft with a coupled callsign keeps its own while it is still there in the next half hour.
// Within the day its own hours tell: slot 21 after slot 20. At slot 47 the next half hour is slot
// 0 of the following day, and there another option of the same type on the stand is enough, even
// under another callsign.
TEST_F(StaticPlanTest, TheNameFollowsTheCallsignTheAircraftHasInTheNextHalfHour)
{
    struct Case {
        const char* name;
        std::int32_t slot;
        OptionOf option;
        std::vector<OptionOf> others;
        bool useCs;
    };
    const Case cases[] = {
        {"no coupled callsign", 20, {"ABC12", 3, {20}}, {}, true},
        {"still there in the next half hour", 20, {"ABC12", 3, {20, 21}, "KLM", g_narrow, "", "DEF34"}, {}, true},
        {"gone in the next half hour", 20, {"ABC12", 3, {20}, "KLM", g_narrow, "", "DEF34"}, {}, false},
        {"at midnight, there the next day", 47, {"ABC12", 3, {47}, "KLM", g_narrow, "", "DEF34"},
         {{"XYZ1", 4, {0}}}, true},
        {"at midnight, another type the next day", 47, {"ABC12", 3, {47}, "KLM", g_narrow, "", "DEF34"},
         {{"XYZ1", 4, {0}, "KLM", g_wide}}, false},
        {"at midnight, the next day later", 47, {"ABC12", 3, {47}, "KLM", g_narrow, "", "DEF34"}, {{"XYZ1", 4, {1}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setNow(3, c.slot);
        std::vector<StandOption> options{option(c.option)};
        for (const OptionOf& o : c.others) {
            options.push_back(option(o));
        }
        useStands({standWith("S1", 0, options)});
        std::vector<StandCandidate> finds;
        gf_searchStands(now(), false, 0, finds, {});
        // The added options belong to day 4 and cannot fit on day 3, so they affect useCs without
        // becoming finds themselves.
        ASSERT_EQ(finds.size(), 1U);
        EXPECT_EQ(finds[0].cs, "ABC12");
        EXPECT_EQ(finds[0].useCs, c.useCs);
    }
}

// Soft options are searched after the real ones fall short, starting again from the current half
// hour. The real search finds KLM1 and runs on to 47 for a second; the soft one then finds KLM2 at
// offset 1. Either setting is enough to allow it.
TEST_F(StaticPlanTest, SoftOptionsFillWhatRealOnesLeave)
{
    struct Case {
        const char* name;
        bool parkSoft;
        bool parkFake;
        std::vector<std::string> plan;
    };
    const Case cases[] = {
        {"PARK_SOFT", true, false, {"S1:KLM1/0", "S2:KLM2/1"}},
        {"PARK_FAKE", false, true, {"S1:KLM1/0", "S2:KLM2/1"}},
        {"neither", false, false, {"S1:KLM1/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartLog();
        g_staticPlan.clear();
        // Cleared by hand for each case, or the true left by a soft fill would still be there in
        // the case that expects false.
        g_window.softOptionsUsed = false;
        g_parParkSoft.value = c.parkSoft;
        g_parParkFake.value = c.parkFake;
        useStands({standWith("S1", 0, {option({"KLM1", 3, {20}})}),
                   standWith("S2", 200, {option({"KLM2", 3, {19}, "KLM", g_narrow, "", "", true})})});
        fill(2);
        EXPECT_EQ(planTexts(), c.plan);
        const bool soft = c.plan.size() == 2;
        EXPECT_EQ(g_window.softOptionsUsed.load(), soft);
        EXPECT_EQ(g_realFitReach, 47) << "the real search went to MAX_FIT";
        EXPECT_EQ(g_softFitReach, soft ? 1 : -1);
        EXPECT_EQ(logHas("1 soft position found, Max fit=24 hours, day 3, hh:20 or 10.5 hrs fit: 1 hour"), soft);
    }
}

// Slots run from 0 to 47, so 48 makes the test of the option's hours throw. The search catches
// this itself, logs the day, slot and offset, and returns without a find, so the caller carries
// on.
TEST_F(StaticPlanTest, AFailureInAPassEndsThatPassWithAWarning)
{
    useStands({standWith("S1", 0, {option({"KLM1", 3, {20}})})});
    std::vector<StandCandidate> finds;
    // A half hour past the day's last cannot be tested in an option's half hours.
    gf_searchStands(WeekSlot{3, 48}, false, 0, finds, {});
    EXPECT_TRUE(finds.empty());
    EXPECT_TRUE(logContains("===> exception in lf_searchStands, day: day=3 hh=48, offset 0: "));
}

// The plan is ordered by falling offset because creation takes entries from its end: S1 at offset
// 0 comes last in the list and is created first.
TEST_F(StaticPlanTest, TheFirstPlanSortsTheClosestFitsToBeCreatedFirstAndLocksTheControls)
{
    // S4 is the reserved stand and the user's aircraft stands on S5: neither gets a static.
    useStands({standWith("S1", 0, {option({"KLM1", 3, {20}})}), standWith("S2", 200, {option({"KLM2", 3, {18}})}),
               standWith("S3", 400, {option({"KLM3", 3, {19}})}), standWith("S4", 600, {option({"KLM4", 3, {20}})}),
               standWith("S5", 800, {option({"KLM5", 3, {20}})})});
    {
        // Each lock has a block of its own and is released before the plan is calculated.
        const std::lock_guard lock(g_standsMutex);
        g_reservedStand = "S4";
    }
    {
        const std::lock_guard lock(g_userAircraftMutex);
        g_userAircraft.latitude = g_stands[4].lat;
        g_userAircraft.longitude = g_stands[4].lon;
    }
    g_userOnGround = true;
    g_parParkingPercentage.value = 80;  // 4 of 5 stands
    // These two values are left over from an earlier plan on purpose, to show that a first plan
    // resets them to -1 and false.
    g_window.meanStaticHours = 2.5F;
    g_window.softOptionsUsed = true;
    gf_calculateStaticParking();
    EXPECT_EQ(planTexts(), (std::vector<std::string>{"S2:KLM2/2", "S3:KLM3/1", "S1:KLM1/0"}));
    EXPECT_TRUE(g_stands[3].reserved);
    EXPECT_TRUE(g_stands[4].reserved);
    EXPECT_TRUE(g_parkingControlsLocked.load());
    EXPECT_EQ(g_window.maxPark.load(), 4);
    EXPECT_EQ(g_window.meanStaticHours.load(), -1.0F);
    EXPECT_FALSE(g_window.softOptionsUsed.load());
    EXPECT_TRUE(logHas("10:05:00 (utc) It is day 3 (Wednesday), 10.5 hours"));
    EXPECT_TRUE(logHas("0 parking positions from PT"));
    // Four are wanted and three can be found, as two of the five stands are reserved. The search
    // therefore runs through all 48 half hours and logs 24 as its fit, although the last find was
    // at offset 2.
    EXPECT_TRUE(logHas("3 real positions found, Max fit=24 hours, day 3, hh:20 or 10.5 hrs fit: 24 hour"));
    // The share is taken of all five stands, the reserved ones included: 3 of 5 is 60 %.
    EXPECT_TRUE(logHas("3 positions (60% vs wanted 80%, with Max fit=24 hours)"));
}

// Stale marks would keep both stands out, and the old callsign would block KLM1. After the reset
// S1 can be planned, while KLM2 is still refused, now because it is among the live callsigns just
// collected.
TEST_F(StaticPlanTest, TheFirstPlanStartsFromClearedMarksAndSeenIds)
{
    useStands({standWith("S1", 0, {option({"KLM1", 3, {20}})}), standWith("S2", 200, {option({"KLM2", 3, {20}})})});
    g_stands[0].planned = true;
    g_stands[1].reserved = true;
    g_seenLiveCallsigns = {"KLM1"};  // from an earlier collection
    g_rtTrafficClient.liveCallsigns = {"KLM2"};
    g_rtTrafficClient.collectIds = true;
    g_staticPlan.push_back(learnedEntry(2, "OLD1"));
    gf_calculateStaticParking();
    // OLD1 is gone as well: a first plan replaces the entries it finds and does not add to them.
    EXPECT_EQ(planTexts(), std::vector<std::string>{"S1:KLM1/0"});
    EXPECT_EQ(g_seenLiveCallsigns, std::set<std::string>{"KLM2"});
    EXPECT_FALSE(g_rtTrafficClient.collectIds.load()) << "the collection ends";
}

TEST_F(StaticPlanTest, AnEmptyPlanIsLoggedAndUnlocksTheControls)
{
    // Slot 30 lies after the current slot 20. Going back 47 half hours does pass a slot 30, but
    // that of day 2, so this option for day 3 never fits.
    useStands({standWith("S1", 0, {option({"KLM1", 3, {30}})})});
    // Locked beforehand, so that the last check proves an unlocking and not just a value that was
    // false from the start.
    g_parkingControlsLocked = true;
    gf_calculateStaticParking();
    EXPECT_TRUE(g_staticPlan.empty());
    EXPECT_TRUE(logHas("no parking positions found"));
    EXPECT_FALSE(g_parkingControlsLocked.load());
}

}  // namespace
