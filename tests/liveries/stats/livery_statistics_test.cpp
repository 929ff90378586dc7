// The livery statistics of the log: generic liveries, the liveries of each
// category with their type-code lines and fallback lists, and the switch-off
// of a traffic category without liveries.

#include "liveries/index/livery_tables_fixture.h"

#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_types.h"
#include "liveries/stats/category_fallbacks.h"
#include "liveries/stats/livery_statistics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace livtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Builds the livery index and type maps from short lists of liveries, logs the statistics and
// compares the log lines, the fallback lists and the three settings that switch kinds of traffic
// on or off. A build has to come before the logging, which reads its result and also fills the
// fallback lists and changes the settings. The last test runs the whole processing instead, twice
// and again after a reset, to see whether the check boxes follow the liveries at hand.
class LiveryStatisticsTest : public LiveryTablesTest {
protected:
    void SetUp() override
    {
        LiveryTablesTest::SetUp();
        setTypes();
    }
    // The tables emptied for the next case of a table, with the categories of the types.
    static void nextCase()
    {
        clearTables();
        setTypes();
    }
    // There is no table for light aircraft: a type found in none of these, such as C172 or the
    // made-up L000, counts as light.
    static void setTypes()
    {
        g_largeTypes = {"A320", "B738"};
        g_heavyTypes = {"B763"};
        g_buzjetTypes = {"C25C"};
        g_highPerfTypes = {"F16"};
        g_rotorcraftTypes = {"R44"};
    }
    void TearDown() override
    {
        // The settings are global and some tests leave them off, so they are switched on again for
        // the tests that follow.
        for (CheckBoxParameter* p : {&g_parLightAircraft, &g_parHighPerfAircraft, &g_parHelicopters}) {
            p->value = true;
        }
        LiveryTablesTest::TearDown();
    }
    // The fallback lists are emptied after the build because logging a category fills them; codes
    // left from an earlier case would spoil the comparison.
    static void build(const std::vector<Livery>& liveries)
    {
        buildIndexAndTypeMaps(liveries);
        gf_emptyCategoryFallbacks();
    }
    // The log lines of two blanks and codes.
    std::vector<std::string> codeLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : logLines()) {
            // Exactly two blanks: a line indented by three or more is not a line of codes.
            if (line.starts_with("  ") && !line.starts_with("   ")) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

TEST_F(LiveryStatisticsTest, GenericLiveries)
{
    struct Case {
        const char* name;
        std::vector<Livery> liveries;
        std::vector<std::string> lines;
    };
    // The airline ZZZ marks a livery as generic. Models are counted, not liveries, so the two A320
    // liveries make one model, and the B763 of DLH is left out. The codes are sorted, although
    // B738 is given first.
    const Case cases[] = {
        {"two models", {{"ZZZ", "B738", "g1", ""}, {"ZZZ", "A320", "g2", ""}, {"ZZZ", "A320", "g3", ""},
                        {"DLH", "B763", "d", ""}},
         {"2 models have a generic livery", "  A320,B738"}},
        {"one model", {{"ZZZ", "C172", "g1", ""}}, {"1 model have a generic livery", "  C172"}},
        {"none", {{"DLH", "A320", "d", ""}}, {"No generic liveries"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        restartLog();
        build(c.liveries);
        gf_logGenericLiveries();
        EXPECT_EQ(logLines(), c.lines);
        EXPECT_THAT(g_lightTypesWithLiveries, IsEmpty()) << "generic codes fill no fallback list";
    }
}

TEST_F(LiveryStatisticsTest, TheLineOfACategoryCountsItsPaxAndCargoLiveries)
{
    struct Case {
        std::vector<Livery> liveries;
        std::string line;
        std::string codes;
    };
    // The last value of a livery marks it as cargo. The pax part is written even when it is 0, the
    // cargo part only when there is such a livery. Two liveries of one type give its code once, as
    // with B738 in the second case.
    const Case cases[] = {
        {{{"DLH", "A320", "p1", "", false}, {"FDX", "B738", "c1", "", true}},
         "Category Large: 1 pax liverie and 1 cargo liverie", "  A320,B738"},
        {{{"FDX", "B738", "c1", "", true}, {"UPS", "B738", "c2", "", true}},
         "Category Large: 0 pax liveries and 2 cargo liveries", "  B738"},
        {{{"DLH", "A320", "p1", "", false}, {"KLM", "B738", "p2", "", false}}, "Category Large: 2 pax liveries",
         "  A320,B738"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        nextCase();
        restartLog();
        build(c.liveries);
        gf_logCategoryLiveries(g_categoryLarge);
        EXPECT_THAT(logLines(), ElementsAre(c.line, c.codes));
    }
}

TEST_F(LiveryStatisticsTest, TypeCodesComeTwentyToALineAndFillTheFallbackList)
{
    // These two counts lie on either side of a full line: 40 codes fill two lines and must not
    // start an empty third, and with 41 the last code, L040, stands alone on a third.
    for (const int count : {40, 41}) {
        SCOPED_TRACE(count);
        nextCase();
        restartLog();
        g_largeTypes = {"A320"};
        std::vector<Livery> liveries;
        std::vector<std::string> codes;
        for (int i = 0; i < count; ++i) {
            // Three digits with leading zeros make the sorted order equal to the order of
            // creation, so the list can be compared as it is.
            codes.push_back(fmt::format("L{:03}", i));
            liveries.push_back({"PVT", codes.back(), "light " + codes.back(), ""});
        }
        // A large type among the light ones, which must enter neither the count nor the list.
        liveries.push_back({"PVT", "A320", "not light", ""});
        build(liveries);
        gf_logCategoryLiveries(g_categoryLight);

        // One blank here and one before the first code make the indent of two; the other codes
        // follow a comma.
        std::string first = " ";
        for (int i = 0; i < 20; ++i) {
            first += (i == 0 ? " " : ",") + codes[static_cast<std::size_t>(i)];
        }
        const auto lines = codeLines();
        ASSERT_EQ(lines.size(), count == 40 ? 2u : 3u);
        EXPECT_EQ(lines[0], first);
        if (count == 41) {
            EXPECT_EQ(lines[2], "  L040");
        }
        EXPECT_TRUE(logHas(fmt::format("Category Light: {} pax liveries", count)));
        EXPECT_EQ(g_lightTypesWithLiveries, codes);
        EXPECT_THAT(g_buzjetTypesWithLiveries, IsEmpty());
    }
}

TEST_F(LiveryStatisticsTest, ACategoryWithoutLiveriesSwitchesItsTrafficOff)
{
    // The checks below read the state of real check boxes, so the window has to be open.
    openWindow();
    struct Case {
        int category;
        CheckBoxParameter* setting;  // none for the categories 1 to 3
        bool onBefore;
        std::vector<std::string> lines;
    };
    // The one livery built below is an A320, so each of these categories is empty. A setting that
    // was on is switched off, with a line for the new value and one for the reason. If it was off
    // already, only the missing livery is logged, and Buzjets and Heavy have no setting to change.
    const Case cases[] = {
        {g_categoryRotorcraft, &g_parHelicopters, true,
         {"Category Rotorcraft: No livery found", "HELICOPTERS=false",
          "HELICOPTERS temporary switched off because you do not have Helicopters installed"}},
        {g_categoryRotorcraft, &g_parHelicopters, false, {"Category Rotorcraft: No livery found"}},
        {g_categoryHighPerf, &g_parHighPerfAircraft, true,
         {"Category HighPerf: No livery found", "HIGH_PERF_AIRCRAFT=false",
          "HIGH_PERF_AIRCRAFT temporary switched off because you do not have High Perf aircraft installed"}},
        {g_categoryLight, &g_parLightAircraft, true,
         {"Category Light: No livery found", "LIGHT_AIRCRAFT=false",
          "LIGHT_AIRCRAFT temporary switched off because you do not have light aircraft installed"}},
        {g_categoryBuzjet, nullptr, true, {"Category Buzjets: No livery found"}},
        {g_categoryHeavy, nullptr, true, {"Category Heavy: No livery found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front() + (c.onBefore ? ", on before" : ", off before"));
        nextCase();
        // A value stored by the case before would otherwise be read back as the result of this
        // one.
        std::filesystem::remove(parametersFile());
        restartLog();
        // The case before left a box disabled, so value, check mark and enabled state are set
        // again for all three.
        for (CheckBoxParameter* p : {&g_parLightAircraft, &g_parHighPerfAircraft, &g_parHelicopters}) {
            p->value = c.onBefore;
            p->setCheckMark();
            p->setEnabled(true);
        }
        build({{"DLH", "A320", "d", ""}});
        gf_logCategoryLiveries(c.category);

        EXPECT_EQ(logLines(), c.lines);
        if (c.setting) {
            EXPECT_FALSE(c.setting->value);
            EXPECT_FALSE(ui::isChecked(c.setting->controlId));
            EXPECT_FALSE(ui::isEnabled(c.setting->controlId));
            // The new value is stored only if it changed: "false" after the setting was on, no
            // entry if it was off before. The box is disabled in both cases.
            EXPECT_EQ(storedValue(c.setting->name), c.onBefore ? std::optional<std::string>("false") : std::nullopt);
        }
        // The other two settings must keep the value they had and stay enabled; with no setting in
        // the case, this holds for all three.
        for (CheckBoxParameter* other : {&g_parLightAircraft, &g_parHighPerfAircraft, &g_parHelicopters}) {
            if (other != c.setting) {
                EXPECT_TRUE(ui::isEnabled(other->controlId)) << other->name;
                EXPECT_EQ(other->value.load(), c.onBefore) << other->name;
            }
        }
    }
}

TEST_F(LiveryStatisticsTest, TheBoxOfASwitchedOffCategoryStaysDisabledAfterARestart)
{
    openWindow();
    serveRegcodes(regcodeFile({}));
    // One large and one light type, so helicopters and high performance aircraft are the kinds
    // without a livery.
    setLiveries({{"DLH", "A320", "Lufthansa A320", ""}, {"PVT", "C172", "Cessna", ""}});
    gf_processScannedLiveries();
    EXPECT_FALSE(g_parHelicopters.value);
    EXPECT_FALSE(g_parHighPerfAircraft.value);
    EXPECT_TRUE(g_parLightAircraft.value);
    EXPECT_THAT(g_lightTypesWithLiveries, ElementsAre("C172"));

    // The next start-up enables the boxes again before its livery step.
    for (CheckBoxParameter* p : {&g_parLightAircraft, &g_parHighPerfAircraft, &g_parHelicopters}) {
        p->setEnabled(true);
    }
    // The settings are off already from the first run, so there is no value left to change, and
    // still the two boxes must be disabled again.
    gf_processScannedLiveries();
    EXPECT_FALSE(ui::isEnabled(g_parHelicopters.controlId));
    EXPECT_FALSE(ui::isEnabled(g_parHighPerfAircraft.controlId));
    EXPECT_TRUE(ui::isEnabled(g_parLightAircraft.controlId));

    // After the switch of the simulator the next build decides afresh.
    gf_resetLiveryIndex();
    EXPECT_THAT(g_lightTypesWithLiveries, IsEmpty());
    for (CheckBoxParameter* p : {&g_parLightAircraft, &g_parHighPerfAircraft, &g_parHelicopters}) {
        p->setEnabled(true);
    }
    // Now the kinds are swapped: a helicopter and a high performance type are present and nothing
    // light, so a decision kept from the earlier runs would show in all three boxes.
    setLiveries({{"PVT", "R44", "Robinson", ""}, {"PVT", "F16", "Viper", ""}});
    gf_processScannedLiveries();
    EXPECT_TRUE(ui::isEnabled(g_parHelicopters.controlId));
    EXPECT_TRUE(ui::isEnabled(g_parHighPerfAircraft.controlId));
    EXPECT_FALSE(ui::isEnabled(g_parLightAircraft.controlId));
    EXPECT_THAT(g_rotorcraftTypesWithLiveries, ElementsAre("R44"));
}

}  // namespace
