/*
 * Checks the livery record on its own: how a list of them sorts and merges, how a unique title is
 * given out, and how lower priorities are removed from g_scannedLiveries. The constructor's last
 * argument asks for the title to be registered, in a register that all threads share. A livery
 * that comes too late for its title is left empty, which shows in its empty airline.
 */
#include "liveries/scan/livery_data.h"

#include "scan_fixture.h"

#include <gtest/gtest.h>

#include <thread>

using scantest::describeAll;
using scantest::reportLines;
using scantest::ScanTest;

class LiveryDataTest : public ScanTest {};

TEST_F(LiveryDataTest, OrderAndDuplicates)
{
    std::list<LiveryData> list = {
        {1, "AAL", "B738", false, "T2", "", false},
        {1, "AAL", "B738", false, "T1", "N1", false},
        {1, "AAL", "A320", false, "T3", "N9", false},
        {2, "AAL", "A320", false, "T3", "N9", false},  // differs in priority only: a duplicate
        {1, "AAL", "A320", true, "T3", "N9", false},   // differs in cargo: kept
    };
    // unique compares neighbours only, so the sort must come first. It brings the A320 rows of
    // priority 1 and 2 together, and the first of them stays.
    list.sort();
    list.unique();
    EXPECT_EQ(describeAll(list), (std::vector<std::string>{"AAL|A320|T3|N9|pax|1", "AAL|A320|T3|N9|cargo|1",
                                                           "AAL|B738|T2||pax|1", "AAL|B738|T1|N1|pax|1"}));
    EXPECT_EQ(LiveryData(1, "DLH", "A320", false, "T", "X", false).airlineTypeText(), "DLH A320");
    // An empty airline still fills its three columns and R44 is padded to four, so both texts are
    // eight characters long.
    EXPECT_EQ(LiveryData(1, "", "R44", false, "T", "X", false).airlineTypeText(), "    R44 ");
}

TEST_F(LiveryDataTest, AUniqueTitleIsRegisteredOnce)
{
    const LiveryData first(3, "DLH", "A320", true, "T", "D-ABCD", true);
    const LiveryData second(3, "EWG", "A320", true, "T", "D-ABCD", true);
    const LiveryData plain(3, "EWG", "A320", true, "T", "D-ABCD", false);
    EXPECT_EQ(scantest::describe(first), "DLH|A320|T|D-ABCD|cargo|3");
    EXPECT_EQ(scantest::describe(second), "||||pax|0");
    EXPECT_EQ(scantest::describe(plain), "EWG|A320|T|D-ABCD|cargo|3");

    // Many workers at once: exactly one of them gets each title.
    gf_clearScanReports();
    constexpr int threads = 8;
    constexpr int titles = 200;
    // Sized before the first thread starts, so the outer list never moves; each thread fills only
    // its own inner list and needs no lock.
    std::vector<std::vector<LiveryData>> made(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &made] {
            for (int i = 0; i < titles; ++i) {
                made[static_cast<std::size_t>(t)].emplace_back(1, "DLH", "A320", false, std::to_string(i), "", true);
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    std::vector<int> owners(titles, 0);
    for (const auto& list : made) {
        for (const LiveryData& livery : list) {
            // An empty livery lost its title to another thread; std::stoi would throw on its empty
            // title.
            if (!livery.airline.empty()) {
                ++owners[static_cast<std::size_t>(std::stoi(livery.title))];
            }
        }
    }
    EXPECT_EQ(owners, std::vector<int>(titles, 1));
}

TEST_F(LiveryDataTest, LowerPrioritiesGiveWayPerAirlineAndType)
{
    g_scannedLiveries = {
        {2, "DLH", "A320", false, "P2a", "", false},   {1, "DLH", "A320", false, "P1", "", false},
        {3, "DLH", "B738", false, "Other", "", false}, {2, "DLH", "A320", false, "P2b", "", false},
        {2, "EWG", "A320", false, "E2", "", false},    {-1, "KLM", "A320", false, "K-1", "", false},
        {0, "KLM", "A320", false, "K0", "", false},
    };
    // The lowest number wins wherever it stands in the list: P1 removes P2a before it and P2b
    // after it, and -1 removes 0.
    EXPECT_EQ(gf_removeLowerPriorityLiveries(), 3u);
    EXPECT_EQ(describeAll(g_scannedLiveries), (std::vector<std::string>{"DLH|A320|P1||pax|1", "DLH|B738|Other||pax|3",
                                                                        "EWG|A320|E2||pax|2", "KLM|A320|K-1||pax|-1"}));
    EXPECT_EQ(reportLines(), (std::vector<std::string>{"priority: DLH A320 \"P2a\"", "priority: DLH A320 \"P2b\"",
                                                       "priority: KLM A320 \"K0\""}));
}
