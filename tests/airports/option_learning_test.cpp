/*
 * Checks how aircraft seen on or near stands become stand options. Real options come from
 * gf_addRealOption(), called for an arrival or a departure on a known stand; soft ones come from
 * gf_learnSoftOption(), which passes the park-slot guard, guesses a stand and learns there, or
 * from the calls beneath it. The tests watch the state these share: options and sightings in
 * g_stands, the entries of g_aircraftParkSlots and the count g_learnChanges. Sightings tie calls
 * together, since a departure fills the half hours back to the sighting an arrival recorded. A
 * stand number in a call is one more than its index in g_stands.
 */
#include "airports/files/learned_file_path.h"
#include "airports/files/parking_file_writer.h"
#include "airports/learning/coupled_callsigns.h"
#include "airports/learning/option_learning.h"
#include "airports/learning/park_slots.h"
#include "airports/learning/soft_learning.h"
#include "airports/park/park_file_load.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/clock.h"
#include "foundation/time/traffic_clock.h"
#include "learning_fixture.h"
#include "platform/ui/headless/headless_ui.h"
#include "window_state/main_window.h"
#include "window_state/window_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ztest::halfHours;
using ztest::option;

namespace {

constexpr std::int32_t lf_hexId = 0x484506;
constexpr double lf_degPerNm = 1.0 / 60.0;  // along a meridian of this sphere

// What live traffic does on a stand.
enum class Seen { arrives, createdParked, leaves };

// One call on the stand. The steps of a scenario run in order on the same stand, so a later step
// builds on the options and the sighting left by the earlier ones.
struct Step {
    Seen seen;
    WeekSlot key;
    bool learned;  // gf_addRealOption's result
};

// What an option of the stand holds afterwards.
struct Expected {
    std::int32_t id;
    std::int32_t day;
    HalfHourSet bits;
    std::string cs = "KLM1";
};

// An arrival and an aircraft created parked make the same call; a departure differs by setting
// both flags. The result tells whether something was learned, which is false for a half hour the
// option already holds.
bool lf_see(const AircraftRecord& aircraft, Seen seen, const WeekSlot& key)
{
    const bool leaving = seen == Seen::leaves;
    return gf_addRealOption(1, aircraft, leaving, key, leaving);
}

}  // namespace

class OptionLearningTest : public ztest::LearningTest {};

TEST_F(OptionLearningTest, RealOptionsFromArrivingAndLeavingAircraft)
{
    struct Scenario {
        const char* name;
        std::vector<StandOption> before;  // the stand's options, learned unless said
        std::vector<Step> steps;
        std::vector<Expected> after;
        // Whether the aircraft still has a real sighting on the stand after the last step. A
        // departure that extends an option uses the sighting up, while one that has to create an
        // option leaves it.
        bool sightingLeft;
        std::int32_t changes;
        // Turned into learned = false for the options in before, which learning must then leave
        // alone.
        bool archived = false;
    };
    // A departure fills the gap when the sighting is at most five half hours old: 20 to 25 is
    // filled, 20 to 26 just gains its end point. The distance runs across midnight and the week's
    // end, so Monday 46 to Tuesday 1 is 48 - 46 + 1 = 3, and so is Sunday 47 to Monday 2. Half
    // hours before midnight go to the old day's option, later ones to the new day's. A filled stay
    // counts as one change, however many half hours it adds.
    const Scenario scenarios[] = {
        {"an arrival creates an option and a sighting", {}, {{Seen::arrives, {2, 20}, true}},
         {{1, 2, halfHours({20})}}, true, 1},
        {"leaving three half hours later fills the stay",
         {},
         {{Seen::arrives, {2, 20}, true}, {Seen::leaves, {2, 23}, true}},
         {{1, 2, halfHours({20, 21, 22, 23})}},
         false,
         2},
        {"leaving six half hours later fills nothing",
         {},
         {{Seen::arrives, {2, 20}, true}, {Seen::leaves, {2, 26}, true}},
         {{1, 2, halfHours({20, 26})}},
         false,
         2},
        {"created parked and leaving five half hours later",
         {},
         {{Seen::createdParked, {2, 20}, true}, {Seen::leaves, {2, 25}, true}},
         {{1, 2, halfHours({20, 21, 22, 23, 24, 25})}},
         false,
         2},
        {"an existing option: the arrival records no sighting and the departure fills nothing",
         {option("PH-BXB", "KLM", "B738", 2, {5}, "KLM1")},
         {{Seen::arrives, {2, 20}, true}, {Seen::leaves, {2, 23}, true}},
         {{1, 2, halfHours({5, 20, 23})}},
         false,
         2},
        {"a second arrival the same day extends the option",
         {},
         {{Seen::arrives, {2, 20}, true}, {Seen::arrives, {2, 30}, true}},
         {{1, 2, halfHours({20, 30})}},
         true,
         2},
        {"another day is another option",
         {},
         {{Seen::arrives, {2, 20}, true}, {Seen::arrives, {3, 20}, true}},
         {{1, 2, halfHours({20})}, {2, 3, halfHours({20})}},
         true,
         2},
        {"an archived option is left as it is",
         {option("PH-BXB", "KLM", "B738", 2, {5}, "KLM1")},
         {{Seen::arrives, {2, 20}, false}, {Seen::leaves, {2, 23}, false}},
         {{1, 2, halfHours({5})}},
         false,
         0,
         true},
        {"leaving in the half hour of the arrival",
         {},
         {{Seen::arrives, {2, 20}, true}, {Seen::leaves, {2, 20}, false}},
         {{1, 2, halfHours({20})}},
         false,
         1},
        {"a disabled option is not extended",
         {option("PH-BXB", "KLM", "B738", 2, {5}, "KLM1")},
         {{Seen::arrives, {2, 20}, true}},
         {{0, 2, halfHours({5})}, {2, 2, halfHours({20})}},
         true,
         1},
        // The sighting at 46 stays the key of the stay; a key earlier in the same day is no short stay.
        {"a same-day key before the sighting fills nothing",
         {},
         {{Seen::arrives, {2, 46}, true}, {Seen::leaves, {2, 1}, true}},
         {{1, 2, halfHours({1, 46})}},
         false,
         2},
        // Monday 46 to Tuesday 1, with Tuesday's option of an earlier week: Monday's 47 goes to Monday's
        // option, Tuesday's 0 to Tuesday's.
        {"a stay across midnight",
         {option("PH-BXB", "KLM", "B738", 2, {30}, "KLM1")},
         {{Seen::arrives, {1, 46}, true}, {Seen::leaves, {2, 1}, true}},
         {{1, 2, halfHours({0, 1, 30})}, {2, 1, halfHours({46, 47})}},
         false,
         2},
        // Sighted last at Sunday 47: Monday's 0 and 1 are Monday's, not the Sunday option's.
        {"from Sunday 47 to Monday",
         {option("PH-BXB", "KLM", "B738", 1, {30}, "KLM1")},
         {{Seen::arrives, {7, 47}, true}, {Seen::leaves, {1, 2}, true}},
         {{1, 1, halfHours({0, 1, 2, 30})}, {2, 7, halfHours({47})}},
         false,
         2},
        {"without an option of the new day the leaving day gets one",
         {},
         {{Seen::arrives, {1, 46}, true}, {Seen::leaves, {2, 1}, true}},
         {{1, 1, halfHours({46})}, {2, 2, halfHours({1})}},
         true,  // the Monday sighting stays: a new option keeps an existing sighting
         2},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        resetStands();
        g_learnChanges = 0;
        // The window keeps its own copy of the count, which is compared with g_learnChanges at the
        // end, so both have to start at 0.
        gf_showLearnUpdates(0);
        g_stands[0].options = numbered(s.before, !s.archived);
        // An id of 0 disables an option. numbered() counts from 1 and cannot produce it, so this
        // scenario is picked out by its name; renaming it in the table alone would break the case.
        if (std::string(s.name) == "a disabled option is not extended") {
            g_stands[0].options[0].id = 0;
        }
        // The registration is the one used by the options in before, so those options belong to
        // this aircraft and can be extended by it.
        const AiAircraft klm = aircraft(lf_hexId, "KLM1", "PH-BXB");
        for (const Step& step : s.steps) {
            EXPECT_EQ(lf_see(klm, step.seen, step.key), step.learned) << gf_weekSlotText(step.key);
        }
        const Stand& stand = g_stands[0];
        // The sizes must agree before the loop indexes both lists; an ASSERT stops the test here
        // and prevents a read past the end.
        ASSERT_EQ(stand.options.size(), s.after.size());
        for (std::size_t i = 0; i < s.after.size(); ++i) {
            SCOPED_TRACE(i);
            const StandOption& o = stand.options[i];
            EXPECT_EQ(o.id, s.after[i].id);
            EXPECT_EQ(o.day, s.after[i].day);
            EXPECT_EQ(o.halfHours, s.after[i].bits);
            EXPECT_EQ(o.airline, "KLM");
            EXPECT_EQ(o.type, "B738");
        }
        EXPECT_EQ(stand.realSightings.contains(lf_hexId), s.sightingLeft);
        EXPECT_TRUE(stand.softSightings.empty());
        EXPECT_EQ(g_learnChanges, s.changes);
        EXPECT_EQ(g_window.learnUpdates, s.changes);
    }
}

TEST_F(OptionLearningTest, TheMidnightStaySplitsItsCallsigns)
{
    g_stands[0].options = numbered({option("PH-BXB", "KLM", "B738", 2, {30}, "KLM8")});
    const AiAircraft klm = aircraft(lf_hexId, "KLM1", "PH-BXB");
    // Monday 45 to Tuesday 2 is 48 - 45 + 2 = 5 half hours, the longest stay that is still filled.
    // 46 and 47 go to Monday's option, 0 and 1 to Tuesday's.
    ASSERT_TRUE(lf_see(klm, Seen::arrives, {1, 45}));
    ASSERT_TRUE(lf_see(klm, Seen::leaves, {2, 2}));
    const std::vector<StandOption>& o = g_stands[0].options;
    ASSERT_EQ(o.size(), 2u);
    // The leaving day's option of an earlier week: the same aircraft, now also under this callsign.
    EXPECT_EQ(o[0].halfHours, halfHours({0, 1, 2, 30}));
    EXPECT_EQ(o[0].cs, "KLM8");
    // The option already has KLM8 as its callsign, so the different one seen at departure goes
    // into the second field and does not replace the first.
    EXPECT_EQ(o[0].coupledCs, "KLM1");
    EXPECT_EQ(o[1].halfHours, halfHours({45, 46, 47}));
    EXPECT_EQ(o[1].cs, "KLM1");  // from the arrival; the previous day's half hours bring no callsign
    EXPECT_EQ(o[1].coupledCs, "");
}

TEST_F(OptionLearningTest, ARealOptionNeedsAStandARegistrationAndACallsign)
{
    struct Case {
        const char* name;
        AiAircraft aircraft;
        std::int32_t stand;
    };
    // Each case spoils one condition and keeps the others. With three stands the valid numbers are
    // 1 to 3, so 4 and 0 lie just outside on either side.
    const Case cases[] = {
        {"no registration", aircraft(lf_hexId, "KLM1", ""), 1},
        {"no callsign", aircraft(lf_hexId, "", "PH-BXB"), 1},
        {"no such stand", aircraft(lf_hexId, "KLM1", "PH-BXB"), 4},
        {"stand 0", aircraft(lf_hexId, "KLM1", "PH-BXB"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(gf_addRealOption(c.stand, c.aircraft, false, {2, 20}, false));
    }
    // With no stands at all even number 1 is out of range and must be refused before the list is
    // indexed.
    g_stands.clear();
    EXPECT_FALSE(gf_addRealOption(1, aircraft(lf_hexId, "KLM1", "PH-BXB"), false, {2, 20}, false));
    resetStands();
    // Half hours run from 0 to 47. 48 ends in a logged warning and a false result, and the stand
    // is left without an option.
    EXPECT_FALSE(gf_addRealOption(1, aircraft(lf_hexId, "KLM1", "PH-BXB"), false, {2, 48}, false));
    EXPECT_EQ(warningsWith("Add real option exception, hh_now: 48, "), 1);
    EXPECT_EQ(g_learnChanges, 0);
    EXPECT_TRUE(g_stands[0].options.empty());
}

TEST_F(OptionLearningTest, SoftOptionsKeepApartWhatTheyCannotTellApart)
{
    struct Arrival {
        AiAircraft aircraft;
        WeekSlot key;
        bool fill;
        bool learned;
    };
    const AiAircraft klm = aircraft(lf_hexId, "", "");
    const AiAircraft klmLater = aircraft(lf_hexId + 1, "KLM7", "");
    const AiAircraft tra = aircraft(lf_hexId + 2, "", "", "TRA", "B738");
    const AiAircraft klmE190 = aircraft(lf_hexId + 3, "", "", "KLM", "E190");
    const AiAircraft registered = aircraft(lf_hexId + 4, "KLM9", "PH-BXB");
    // The order matters, because the arrivals build on one another on the same stand. The last one
    // relies on the sighting that the first one recorded at 20, and the repeat just before it
    // leaves that sighting in place.
    const Arrival arrivals[] = {
        {klm, {2, 20}, false, true},         // option 1
        {klmLater, {2, 21}, false, true},    // no registration, same airline and type: option 1
        {tra, {2, 22}, false, true},         // another airline: option 2
        {klmE190, {2, 23}, false, true},     // another type: option 3
        {registered, {2, 24}, false, true},  // a registration: option 4
        {klm, {2, 20}, false, false},        // its half hour already
        {klm, {2, 23}, true, true},          // its sighting at 20: 21 to 23 filled
    };
    for (const Arrival& a : arrivals) {
        EXPECT_EQ(gf_addSoftOption(2, a.aircraft, a.fill, a.key), a.learned) << a.aircraft.key;
    }
    const std::vector<StandOption>& o = g_stands[1].options;
    ASSERT_EQ(o.size(), 4u);
    // 20 comes from the first arrival and 21 from the other KLM B738; the last arrival adds 22 and
    // 23 by filling from its sighting at 20.
    EXPECT_EQ(o[0].halfHours, halfHours({20, 21, 22, 23}));
    EXPECT_EQ(o[0].cs, "");  // an extension by a new sighting records no callsign
    EXPECT_EQ(o[1].airline, "TRA");
    EXPECT_EQ(o[1].halfHours, halfHours({22}));
    EXPECT_EQ(o[2].type, "E190");
    EXPECT_EQ(o[2].halfHours, halfHours({23}));
    EXPECT_EQ(o[3].reg, "PH-BXB");
    for (const StandOption& option : o) {
        EXPECT_TRUE(option.soft);
        EXPECT_TRUE(option.learned);
    }
    // Seven arrivals, of which the repeated one at 20 learned nothing. The filled stay adds two
    // half hours here but counts once.
    EXPECT_EQ(g_learnChanges, 6);
    // Soft sightings are never forgotten; extending an option without filling records none.
    EXPECT_EQ(g_stands[1].softSightings.size(), 4u);
    // This aircraft extended an option made by another, without filling, so it has no sighting
    // from which a later stay could be filled.
    EXPECT_FALSE(g_stands[1].softSightings.contains(lf_hexId + 1));
    // Filling moves the sighting forward from 20 to 23, so a later call would measure from the new
    // half hour.
    EXPECT_EQ(g_stands[1].softSightings.at(lf_hexId).slot, (WeekSlot{2, 23}));
    EXPECT_TRUE(g_stands[1].realSightings.empty());
    // A real option of the same aircraft is another option.
    EXPECT_TRUE(gf_addRealOption(2, registered, false, {2, 24}, false));
    // Aircraft, day and half hour match the fourth option, but that one is soft, so the real
    // sighting gets a fifth option and does not turn the soft one into a real one.
    EXPECT_EQ(g_stands[1].options.size(), 5u);
}

TEST_F(OptionLearningTest, TheParkSlotGuard)
{
    struct Case {
        std::vector<AircraftParkSlot> before;
        std::int32_t slot;
        bool force;
        bool passes;
        std::int32_t storedAfter;
    };
    // Without force the guard wants at least 3 half hours since the stored slot, counted round the
    // day: from 46 to 1 is (1 - 46 + 48) mod 48 = 3 and passes. A pass stores the new slot; a
    // refusal keeps the old one, so repeated refused calls do not push the waiting time forward.
    const Case cases[] = {
        {{}, 12, false, true, 12},                 // the first time: stored
        {{{lf_hexId, 46}}, 0, false, false, 46},   // (0 - 46 + 48) mod 48 = 2
        {{{lf_hexId, 46}}, 1, false, true, 1},     // 3
        {{{lf_hexId, 46}}, 0, true, true, 0},      // forced
        {{{lf_hexId, 20}}, 20, false, false, 20},  // the same half hour
        {{{lf_hexId, 20}}, 19, false, true, 19},   // 47: a day later, nearly
        {{{7, 20}, {lf_hexId, 20}}, 23, false, true, 23},
    };
    for (const Case& c : cases) {
        g_aircraftParkSlots = c.before;
        // Days are not compared.
        EXPECT_EQ(gf_checkParkSlotGuard({5, c.slot}, lf_hexId, c.force), c.passes) << c.slot;
        const auto entry = std::find_if(g_aircraftParkSlots.begin(), g_aircraftParkSlots.end(),
                                        [](const AircraftParkSlot& e) { return e.aircraftKey == lf_hexId; });
        ASSERT_NE(entry, g_aircraftParkSlots.end());
        EXPECT_EQ(entry->slot, c.storedAfter);
        // An existing entry is changed in place, and an empty list gains one entry, which is why
        // the expected size is at least 1.
        EXPECT_EQ(g_aircraftParkSlots.size(), std::max<std::size_t>(c.before.size(), 1));
    }
    // The entry to drop stands in the middle, so that the last entry visibly moves into the gap.
    // The list's order is not kept by a removal.
    g_aircraftParkSlots = {{1, 5}, {lf_hexId, 6}, {3, 7}};
    EXPECT_TRUE(gf_dropParkSlot(lf_hexId));
    ASSERT_EQ(g_aircraftParkSlots.size(), 2u);
    EXPECT_EQ(g_aircraftParkSlots[1].aircraftKey, 3);  // the last took its place
    // A second drop finds no entry for the key and reports that with false.
    EXPECT_FALSE(gf_dropParkSlot(lf_hexId));
}

TEST_F(OptionLearningTest, SoftLearningIsForAnAircraftNearTheParkAirportOnNoStand)
{
    // The clock: Tuesday 05:47 UTC, the key {2, 11}.
    struct Case {
        const char* name;
        std::function<void(AiAircraft&)> arrange;
        // Seen from the guard's entry in g_aircraftParkSlots: a case that fails an earlier
        // condition must leave the list empty.
        bool guarded;  // it reached the park-slot guard
        bool guessed;  // the stand choice guessed a stand, which learned a soft option
    };
    // Moving along the meridian makes the distance plain: 5 nm is 5 / 60 = 0.0833 degrees of
    // latitude. The two cases lie 0.0001 nm on either side of that limit.
    const auto north = [](AiAircraft& a, double nm) { a.lat = g_parkAirport.lat + nm * lf_degPerNm; };
    const Case cases[] = {
        {"every condition holds", [](AiAircraft&) {}, true, true},
        {"LEARN_SOFT off", [](AiAircraft&) { g_parLearnSoft.value = false; }, false, false},
        {"soft learning not allowed here", [](AiAircraft&) { g_softLearningAllowed = false; }, false, false},
        {"no park airport", [](AiAircraft&) { g_parkAirport = AirportInfo{}; }, false, false},
        {"4.9999 nm away", [&](AiAircraft& a) { north(a, 4.9999); }, true, true},
        {"5.0001 nm away", [&](AiAircraft& a) { north(a, 5.0001); }, false, false},
        {"on a stand", [](AiAircraft& a) { a.standId = 3; }, false, false},
        {"a real parker around the half hour",
         [](AiAircraft&) { g_stands[2].options = numbered({option("PH-BXB", "KLM", "B738", 2, {12})}); }, true,
         false},
    };
    // Counted over the whole airport, because the test does not fix which of the free stands the
    // guess takes.
    const auto softOptions = [] {
        std::size_t n = 0;
        for (const Stand& s : g_stands) {
            n += static_cast<std::size_t>(
                std::count_if(s.options.begin(), s.options.end(), [](const StandOption& o) { return o.soft; }));
        }
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before aircraft(), which copies its position from g_parkAirport; the case without
        // a park airport has emptied that for the cases after it.
        resetParkAirport();
        resetStands();
        g_aircraftParkSlots.clear();
        g_learnChanges = 0;
        g_parLearnSoft.value = true;
        g_softLearningAllowed = true;
        AiAircraft klm = aircraft(lf_hexId, "KLM1", "PH-BXB");
        // Runs last, so that a case can override a setting, a stand or the aircraft made ready
        // above. The aircraft keeps its position at EHAM even when the case clears the park
        // airport.
        c.arrange(klm);
        gf_learnSoftOption(klm);
        ASSERT_EQ(g_aircraftParkSlots.size(), c.guarded ? 1u : 0u);
        if (c.guarded) {
            // 05:47 lies in the second half of hour 5, so the slot is 5 * 2 + 1 = 11.
            EXPECT_EQ(g_aircraftParkSlots[0].slot, 11);
        }
        // The three ramp stands are free: the guess takes one of them and learns there.
        EXPECT_EQ(g_learnChanges, c.guessed ? 1 : 0);
        EXPECT_EQ(softOptions(), c.guessed ? 1u : 0u);
    }
    // Learned an hour ago: the guard refuses, its entry unchanged.
    resetStands();
    // From 10 to 11 is one half hour, less than the 3 the guard asks for.
    g_aircraftParkSlots = {{lf_hexId, 10}};
    gf_learnSoftOption(aircraft(lf_hexId, "KLM1", "PH-BXB"));
    EXPECT_EQ(g_aircraftParkSlots[0].slot, 10);
    g_parLearnSoft.value = false;
    g_softLearningAllowed = false;
}

TEST_F(OptionLearningTest, AVanishingAircraftExtendsItsSoftStayAcrossHalfHours)
{
    g_parLearnSoft.value = true;
    g_softLearningAllowed = true;
    const AiAircraft tra = aircraft(lf_hexId, "TRA5", "", "TRA", "B738");
    // 05:47: the guessed stand D2 learns a soft option.
    const WeekSlot first = gf_currentWeekSlot();
    ASSERT_EQ(first, (WeekSlot{2, 11}));
    // Stores slot 11 for this aircraft, as the guard does ahead of a first guess.
    // gf_learnSoftOnStand() is then called directly, so that the stand is known to be D2.
    ASSERT_TRUE(gf_checkParkSlotGuard(first, tra.key, false));
    EXPECT_TRUE(gf_learnSoftOnStand(2, tra, first));
    // 06:50: it is lost near the airport again, still on no stand: its sighting on D2 is extended.
    gf_setTestClock(SystemTime{} + std::chrono::seconds(1797313626 + 63 * 60));
    // 06:50 is half hour 13, just 2 after the stored 11, which the guard refuses when not forced.
    // That the stay is learned all the same shows that a soft sighting still open on a stand gets
    // the aircraft past that limit.
    gf_learnSoftOption(tra);
    const std::vector<StandOption>& o = g_stands[1].options;
    ASSERT_EQ(o.size(), 1u);
    EXPECT_TRUE(o[0].soft);
    EXPECT_EQ(o[0].day, 2);
    // 12 was not seen by a call; it is filled in between the sighting at 11 and the new key 13.
    EXPECT_EQ(o[0].halfHours, halfHours({11, 12, 13}));
    EXPECT_EQ(o[0].cs, "TRA5");
    EXPECT_EQ(g_stands[1].softSightings.at(lf_hexId).slot, (WeekSlot{2, 13}));
    ASSERT_EQ(g_aircraftParkSlots.size(), 1u);
    EXPECT_EQ(g_aircraftParkSlots[0].slot, 13);
    EXPECT_EQ(g_learnChanges, 2);
    // Again in the same half hour: the sighting has the key, the guard refuses (0 half hours).
    gf_learnSoftOption(tra);
    EXPECT_EQ(g_learnChanges, 2);
    g_parLearnSoft.value = false;
    g_softLearningAllowed = false;
}

TEST_F(OptionLearningTest, NothingLearnedOnTheGuessedStandDropsTheParkSlot)
{
    const AiAircraft klm = aircraft(lf_hexId, "KLM1", "PH-BXB");
    const WeekSlot key{2, 11};
    // A soft option that already holds half hour 11 for the same registration, so learning at 11
    // on this stand has nothing to add.
    g_stands[0].options = numbered({option("PH-BXB", "KLM", "B738", 2, {11})});
    g_stands[0].options[0].soft = true;
    g_aircraftParkSlots = {{1, 5}, {lf_hexId, 11}, {3, 7}};
    // When nothing is learned the entry stored by the guard is taken back. Otherwise it would hold
    // up the aircraft's next attempt for 3 half hours without anything to show for it.
    EXPECT_FALSE(gf_learnSoftOnStand(1, klm, key));  // its half hour already
    ASSERT_EQ(g_aircraftParkSlots.size(), 2u);
    EXPECT_EQ(g_aircraftParkSlots[1].aircraftKey, 3);  // the last took its place
    // The call above dropped the entry, so it is put back to see the next failure drop it again.
    g_aircraftParkSlots.push_back({lf_hexId, 11});
    EXPECT_FALSE(gf_learnSoftOnStand(9, klm, key));  // no such stand
    EXPECT_EQ(g_aircraftParkSlots.size(), 2u);
    g_aircraftParkSlots.push_back({lf_hexId, 11});
    // Success keeps the entry, which then spaces out the next learning of this aircraft.
    EXPECT_TRUE(gf_learnSoftOnStand(2, klm, key));
    EXPECT_EQ(g_aircraftParkSlots.size(), 3u);
    EXPECT_EQ(g_learnChanges, 1);
}

TEST_F(OptionLearningTest, ALiveAircraftTakesOverTheCallsignPairOfAMatchingOption)
{
    constexpr std::int32_t heavy = 3;
    constexpr std::int32_t large = 2;
    struct Case {
        const char* name;
        StandOption option;
        std::int32_t category;
        std::string callsign;
        bool found;
    };
    // Options for a B77W under KLM1 coupled with KLM2. They carry no registration, so a match with
    // the aircraft below must rest on other fields, the callsign among them.
    const auto pair = [](std::int32_t day, int slot, const char* airline = "KLM", const char* coupled = "KLM2") {
        return option("", airline, "B77W", day, {slot}, "KLM1", coupled);
    };
    // The search starts from slot 3 of day 2. A heavy reaches 14 half hours ahead (3 + 14 = 17),
    // the other category 10 (3 + 10 = 13). Backwards it reaches slot 0 but stays within the day,
    // so Monday 47 is out even for a heavy. A trailing underscore does not keep KLM2_ from
    // matching KLM2.
    const Case cases[] = {
        {"a heavy at slot 3 looks up to 17", pair(2, 17), heavy, "KLM1", true},
        {"not to 18", pair(2, 18), heavy, "KLM1", false},
        {"another category looks up to 13", pair(2, 13), large, "KLM1", true},
        {"not to 14", pair(2, 14), large, "KLM1", false},
        {"the day's start", pair(2, 0), large, "KLM1", true},
        {"not into the previous day", pair(1, 47), heavy, "KLM1", false},
        {"the coupled callsign", pair(2, 5), large, "KLM2", true},
        {"a ghost's callsign", pair(2, 5), large, "KLM2_", true},
        {"another callsign", pair(2, 5), large, "KLM3", false},
        {"another airline", pair(2, 5, "TRA"), large, "KLM1", false},
        {"no coupled callsign", pair(2, 5, "KLM", ""), large, "KLM1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStands();
        g_stands[1].options = numbered({c.option});
        AiAircraft a = aircraft(lf_hexId, c.callsign, "PH-BVA", "KLM", "B77W", c.category);
        EXPECT_EQ(gf_searchForCoupledCsAroundThisTime({2, 3}, a), c.found);
        // A match hands over the pair as the option holds it: an aircraft flying as KLM2 then
        // learns under KLM1 with KLM2 coupled. Without a match its own callsign stays and the
        // coupled one remains empty.
        EXPECT_EQ(a.learnCs, c.found ? "KLM1" : c.callsign);
        EXPECT_EQ(a.coupledCs, c.found ? "KLM2" : "");
    }
    // A disabled option is passed over; the first stand with a match decides.
    resetStands();
    g_stands[0].options = numbered({pair(2, 5)});
    g_stands[0].options[0].id = 0;
    // This option and the next one match equally well. Their different coupled callsigns show
    // which stand supplied the pair.
    g_stands[1].options = numbered({option("", "KLM", "B77W", 2, {6}, "KLM1", "KLM8")});
    g_stands[2].options = numbered({option("", "KLM", "B77W", 2, {6}, "KLM1", "KLM9")});
    AiAircraft a = aircraft(lf_hexId, "KLM1", "PH-BVA", "KLM", "B77W", large);
    EXPECT_TRUE(gf_searchForCoupledCsAroundThisTime({2, 3}, a));
    EXPECT_EQ(a.coupledCs, "KLM8");
    // 48 is past the day's last half hour; the search gives up with a warning and finds nothing.
    EXPECT_FALSE(gf_searchForCoupledCsAroundThisTime({2, 48}, a));
    EXPECT_EQ(warningsWith("lf_searchForCoupledCsAroundThisTime "), 1);
}

TEST_F(OptionLearningTest, EveryChangeLearnedIsShownOnTheParkPanel)
{
    const AiAircraft klm = aircraft(lf_hexId, "KLM1", "PH-BXB");
    // Forgets the drawing calls made by the setup, so that an invalidated panel found below stems
    // from the two options learned here.
    ui::headless::clearCalls();
    ASSERT_TRUE(gf_addRealOption(1, klm, false, {2, 20}, false));
    ASSERT_TRUE(gf_addRealOption(2, klm, false, {2, 21}, false));
    EXPECT_EQ(g_learnChanges, 2);
    EXPECT_EQ(g_window.learnUpdates, 2);
    const std::vector<ui::Rect> invalidated = ui::headless::invalidatedAreas();
    EXPECT_TRUE(std::any_of(invalidated.begin(), invalidated.end(), [](const ui::Rect& r) {
        return r.left == 0 && r.top == 392 && r.right == 880 && r.bottom == 448;  // the park panel
    }));
}

TEST_F(OptionLearningTest, WhatWasLearnedIsWrittenAndReadBackWithTheAirportsFile)
{
    // EHAM's archived file has the stands D1 to D3 and no options.
    const std::string local = (fs::path("airports") / "my_thirdparty" / "EHAM.xml").string();
    std::string parkpositions;
    for (const Stand& s : g_stands) {
        parkpositions += parkpos(s.id, s.lat, s.lon, 30.0);
    }
    // The archived file must exist under the local path, because gf_readApf() below is given that
    // path and adds the learned options to the stands it finds there.
    ztest::writeFile(local, apfText(parameter("airport_name", "Amsterdam Schiphol") +
                                        parameter("publisher", "Northwind Scenery") + parameter("altitude", "-11"),
                                    parkpositions));

    // A day at EHAM: an aircraft parks and leaves, another stays over midnight, one is lost near the airport.
    const AiAircraft klm = aircraft(lf_hexId, "KLM1_", "PH-BXA");   // a registration the table knows
    const AiAircraft kl2 = aircraft(lf_hexId + 1, "KLM2", "PH-BXB");
    // Has the same key as kl2, so its departure finds the sighting of kl2's arrival. The stay from
    // 30 to 33 is filled, and KLM9 becomes the coupled callsign.
    const AiAircraft kl9 = aircraft(lf_hexId + 1, "KLM9", "PH-BXB");  // the same aircraft under its outbound callsign
    const AiAircraft tra = aircraft(lf_hexId + 2, "", "", "TRA", "B738");
    ASSERT_TRUE(gf_addRealOption(1, klm, false, {2, 10}, false));
    ASSERT_TRUE(gf_addRealOption(1, klm, true, {2, 12}, true));
    ASSERT_TRUE(gf_addRealOption(2, kl2, false, {2, 30}, false));
    ASSERT_TRUE(gf_addRealOption(2, kl9, true, {2, 33}, true));
    ASSERT_TRUE(gf_addRealOption(2, kl2, false, {7, 46}, false));
    // Gives Monday an option before the departure at Monday 1, since a departure that has to
    // create its day's option fills nothing. The sighting stays at Sunday 46, so the departure
    // adds Sunday 47 and Monday 0.
    ASSERT_TRUE(gf_addRealOption(2, kl2, false, {1, 20}, false));
    ASSERT_TRUE(gf_addRealOption(2, kl2, true, {1, 1}, true));
    ASSERT_TRUE(gf_learnSoftOnStand(3, tra, {5, 47}));
    // A copy, because the reset and the load further down replace g_stands, and the comparison
    // needs the stands as they were learned.
    const std::vector<Stand> learned = g_stands;

    AirportFile file;
    file.icao = "EHAM";
    file.airportName = "Amsterdam Schiphol";
    file.publisher = "Northwind Scenery";
    file.stands = learned;
    // The path follows from the local file and its publisher. The publisher must be the one in the
    // archived file, or the load would look for the learned file in another folder.
    const fs::path learnedPath = gf_learnedFilePath(local, file.publisher);
    fs::create_directories(learnedPath.parent_path());
    ASSERT_TRUE(gf_writeAirportFile(file, learnedPath, true));

    resetParkAirport();
    // An empty text means that the load succeeded; anything else would be its error message, which
    // the ASSERT prints.
    ASSERT_EQ(gf_readApf(local, g_parkAirportFile, g_parkQualityFactors), "");
    ASSERT_EQ(g_stands.size(), learned.size());
    for (std::size_t s = 0; s < learned.size(); ++s) {
        SCOPED_TRACE(learned[s].id);
        const std::vector<StandOption>& want = learned[s].options;
        const std::vector<StandOption>& got = g_stands[s].options;
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i], want[i]) << i;  // every field: identity, callsigns, day, half hours, id, marks
        }
    }
    // The aircraft flew as KLM1_, and the option was learned and read back without the underscore.
    EXPECT_EQ(g_stands[0].options[0].cs, "KLM1");
    EXPECT_EQ(g_stands[1].options[0].coupledCs, "KLM9");
    EXPECT_EQ(g_stands[1].options[0].halfHours, halfHours({30, 31, 32, 33}));
}
