/*
 * Tests how a stand's options, each a set of half hours on one weekday, are searched and changed.
 * The first tests go from the backward search in one option to the fit over a whole stand, which
 * carries the rest of its reach into the previous day; the later ones match aircraft to options,
 * mark neighbours, and add or update an option. They share the global stand list and reaches, and
 * set the options they need before checking. An option with id 0 counts as disabled.
 */
#include "airports/learning/fit_reach.h"
#include "airports/learning/option_tests.h"
#include "learning_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using ztest::halfHours;
using ztest::option;

class StandOptionsTest : public ztest::LearningTest {};

// testRange looks at the start slot and then back over offset more slots, stopping at slot 0. When
// nothing is found and the range would run past 0, the remainder is offset - start, at most 46;
// otherwise it is -1. Start 3 with offset 5 leaves 2; start 0 with offset 47 would leave 47, cut
// to 46.
TEST_F(StandOptionsTest, TestRangeLooksBackAndSaysWhatIsLeftForThePreviousDay)
{
    struct Case {
        std::int32_t start;
        std::int32_t offset;
        HalfHourSet bits;
        bool found;
        std::int32_t remainder;
    };
    const Case cases[] = {
        {3, 5, {}, false, 2},                   // tests 3, 2, 1, 0
        {3, 5, halfHours({0}), true, -1},
        {3, 5, halfHours({4}), false, 2},       // above the start
        {2, 2, halfHours({}), false, -1},       // 2, 1, 0: nothing left over
        {1, 4, halfHours({}), false, 3},
        {10, 3, halfHours({6}), false, -1},     // 10 down to 7
        {10, 3, halfHours({7}), true, -1},
        {0, 47, halfHours({}), false, 46},      // at most 46 left over
        {47, 0, halfHours({47}), true, -1},
    };
    for (const Case& c : cases) {
        StandOption o;
        o.halfHours = c.bits;
        std::int32_t remainder = 99;
        EXPECT_EQ(o.testRange(c.start, c.offset, remainder), c.found) << c.start << "/" << c.offset;
        EXPECT_EQ(remainder, c.remainder) << c.start << "/" << c.offset;
    }
    StandOption all;
    all.halfHours.set();
    std::int32_t remainder = 99;
    // Slot 48 is past the last half hour, 47. Even with every bit set the call finds nothing,
    // leaves no remainder and logs a warning.
    EXPECT_FALSE(all.testRange(48, 5, remainder));
    EXPECT_EQ(remainder, -1);
    EXPECT_EQ(warningsWith("in testRange, start: 48, offset: 5"), 1);
}

// The larger of the two reaches counts, so a soft reach of -1 leaves the real one in force.
// Options of the key's day are tested first; what their search leaves over is then looked for from
// slot 47 of the day before, where day 7 comes before day 1.
TEST_F(StandOptionsTest, AStaticStillFitsWithinTheReachIntoThePreviousDay)
{
    const AiAircraft klm = aircraft(0x484506, "KLM1", "PH-BXB");
    struct Case {
        const char* name;
        std::vector<StandOption> options;
        std::int32_t realReach;
        std::int32_t softReach;
        WeekSlot key;
        bool fits;
    };
    // In the capped row 90 becomes 47, and 47 - 47 leaves nothing. Uncapped, 43 would be left
    // over, and a search from 47 back to 4 would find slot 45 on the day before.
    const Case cases[] = {
        {"the key's half hour", {option("", "KLM", "B738", 2, {11})}, 0, -1, {2, 11}, true},
        {"within the reach back", {option("", "KLM", "B738", 2, {8})}, 3, -1, {2, 11}, true},
        {"beyond it", {option("", "KLM", "B738", 2, {7})}, 3, -1, {2, 11}, false},
        {"the soft reach when it is larger", {option("", "KLM", "B738", 2, {7})}, 3, 4, {2, 11}, true},
        {"after the key", {option("", "KLM", "B738", 2, {12})}, 5, -1, {2, 11}, false},
        {"another type", {option("", "KLM", "B77W", 2, {11})}, 5, -1, {2, 11}, false},
        {"another day", {option("", "KLM", "B738", 3, {11})}, 5, -1, {2, 11}, false},
        // From slot 1 a reach of 4 leaves 3: the previous day's 47 down to 44.
        {"the previous day's last half hours", {option("", "KLM", "B738", 2, {20}), option("", "KLM", "B738", 1, {44})},
         4, -1, {2, 1}, true},
        {"not further back", {option("", "KLM", "B738", 2, {20}), option("", "KLM", "B738", 1, {43})}, 4, -1, {2, 1},
         false},
        {"Sunday before Monday", {option("", "KLM", "B738", 1, {20}), option("", "KLM", "B738", 7, {47})}, 2, -1,
         {1, 0}, true},
        // Without an option of the key's day nothing is tested and nothing is left over.
        {"no option on the key's day", {option("", "KLM", "B738", 1, {47})}, 4, -1, {2, 1}, false},
        // Capped at 47, a reach from slot 47 ends at 0 and leaves nothing for the previous day.
        {"the reach is capped at 47", {option("", "KLM", "B738", 2, {}), option("", "KLM", "B738", 1, {45})}, 90, -1,
         {2, 47}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_stands[1].options = numbered(c.options);
        g_realFitReach = c.realReach;
        g_softFitReach = c.softReach;
        EXPECT_EQ(gf_optionWithinFitReach(c.key, 2, klm), c.fits);
    }
    g_stands[1].options[0].id = 0;  // disabled by the plan
    g_stands[1].options[1].id = 0;
    EXPECT_FALSE(gf_optionWithinFitReach({2, 47}, 2, klm));
    EXPECT_FALSE(gf_optionWithinFitReach({2, 11}, 9, klm));  // no such stand
}

// An option matches by its callsign, by its coupled callsign, or by airline and type together.
// Being soft or having id 0 rules it out even when the callsign is equal.
TEST_F(StandOptionsTest, MatchingOptionsAndRealOptionsAroundAHalfHour)
{
    const AiAircraft klm = aircraft(0x484506, "KLM1", "PH-BXB");
    std::vector<StandOption> options = numbered({
        option("PH-BXB", "KLM", "B738", 2, {10}, "KLM1"),
        option("PH-BXB", "TRA", "B738", 2, {12}, "TRA5", "TRA6"),
        option("PH-BXC", "KLM", "E190", 2, {47}),
    });
    EXPECT_TRUE(gf_sameAirlineAndType(options[0], klm));
    EXPECT_FALSE(gf_sameAirlineAndType(options[1], klm));
    EXPECT_TRUE(gf_sameAirlineAndType(options[0], options[0]));
    EXPECT_TRUE(gf_matchesOption("KLM1", klm, options[0]));
    EXPECT_TRUE(gf_matchesOption("XXX9", klm, options[0]));  // same airline and type
    EXPECT_TRUE(gf_matchesOption("TRA6", klm, options[1]));  // the coupled callsign
    EXPECT_FALSE(gf_matchesOption("XXX9", klm, options[1]));
    StandOption soft = options[0];
    soft.soft = true;
    EXPECT_FALSE(gf_matchesOption("KLM1", klm, soft));
    StandOption disabled = options[0];
    disabled.id = 0;
    EXPECT_FALSE(gf_matchesOption("KLM1", klm, disabled));
    EXPECT_TRUE(gf_hasMatchingOption(options, "TRA5", klm));
    EXPECT_FALSE(gf_hasMatchingOption(options, "", klm));  // an empty callsign matches nothing
    const std::vector<StandOption> other = numbered({option("PH-BXC", "TRA", "E190", 2, {47})});
    EXPECT_FALSE(gf_hasMatchingOption(other, "KLM1", klm));

    struct Case {
        std::int32_t day;
        std::int32_t slot;
        const char* registration;
        int found;  // index, -1: none
    };
    // A slot matches an option of the same day and registration that holds it or the slot just
    // before or after. Slot 11 lies between 10 in option 0 and 12 in option 1, so list order
    // decides. Slot 48 gives none although 47 is next to it, because slots end at 47.
    const Case cases[] = {
        {2, 10, "PH-BXB", 0}, {2, 9, "PH-BXB", 0},  {2, 11, "PH-BXB", 0},  // 11 also has 12 after it: first wins
        {2, 13, "PH-BXB", 1}, {2, 14, "PH-BXB", -1}, {3, 10, "PH-BXB", -1}, {2, 10, "PH-BXX", -1},
        {2, 0, "PH-BXC", 2},  // 47 is before 0, within the option's own day
        {2, 46, "PH-BXC", 2}, {2, 48, "PH-BXC", -1},
    };
    for (const Case& c : cases) {
        const auto it = gf_findRealOptionAroundSlot(options, c.day, c.slot, c.registration);
        EXPECT_EQ(it == options.end() ? -1 : static_cast<int>(it - options.begin()), c.found)
            << c.day << "/" << c.slot << " " << c.registration;
    }
    // The same search found this option above; being soft is now the only reason to pass it over.
    options[0].soft = true;
    EXPECT_EQ(gf_findRealOptionAroundSlot(options, 2, 10, "PH-BXB"), options.end());
}

TEST_F(StandOptionsTest, StandsByIdAndThePlannedMarkOfTheirNeighbours)
{
    // Neighbours are held as stand numbers, not indices: 2 and 3 are g_stands[1] and g_stands[2].
    g_stands[0].neighbours = {2, 3};
    EXPECT_EQ(gf_findStandById("D2"), g_stands.begin() + 1);
    EXPECT_EQ(gf_findStandById("d2"), g_stands.end());
    EXPECT_EQ(gf_findStandById(""), g_stands.end());
    g_stands[0].markPlanned();
    EXPECT_TRUE(g_stands[0].planned);
    EXPECT_FALSE(g_stands[0].nearPlanned);
    EXPECT_FALSE(g_stands[1].planned);
    EXPECT_TRUE(g_stands[1].nearPlanned);
    EXPECT_TRUE(g_stands[2].nearPlanned);
}

TEST_F(StandOptionsTest, ALearnedOptionIsAppendedWithItsPlaceAsId)
{
    const AiAircraft klm = aircraft(0x484506, "KLM1_", "PH-BXB");
    Stand& stand = g_stands[0];
    stand.options = numbered({option("", "KLM", "B738", 1, {1}), option("", "KLM", "B738", 1, {2}),
                              option("", "KLM", "B738", 1, {3}), option("", "KLM", "B738", 1, {4})});
    stand.options[2].id = 0;  // disabled by the current plan
    stand.options[3].id = 0;
    // The new id is the option's place counted from one, disabled options included: four options,
    // two of them with id 0, still give 5. Counting only the enabled ones would give 3.
    EXPECT_EQ(stand.addLearnedOption(klm, false, {3, 20}, klm.callsign, klm.registration), 5);
    ASSERT_EQ(stand.options.size(), 5u);
    const StandOption& added = stand.options.back();
    EXPECT_EQ(added.cs, "KLM1");  // without the ghost mark
    EXPECT_EQ(added.coupledCs, "");
    EXPECT_EQ(added.halfHours, halfHours({20}));
    EXPECT_EQ(added.day, 3);
    EXPECT_EQ(added.reg, "PH-BXB");
    EXPECT_EQ(added.airline, "KLM");
    EXPECT_EQ(added.type, "B738");
    EXPECT_TRUE(added.learned);
    EXPECT_FALSE(added.soft);

    // A registration the table knows names airline (its operator) and type.
    EXPECT_EQ(stand.addLearnedOption(klm, true, {3, 21}, "KLM2", "PH-EXA"), 6);
    EXPECT_EQ(stand.options.back().airline, "KLC");
    EXPECT_EQ(stand.options.back().type, "E75L");
    EXPECT_TRUE(stand.options.back().soft);
    // Slot 48 throws out to the caller here, while updateOption catches the error, logs it and
    // returns false.
    EXPECT_THROW(stand.addLearnedOption(klm, false, {3, 48}, "KLM1", "PH-BXB"), std::out_of_range);
}

// updateOption finds the option by id, sets the key's half hour and files the callsign: an empty
// cs takes it, while a different one goes to coupledCs and replaces what was there. The first
// callsign stays in place, so an option holds two at most.
TEST_F(StandOptionsTest, UpdatingAnOptionSetsTheHalfHourAndKeepsTwoCallsigns)
{
    struct Case {
        const char* name;
        std::int32_t optionId;
        const char* callsign;
        bool result;
        HalfHourSet bits;
        const char* cs;
        const char* coupledCs;
    };
    const Case cases[] = {
        {"a callsign for an option without one", 1, "KLM1", true, halfHours({10, 11}), "KLM1", ""},
        {"the ghost mark goes", 1, "KLM1_", true, halfHours({10, 11}), "KLM1", ""},
        {"no callsign", 1, "", true, halfHours({10, 11}), "", ""},
        {"the second callsign is coupled", 2, "KLM9", true, halfHours({10, 11}), "KLM1", "KLM9"},
        {"its own callsign", 2, "KLM1", true, halfHours({10, 11}), "KLM1", ""},
        {"a third callsign replaces the coupled one", 3, "KLM4", true, halfHours({10, 11}), "KLM1", "KLM4"},
        {"the coupled callsign again", 3, "KLM9", true, halfHours({10, 11}), "KLM1", "KLM9"},
        {"no option with that id", 7, "KLM1", false, halfHours({10}), "", ""},
        {"id 0 never matches", 0, "KLM1", false, halfHours({10}), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stand& stand = g_stands[0];
        stand.options = numbered({option("", "KLM", "B738", 4, {10}), option("", "KLM", "B738", 4, {10}, "KLM1"),
                                  option("", "KLM", "B738", 4, {10}, "KLM1", "KLM9")});
        // Ids 1 to 3 pick their own option. Id 0 comes out at index 0, and so does 7: 7 - 1 = 6,
        // and 6 % 3 = 0.
        StandOption& o = stand.options[static_cast<std::size_t>(std::max(c.optionId, 1) - 1) % 3];
        // The option really carries id 0 here, so comparing ids alone would match; the expected
        // false shows that 0 is refused.
        if (c.optionId == 0) {
            o.id = 0;
        }
        // The key's day is not compared.
        EXPECT_EQ(stand.updateOption({6, 11}, c.optionId, c.callsign), c.result);
        if (c.optionId >= 1 && c.optionId <= 3) {
            EXPECT_EQ(o.halfHours, c.bits);
            EXPECT_EQ(o.cs, c.cs);
            EXPECT_EQ(o.coupledCs, c.coupledCs);
        }
    }
    g_stands[0].options = numbered({option("", "KLM", "B738", 4, {10})});
    EXPECT_FALSE(g_stands[0].updateOption({6, 48}, 1, "KLM1"));
    EXPECT_EQ(warningsWith("Update Option exception"), 1);
    EXPECT_EQ(warningsWith("day=6 hh=48"), 1);
}
