// The stand for a live aircraft that parks (the nearest free stand, the too
// small one close by whose radius is learned, the fallback by callsign, the
// helicopter rule), the size ranks, and the stand guessed for soft learning.

#include "airports/stand_fixture.h"

#include "airports/learning/learn_changes.h"
#include "airports/stands/closest_free_stand.h"
#include "airports/stands/stand_candidates.h"
#include "airports/stands/stand_fit.h"
#include "foundation/thread_rng.h"
#include "platform/ui/headless/headless_ui.h"
#include "window_state/main_window.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace stands_test;

namespace {

// The code under test keeps its airport, learn counter and random generator in globals, so they
// are reset around each test; otherwise what one test learns or draws would leak into the next.
class StandChoiceTest : public ztest::WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        ui::headless::reset();
        g_window.resetForRestart();
        g_learnChanges = 0;
        // A fixed seed makes the draws among equal stands repeatable. Tests that measure the draw
        // itself seed again inside their loops.
        g_threadRng.seed(23);
        setAirport("EHAM");
    }
    void TearDown() override
    {
        gf_resetParkAirportState();
        g_learnChanges = 0;
        ui::headless::reset();
        WorkDirTest::TearDown();
    }
    static void setAirport(const std::string& code)
    {
        // The airport is shared state guarded by g_standsMutex. The lock ends with this function,
        // so a test can change the airport between two searches.
        const std::lock_guard lock(g_standsMutex);
        g_parkAirport = AirportInfo{code, "", g_origin.lat, g_origin.lon, 0};
    }
    // The id of the stand returned, "" for none.
    static std::string idOf(std::vector<Stand>::iterator it) { return it == g_stands.end() ? "" : it->id; }
};

// Takes the stand by value and replaces its options, whereas lf_busyAt appends to them. It returns
// a copy, so calls can be nested inside a case table.
Stand lf_with(Stand s, std::vector<StandOption> options)
{
    s.options = std::move(options);
    return s;
}

Stand lf_taken(Stand s)
{
    s.taken = true;
    return s;
}

// The loop checks which stand comes back and also whether a radius was changed, because choosing a
// slightly too small stand close by makes the search write a larger radius into it.
TEST_F(StandChoiceTest, TheClosestFreeStand)
{
    // Measured against this, a radius of 16.5 is 1.5 m short and still counts as fitting, 15 is 3
    // m short and counts as too small, and 20 leaves 2 m to spare.
    constexpr double span = 18.0;  // the aircraft's half span, metres
    struct Case {
        const char* name;
        std::vector<Stand> stands;
        double maxM;
        bool fallback;
        std::string callsign;
        std::int32_t category;
        const char* expected;
        // Empty means that no stand in the row may change. The learned 17.0 is one metre below the
        // half span of 18, within the shortfall that passes as fitting.
        std::optional<double> learnedRadiusM;  // of the stand returned
    };
    const StandKind heli{false, false, true};
    // The last two rows show that the kind is checked on the nearest stand and is not a filter on
    // the search: with a gate at 10 m and a pad at 12 m the helicopter gets nothing, instead of
    // the pad.
    const Case cases[] = {
        {"the nearest it fits", {standAt("far", 40, 20), standAt("near", 30, 20)}, 55, false, "KLM1", 2, "near", {}},
        {"1.5 m too small still fits", {standAt("A", 30, 16.5)}, 55, false, "KLM1", 2, "A", {}},
        {"3 m too small at 15 m: taken, radius learned", {standAt("A", 15, 15)}, 55, false, "KLM1", 2, "A", 17.0},
        {"3 m too small at 3 m: the same", {standAt("A", 3, 15)}, 55, false, "KLM1", 2, "A", 17.0},
        {"3 m too small at 25 m: passed over for a fitting one at 40 m",
         {standAt("small", 25, 15), standAt("fits", 40, 20)}, 55, false, "KLM1", 2, "fits", {}},
        {"a fitting stand nearer than the too small one wins, nothing learned",
         {standAt("small", 15, 15), standAt("fits", 10, 20)}, 55, false, "KLM1", 2, "fits", {}},
        {"a too small one after a farther fitting one wins", {standAt("fits", 19, 20), standAt("small", 12, 15)}, 55,
         false, "KLM1", 2, "small", 17.0},
        {"beyond the search", {standAt("A", 60, 20)}, 55, false, "KLM1", 2, "", {}},
        {"the narrow search", {standAt("A", 25, 20)}, 20, false, "KLM1", 2, "", {}},
        {"of two at one distance the first", {standAt("A", 30, 20), standAt("B", 30, 20)}, 55, false, "KLM1", 2, "A", {}},
        {"a taken stand is never chosen", {lf_taken(standAt("A", 5, 20)), standAt("B", 50, 20)}, 55, false, "KLM1", 2,
         "B", {}},
        {"the fallback at 70 m by callsign", {lf_with(standAt("known", 70, 20), {optionFor("KLM1")})}, 55, true, "KLM1",
         2, "known", {}},
        {"no fallback without a callsign", {lf_with(standAt("known", 70, 20), {optionFor("")})}, 55, true, "", 2, "", {}},
        {"no fallback when not asked", {lf_with(standAt("known", 70, 20), {optionFor("KLM1")})}, 55, false, "KLM1", 2,
         "", {}},
        {"no fallback for another callsign", {lf_with(standAt("known", 70, 20), {optionFor("KLM2")})}, 55, true,
         "KLM1", 2, "", {}},
        {"no fallback beyond 85 m", {lf_with(standAt("known", 90, 20), {optionFor("KLM1")})}, 55, true, "KLM1", 2, "",
         {}},
        {"no fallback that is too small", {lf_with(standAt("known", 70, 15), {optionFor("KLM1")})}, 55, true, "KLM1", 2,
         "", {}},
        {"a taken stand is no fallback", {lf_taken(lf_with(standAt("known", 70, 20), {optionFor("KLM1")}))}, 55, true,
         "KLM1", 2, "", {}},
        {"a stand found ends the fallback", {standAt("A", 50, 20), lf_with(standAt("known", 70, 20), {optionFor("KLM1")})},
         55, true, "KLM1", 2, "A", {}},
        {"a helicopter on a heli stand", {standAt("pad", 10, 20, heli)}, 55, false, "HEL1", 5, "pad", {}},
        {"a helicopter whose nearest is no heli stand gets none",
         {standAt("gate", 10, 20), standAt("pad", 12, 20, heli)}, 55, false, "HEL1", 5, "", {}},
        {"an airliner whose nearest is a heli stand gets none",
         {standAt("pad", 10, 20, heli), standAt("gate", 12, 20)}, 55, false, "KLM1", 2, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useStands(c.stands);
        g_learnChanges = 0;
        const AircraftRecord aircraft = aircraftWithSpan(span, c.callsign, c.category);
        const auto chosen = gf_closestFreeStand(g_origin, aircraft, metres(c.maxM), c.fallback);
        EXPECT_EQ(idOf(chosen), c.expected);
        for (const Stand& s : g_stands) {
            // The has_value test comes first so that the iterator is dereferenced just in rows
            // that expect a stand; for an empty result it would be the end iterator.
            const bool learned = c.learnedRadiusM.has_value() && &s == &*chosen;
            EXPECT_EQ(s.radiusChanged, learned) << s.id;
            if (learned) {
                // Radii are stored in nautical miles, so the value is divided back into metres
                // before it is compared.
                EXPECT_NEAR(s.radius / g_nmPerMetre, *c.learnedRadiusM, 1e-9);
            }
        }
        EXPECT_EQ(g_learnChanges, c.learnedRadiusM ? 1 : 0);
    }
}

// With both stands numbered 4, a lookup by number could find the first one, 300 m away. The
// learned radius must land on the second, 10 m away and 3 m too small, which is the one the search
// returned.
TEST_F(StandChoiceTest, TheRadiusIsLearnedOnTheStandChosenAndShown)
{
    // Two stands with one number (as before the stands are numbered): the chosen one learns.
    Stand first = standAt("first", 300, 15);
    Stand second = standAt("second", 10, 15);
    first.number = 4;
    second.number = 4;
    {
        const std::lock_guard lock(g_standsMutex);
        gf_replaceStandsLocked({first, second});
    }
    // Drops the calls recorded so far, so the invalidate found below comes from the search.
    ui::headless::clearCalls();
    const auto chosen = gf_closestFreeStand(g_origin, aircraftWithSpan(18.0), metres(55), false);
    ASSERT_EQ(idOf(chosen), "second");
    EXPECT_TRUE(g_stands[1].radiusChanged);
    EXPECT_FALSE(g_stands[0].radiusChanged);
    EXPECT_NEAR(g_stands[0].radius / g_nmPerMetre, 15.0, 1e-9);
    EXPECT_EQ(g_window.learnUpdates.load(), 1);
    EXPECT_FALSE(ui::headless::callsNamed("invalidate").empty()) << "the park panel is repainted";
}

TEST_F(StandChoiceTest, SizeRanks)
{
    struct Case {
        double halfSpanM;
        double radiusM;
        std::int32_t fitting;
    };
    const Case cases[] = {
        {16.0, 30.0, 1},  // 14 m steps: 14 / 14
        {18.0, 30.0, 1},  // 21 m steps: 12 / 21 = 0.57
        {17.8, 17.8, 0},  // the own size
        {10.0, 45.0, 3},  // 2.5 steps round away from zero
        {30.0, 93.0, 3},  // 63 / 21
        {19.0, 18.0, 0},  // a little too small still fits, rank 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.halfSpanM << " m on " << c.radiusM << " m");
        EXPECT_EQ(gf_fittingSizeRank(metres(c.halfSpanM), metres(c.radiusM)), c.fitting);
        // Even the largest spare room in the table, 63 m, is about 0.034 nautical miles, which
        // rounds to 0.
        EXPECT_EQ(gf_looseSizeRank(metres(c.halfSpanM), metres(c.radiusM)), 0) << "the loose rank is in nm";
    }
    EXPECT_DOUBLE_EQ(gf_sizeStepNm(metres(17.8)), metres(14.0));
    EXPECT_DOUBLE_EQ(gf_sizeStepNm(metres(17.9)), metres(21.0));
}

// A stand busy at the key's half hour (an enabled option of that day and half hour).
Stand lf_busyAt(Stand s, const WeekSlot& key)
{
    // The callsign differs from those of the aircraft under test, so the option makes the stand
    // busy without making it a known stand. It is appended, which lets a stand be busy at several
    // half hours.
    StandOption o = optionFor("OTHER1");
    o.day = key.day;
    o.halfHours.set(static_cast<std::size_t>(key.slot));
    s.options.push_back(o);
    return s;
}

// Day 2 is Tuesday, as a later test wraps from Sunday, 7, to Monday, 1. Slots count half hours
// from 0 to 47, so slot 11 starts at 05:30.
constexpr WeekSlot lf_key{2, 11};

// The rows pin the order in which kinds of stand are tried for each kind of aircraft. A free stand
// of the preferred kind wins even when farther away: the light aircraft passes a gate at 10 m for
// the ramp at 30 m.
TEST_F(StandChoiceTest, TheGuessFollowsThePassesOfTheAircraftsKind)
{
    const StandKind ramp{false, true, false};
    const StandKind cargo{true, false, false};
    const StandKind heli{false, false, true};
    const StandKind rampHeli{false, true, true};
    struct Case {
        const char* name;
        std::vector<Stand> stands;
        std::int32_t category;
        bool cargo;
        const char* airline;
        const char* expected;
    };
    // The cargo stand of radius 10 is accepted although it is 8 m short of the half span of 18. In
    // the airliner row with a busy ramp just the gate is free, so the result is the same whichever
    // class is tried first.
    const Case cases[] = {
        {"a helicopter: a free heli stand", {standAt("ramp", 10, 20, ramp), standAt("pad", 20, 20, heli)}, 5, false,
         "HEL", "pad"},
        {"a helicopter: the ramp when the pads are busy",
         {lf_busyAt(standAt("pad", 20, 20, heli), lf_key), standAt("gate", 10, 20), standAt("ramp", 30, 20, ramp)}, 5,
         false, "HEL", "ramp"},
        {"a helicopter: any pad that fits when everything is busy",
         {lf_busyAt(standAt("pad", 20, 20, heli), lf_key), lf_busyAt(standAt("ramp", 30, 20, ramp), lf_key)}, 5,
         false, "HEL", "pad"},
        {"a helicopter: a ramp heli stand counts as a pad", {standAt("both", 20, 20, rampHeli)}, 5, false, "HEL",
         "both"},
        {"a cargo aircraft: a cargo stand", {standAt("gate", 10, 20), standAt("cargo", 30, 20, cargo)}, 2, true, "FDX",
         "cargo"},
        {"a cargo aircraft: a cargo stand too small for it",
         {standAt("gate", 10, 20), standAt("cargo", 30, 10, cargo)}, 2, true, "FDX", "cargo"},
        {"a cargo aircraft: any stand but a pad when the cargo stands are busy",
         {lf_busyAt(standAt("cargo", 30, 20, cargo), lf_key), standAt("pad", 10, 20, heli), standAt("gate", 40, 20)}, 2,
         true, "FDX", "gate"},
        {"a light aircraft: the ramp", {standAt("gate", 10, 20), standAt("ramp", 30, 20, ramp)}, 0, false, "CFG",
         "ramp"},
        {"a private jet: the ramp", {standAt("gate", 10, 20), standAt("ramp", 30, 20, ramp)}, 2, false, "PVT", "ramp"},
        {"a light aircraft never takes a gate", {standAt("gate", 10, 20)}, 0, false, "CFG", ""},
        {"a ramp stand with cargo is no ramp for a light aircraft", {standAt("x", 10, 20, {true, true, false})}, 0,
         false, "CFG", ""},
        {"an airliner: a gate when no ramp is free",
         {lf_busyAt(standAt("ramp", 30, 20, ramp), lf_key), standAt("gate", 10, 20)}, 2, false, "KLM", "gate"},
        {"an airliner: every stand busy", {lf_busyAt(standAt("gate", 10, 20), lf_key)}, 2, false, "KLM", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useStands(c.stands);
        AircraftRecord aircraft = aircraftWithSpan(18.0, "ABC123", c.category);
        aircraft.cargo = c.cargo;
        aircraft.airline = c.airline;
        EXPECT_EQ(idOf(gf_standCandidates(lf_key, aircraft, false)), c.expected);
    }
}

TEST_F(StandChoiceTest, TheGateClassComesFirstAtKAirportsAndMostlyElsewhere)
{
    const StandKind ramp{false, true, false};
    // Both stands are free and of one size, so the order of the classes alone decides between
    // them.
    useStands({standAt("ramp", 10, 20, ramp), standAt("gate", 30, 20)});
    const AircraftRecord airliner = aircraftWithSpan(18.0, "AAL100");
    const auto gateShare = [&](const std::string& airport) {
        setAirport(airport);
        int gates = 0;
        for (unsigned seed = 1; seed <= 400; ++seed) {
            // Seeding with 1 to 400 gives 400 repeatable draws, so the counts below do not vary
            // from run to run.
            g_threadRng.seed(seed);
            gates += idOf(gf_standCandidates(lf_key, airliner, false)) == "gate" ? 1 : 0;
        }
        return gates;
    };
    EXPECT_EQ(gateShare("KJFK"), 400);
    const int elsewhere = gateShare("EHAM");
    EXPECT_GT(elsewhere, 330) << "about 90 %";
    EXPECT_LT(elsewhere, 390) << "the ramp first about one time in ten";
}

TEST_F(StandChoiceTest, TheBestCandidatesMatchFirstThenFitAndOneIsDrawn)
{
    const AircraftRecord aircraft = aircraftWithSpan(16.0, "KLM1");
    setAirport("KSFO");  // gates first, no draw for the class
    struct Case {
        const char* name;
        std::vector<Stand> stands;
        std::vector<std::string> possible;
    };
    // The place in the list matters: a known stand of radius 60 wins when it comes before the
    // stand of radius 16 and loses when it comes after it, while at equal sizes the known one wins
    // even from second place.
    const Case cases[] = {
        {"the smaller stand", {standAt("big", 10, 60), standAt("own size", 30, 16)}, {"own size"}},
        {"a stand the aircraft is known on, first, beats a better size",
         {lf_with(standAt("known", 30, 60), {optionFor("KLM1")}), standAt("own size", 10, 16)}, {"known"}},
        {"of two of one size the known one", {standAt("own size", 10, 16), lf_with(standAt("known", 30, 16), {optionFor("KLM1")})},
         {"known"}},
        // The bar rises along the list: a known stand after a better-sized one is never a candidate.
        {"a known stand after a better-sized one is not seen",
         {standAt("own size", 10, 16), lf_with(standAt("known", 30, 60), {optionFor("KLM1")})}, {"own size"}},
        {"equals are drawn", {standAt("one", 10, 20), standAt("two", 30, 20)}, {"one", "two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useStands(c.stands);
        std::map<std::string, int> seen;
        // Repeating the guess lets both equal stands turn up, and a single stray result, an empty
        // one included, would add an id and fail the comparison.
        for (unsigned seed = 1; seed <= 40; ++seed) {
            g_threadRng.seed(seed);
            ++seen[idOf(gf_standCandidates(lf_key, aircraft, false))];
        }
        // The map yields its keys in sorted order, so the expected lists must be alphabetical.
        std::vector<std::string> ids;
        for (const auto& [id, count] : seen) {
            ids.push_back(id);
        }
        EXPECT_EQ(ids, c.possible);
    }
}

TEST_F(StandChoiceTest, ASmallAirportTriesTheNextHalfHourOnceForASoftGuess)
{
    const AircraftRecord airliner = aircraftWithSpan(18.0, "KLM1");
    setAirport("KBOS");
    // Every stand busy at the key; the first also the half hour after it.
    const auto airport = [](std::size_t count) {
        std::vector<Stand> stands;
        for (std::size_t i = 0; i < count; ++i) {
            stands.push_back(lf_busyAt(standAt("G" + std::to_string(i + 1), 10.0 * (i + 1), 20), lf_key));
        }
        // G1 is also busy at slot 12, so a retry that works has to come up with one of the others.
        stands[0] = lf_busyAt(stands[0], WeekSlot{2, 12});
        return stands;
    };
    struct Case {
        const char* name;
        std::size_t stands;
        bool soft;
        WeekSlot key;
        const char* expected;
    };
    const Case cases[] = {
        {"8 stands: the next half hour", 8, true, lf_key, "G2"},
        {"10 stands: the same", 10, true, lf_key, "G2"},
        {"12 stands: no retry", 12, true, lf_key, ""},
        {"not soft: no retry", 8, false, lf_key, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useStands(airport(c.stands));
        const std::string id = idOf(gf_standCandidates(c.key, airliner, c.soft));
        // The expected name only says whether a stand is found at all: G2 and the stands after it
        // are equal in size and free at slot 12, so the draw may return one of them.
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(id, "");
        } else {
            EXPECT_NE(id, "") << "a stand free in the next half hour";
            EXPECT_NE(id, "G1") << "G1 is busy then too";
        }
    }
    // After slot 47 the next half hour is slot 0 of the next day; after Sunday comes Monday.
    std::vector<Stand> stands{lf_busyAt(lf_busyAt(standAt("G1", 10, 20), WeekSlot{7, 47}), WeekSlot{1, 0}),
                              lf_busyAt(standAt("G2", 20, 20), WeekSlot{7, 47})};
    // G1 is busy at both {7, 47} and {1, 0}, G2 at the first alone. A retry that did not wrap both
    // slot and day could find G1 free as well, so G2 is checked by name.
    useStands(stands);
    EXPECT_EQ(idOf(gf_standCandidates(WeekSlot{7, 47}, airliner, true)), "G2");
}

}  // namespace
