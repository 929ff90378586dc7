// Livery matching of live and static aircraft: the steps by MATCHING_DEPTH and
// category, the cargo rules, the pick that avoids special titles, the titles
// the simulator failed to create (user error 81 at the 20th) and the summary.

#include "airports/files/stand.h"
#include "foundation/exceptions.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/thread_rng.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/aircraft_types.h"
#include "liveries/installed_liveries.h"
#include "liveries/matching/create_failures.h"
#include "liveries/matching/livery_pick.h"
#include "liveries/matching/matching_summary.h"
#include "liveries/regcodes/regcode_titles.h"
#include "liveries/stats/similar_types.h"
#include "shell/window_fixture.h"
#include "traffic/creation/livery_choice.h"
#include "traffic/records/aircraft_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The registration-code titles: views of text that outlives the test.
constexpr std::string_view lf_bxaTitle = "KLC 738 PH-BXA";
// This title is not among the installed liveries of the fixture. It serves only as a candidate
// handed straight to gf_pickLivery.
constexpr std::string_view lf_specialTitle = "KLM 738 anniversary";

// Matching works on global tables, so SetUp fills them with a small fixed fleet and TearDown
// empties them again. The expected titles depend on what is absent as much as on what is present:
// there is no B748 or C152 livery, and TRA has only a B737.
class LiveryMatchingTest : public ztest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        openWindow();
        gf_clearDbaseTables();
        g_knownTypes = {"A320", "B737", "B738", "B744", "B748", "C152", "C172", "C182", "R44"};
        g_largeTypes = {"A320", "B737", "B738"};
        g_heavyTypes = {"B744", "B748"};
        g_rotorcraftTypes = {"R44"};
        // C172 is in no group, so a C172 cannot fall back on the C182 livery, while a C152 can.
        g_similarTypeGroups = {{"B737", "B738"}, {"B744", "B748"}, {"C152", "C182"}};
        // D-AIPA belongs to DLH and is flown by its operator CLH.
        g_regcodeTable = {{"D-AIPA", {"DLH", "A320", "CLH", false}}, {"PH-BXA", {"KLM", "B738", "", false}}};
        livtest::installLiveries(
            {
                {1, "KLM", "B738", false, "KLM 738", "", false},
                {1, "KLC", "B738", false, std::string(lf_bxaTitle), "PH-BXA", false},
                {1, "TRA", "B737", false, "TRA 737", "", false},
                {1, "DLH", "A320", false, "DLH 320", "", false},
                {1, "DLH", "B744", false, "DLH 744", "", false},
                {1, "MPH", "B744", true, "MPH 744F", "", false},
                {1, "ZZZ", "B738", false, "Generic 738", "", false},
                {1, "ZZZ", "B744", false, "Generic 744", "", false},
                {1, "ZZZ", "C172", false, "Generic 172", "", false},
                {1, "ABC", "C182", false, "ABC 182", "", false},
            },
            std::vector<std::string>{});
        // Comes after the type groups and the liveries have been set. A test that changes either
        // of them should not count on the result built here.
        gf_buildSimilarTypes();
        g_regcodeTitles["PH-BXA"] = lf_bxaTitle;
        // A fixed seed makes the random picks the same in each run.
        g_threadRng.seed(7);
        // Step counts are global, and countedStep() reads them as the result of a single match, so
        // they have to start at zero.
        g_matchStepCounts = {};
        // Several tests check log lines, so logging is switched on here.
        g_parLog.value = true;
    }
    void TearDown() override
    {
        // Titles left in this set would be passed over in later tests and would also bring the
        // limit of 20 closer.
        g_failedLiveryTitles.clear();
        g_failedLiveryTypes.clear();
        g_specialLiveryTitles.clear();
        g_noMatchKeys.clear();
        g_matchStepCounts = {};
        // Tests that set no depth count on 4. The passenger B744 of MPH, for example, gets
        // "Generic 744", which depth 3 refuses to a heavy.
        g_parMatchingDepth.value = 4;
        gf_resetLiveryIndex();
        gf_clearDbaseTables();
        WindowTest::TearDown();
    }

    // The category is looked up in the type lists that SetUp fills, so this must not be called
    // before SetUp. It decides which steps are open to the aircraft: at depth 3 a light C172 takes
    // a generic livery and a heavy B744 does not.
    static AircraftRecord aircraft(const std::string& airline, const std::string& type, const std::string& reg = "",
                                   bool cargo = false)
    {
        AircraftRecord a;
        a.callsign = airline + "123";
        a.airline = airline;
        a.type = type;
        a.registration = reg;
        a.category = gf_typeCategory(type);
        a.cargo = cargo;
        return a;
    }

    // The step a live match was counted at, 0 when none was.
    static int countedStep()
    {
        // Index 0 holds step 1, hence the added one. The lowest step with a count is returned,
        // which is the right one only if the counts were cleared before a single match.
        for (std::size_t i = 0; i < g_matchStepCounts.size(); ++i) {
            if (g_matchStepCounts[i] != 0) {
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }

    // The name G3 turns up again in the log line that is expected when a static finds no livery.
    static Stand stand(bool cargo) { return Stand("G3", {}, 52.3, 4.76, 0, 30, cargo, false, false); }
};

TEST_F(LiveryMatchingTest, EachDepthTakesItsStepsInOrder)
{
    struct Case {
        const char* what;
        int depth;
        AircraftRecord a;
        std::string title;  // empty: no match
        int step;
    };
    // The steps seen here are 1 registration title, 2 the airline's own type, 3 its similar type,
    // 4 generic livery, 5 any airline's type and 6 any airline's similar type. CLH has no livery
    // installed, so D-AIPA leads to its owner DLH at step 2. For XYZ a C182 has no generic livery
    // and ends at step 5, and a C152 has no livery of its own type at all and reaches "ABC 182" at
    // step 6.
    const Case cases[] = {
        {"depth 1: the registration's livery", 1, aircraft("KLM", "B738", "PH-BXA"), std::string(lf_bxaTitle), 1},
        {"depth 1: nothing without a registration title", 1, aircraft("KLM", "B738"), "", 0},
        {"depth 2: a private aircraft takes the generic livery", 2, aircraft("PVT", "C172"), "Generic 172", 4},
        {"depth 2: the owner's livery of a registration with an operator", 2, aircraft("CLH", "A320", "D-AIPA"),
         "DLH 320", 2},
        {"depth 2: no similar type yet", 2, aircraft("TRA", "B738"), "", 0},
        {"depth 3: the airline's similar type", 3, aircraft("TRA", "B738"), "TRA 737", 3},
        {"depth 3: a heavy gets no generic livery", 3, aircraft("XYZ", "B744"), "", 0},
        {"depth 3: a light aircraft takes the generic livery", 3, aircraft("XYZ", "C172"), "Generic 172", 4},
        {"depth 3: a light aircraft takes any airline's livery of its type", 3, aircraft("XYZ", "C182"), "ABC 182", 5},
        {"depth 3: a light aircraft takes any airline's similar type", 3, aircraft("XYZ", "C152"), "ABC 182", 6},
        {"depth 4: a heavy takes the generic livery", 4, aircraft("XYZ", "B744"), "Generic 744", 4},
        {"depth 4: but no other airline's livery of a similar type", 4, aircraft("XYZ", "B748"), "", 0},
        {"depth 4: the airline's own first", 4, aircraft("KLM", "B738"), "KLM 738", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_matchStepCounts = {};
        g_parMatchingDepth.value = c.depth;
        // The cases are const and matchLivery() writes the title into the record, so it works on a
        // copy.
        AircraftRecord a = c.a;
        a.matchLivery();
        EXPECT_EQ(a.liveryTitle, c.title);
        EXPECT_EQ(countedStep(), c.step);
        if (!c.title.empty()) {
            EXPECT_TRUE(logHas("          " + a.reportLine() + " =" + std::to_string(c.step) + "= " + c.title));
        }
    }
}

TEST_F(LiveryMatchingTest, AFreighterMayFlyItsAirlinesPassengerLiveryButOnlyCargoOfOtherAirlines)
{
    struct Case {
        const char* what;
        AircraftRecord a;
        std::string title;
    };
    // The only MPH livery is a cargo one, so its passenger B744 moves on to the generic title.
    // "ABC 182" is a passenger livery: an XYZ C182 takes it as a passenger aircraft but gets
    // nothing as a freighter.
    const Case cases[] = {
        {"the airline's cargo livery first", aircraft("MPH", "B744", "", true), "MPH 744F"},
        {"the airline's passenger livery when it has no cargo one", aircraft("DLH", "B744", "", true), "DLH 744"},
        {"a passenger aircraft never a cargo livery", aircraft("MPH", "B744"), "Generic 744"},
        {"any airline's livery of the type: cargo only", aircraft("XYZ", "C182", "", true), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AircraftRecord a = c.a;
        a.matchLivery();
        EXPECT_EQ(a.liveryTitle, c.title);
    }
}

TEST_F(LiveryMatchingTest, APickAvoidsSpecialTitlesAndNeverTakesAFailedOne)
{
    const std::vector<std::string_view> candidates = {lf_specialTitle, "KLM 738"};
    g_specialLiveryTitles = {lf_specialTitle};
    AircraftRecord a = aircraft("KLM", "B738");
    // The pick is repeated because a single draw could hit the plain title by luck.
    for (int i = 0; i < 50; ++i) {
        gf_pickLivery(a, candidates);
        EXPECT_EQ(a.liveryTitle, "KLM 738");
    }
    g_specialLiveryTitles = {lf_specialTitle, "KLM 738"};
    // The record still holds "KLM 738" from the loop, so the empty title also shows that a pick
    // without a usable candidate clears the old one.
    gf_pickLivery(a, candidates);
    EXPECT_EQ(a.liveryTitle, "") << "only special titles: none";

    // A refused title leaves the others to choose from, special ones too when nothing else is left.
    g_specialLiveryTitles = {lf_specialTitle};
    g_failedLiveryTitles = {"KLM 738"};
    gf_pickLivery(a, candidates);
    EXPECT_EQ(a.liveryTitle, "") << "the plain one failed, the special one is still avoided";
    // Without its special mark the title is an ordinary candidate, and the only one that has not
    // failed.
    g_specialLiveryTitles.clear();
    for (int i = 0; i < 20; ++i) {
        gf_pickLivery(a, candidates);
        EXPECT_EQ(a.liveryTitle, lf_specialTitle);
    }
    g_failedLiveryTitles = {"KLM 738", std::string(lf_specialTitle)};
    gf_pickLivery(a, candidates);
    EXPECT_EQ(a.liveryTitle, "");
}

TEST_F(LiveryMatchingTest, TheTwentiethTitleTheSimulatorRefusesIsUserError81)
{
    for (int i = 1; i <= 19; ++i) {
        AircraftRecord a = aircraft("KLM", "B738");
        // Each title is different because the limit counts the titles in g_failedLiveryTitles, so
        // the size after the loop is 19 and the next new title is the 20th.
        const std::string title = "Refused " + std::to_string(i);
        a.liveryTitle = title;
        a.reportCreateFailure();
        EXPECT_EQ(statusText(), "KLM123 \"" + title + "\" could not be created by your Sim!");
    }
    EXPECT_EQ(g_failedLiveryTitles.size(), 19u);
    EXPECT_FALSE(logHas("===> Error 81, there are too many liveries that could not be created by MSFS!"));

    AircraftRecord last = aircraft("DLH", "A320");
    last.liveryTitle = "DLH 320";
    try {
        last.reportCreateFailure();
        // Reached only if the 20th refusal did not throw, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "no user error";
    } catch (const zvk::UserErrorException& e) {
        EXPECT_EQ(std::string(e.what()), "81: there are too many liveries that could not be created by MSFS!, see Log.txt");
    }
    EXPECT_TRUE(logHas("===> Error 81, there are too many liveries that could not be created by MSFS!"));
    // The refused title is never chosen again: the registration's livery is passed over too.
    g_regcodeTitles["D-AIPA"] = "DLH 320";
    AircraftRecord again = aircraft("DLH", "A320", "D-AIPA");
    // The title was stored before the exception left reportCreateFailure(), or it would be found
    // here. "DLH 320" is the only A320 livery installed and A320 has no similar type, so nothing
    // remains.
    again.matchLivery();
    EXPECT_EQ(again.liveryTitle, "");
}

TEST_F(LiveryMatchingTest, AStaticKeepsItsTitleOrMatchesWithTheStandsCargoMark)
{
    {
        SCOPED_TRACE("a title set already");
        AircraftRecord a = aircraft("KLM", "B738");
        a.liveryTitle = "KLM 738";
        // A title that is set and has not failed is kept without a search. The log marks it with
        // "s" in the place of a step number.
        EXPECT_TRUE(a.matchStaticLivery(stand(false)));
        EXPECT_EQ(a.liveryTitle, "KLM 738");
        EXPECT_TRUE(logHas("          " + a.reportLine() + " =s= KLM 738"));
    }
    {
        SCOPED_TRACE("a title set already that the simulator refused");
        g_failedLiveryTitles = {"TRA 737"};
        AircraftRecord a = aircraft("KLM", "B738");
        // The refused title is dropped and a normal match by airline and type follows, which gives
        // "KLM 738".
        a.liveryTitle = "TRA 737";
        EXPECT_TRUE(a.matchStaticLivery(stand(false)));
        EXPECT_EQ(a.liveryTitle, "KLM 738");
        g_failedLiveryTitles.clear();
    }
    {
        SCOPED_TRACE("no airline: the registration's owner");
        // The record of D-AIPA names DLH as airline and CLH as operator. With no airline on the
        // aircraft, the owner's livery is found.
        AircraftRecord a = aircraft("", "A320", "D-AIPA");
        EXPECT_TRUE(a.matchStaticLivery(stand(false)));
        EXPECT_EQ(a.liveryTitle, "DLH 320");
    }
    {
        SCOPED_TRACE("a cargo stand: the registration's livery first, then cargo");
        AircraftRecord byReg = aircraft("KLM", "B738", "PH-BXA");
        EXPECT_TRUE(byReg.matchStaticLivery(stand(true)));
        EXPECT_EQ(byReg.liveryTitle, lf_bxaTitle);
        EXPECT_FALSE(byReg.cargo) << "the stand's mark is taken only when the registration gives nothing";
        // The aircraft itself is not marked as cargo and would get "Generic 744". The mark of the
        // stand is copied into the record, and that opens the way to "MPH 744F".
        AircraftRecord freighter = aircraft("MPH", "B744");
        EXPECT_TRUE(freighter.matchStaticLivery(stand(true)));
        EXPECT_EQ(freighter.liveryTitle, "MPH 744F");
        EXPECT_TRUE(freighter.cargo);
    }
    {
        SCOPED_TRACE("no livery");
        // At depth 4 this heavy would find the generic livery, so the depth is lowered to get a
        // static without a match.
        g_parMatchingDepth.value = 3;
        AircraftRecord a = aircraft("XYZ", "B744");
        EXPECT_FALSE(a.matchStaticLivery(stand(false)));
        EXPECT_TRUE(logHas("G3      : " + a.callsignRegTypeText() + " no livery match ..."));
    }
    EXPECT_EQ(g_matchStepCounts, (std::array<int, 6>{})) << "static matches are not counted";
}

TEST_F(LiveryMatchingTest, TheSummaryCountsTheStepsAndListsTheRefusedTypes)
{
    const std::string opening = std::string(31, '*') + " live traffic livery matching summary " + std::string(31, '*');
    // Position gives the step: the 2 at index 3 is printed as "  4: 2". Steps with a zero are
    // printed too.
    g_matchStepCounts = {3, 1, 0, 2, 0, 0};
    gf_logLiveryMatchingSummary();
    std::vector<std::string> lines = logLines();
    const auto first = std::find(lines.begin(), lines.end(), opening);
    ASSERT_NE(first, lines.end());
    const std::vector<std::string> summary(first, lines.end());
    const std::vector<std::string> expected = {
        opening, "Matches at step: ", "  1: 3", "  2: 1", "  3: 0", "  4: 2", "  5: 0", "  6: 0", std::string(100, '*'),
    };
    // The min() keeps the range inside a summary that is too short, so the comparison fails
    // instead of reading past the end.
    EXPECT_EQ(std::vector<std::string>(summary.begin(), summary.begin() + std::min(summary.size(), expected.size())),
              expected);
    EXPECT_EQ(opening.size(), 100u);

    // The repeated "B738 KLM" is listed once and the types come out sorted. The first summary had
    // no such list, so the search below finds the second one.
    g_failedLiveryTypes = {"B738 KLM", "A320 DLH", "B738 KLM"};
    gf_logLiveryMatchingSummary();
    lines = logLines();
    const auto failed = std::find(lines.begin(), lines.end(), "Could not be created by MSFS:");
    ASSERT_NE(failed, lines.end());
    EXPECT_EQ(std::vector<std::string>(failed + 1, failed + 3), (std::vector<std::string>{"  A320 DLH", "  B738 KLM"}));
    EXPECT_EQ(*(failed + 3), std::string(100, '*'));

    // The aircraft without a match, one key a line.
    g_noMatchKeys = {"XYZ B744 ", "ABC C152 N12"};
    gf_logNoMatch();
    lines = logLines();
    const auto noMatch = std::find(lines.begin(), lines.end(), "No match found for: ");
    ASSERT_NE(noMatch, lines.end());
    EXPECT_EQ(std::vector<std::string>(noMatch + 1, noMatch + 3), (std::vector<std::string>{"ABC C152 N12", "XYZ B744 "}));
}

}  // namespace
