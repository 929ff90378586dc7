/*
 * Checks that a stand's constructor converts its radius and starts with its marks cleared, and
 * that stands in the shared list g_stands are found and freed by their number. The lookup test
 * fills that list itself and empties it at the end, so that its stands do not stay behind for
 * other tests.
 */
#include "airports/files/stand_list.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Stand lf_stand(const char* id, std::int32_t number)
{
    // 1852 metres is one nautical mile. The stand starts taken so that freeing it shows.
    Stand s(id, {}, 52.0, 4.0, 0.0, 1852.0, false, true, false);
    s.number = number;
    s.taken = true;
    return s;
}

}  // namespace

TEST(StandTest, TheConstructorKeepsTheRadiusInNauticalMilesAndClearsEveryMark)
{
    StandOption o;
    o.cs = "KLM1";
    const Stand s("D2", {o}, 52.3, 4.7, g_noHeadingRad, 37.04, true, false, true);
    EXPECT_EQ(s.id, "D2");
    ASSERT_EQ(s.options.size(), 1u);
    EXPECT_EQ(s.options[0].cs, "KLM1");
    // 37.04 m / 1852 m per nautical mile = 0.02.
    EXPECT_DOUBLE_EQ(s.radius, 0.02);
    EXPECT_EQ(s.heading, g_noHeadingRad);
    EXPECT_TRUE(s.cargo);
    EXPECT_FALSE(s.ramp);
    EXPECT_TRUE(s.heli);
    EXPECT_EQ(s.number, 0);
    EXPECT_TRUE(s.neighbours.empty());
    EXPECT_GE(s.neighbours.capacity(), g_standNeighboursReserved);
    EXPECT_TRUE(s.realSightings.empty() && s.softSightings.empty());
    EXPECT_FALSE(s.manual || s.radiusChanged || s.cargoChanged || s.duplicateId || s.planned || s.taken ||
                 s.reserved || s.nearPlanned);
    // 360 degrees read back from a file is exactly "no heading".
    EXPECT_EQ(360.0 * 0.017453292519943295, g_noHeadingRad);
}

TEST(StandListTest, StandsAreFoundAndFreedByTheirNumber)
{
    g_stands = {lf_stand("A1", 1), lf_stand("A2", 2), lf_stand("A3", 3)};
    struct Case {
        std::int32_t number;
        const char* id;  // nullptr: none
    };
    for (const Case c : {Case{1, "A1"}, Case{3, "A3"}, Case{0, nullptr}, Case{4, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.number);
        const Stand* s = gf_standByNumber(c.number);
        if (c.id == nullptr) {
            EXPECT_EQ(s, nullptr);
            EXPECT_FALSE(gf_markStandFree(c.number));
        } else {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->id, c.id);
            EXPECT_TRUE(gf_markStandFree(c.number));
            EXPECT_FALSE(s->taken);
        }
    }
    EXPECT_TRUE(g_stands[1].taken);  // only the stands asked for were freed

    // Before the stands are numbered in list order, the number still finds its stand.
    g_stands = {lf_stand("B7", 7), lf_stand("B1", 1)};
    // Number 1 sits at index 1 here, so looking only at position number - 1 would give B7. Number
    // 2 has a position in the list but no stand, and gives null.
    ASSERT_NE(gf_standByNumber(1), nullptr);
    EXPECT_EQ(gf_standByNumber(1)->id, "B1");
    EXPECT_EQ(gf_standByNumber(2), nullptr);
    g_stands.clear();
}
