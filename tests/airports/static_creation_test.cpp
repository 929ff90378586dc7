// Static aircraft from the plan: names, keys, the parked slot, the live
// aircraft that keep a static off, unknown stands, no livery, one name once,
// and the create request with its static.

#include "airports/statics_fixture.h"

#include "airports/statics/creation/static_creation.h"

#include <functional>

using namespace statics_test;

namespace {

// Gives each test four stands: S1 and S2 are 40 m apart with 40 m radii and are each other's
// neighbours, while S3 and S4 stand clear of them. The tests fill the global plan and call
// gf_createNextStatic, which handles one entry per call and leaves its outcome in the global
// statics, pending requests and serial.
class StaticCreationTest : public StaticsTest {
protected:
    void SetUp() override
    {
        StaticsTest::SetUp();
        std::vector<Stand> stands{standAt("S1", 0, 40, {true, false, false}), standAt("S2", 40, 40),
                                  standAt("S3", 400, 40), standAt("S4", 800, 40)};
        stands[0].heading = 1.5;
        // Neighbours are given as the numbers that useStands hands out in list order: S1 is 1 and
        // S2 is 2.
        stands[0].neighbours = {2};
        stands[1].neighbours = {1};
        useStands(stands);
    }
    // Replaces the whole plan. Creation takes entries from the back, so the last one listed is
    // handled first.
    static void plan(std::vector<StaticPlanEntry> entries) { g_staticPlan = std::move(entries); }
};

// Trailing _ and * marks are stripped from the chosen callsign and one * is added: CD__ gives CD*,
// and X* stays X*. With useCs false the coupled callsign is chosen, but only if the entry has a
// callsign of its own; with an empty cs the name is the airline and the serial, even when a
// coupled callsign is there.
TEST_F(StaticCreationTest, TheNameComesFromTheCallsignOrTheCoupledOne)
{
    struct Case {
        const char* cs;
        const char* coupledCs;
        bool useCs;
        const char* airline;
        const char* name;
    };
    const Case cases[] = {
        {"QX12_", "", true, "QXE", "QX12*"},  {"AB_", "CD__", false, "ABX", "CD*"}, {"AB_", "CD__", true, "ABX", "AB*"},
        {"X*", "", true, "XXX", "X*"},        {"KLM1809", "", true, "KLM", "KLM1809*"},
        {"", "", true, "ABC", "ABC17*"},  // the serial names an entry without a callsign
        {"", "CD12", false, "ABC", "ABC17*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cs);
        g_staticAircraft.clear();
        g_pendingStaticCreates.clear();
        // Creation counts the serial up before using it, so 16 gives the 17 in the expected names.
        g_staticSerial = 16;
        StaticPlanEntry e{0, 0, c.airline, g_narrow, 3, c.cs, c.coupledCs, "", false, c.useCs};
        plan({e});
        gf_createNextStatic();
        ASSERT_EQ(g_staticAircraft.size(), 1U);
        EXPECT_EQ(g_staticAircraft[0].callsign, c.name);
        EXPECT_EQ(g_pendingStaticCreates.back().tailNumber, c.name);
        if (*c.cs != '\0') {
            EXPECT_EQ(gf_staticName(e), c.name);
        }
    }
}

// The serial skips keys that a static in the list still holds. In the last row 9999 and 1 are
// held, so 2 is used; then 3 is held, which gives 4 and 5.
TEST_F(StaticCreationTest, KeysCountTo9999AndStartAgainAt1PassingOverKeysInUse)
{
    struct Case {
        const char* name;
        std::int32_t last;
        std::vector<std::int32_t> held;
        std::vector<std::int32_t> keys;
    };
    const Case cases[] = {
        {"the first static", 0, {}, {1, 2}},
        {"after 9999 comes 1, never 0", 9998, {}, {9999, 1, 2}},
        {"keys still held are passed over", 9998, {9999, 1, 3}, {2, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_staticAircraft.clear();
        for (const std::int32_t key : c.held) {
            g_staticAircraft.push_back(staticOn(key, "HELD" + std::to_string(key) + "*", 3));
        }
        g_staticSerial = c.last;
        std::vector<std::int32_t> keys;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            // With no callsign the name is built from the serial, so the entries do not clash by
            // name although all use stand 3.
            g_staticPlan.push_back(learnedEntry(3, ""));
            gf_createNextStatic();
            keys.push_back(g_staticAircraft.back().key);
        }
        EXPECT_EQ(keys, c.keys);
    }
}

// The offset counts half hours, 48 to a day, and day 1 steps back to day 7. Day 1 slot 1 back 3 is
// -2, so 48 - 2 = 46 on day 7. Day 3 slot 20 back 70 is -50, which takes two days: 96 - 50 = 46 on
// day 1.
TEST_F(StaticCreationTest, TheParkedSlotIsTheOffsetBackFromNow)
{
    struct Case {
        std::int32_t day;
        std::int32_t slot;
        std::int32_t offset;
        WeekSlot parked;
    };
    const Case cases[] = {
        {1, 1, 3, {7, 46}},  {3, 20, 0, {3, 20}}, {3, 20, 20, {3, 0}},
        {3, 20, 21, {2, 47}}, {3, 20, 70, {1, 46}},  // a kept static's time can reach past a day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "/" << c.slot << " back " << c.offset);
        setNow(c.day, c.slot);
        g_staticAircraft.clear();
        plan({learnedEntry(3, "KLM1", c.offset)});
        gf_createNextStatic();
        ASSERT_EQ(g_staticAircraft.size(), 1U);
        EXPECT_EQ(g_staticAircraft[0].parkedSlot, c.parked);
    }
}

// An aircraft parked on the stand or taxiing to it counts as occupying it; in the plain taxi state
// its stand id alone does not. A parked aircraft on a neighbour also blocks, with a log line of
// its own.
TEST_F(StaticCreationTest, ALiveAircraftOnTheStandOrANeighbourKeepsTheStaticOff)
{
    struct Case {
        const char* name;
        std::int32_t liveStand;
        MotionState state;
        const char* log;  // nullptr: the static is made
    };
    const Case cases[] = {
        {"parked on the stand", 1, MotionState::parked, "S1      : no static parking for KLM1, live aircraft DLH9 standing here"},
        {"taxiing to the stand", 1, MotionState::taxiToStand,
         "S1      : no static parking for KLM1, live aircraft DLH9 standing here"},
        {"parked on a neighbour", 2, MotionState::parked,
         "S1      : no static parking for KLM1, live aircraft DLH9 is adjacent at S2, possibly colliding"},
        {"taxiing elsewhere with the stand as its last", 1, MotionState::taxi, nullptr},
        {"parked on a stand farther off", 4, MotionState::parked, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartLog();
        g_staticAircraft.clear();
        g_liveAircraft.clear();
        AiAircraft a = live(0x3c0009, "DLH9", SimStatus::inSim, 9);
        a.motionState = c.state;
        a.standId = c.liveStand;
        g_liveAircraft.push_back(a);
        // KLM3 is last and so goes first; the second call handles KLM1 on the stand under test.
        // KLM3 is made in each row, which is why one static remains when KLM1 is refused.
        plan({learnedEntry(1, "KLM1"), learnedEntry(3, "KLM3")});
        gf_createNextStatic();
        EXPECT_EQ(g_staticPlan.size(), 1U) << "the last entry leaves the plan";
        gf_createNextStatic();  // KLM3's stand is clear whatever the case
        EXPECT_EQ(staticCallsigns().size(), c.log == nullptr ? 2U : 1U);
        if (c.log != nullptr) {
            EXPECT_TRUE(logHas(c.log));
        }
    }
}

// A refused entry still leaves the plan. The serial shows how far creation got: a missing stand or
// a callsign name in use stops it before a serial is taken, while a failed livery search, or a
// clash of a name built from the serial, uses one up.
TEST_F(StaticCreationTest, AnEntryWithoutAStandOrALiveryOrWithANameInUseGivesNoStatic)
{
    const auto noLivery = [](SimAircraft&, const Stand&) { return false; };
    struct Case {
        const char* name;
        StaticPlanEntry entry;
        std::function<void()> arrange;
        const char* warning;
        std::int32_t serialAfter;
    };
    const Case cases[] = {
        {"a stand number no stand has", learnedEntry(9, "KLM1"), [] {}, "===> stand with id unknown not found", 0},
        {"stand number 0", learnedEntry(0, "KLM1"), [] {}, "===> stand with id sid==0? not found", 0},
        {"no livery: the serial stays used", learnedEntry(3, "KLM1"),
         [&] { gf_setStaticLiveryMatcherForTest(noLivery); }, nullptr, 1},
        {"a static of that name is on its way", learnedEntry(3, "KLM1"),
         [] { g_staticAircraft.push_back(staticOn(5, "KLM1*", 2, g_narrow, SimStatus::creationRequested)); },
         nullptr, 0},
        {"a static of that name stands in the simulator", learnedEntry(3, "KLM1_"),
         [] { g_staticAircraft.push_back(staticOn(5, "KLM1*", 2)); }, nullptr, 0},
        {"a learned static bears the name the serial would give", learnedEntry(3, ""),
         [] { g_staticAircraft.push_back(staticOn(5, "KLM1*", 2)); }, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartLog();
        g_staticAircraft.clear();
        g_pendingStaticCreates.clear();
        g_staticSerial = 0;
        // Drops the matcher that an earlier row set; otherwise a missing livery, not the row's own
        // reason, could refuse the static.
        gf_setStaticLiveryMatcherForTest(nullptr);
        c.arrange();
        const std::size_t statics = g_staticAircraft.size();
        plan({c.entry});
        gf_createNextStatic();
        EXPECT_TRUE(g_staticPlan.empty());
        EXPECT_EQ(g_staticAircraft.size(), statics);
        EXPECT_TRUE(g_pendingStaticCreates.empty());
        EXPECT_EQ(g_staticSerial, c.serialAfter);
        if (c.warning != nullptr) {
            EXPECT_TRUE(logHas(c.warning));
        }
    }
    // A static of that name on its way out does not keep the new one off.
    g_staticAircraft = {staticOn(5, "KLM1*", 2, g_narrow, SimStatus::beingRemoved)};
    plan({learnedEntry(3, "KLM1")});
    gf_createNextStatic();
    EXPECT_EQ(staticCallsigns(), (std::vector<std::string>{"KLM1*", "KLM1*"}));
}

TEST_F(StaticCreationTest, TheStaticAndItsCreateRequest)
{
    // The next serial, 42, becomes the key of both the static and its create request.
    g_staticSerial = 41;
    g_largeTypes = {g_narrow};
    plan({StaticPlanEntry{0x484b01, 2, "KLM", g_narrow, 1, "KLM1809_", "KLM1810", "PH-ZPA", true, true}});
    gf_createNextStatic();
    ASSERT_EQ(g_staticAircraft.size(), 1U);
    const SimAircraft& s = g_staticAircraft[0];
    const Stand& stand = g_stands[0];
    EXPECT_EQ(s.callsign, "KLM1809*");
    // learnCs keeps the callsign as planned, mark included; only callsign has the _ replaced by *.
    EXPECT_EQ(s.learnCs, "KLM1809_");
    EXPECT_EQ(s.coupledCs, "KLM1810");
    EXPECT_EQ(s.registration, "PH-ZPA");
    EXPECT_EQ(s.airline, "KLM");
    EXPECT_EQ(s.type, g_narrow);
    EXPECT_TRUE(s.origin.empty() && s.destination.empty());
    EXPECT_FALSE(s.coupledSearched);
    EXPECT_EQ(s.category, 2);
    EXPECT_DOUBLE_EQ(s.halfSpan, metres(17));
    EXPECT_EQ(s.key, 42);
    EXPECT_EQ(s.standId, 1);
    EXPECT_FALSE(s.standHeld) << "a static never marks its stand taken";
    EXPECT_DOUBLE_EQ(s.standLat, stand.lat);
    EXPECT_DOUBLE_EQ(s.standLon, stand.lon);
    EXPECT_DOUBLE_EQ(s.standHeading, 1.5);
    EXPECT_TRUE(s.cargoStand);
    EXPECT_TRUE(s.parkedTraffic);
    EXPECT_EQ(s.ptHexid, 0x484b01);
    // The planned offset of 2 half hours, counted back from day 3 slot 20.
    EXPECT_EQ(s.parkedSlot, (WeekSlot{3, 18}));
    EXPECT_EQ(s.simStatus, SimStatus::creationRequested);
    EXPECT_FALSE(s.liveryTitle.empty());

    ASSERT_EQ(g_pendingStaticCreates.size(), 1U);
    const AiCreateRequest& r = g_pendingStaticCreates[0];
    EXPECT_DOUBLE_EQ(r.initPosition.latitude, stand.lat);
    EXPECT_DOUBLE_EQ(r.initPosition.longitude, stand.lon);
    EXPECT_EQ(r.initPosition.altitude, 0);
    EXPECT_EQ(r.initPosition.pitch, 0);
    EXPECT_EQ(r.initPosition.bank, 0);
    // The static keeps its heading in radians, while the request carries degrees: 1.5 rad is about
    // 85.94.
    EXPECT_DOUBLE_EQ(r.initPosition.heading, 1.5 * 57.29577951308232);
    EXPECT_EQ(r.initPosition.onGround, 1U);
    EXPECT_EQ(r.initPosition.airspeed, 0U);
    EXPECT_EQ(r.tailNumber, "KLM1809*");
    EXPECT_EQ(r.title, std::string(s.liveryTitle));
    EXPECT_EQ(r.key, 42);
}

// With an empty stand list the call returns before it takes an entry, so the plan keeps it. An
// unknown stand number in a filled list, by contrast, uses its entry up.
TEST_F(StaticCreationTest, WithoutStandsNothingHappens)
{
    useStands({});
    plan({learnedEntry(1, "KLM1")});
    gf_createNextStatic();
    EXPECT_EQ(g_staticPlan.size(), 1U);
    EXPECT_TRUE(g_staticAircraft.empty());
}

}  // namespace
