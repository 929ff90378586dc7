// The livery index and its views: built once per process from the scanned
// liveries, views only into the finished index, emptied together.

#include "livery_tables_fixture.h"

#include "liveries/scan/liveries_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace livtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The tables are globals shared by the whole process; the base class empties them before and after
// each test, so every test starts with nothing processed.
class LiveryIndexTest : public LiveryTablesTest {};

TEST_F(LiveryIndexTest, PaxAndCargoLiveriesOfTwoAirlinesFillEveryTableOnce)
{
    setLiveries({{"AAL", "B738", "American 738", "", false},
                 {"AAL", "B738", "American 738 Freighter", "", true},
                 {"FDX", "B763", "FedEx 763", "", true}});
    gf_processScannedLiveries();

    EXPECT_THAT(indexLines(), ElementsAre("AAL B738 cargo American 738 Freighter", "AAL B738 pax American 738",
                                          "FDX B763 cargo FedEx 763"));
    EXPECT_THAT(airlineMapLines(g_paxLiveriesByAirline), ElementsAre("AAL B738 American 738"));
    EXPECT_THAT(airlineMapLines(g_cargoLiveriesByAirline),
                ElementsAre("AAL B738 American 738 Freighter", "FDX B763 FedEx 763"));
    EXPECT_THAT(typeMapLines(g_liveriesByType[g_paxLiveries]), ElementsAre("B738 American 738"));
    EXPECT_THAT(typeMapLines(g_liveriesByType[g_cargoLiveries]),
                ElementsAre("B738 American 738 Freighter", "B763 FedEx 763"));
    EXPECT_TRUE(g_scannedLiveriesProcessed);
    EXPECT_EQ(g_window.liveryCount.load(), 3);

    const auto lines = logLines();
    const auto processing = std::find(lines.begin(), lines.end(), "Processing scanned liveries");
    // Both ends are ruled out first, because the check after them reads the line before the one
    // found.
    ASSERT_NE(processing, lines.end());
    ASSERT_NE(processing, lines.begin());
    EXPECT_EQ(*(processing - 1), "") << "an empty line before the processing";
    // Models are counted apart for pax and cargo: B738 is the one pax model, B738 and B763 are the
    // two cargo ones.
    EXPECT_TRUE(logHas("2 airlines, 1 pax aircraft models and 2 cargo aircraft models"));
    EXPECT_TRUE(logHas("0 registration codes"));

    // A restart of the run in the same process: the tables stay as they are.
    const auto index = indexLines();
    // A different list, so that a second processing would show: KLM in the index or a count of 1.
    setLiveries({{"KLM", "B738", "KLM 738", "", false}});
    restartLog();
    gf_processScannedLiveries();
    EXPECT_THAT(logLines(), ElementsAre("Processing scanned liveries skipped; already done in previous start-up"));
    EXPECT_EQ(indexLines(), index);
    EXPECT_THAT(airlineMapLines(g_paxLiveriesByAirline), ElementsAre("AAL B738 American 738"));
    EXPECT_EQ(g_window.liveryCount.load(), 3);
}

TEST_F(LiveryIndexTest, EveryViewPointsIntoTheFinishedIndex)
{
    // Titles short enough to live inside their string objects (small-string
    // storage) move with every reallocation: a view taken too early dangles.
    std::vector<Livery> many;
    // Spreads the liveries over two airlines, seven types and both kinds: i = 5 gives AAL, T005,
    // t5 and N5 as a pax livery. Every third one is cargo, 100 of the 300.
    for (int i = 0; i < 300; ++i) {
        many.push_back({i % 2 ? "AAL" : "BAW", fmt::format("T{:03}", i % 7), fmt::format("t{}", i),
                        fmt::format("N{}", i), i % 3 == 0});
    }
    // Airlines alternate in the loop above, so the list must be grouped first; the ungrouped-file
    // test below shows returning runs dropped.
    std::sort(many.begin(), many.end(), [](const Livery& a, const Livery& b) {
        return std::tie(a.airline, a.type, a.atcId, a.title) < std::tie(b.airline, b.type, b.atcId, b.title);
    });
    setLiveries(many);
    // Two more registrations for liveries that have their own: the archive gives t5 D-AAAA, the
    // offline file gives t7 G-ABCD.
    serveRegcodes(regcodeFile({{"t5", {"D-AAAA"}, "1"}}));
    writeOfflineFile("mine.txt", "t7;G-ABCD\n");
    gf_processScannedLiveries();
    ASSERT_EQ(indexLines().size(), 300u);

    std::size_t views = 0;
    // Compares addresses through viewsIntoIndex, not just text, so a view of an equal title stored
    // elsewhere fails. The count proves later that the loops had something to check.
    const auto check = [&](std::string_view view) {
        ++views;
        EXPECT_TRUE(viewsIntoIndex(view)) << view;
    };
    for (const auto* map : {&g_paxLiveriesByAirline, &g_cargoLiveriesByAirline}) {
        for (const auto& [airline, types] : *map) {
            for (const auto& [type, titles] : types) {
                std::for_each(titles.begin(), titles.end(), check);
            }
        }
    }
    for (const TypeTitleViews& map : g_liveriesByType) {
        for (const auto& [type, titles] : map) {
            std::for_each(titles.begin(), titles.end(), check);
        }
    }
    for (const auto& [reg, title] : g_regcodeTitles) {
        check(title);
    }
    std::for_each(g_specialLiveryTitles.begin(), g_specialLiveryTitles.end(), check);
    // Each livery has one view in the airline maps and one in the type maps, 300 each; the
    // registrations are N0 to N299 plus the two added ones, 302; two special titles complete the
    // 904.
    EXPECT_EQ(views, 300u + 300u + 302u + 2u);
    EXPECT_EQ(g_regcodeTitles.at("D-AAAA"), "t5");
    EXPECT_EQ(g_regcodeTitles.at("G-ABCD"), "t7");
}

TEST_F(LiveryIndexTest, FindingATitleGivesTheIndexCopyOrNothing)
{
    setLiveries({{"DLH", "A320", "Lufthansa A320", ""}, {"EWG", "A320", "Lufthansa A320", ""}});
    gf_buildLiveryIndex();
    // The argument is a temporary that is gone after this statement, so a view of it would dangle
    // in the checks below.
    const std::string_view found = gf_findLiveryTitle(std::string("Lufthansa A320"));
    EXPECT_EQ(found, "Lufthansa A320");
    EXPECT_TRUE(viewsIntoIndex(found)) << "a view of the stored title, not of the argument";
    // The match is exact: a beginning, another letter case, a trailing blank or an empty text
    // finds nothing.
    for (const char* missing : {"Lufthansa", "lufthansa a320", "Lufthansa A320 ", ""}) {
        SCOPED_TRACE(missing);
        EXPECT_TRUE(gf_findLiveryTitle(missing).empty());
    }
    EXPECT_TRUE(gf_airlineHasType("EWG", "A320"));
    EXPECT_FALSE(gf_airlineHasType("EWG", "A321"));
    EXPECT_FALSE(gf_airlineHasType("KLM", "A320"));
}

TEST_F(LiveryIndexTest, ARunThatComesBackInAnUngroupedFileIsDroppedWithOneWarning)
{
    struct Case {
        const char* name;
        std::vector<Livery> liveries;
        std::vector<std::string> index;
        std::vector<std::string> warnings;
    };
    // Grouped does not mean sorted: in the second case B738 before A320 is fine, and only a3 is
    // dropped, because B738 returns after A320. In the first case AAL returns after BAW, and a2
    // and a3 go together in one warning. The same type under another airline, A320 in the last
    // case, is no return.
    const Case cases[] = {
        {"an airline comes back",
         {{"AAL", "B738", "a1", ""}, {"BAW", "A320", "b1", ""}, {"AAL", "A320", "a2", ""}, {"AAL", "A320", "a3", ""}},
         {"AAL B738 pax a1", "BAW A320 pax b1"},
         {"===> 2 liveries of airline AAL dropped: the liveries are not grouped by airline and type"}},
        {"a type comes back within its airline",
         {{"AAL", "B738", "a1", ""}, {"AAL", "A320", "a2", ""}, {"AAL", "B738", "a3", ""}, {"BAW", "B738", "b1", ""}},
         {"AAL A320 pax a2", "AAL B738 pax a1", "BAW B738 pax b1"},
         {"===> 1 liverie of airline AAL dropped: the liveries are not grouped by airline and type"}},
        {"grouped", {{"AAL", "A320", "a2", ""}, {"AAL", "B738", "a1", ""}, {"BAW", "A320", "b1", ""}},
         {"AAL A320 pax a2", "AAL B738 pax a1", "BAW A320 pax b1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also takes back the processed flag; with it set, the next case's processing would be
        // skipped.
        clearTables();
        restartLog();
        setLiveries(c.liveries);
        gf_writeLiveriesXml();
        gf_readBackLiveries();
        EXPECT_EQ(indexLines(), c.index);
        std::vector<std::string> warnings;
        for (const std::string& line : logLines()) {
            if (line.find("dropped") != std::string::npos) {
                warnings.push_back(line);
            }
        }
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_TRUE(g_scannedLiveries.empty()) << "the read-back's list is emptied after the processing";
        // The count is of liveries read, dropped ones included: 4 for the first case, of which two
        // reach the index.
        EXPECT_EQ(g_window.liveryCount.load(), static_cast<std::int64_t>(c.liveries.size()));
    }
}

TEST_F(LiveryIndexTest, TheResetEmptiesEveryTableAndTheNextProcessingStartsAfresh)
{
    g_similarTypeGroups = {{"B737", "B738"}};
    // KLM 738 gets PH-BXA from here and PH-BXB from its own livery, so both sources fill the
    // table.
    serveRegcodes(regcodeFile({{"KLM 738", {"PH-BXA"}, "1"}}));
    setLiveries({{"KLM", "B738", "KLM 738", "PH-BXB"}, {"ZZZ", "B738", "Generic 738", "", true}});
    gf_processScannedLiveries();
    // Tables that were empty already would make the checks after the reset worthless.
    ASSERT_THAT(regcodeLines(), ElementsAre("PH-BXA KLM 738", "PH-BXB KLM 738"));
    ASSERT_FALSE(g_specialLiveryTitles.empty());

    gf_resetLiveryIndex();
    EXPECT_FALSE(g_scannedLiveriesProcessed);
    EXPECT_TRUE(g_liveryIndex.empty());
    EXPECT_TRUE(gf_findLiveryTitle("KLM 738").empty()) << "no view into the emptied index";
    EXPECT_TRUE(g_paxLiveriesByAirline.empty());
    EXPECT_TRUE(g_cargoLiveriesByAirline.empty());
    EXPECT_TRUE(g_liveriesByType[0].empty());
    EXPECT_TRUE(g_liveriesByType[1].empty());
    EXPECT_TRUE(g_regcodeTitles.empty());
    EXPECT_TRUE(g_specialLiveryTitles.empty());

    // The other simulator's liveries.
    serveRegcodes(regcodeFile({}));
    setLiveries({{"DLH", "A320", "Lufthansa A320", "D-AIPA"}});
    gf_processScannedLiveries();
    EXPECT_THAT(indexLines(), ElementsAre("DLH A320 pax Lufthansa A320"));
    EXPECT_THAT(regcodeLines(), ElementsAre("D-AIPA Lufthansa A320"));
    EXPECT_THAT(g_specialLiveryTitles, IsEmpty());
    EXPECT_THAT(airlineMapLines(g_cargoLiveriesByAirline), IsEmpty());
    EXPECT_EQ(g_window.liveryCount.load(), 1);
}

}  // namespace
