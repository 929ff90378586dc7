// The parked aircraft of the park airport: their counts and mean hours, the
// list of parked live aircraft with ageing, the parking maximum, the
// reserved stand kept clear and static doubles of live aircraft removed.

#include "airports/stand_fixture.h"
#include "traffic/traffic_fixture.h"

#include "airports/parked/max_park.h"
#include "airports/parked/parked_counts.h"
#include "airports/parked/parked_live_list.h"
#include "airports/parked/parked_live_ranking.h"
#include "airports/parked/reserved_stand_occupant.h"
#include "airports/parked/static_twin_removal.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/clock.h"
#include "foundation/time/system_ticks.h"
#include "foundation/time/week_slot.h"
#include "window_state/main_window.h"

#include <chrono>
#include <string>
#include <vector>

using namespace traffic_test;
using namespace stands_test;

namespace {

// Monday 2 June 2025, 12:00 UTC: day 1, half hour 24.
const SystemTime lf_now = SystemTime(std::chrono::seconds(1748865600));
// The same moment as lf_now: 12 hours are 24 half hours. The two must change together, because
// parking minutes are measured from the clock and mean hours from the slots.
constexpr WeekSlot lf_nowSlot{1, 24};

// Fixes the time and puts the settings, the parking maximum and three stands at known values, so
// that a test needs to fill just the aircraft lists. The helpers make aircraft already parked on a
// stand, and removedOf reads the outcome from their status.
class ParkedBookkeepingTest : public TrafficTest {
protected:
    void SetUp() override
    {
        TrafficTest::SetUp();
        gf_setTestClock(lf_now);
        // The current slot is a global of its own and is set beside the clock, in packed form.
        g_weekSlotNow = lf_nowSlot.packed();
        g_parWeek.value = false;
        g_parInitialLoadOnly.value = false;
        g_parRtParktrafficOnly.value = false;
        // Zero means that there is no parking maximum.
        g_window.maxPark = 0;
        g_parkedLiveList.clear();
        // Aircraft refer to these stands by number, in this order: A1 is 1, A2 is 2 and A3 is 3.
        useStands({standAt("A1", 0, 20), standAt("A2", 60, 20), standAt("A3", 120, 20)});
    }
    // The settings, the window and the clock outlive a test, so they are put back here. An empty
    // optional ends the fixed time.
    void TearDown() override
    {
        g_parkedLiveList.clear();
        g_window.maxPark = 0;
        g_parInitialLoadOnly.value = false;
        g_parRtParktrafficOnly.value = false;
        gf_setTestClock(std::nullopt);
        TrafficTest::TearDown();
    }

    // A live aircraft parked on a stand for so many minutes (in the simulator).
    static AiAircraft parked(std::int32_t key, const std::string& callsign, std::int32_t stand, double minutes,
                             std::int32_t category = 2)
    {
        // The key also serves as the simulator's id, so aircraft with different keys stay distinct
        // there too.
        AiAircraft a = live(key, callsign, SimStatus::inSim, static_cast<std::uint32_t>(key));
        a.motionState = MotionState::parked;
        a.standId = stand;
        a.category = category;
        // Counted back from the fixed time. The minutes are a double so that 90.5 keeps its half
        // minute in ticks.
        a.parkedSince =
            gf_systemTicks(lf_now) - static_cast<std::int64_t>(minutes * static_cast<double>(g_systemTicksPerMinute));
        // The slot is now, whatever the minutes say. Ageing goes by parkedSince and the mean hours
        // by this slot, so a test of the mean has to set the slot itself.
        a.parkedSlot = lf_nowSlot;
        return a;
    }
    // A static has no parking minutes, only the slot it has been parked since. The status can be
    // changed to make one that still waits for its creation.
    static SimAircraft parkedStatic(std::int32_t key, const std::string& callsign, std::int32_t stand,
                                    const WeekSlot& slot, SimStatus status = SimStatus::inSim)
    {
        SimAircraft s = staticAircraft(key, callsign, status, static_cast<std::uint32_t>(key));
        s.standId = stand;
        s.parkedSlot = slot;
        return s;
    }
    // The callsigns of the aircraft of a list whose removal has started.
    template <class Aircraft>
    static std::vector<std::string> removedOf(const std::vector<Aircraft>& list)
    {
        // A removal first marks the aircraft and leaves it in the list. The names therefore come
        // in list order, which says nothing about the order of removal.
        std::vector<std::string> names;
        for (const Aircraft& a : list) {
            if (a.simStatus == SimStatus::beingRemoved) {
                names.push_back(a.callsign);
            }
        }
        return names;
    }
    static std::vector<std::string> removedLive() { return removedOf(g_liveAircraft); }
    static std::vector<std::string> removedStatics() { return removedOf(g_staticAircraft); }
};

TEST_F(ParkedBookkeepingTest, CountsAndMeanHoursOnThePanel)
{
    // The arguments are the sum of half hours and the number of aircraft. The mean is sum / count
    // / 2 + 0.5, so 4 and 2 give 1.5, and 1 and 1 give 1.0. With no aircraft the result is 0,
    // without the added half hour.
    EXPECT_FLOAT_EQ(gf_meanParkedHours(4, 2), 1.5F);
    EXPECT_FLOAT_EQ(gf_meanParkedHours(0, 0), 0.0F);
    EXPECT_FLOAT_EQ(gf_meanParkedHours(1, 1), 1.0F);

    // Statics planned now and 4 half hours ago; one still waiting to be created is not counted.
    g_staticAircraft = {parkedStatic(1, "S1*", 1, lf_nowSlot), parkedStatic(2, "S2*", 2, WeekSlot{1, 20}),
                        parkedStatic(3, "S3*", 3, WeekSlot{1, 0}, SimStatus::creationRequested)};
    g_staticAircraft[1].simStatus = SimStatus::beingRemoved;  // still on its stand
    // S1* has stood for 0 half hours and S2* for 4, so the mean is 4 / 2 / 2 + 0.5 = 1.5. Had S3*
    // been counted, its 24 half hours would have raised it to about 5.2.
    EXPECT_EQ(gf_countStatics(true), 2);
    EXPECT_FLOAT_EQ(g_window.meanStaticHours.load(), 1.5F);

    // Shown only when changed.
    ui::headless::clearCalls();
    // Same count and same mean as before, so the panel must not be repainted.
    EXPECT_EQ(gf_countStatics(true), 2);
    EXPECT_EQ(repaints(WindowArea::ParkPanel), 0);
    // WEEK on: the static mean is left as it is; without showMean too.
    g_parWeek.value = true;
    // S3* and S2* go, leaving the one parked just now. Its mean would be 0.5, so a value still at
    // 1.5 shows that it was not written.
    g_staticAircraft.pop_back();
    g_staticAircraft.pop_back();
    EXPECT_EQ(gf_countStatics(true), 1);
    EXPECT_FLOAT_EQ(g_window.meanStaticHours.load(), 1.5F);
    g_parWeek.value = false;
    EXPECT_EQ(gf_countStatics(false), 1);
    EXPECT_FLOAT_EQ(g_window.meanStaticHours.load(), 1.5F);
    // With WEEK off and the mean asked for, the value finally follows: 0 half hours for one static
    // give 0.5.
    EXPECT_EQ(gf_countStatics(true), 1);
    EXPECT_FLOAT_EQ(g_window.meanStaticHours.load(), 0.5F);
    // One repaint over the four calls since clearCalls: the last of them is the one that changed
    // the mean.
    EXPECT_EQ(repaints(WindowArea::ParkPanel), 1);

    // Parked live aircraft: parked and in the simulator.
    g_liveAircraft = {parked(20001, "KLM1", 1, 10), parked(20002, "KLM2", 2, 10), live(20003, "KLM3", SimStatus::inSim)};
    // Six half hours before slot 24. KLM1 keeps the current slot and adds 0 to the sum.
    g_liveAircraft[1].parkedSlot = WeekSlot{1, 18};
    EXPECT_EQ(gf_countParkedLive(true), 2);
    EXPECT_FLOAT_EQ(g_window.meanLiveParkHours.load(), 2.0F);  // (0 + 6) / 4 + 0.5
    g_liveAircraft.clear();
    // An empty list must set the mean back to 0; otherwise the last value would remain on the
    // panel.
    EXPECT_EQ(gf_countParkedLive(true), 0);
    EXPECT_FLOAT_EQ(g_window.meanLiveParkHours.load(), 0.0F);
}

// A parked live aircraft either gets into the list or, past the limit of its category, has its
// removal started. The table tries both sides of the limits and the two exceptions.
TEST_F(ParkedBookkeepingTest, TheParkedLiveListAgesOutLongStays)
{
    struct Case {
        const char* name;
        std::int32_t category;
        double minutes;
        bool moving;
        bool initialLoadOnly;
        bool listed;
        std::int32_t listedMinutes;
    };
    // Whole minutes are compared: 90.5 counts as 90 and stays, 91 goes. Category 3 is still kept
    // at 120 minutes, where category 2 would be long gone. INITIAL_LOAD_ONLY lifts the limit, and
    // an aircraft that still moves is listed with 0 minutes even after 500.
    const Case cases[] = {
        {"heavy at 120 min stays", 3, 120, false, false, true, 120},
        {"heavy at 181 min goes", 3, 181, false, false, false, 0},
        {"large at 90 min stays", 2, 90.5, false, false, true, 90},
        {"large at 91 min goes", 2, 91, false, false, false, 0},
        {"large at 91 min stays with INITIAL_LOAD_ONLY", 2, 91, false, true, true, 91},
        {"still receiving positions: 0 minutes, never aged", 2, 500, true, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_parkedLiveList.clear();
        g_parInitialLoadOnly.value = c.initialLoadOnly;
        g_liveAircraft = {parked(20001, "KLM1", 2, c.minutes, c.category)};
        // Set after the helper, which makes an aircraft that is parked for the given time but
        // leaves this flag alone.
        g_liveAircraft[0].moving = c.moving;
        gf_buildParkedLiveList();
        // Listed and removed exclude each other, so the two sizes add up to one in each case. The
        // check also guards the access to the first entry.
        ASSERT_EQ(g_parkedLiveList.size(), c.listed ? 1u : 0u);
        EXPECT_EQ(removedLive().size(), c.listed ? 0u : 1u);
        if (c.listed) {
            EXPECT_EQ(g_parkedLiveList[0].callsign, "KLM1");
            EXPECT_EQ(g_parkedLiveList[0].standNumber, 2);
            EXPECT_EQ(g_parkedLiveList[0].minutes, c.listedMinutes);
        }
    }
    // Sorted by minutes, the longest parked last; aircraft not parked are not listed.
    g_parInitialLoadOnly.value = false;
    g_parkedLiveList.clear();
    // Given as 50, 5 and 30 minutes, so that the list has to be sorted and cannot simply keep the
    // order of the aircraft.
    g_liveAircraft = {parked(20001, "KLM1", 1, 50), parked(20002, "KLM2", 2, 5), live(20003, "KLM3", SimStatus::inSim),
                      parked(20004, "KLM4", 3, 30)};
    gf_buildParkedLiveList();
    std::vector<std::string> order;
    for (const ParkedLiveEntry& e : g_parkedLiveList) {
        order.push_back(e.callsign);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"KLM2", "KLM4", "KLM1"}));
}

// Removes a given number of parked live aircraft, starting with the one that has stood longest.
TEST_F(ParkedBookkeepingTest, TheSurplusGoesLongestParkedFirst)
{
    struct Case {
        std::int32_t count;
        std::vector<std::string> removed;
    };
    // The parking times are 60 minutes for KLM2, 40 for KLM1 and 20 for KLM3. Two removals take
    // KLM2 and KLM1, named here in list order. A count of 9 is more than there are: the three
    // parked ones go and KLM4, which is not parked, stays.
    const Case cases[] = {{0, {}}, {1, {"KLM2"}}, {2, {"KLM1", "KLM2"}}, {9, {"KLM1", "KLM2", "KLM3"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        g_liveAircraft = {parked(20001, "KLM1", 1, 40), parked(20002, "KLM2", 2, 60), parked(20003, "KLM3", 3, 20),
                          live(20004, "KLM4", SimStatus::inSim)};
        gf_removeSurplusParkedLive(c.count);
        EXPECT_EQ(removedLive(), c.removed);
    }
    // The log is not restarted between the cases, so these texts may come from any round that
    // removed KLM2.
    EXPECT_TRUE(logContains("live parked KLM2"));
    EXPECT_TRUE(logContains(" at A2 removed"));
}

// The live aircraft, the statics and n more are held against the maximum. Live aircraft go when
// they alone with n exceed it, and a static when the whole sum does.
TEST_F(ParkedBookkeepingTest, TheParkingMaximum)
{
    struct Case {
        const char* name;
        std::int32_t max;
        std::int32_t liveParked;
        std::int32_t statics;
        // Aircraft still to be added to the count: 1 for one about to park, 0 when it is already
        // among the parked.
        std::int32_t n;
        bool initialLoadOnly;
        bool parkTrafficOnly;
        std::vector<std::string> removedLive;
        std::vector<std::string> removedStatics;
    };
    // With maximum 5, 5 live and 1 more are one too many, so L2 goes; the statics are over it as
    // well, but a single call takes one of them. With maximum 8 the sum 5 + 2 + 1 just fits. With
    // 7 it does not, yet 5 + 1 live aircraft do, so the static alone goes. Without a maximum a
    // static still goes, but no live aircraft.
    const Case cases[] = {
        {"max 5, 5 parked, 2 statics, one more", 5, 5, 2, 1, false, false, {"L2"}, {"S1*"}},
        {"max 5, 5 parked, one arrived and counted", 5, 5, 0, 0, false, false, {}, {}},
        {"max 8: statics fit", 8, 5, 2, 1, false, false, {}, {}},
        {"max 7: only the static goes", 7, 5, 2, 1, false, false, {}, {"S1*"}},
        {"no maximum: no live aircraft goes, the earliest static does", 0, 5, 2, 1, false, false, {}, {"S1*"}},
        {"no maximum and no statics: nothing", 0, 5, 0, 1, false, false, {}, {}},
        {"INITIAL_LOAD_ONLY keeps the live aircraft", 5, 5, 2, 1, true, false, {}, {"S1*"}},
        {"RT_PARKTRAFFIC_ONLY: nothing", 5, 5, 2, 1, false, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_window.maxPark = c.max;
        g_parInitialLoadOnly.value = c.initialLoadOnly;
        g_parRtParktrafficOnly.value = c.parkTrafficOnly;
        g_liveAircraft.clear();
        // The parking times are 10, 80, 12, 13 and 14 minutes. L2 is second in the list, so
        // picking the first or the last would fail.
        for (std::int32_t i = 0; i < c.liveParked; ++i) {
            // L2 is the longest parked.
            g_liveAircraft.push_back(parked(20001 + i, "L" + std::to_string(i + 1), 1, i == 1 ? 80 : 10 + i));
        }
        g_staticAircraft.clear();
        if (c.statics > 0) {
            // The earlier one, S1*, stands second in the list, so the choice must follow the slots
            // and not the position.
            g_staticAircraft = {parkedStatic(2, "S2*", 2, WeekSlot{1, 22}), parkedStatic(1, "S1*", 3, WeekSlot{1, 10})};
        }
        gf_enforceMaxPark(c.n);
        EXPECT_EQ(removedLive(), c.removedLive);
        EXPECT_EQ(removedStatics(), c.removedStatics);
    }
    EXPECT_TRUE(logHas("A1: L2       max park exceeded, removed"));
}

// A slot holds a weekday and a half hour but no date, so it can only be compared by how long ago
// it was, counted back from now within one week.
TEST_F(ParkedBookkeepingTest, StaticsOverSeveralDaysSortByTheirTimeBackFromNow)
{
    // Parked Saturday, Sunday, Monday and late last Monday: "later than" has no order
    // over these (Monday > Sunday > Saturday > Monday); the time back from now has.
    g_window.maxPark = 0;
    g_staticAircraft.clear();
    // In half hours back from Monday slot 24: MON* 4, MON2* 22, SUN* 32, SUN2* 70, SAT2* 73, SAT*
    // 90, FRI* 124 and TUE* 302. Sunday is day 7, so SUN* is 24 + 48 - 40 = 32.
    const std::vector<std::pair<std::string, WeekSlot>> slots = {
        {"SUN*", {7, 40}}, {"MON*", {1, 20}}, {"SAT*", {6, 30}}, {"MON2*", {1, 2}},
        {"TUE*", {2, 10}},  // a week ago, all but a day
        {"SUN2*", {7, 2}}, {"FRI*", {5, 44}}, {"SAT2*", {6, 47}}};
    std::int32_t key = 1;
    // Three rounds give 24 statics with each slot three times, so the sorting also meets equal
    // entries.
    for (int round = 0; round < 3; ++round) {
        for (const auto& [name, slot] : slots) {
            g_staticAircraft.push_back(parkedStatic(key, name + std::to_string(round), 1, slot));
            // The earliest ones wait for their creation, so the first call can sort the list
            // without removing anything.
            g_staticAircraft.back().simStatus = name == "TUE*" ? SimStatus::creationRequested : SimStatus::inSim;
            ++key;
        }
    }
    gf_enforceMaxPark(0);
    std::vector<std::string> order;
    for (const SimAircraft& s : g_staticAircraft) {
        // Cuts off the digit of the round. Entries with equal slots may come in any order among
        // themselves.
        order.push_back(s.callsign.substr(0, s.callsign.size() - 1));
    }
    const std::vector<std::string> names{"MON*", "MON2*", "SUN*", "SUN2*", "SAT2*", "SAT*", "FRI*", "TUE*"};
    ASSERT_EQ(order.size(), 24u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Each name fills three places in a row: indexes 0 to 2 belong to MON*, 3 to 5 to MON2*.
        EXPECT_EQ(order[i], names[i / 3]) << i;
    }
    EXPECT_TRUE(removedStatics().empty()) << "the earliest is still waiting for its creation";
    // The sorted list ends with the earliest static. Once it is in the simulator, the next call
    // can remove it, and no other one with it.
    g_staticAircraft.back().simStatus = SimStatus::inSim;
    gf_enforceMaxPark(0);
    EXPECT_EQ(removedStatics().size(), 1u);
    EXPECT_EQ(removedStatics()[0].substr(0, 4), "TUE*");
}

// One call clears one occupant. A static in the simulator is taken first, and a live aircraft only
// when there is no such static on the stand.
TEST_F(ParkedBookkeepingTest, TheReservedStandIsKeptClear)
{
    struct Case {
        const char* name;
        const char* reserved;
        std::vector<SimAircraft> statics;
        std::vector<std::string> removedStatics;
        std::vector<std::string> removedLive;
    };
    // In the first case S2* and S3* both stand on A2 and the first in the list goes. In the second
    // KLM2 and KLM3 are both there and again the first goes. An unknown stand id matches nobody,
    // so nothing is removed.
    const Case cases[] = {
        {"a static on it goes, the live aircraft stays",
         "A2",
         {parkedStatic(1, "S1*", 1, lf_nowSlot), parkedStatic(2, "S2*", 2, lf_nowSlot), parkedStatic(3, "S3*", 2, lf_nowSlot)},
         {"S2*"},
         {}},
        {"a static waiting for its creation does not count: the live one goes",
         "A2",
         {parkedStatic(2, "S2*", 2, lf_nowSlot, SimStatus::creationRequested)},
         {},
         {"KLM2"}},
        {"a reserved stand the airport does not have", "Z9", {parkedStatic(2, "S2*", 2, lf_nowSlot)}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reserved stand is given by its id while the aircraft carry stand numbers: A2 has to
        // be found as number 2.
        g_reservedStand = c.reserved;
        g_staticAircraft = c.statics;
        // Built anew for each case, because a removal leaves its mark on the aircraft.
        g_liveAircraft = {parked(20001, "KLM1", 1, 10), parked(20002, "KLM2", 2, 10), parked(20003, "KLM3", 2, 10)};
        gf_removeReservedStandOccupant();
        EXPECT_EQ(removedStatics(), c.removedStatics);
        EXPECT_EQ(removedLive(), c.removedLive);
    }
    // TearDown of this class does not touch this global, so it is emptied here for the tests that
    // follow.
    g_reservedStand.clear();
}

// A static carries the callsign of its live twin with a star behind it: KLM1* is the double of
// KLM1. Both the live aircraft and the static must be in the simulator, and the live one on the
// ground.
TEST_F(ParkedBookkeepingTest, AStaticDoubleOfALiveAircraftOnTheGroundGoes)
{
    struct Case {
        const char* name;
        bool onGround;
        SimStatus liveStatus;
        std::vector<std::string> removed;
    };
    const Case cases[] = {
        {"on the ground: the first double in the simulator", true, SimStatus::inSim, {"KLM1*b"}},
        {"in the air: none", false, SimStatus::inSim, {}},
        {"not yet in the simulator: none", true, SimStatus::creationRequested, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first double still waits for its creation and is passed over; the second goes and
        // the third stays, as one call removes one.
        g_staticAircraft = {parkedStatic(1, "KLM1*", 1, lf_nowSlot, SimStatus::creationRequested),
                            parkedStatic(2, "KLM1*", 2, lf_nowSlot), parkedStatic(3, "KLM1*", 3, lf_nowSlot)};
        // The three share the twin name; the result tells them apart by place.
        AiAircraft a = live(20001, "KLM1", c.liveStatus, 5);
        a.onGround = c.onGround;
        gf_removeStaticTwinOfLive(a);
        std::vector<std::string> removed;
        for (std::size_t i = 0; i < g_staticAircraft.size(); ++i) {
            if (g_staticAircraft[i].simStatus == SimStatus::beingRemoved) {
                // Index 1 is the expected double. A removal at another place gets the other name
                // and makes the comparison fail.
                removed.push_back(i == 1 ? "KLM1*b" : "KLM1*c");
            }
        }
        EXPECT_EQ(removed, c.removed);
    }
    // The registration makes a double too; an empty one never does.
    g_staticAircraft = {parkedStatic(1, "OTHER*", 1, lf_nowSlot), parkedStatic(2, "OTHER2*", 2, lf_nowSlot)};
    // Neither callsign belongs to KLM1, so a match can come from the registration alone.
    g_staticAircraft[0].registration = "";
    g_staticAircraft[1].registration = "PH-BXA";
    AiAircraft a = live(20001, "KLM1", SimStatus::inSim, 5);
    a.onGround = true;
    gf_removeStaticTwinOfLive(a);
    EXPECT_TRUE(removedStatics().empty());
    // The same live aircraft again, now with the registration of the second static: that one goes,
    // and the one with the empty registration stays.
    a.registration = "PH-BXA";
    gf_removeStaticTwinOfLive(a);
    EXPECT_EQ(removedStatics(), (std::vector<std::string>{"OTHER2*"}));
}

}  // namespace
