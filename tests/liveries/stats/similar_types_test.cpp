// Similar types with liveries, overall and per airline, and the two look-ups
// with their shuffles and category fallbacks.

#include "liveries/index/livery_tables_fixture.h"

#include "foundation/thread_rng.h"
#include "liveries/stats/category_fallbacks.h"
#include "liveries/stats/similar_types.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace livtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Both result tables are turned into sorted text lines here, so a test can state a whole table as
// a short list and compare it in one step, whatever order the tables are walked in.
class SimilarTypesTest : public LiveryTablesTest {
protected:
    // g_similarTypeGroups is not a parameter, so a test sets it before this call. The livery index
    // and the type maps are filled first, then the similar types are built.
    static void build(const std::vector<Livery>& liveries)
    {
        buildIndexAndTypeMaps(liveries);
        gf_buildSimilarTypes();
    }
    // Keeps the codes in their stored order and does not sort them, so an expected text such as
    // "B737:B738,B739" also fixes the order inside the list.
    static std::string joined(const TypeCodes& codes)
    {
        std::string text;
        for (const std::string& c : codes) {
            text += (text.empty() ? "" : ",") + c;
        }
        return text;
    }
    // "T:a,b" per overall entry and "AIR T:a,b" per airline entry, sorted.
    static std::vector<std::string> overallLines()
    {
        std::vector<std::string> lines;
        for (const auto& [type, codes] : g_similarTypesWithLiveries) {
            lines.push_back(type + ":" + joined(codes));
        }
        return sorted(lines);
    }
    // An airline with an empty inner table adds no line, so these lines do not tell it from an
    // airline that is absent.
    static std::vector<std::string> airlineLines()
    {
        std::vector<std::string> lines;
        for (const auto& [airline, types] : g_airlineSimilarTypes) {
            for (const auto& [type, codes] : types) {
                lines.push_back(airline + " " + type + ":" + joined(codes));
            }
        }
        return sorted(lines);
    }
};

TEST_F(SimilarTypesTest, GroupMembersWithLiveriesOverallAndPerAirline)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> groups;
        std::vector<Livery> liveries;
        std::vector<std::string> overall;
        std::vector<std::string> perAirline;
    };
    // In the second case AAL has liveries of B738 only, so B737 and B739 both point to B738. DLH
    // has B737 and B739, so only B738 gets a DLH line. An airline line exists only for a type the
    // airline has no livery of, while the overall table also lists types that have liveries
    // themselves. In the third case A320 could get A321 from one group or A319 from the other: the
    // two are not merged, and A319 stays. The KLMX livery counts overall but gives no airline
    // line.
    const Case cases[] = {
        {"only one member has liveries",
         {{"A", "B", "C"}},
         {{"XAA", "C", "c", ""}},
         {"A:C", "B:C"},
         {"XAA A:C", "XAA B:C"}},
        {"an airline with one member of a group whose members all have liveries",
         {{"B737", "B738", "B739"}},
         {{"AAL", "B738", "a", ""}, {"DLH", "B737", "d1", ""}, {"DLH", "B739", "d2", ""}},
         {"B737:B738,B739", "B738:B737,B739", "B739:B737,B738"},
         {"AAL B737:B738", "AAL B739:B738", "DLH B738:B737,B739"}},
        {"a type in two groups keeps the line that sorts first",
         {{"A320", "A321"}, {"A319", "A320"}},
         {{"BAW", "A319", "b1", ""}, {"BAW", "A321", "b2", ""}},
         {"A320:A319"},
         {"BAW A320:A319"}},
        {"no member has liveries", {{"E170", "E175"}}, {{"KLM", "B738", "k", ""}}, {}, {}},
        {"a longer airline key is cut to three characters",
         {{"B737", "B738"}},
         {{"KLMX", "B738", "k", ""}},
         {"B737:B738"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearTables();
        // Two of the cases expect a count of 1, so without a fresh log the message of the earlier
        // one would satisfy the check of the later one.
        restartLog();
        g_similarTypeGroups = c.groups;
        build(c.liveries);
        EXPECT_EQ(overallLines(), c.overall);
        EXPECT_EQ(airlineLines(), c.perAirline);
        // The count follows the overall table alone: the last case logs 1 although it has no
        // airline line.
        EXPECT_TRUE(logHas(fmt::format("{} similar model definitions", c.overall.size())));
    }
}

TEST_F(SimilarTypesTest, TheLookUpsShuffleTheStoredListInPlace)
{
    // With a fixed seed the shuffles repeat from run to run, so the checks for more than one order
    // do not hang on luck.
    g_threadRng.seed(17);
    g_similarTypeGroups = {{"A318", "A319", "A320", "A321"}};
    build({{"DLH", "A319", "d1", ""}, {"DLH", "A320", "d2", ""}, {"DLH", "A321", "d3", ""}});

    std::set<std::vector<std::string>> orders;
    std::set<std::vector<std::string>> airlineOrders;
    for (int i = 0; i < 20; ++i) {
        // The look-up gives a reference, and inserting it into the set copies the order of this
        // moment. Sorting before the comparison shows that a shuffle loses and doubles no code.
        const TypeCodes& codes = gf_similarTypes("A318");
        EXPECT_THAT(sorted(codes), ElementsAre("A319", "A320", "A321"));
        orders.insert(codes);
        const TypeCodes& ofAirline = gf_similarTypesOfAirline({"DLH", "A318"});
        EXPECT_THAT(sorted(ofAirline), ElementsAre("A319", "A320", "A321"));
        airlineOrders.insert(ofAirline);
    }
    EXPECT_GT(orders.size(), 1u);
    EXPECT_GT(airlineOrders.size(), 1u);
    // Comparing addresses is what tells the stored list from a copy. A caller that keeps the
    // reference will see its order change at the next look-up of the same type.
    EXPECT_EQ(&gf_similarTypes("A318"), &g_similarTypesWithLiveries.at("A318")) << "the stored list itself";

    EXPECT_THAT(gf_similarTypesOfAirline({"DLH", "A318"}).size(), 3u);
    EXPECT_THAT(g_airlineSimilarTypes.at("DLH"), testing::SizeIs(1)) << "DLH has liveries of every other member";
    // An airline without liveries and a type outside the groups both give an empty list, not an
    // exception.
    EXPECT_THAT(gf_similarTypesOfAirline({"KLM", "A318"}), IsEmpty());
    EXPECT_THAT(gf_similarTypesOfAirline({"DLH", "B738"}), IsEmpty());
}

TEST_F(SimilarTypesTest, ATypeOutsideEveryGroupFallsBackOnItsCategory)
{
    g_largeTypes = {"B738"};
    g_buzjetTypes = {"C25C", "C56X"};
    g_rotorcraftTypes = {"R44", "EC35"};
    g_threadRng.seed(5);
    struct Case {
        const char* type;
        std::vector<std::string> light;
        std::vector<std::string> buzjet;
        std::vector<std::string> rotorcraft;
        std::set<std::string> picks;  // every code a pick may give; empty: the result is empty
    };
    // C152 is in none of the three type sets above and draws from the light list. When that list
    // is empty the result is empty too: the business and rotorcraft lists are not tried in its
    // place. B738 is a large type and gets nothing, although all three lists hold codes.
    const Case cases[] = {
        {"C152", {"C172", "SR22"}, {"C56X"}, {"EC35"}, {"C172", "SR22"}},
        {"C152", {}, {"C56X"}, {"EC35"}, {}},
        {"C25C", {"C172"}, {"C56X"}, {}, {"C56X"}},
        {"R44", {"C172"}, {}, {"EC35", "A139"}, {"EC35", "A139"}},
        {"B738", {"C172"}, {"C56X"}, {"EC35"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        g_lightTypesWithLiveries = c.light;
        g_buzjetTypesWithLiveries = c.buzjet;
        g_rotorcraftTypesWithLiveries = c.rotorcraft;
        std::set<std::string> seen;
        for (int i = 0; i < 40; ++i) {
            const TypeCodes& pick = gf_similarTypes(c.type);
            if (c.picks.empty()) {
                EXPECT_THAT(pick, IsEmpty());
                // Nothing is inserted for such a case, so the comparison after the loop sets an
                // empty set against empty picks.
                continue;
            }
            // This has to stop the test on failure, because front() on an empty list is undefined.
            ASSERT_EQ(pick.size(), 1u);
            seen.insert(pick.front());
        }
        EXPECT_EQ(seen, c.picks) << "each code is picked now and then, no other";
    }
}

}  // namespace
