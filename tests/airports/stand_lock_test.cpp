#include "airports/airport_list.h"
#include "airports/files/stand_list.h"
#include "airports/park/park_airport_list.h"
#include "airports/park/park_airport_state.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "support/logged_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int lf_rounds = 200;

// A stand list of one generation: its size and every stand's number tell which one it is.
std::vector<Stand> lf_generation(int generation)
{
    std::vector<Stand> stands;
    const int count = 5 + generation % 7;
    for (int i = 0; i < count; ++i) {
        stands.emplace_back("S" + std::to_string(i), std::vector<StandOption>{}, 52.0, 4.0, 0.0, 30.0, false, true,
                            false);
        stands.back().number = generation;
    }
    return stands;
}

}  // namespace

class StandLockTest : public ztest::LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        g_parMsfs2020.value = true;
        fs::create_directories("airports/my_thirdparty");
        gf_resetAirportList();
        g_airports = {{"EDDM", "", 48.35, 11.79, 1487}, {"EGLL", "", 51.48, -0.46, 83}, {"LOWW", "", 48.11, 16.57, 600}};
        gf_resetParkAirportState();
    }
    void TearDown() override
    {
        gf_resetParkAirportState();
        gf_resetAirportList();
        LoggedTest::TearDown();
    }
};

// Another thread (the simulator link, the traffic reader) reading under the
// stand lock while the main loop re-reads the list and replaces the stands
// never sees a half-built list.
TEST_F(StandLockTest, AReaderUnderTheLockSeesOnlyWholeListsAndStands)
{
    const std::vector<std::pair<std::string, std::size_t>> files = {{"EDDM,A1\nEGLL,B2\nLOWW,C3\n", 3},
                                                                    {"LOWW\nEGLL\n", 2}};
    std::atomic<bool> done{false};
    std::atomic<int> looks{0};
    std::atomic<int> halfBuilt{0};
    std::thread reader([&] {
        while (!done) {
            const std::lock_guard lock(g_standsMutex);
            const std::size_t entries = g_parkAirports.size();
            std::size_t withStand = 0;
            for (const ParkAirportEntry& e : g_parkAirports) {
                withStand += e.stand.empty() ? 0 : 1;
            }
            const bool listWhole = entries == 0 || (entries == 3 && withStand == 3) || (entries == 2 && withStand == 0);
            bool standsWhole = true;
            if (!g_stands.empty()) {
                const int generation = g_stands.front().number;
                standsWhole = g_stands.size() == lf_generation(generation).size();
                for (const Stand& s : g_stands) {
                    standsWhole = standsWhole && s.number == generation;
                }
            }
            halfBuilt += listWhole && standsWhole ? 0 : 1;
            ++looks;
        }
    });
    for (int round = 1; round <= lf_rounds; ++round) {
        ztest::writeFile(g_myParkAirportsFile(), files[round % 2].first);
        ASSERT_TRUE(gf_readParkAirports());
        // A load builds its stands without the lock and swaps them in under it.
        std::vector<Stand> stands = lf_generation(round);
        {
            const std::lock_guard lock(g_standsMutex);
            g_stands.swap(stands);
        }
        {
            const std::lock_guard lock(g_standsMutex);
            ASSERT_EQ(g_parkAirports.size(), files[round % 2].second);
            if (round % 2 == 0) {
                g_parkAirports.front().stand = "Z9";
                ASSERT_TRUE(gf_writeParkAirportEntry());
                g_parkAirports.front().stand = "A1";  // the reader sees the first entry whole again
            }
        }
        if (round % 5 == 0) {
            gf_resetParkAirportState();
        }
    }
    // The reader must have looked while the lists changed.
    while (looks < lf_rounds) {
        std::this_thread::yield();
    }
    done = true;
    reader.join();
    EXPECT_EQ(halfBuilt, 0);
}
