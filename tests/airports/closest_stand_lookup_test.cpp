/*
 * Tests the search for the parking stand closest to the user, first within one airport's file and
 * then between two neighbouring airports. Parking files are generated with stands at chosen
 * distances due north of a fixed user position, so the expected results follow directly from the
 * inputs. They are placed in the local folder or offered by the test server, and the checks cover
 * the returned distance, the stand id, the leftover download and the log.
 */
#include "airports/airport_list.h"
#include "airports/park/closest_stand_lookup.h"

#include "park_load_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr double lf_degPerNm = 1.0 / 60.0;  // along a meridian of this sphere
const LatLon lf_user{52.0, 5.0};

// Latitude of a point this far north of the user; a negative distance goes south. For example, 3
// nm gives 52 + 3/60 = 52.05 degrees.
double lf_north(double nm)
{
    return lf_user.lat + nm * lf_degPerNm;
}

}  // namespace

class ClosestStandTest : public ztest::ParkLoadTest {
protected:
    void TearDown() override
    {
        // The airport list is global and one test replaces it, so it is reset here to keep later
        // tests independent.
        gf_resetAirportList();
        ParkLoadTest::TearDown();
    }

    // A parking file whose stands lie north of the user at these distances.
    static std::string standsAt(std::initializer_list<std::pair<const char*, double>> stands)
    {
        std::string parkpositions;
        for (const auto& [id, nm] : stands) {
            parkpositions += parkpos(id, lf_north(nm), lf_user.lon, 30.0);
        }
        return apfText("", parkpositions);
    }
};

TEST_F(ClosestStandTest, TheNearestStandOfAnAirportsFile)
{
    struct Case {
        const char* name;
        std::string local;   // airports/my_thirdparty/EDDF.xml; empty: none
        std::string served;  // MSFS/archive/stock/EDDF.xml; empty: none
        double nm;
        std::string standId;
        bool downloadLeft;
    };
    // 100 nm with an empty id is the result when no stand is found, and a stand at 120 nm does not
    // beat it. In the first case A1 and C3 tie at 0.1 nm and the earlier entry is expected.
    const Case cases[] = {
        {"a local file", standsAt({{"B2", 0.3}, {"A1", 0.1}, {"C3", 0.1}}), "", 0.1, "A1", false},
        {"the server's file, left in place", "", standsAt({{"D4", 0.2}}), 0.2, "D4", true},
        {"no file anywhere", "", "", 100.0, "", false},
        {"a file without stands", apfText("", ""), "", 100.0, "", false},
        {"a server file with an empty stand list stays", "", apfText("", ""), 100.0, "", true},
        {"a server file without a stand list is removed", "", "<?xml version=\"1.0\"?>\n<parameters/>\n", 100.0,
         "", false},
        {"a server file that is no XML is removed", "", "<parkpositions>", 100.0, "", false},
        {"stands beyond 100 nm", standsAt({{"F1", 120.0}}), "", 100.0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Local file, download and server copy are all cleared, since a leftover from the previous
        // case could answer in place of this one's source.
        fs::remove("airports/my_thirdparty/EDDF.xml");
        fs::remove(g_closestStandDownloadFile());
        fs::remove_all(serverRoot() / "MSFS");
        if (!c.local.empty()) {
            ztest::writeFile("airports/my_thirdparty/EDDF.xml", c.local);
        }
        if (!c.served.empty()) {
            serve("MSFS/archive/stock/EDDF.xml", c.served);
        }
        std::string standId;
        EXPECT_NEAR(gf_readDestApfForClosestStand("EDDF", lf_user, standId), c.nm, 1e-9);
        EXPECT_EQ(standId, c.standId);
        // A usable download stays on disk even when its stand list is empty; one without a list or
        // that fails to parse must be gone.
        EXPECT_EQ(fs::exists(g_closestStandDownloadFile()), c.downloadLeft);
    }
}

TEST_F(ClosestStandTest, BetweenTwoAirportsTheNearerStandDecides)
{
    // In list order: AAAA at 3 nm is best until BBBB at 2 nm displaces it; CCCC at 2.5 nm is never compared.
    g_airports = {
        AirportInfo{"AAAA", "", lf_north(3.0), lf_user.lon, 0},
        AirportInfo{"BBBB", "", lf_north(-2.0), lf_user.lon, 0},
        AirportInfo{"CCCC", "", lf_user.lat, lf_user.lon + 2.5 * lf_degPerNm / std::cos(lf_user.lat * g_degToRad), 0},
    };
    struct Case {
        const char* name;
        std::string aaaa;  // AAAA's file; empty: none
        std::string bbbb;
        std::string cccc;
        std::string chosen;
        std::string because;  // the log line when the neighbour wins
    };
    // Stand distances count from the user, not from the airport. The neighbour must be strictly
    // nearer to win, and an airport without a file loses even to a stand at 4 nm. The log gives
    // metres: 0.1 nm is 185.2 m, shown as 185. CCCC's stand at 0.01 nm would win the first case if
    // it were compared.
    const Case cases[] = {
        {"the neighbour's stand is nearer", standsAt({{"A1", 0.1}}), standsAt({{"B1", 0.2}}),
         standsAt({{"C1", 0.01}}), "AAAA",
         "Airport BBBB is closest, but stand A1 at neighbouring airport AAAA is closest at 185 meters ..."},
        {"the best airport's stand is nearer", standsAt({{"A1", 0.3}}), standsAt({{"B1", 0.2}}), "", "BBBB", ""},
        {"a tie keeps the best", standsAt({{"A1", 0.2}}), standsAt({{"B1", 0.2}}), "", "BBBB", ""},
        {"no files", "", "", "", "BBBB", ""},
        {"only the neighbour has a file", standsAt({{"A1", 4.0}}), "", "", "AAAA",
         "Airport BBBB is closest, but stand A1 at neighbouring airport AAAA is closest at 7408 meters ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts a fresh log so that a line from an earlier case cannot satisfy the checks below.
        restartLog();
        for (const auto& [code, file] : {std::pair{"AAAA", c.aaaa}, std::pair{"BBBB", c.bbbb},
                                         std::pair{"CCCC", c.cccc}}) {
            const fs::path path = fs::path("airports/my_thirdparty") / (std::string(code) + ".xml");
            // An empty entry means no file, so the one written by the previous case has to go
            // first.
            fs::remove(path);
            if (!file.empty()) {
                ztest::writeFile(path, file);
            }
        }
        const std::optional<AirportInfo> nearest = gf_nearestAirport(lf_user);
        ASSERT_TRUE(nearest.has_value());
        EXPECT_EQ(nearest->code, c.chosen);
        // Expected in every case, whichever airport is finally chosen.
        EXPECT_TRUE(logHas("Airport BBBB is closest, neighbour is AAAA"));
        if (!c.because.empty()) {
            EXPECT_TRUE(logHas(c.because));
        }
    }
    // One airport in reach: its files are not read.
    restartLog();
    // Keeps only AAAA, whose file from the last case is still on disk, so the empty log is not due
    // to a missing file.
    g_airports.resize(1);
    EXPECT_EQ(gf_nearestAirport(lf_user)->code, "AAAA");
    EXPECT_TRUE(logLines().empty());
}
