/*
 * Tests the reading of the airport list and of the airport names, and the search for airports near
 * a position. The list is a global that is filled once and then kept for the whole process, so
 * each test needs gf_resetAirportList before it can read a file of its own. The tests write small
 * xml files into the input folder, read them, and then check the sorted list, the log line and the
 * lookups that work on it. A failed read throws and leaves the list open for another try.
 */
#include "airports/airport_list.h"

#include "airports/airport_names.h"
#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "support/logged_test.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <pugixml.hpp>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

class AirportListTest : public ztest::LoggedTest {
protected:
    // Both globals outlive a test. A list still marked as read would make gf_readAirports ignore
    // the file the test writes.
    void SetUp() override
    {
        LoggedTest::SetUp();
        fs::create_directories("input");
        gf_resetAirportList();
        g_airportNames.clear();
    }

    void TearDown() override
    {
        gf_resetAirportList();
        g_airportNames.clear();
        LoggedTest::TearDown();
    }

    static void writeList(const std::string& airports)
    {
        ztest::writeFile(g_airportsFile(), "<?xml version=\"1.0\"?>\n<airports>\n" + airports + "</airports>\n");
    }

    // std::to_string writes six decimals, which moves a position by at most 0.0000005 degrees, or
    // 0.00003 nm of latitude. That is less than the 0.0001 nm margins used in the reach test.
    static std::string airport(const std::string& code, double lat, double lon, const std::string& iata = "")
    {
        std::string e = "<airport code=\"" + code + "\"";
        if (!iata.empty()) {
            e += " iata=\"" + iata + "\"";
        }
        return e + " lat=\"" + std::to_string(lat) + "\" lon=\"" + std::to_string(lon) + "\" alt=\"12.5\"/>\n";
    }

    // Built from path parts so that the expected messages carry the separator of the platform.
    static std::string listPath() { return (fs::path("input") / "airports_msfs.xml").string(); }
};

TEST_F(AirportListTest, TheListIsReadOnceSortedByCode)
{
    // The entries are deliberately out of order and uneven: a leading blank in lat, text after the
    // altitude, an element that is no airport, an empty code and a code in lower case. All but the
    // runway are kept, which gives 5.
    writeList("<airport code=\"EHAM\" iata=\"AMS\" lat=\" 52.308601\" lon=\"4.763889\" alt=\"-11\"/>\n"
              "<airport code=\"EDFE\" lat=\"49.961111\" lon=\"8.643611\" alt=\"384ft\"/>\n"  // text after the number
              "<runway code=\"XXXX\" lat=\"1\" lon=\"1\" alt=\"1\"/>\n"
              "<airport code=\"\" iata=\"QQQ\" lat=\"1\" lon=\"2\" alt=\"3\"/>\n"
              "<airport code=\"EDDF\" iata=\"FRA\" lat=\"50.033333\" lon=\"8.570556\" alt=\"364\"/>\n"
              "<airport code=\"eham\" lat=\"0\" lon=\"0\" alt=\"0\"/>\n");
    EXPECT_TRUE(gf_readAirports());
    ASSERT_EQ(g_airports.size(), 5u);
    std::vector<std::string> names;
    for (const auto& a : g_airports) {
        names.push_back(a.displayName());
    }
    // The order is by character value, so the empty code comes first and "eham" follows "EHAM". An
    // empty code is displayed as "?".
    EXPECT_EQ(names, (std::vector<std::string>{"? (QQQ)", "EDDF (FRA)", "EDFE", "EHAM (AMS)", "eham"}));
    EXPECT_DOUBLE_EQ(g_airports[3].lat, 52.308601);
    EXPECT_DOUBLE_EQ(g_airports[3].alt, -11.0);
    EXPECT_DOUBLE_EQ(g_airports[2].alt, 384.0);
    // The list does not change once read, and no spare capacity is kept after the reading.
    EXPECT_EQ(g_airports.capacity(), g_airports.size());
    EXPECT_EQ(logLines().back(), "5 airports read from \"" + listPath() + "\"");

    // Exact, case-sensitive lookup.
    ASSERT_TRUE(gf_findAirport("EDDF").has_value());
    EXPECT_EQ(gf_findAirport("EDDF")->iata, "FRA");
    EXPECT_EQ(gf_findAirport("eham")->lat, 0.0);
    EXPECT_FALSE(gf_findAirport("EDD").has_value());
    EXPECT_FALSE(gf_findAirport("Eddf").has_value());
    EXPECT_EQ(AirportInfo{}.displayName(), "?");

    // Read once per process: a changed file is not read again.
    writeList(airport("KJFK", 40.6, -73.7));
    // The result is still true because it tells whether the list holds airports, not whether the
    // file was read by this call.
    EXPECT_TRUE(gf_readAirports());
    EXPECT_EQ(g_airports.size(), 5u);
}

TEST_F(AirportListTest, FailuresAreUserError88AndTheNextCallReadsAgain)
{
    // The texts "stod" and "stof" name the conversion that failed. 1e60 fits a double but is far
    // above the largest float, so the altitude is the one that overflows.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<airports><airport code=\"EHAM\" lon=\"4.7\" alt=\"0\"/></airports>", "stod"},  // no lat
        {"<airports><airport code=\"EHAM\" lat=\"north\" lon=\"4.7\" alt=\"0\"/></airports>", "stod"},
        {"<airports><airport code=\"EHAM\" lat=\"1\" lon=\"4.7\" alt=\"1e60\"/></airports>", "stof"},
        {"<airport code=\"EHAM\" lat=\"1\" lon=\"2\" alt=\"3\"/>", listPath() + " not found"},
    };
    for (const auto& [content, text] : cases) {
        // A good airport first, so a failed read would leave it behind.
        std::string withGood = content;
        // The blank after "<airport" keeps the search from matching the root element "<airports>",
        // so the good airport lands just before the faulty one. In the last case there is no root,
        // and it goes in at the very beginning.
        withGood.insert(content.find("<airport "), airport("EDDF", 50.0, 8.5));
        ztest::writeFile(g_airportsFile(), withGood);
        try {
            gf_readAirports();
            // Reached when no error was thrown. ADD_FAILURE does not end the test, so the
            // remaining cases still run.
            ADD_FAILURE() << content;
        } catch (const zvk::UserErrorException& e) {
            EXPECT_EQ(std::string(e.what()), "88: " + text) << content;
        }
    }
    fs::remove(g_airportsFile());
    // The reason in the message is pugixml's own text, so it is taken from a load that fails in
    // the same way instead of being written out here.
    pugi::xml_document probe;
    const std::string description = probe.load_file(g_airportsFile().c_str()).description();
    try {
        gf_readAirports();
        ADD_FAILURE();
    } catch (const zvk::UserErrorException& e) {
        EXPECT_EQ(std::string(e.what()), "88: " + listPath() + " not loaded " + description);
    }

    // Not marked as read: the mended file is read, without what the failures left.
    writeList(airport("EDDF", 50.0, 8.5) + airport("EHAM", 52.3, 4.7));
    EXPECT_TRUE(gf_readAirports());
    // Each failed read had met a good EDDF first. Entries left over from those reads would make
    // this more than 2.
    EXPECT_EQ(g_airports.size(), 2u);
}

TEST_F(AirportListTest, AnEmptyListIsReadAndReleased)
{
    writeList("");
    // False means that the list is empty, not that the reading failed; a failure would have
    // thrown.
    EXPECT_FALSE(gf_readAirports());
    EXPECT_EQ(g_airports.capacity(), 0u);
    EXPECT_EQ(logLines().back(), "0 airports read from \"" + listPath() + "\"");
    writeList(airport("EHAM", 52.3, 4.7));
    EXPECT_FALSE(gf_readAirports());  // marked as read
}

TEST_F(AirportListTest, TheAirportInReachOfAPosition)
{
    // On this sphere a minute of latitude (or of longitude on the equator) is one nautical mile.
    const LatLon user{0.0, 10.0};
    const auto north = [&](double nm) { return user.lat + nm / 60.0; };
    // Entries are taken in code order, with AAA1 at 3 nm, AAA2 at 2 nm, AAA3 at 2.5 nm and ZZZ1
    // just out of reach. AAA1 is the best at first and becomes the neighbour when AAA2 displaces
    // it. AAA3 is nearer than AAA1 but never the best, so it does not become the neighbour: the
    // neighbour is the displaced best, not the second nearest.
    writeList(airport("AAA1", north(3.0), user.lon) +           // nearest first ...
              airport("AAA2", user.lat - 2.0 / 60.0, user.lon) +  // ... displaced by the nearer one
              airport("AAA3", user.lat, user.lon + 2.5 / 60.0) +  // never nearer than the best
              airport("ZZZ1", north(5.0001), user.lon));
    ASSERT_TRUE(gf_readAirports());

    const AirportsInReach reach = gf_airportsInReach(user);
    ASSERT_TRUE(reach.best.has_value());
    ASSERT_TRUE(reach.neighbour.has_value());
    EXPECT_EQ(reach.best->code, "AAA2");
    EXPECT_EQ(reach.neighbour->code, "AAA1");
    EXPECT_EQ(gf_nearestAirport(user)->code, "AAA2");

    // One airport in reach: no neighbour. 5.0001 nm is out of reach.
    const LatLon farNorth{north(10.0), user.lon};  // ZZZ1 at 4.9999 nm, AAA1 at 7
    const AirportsInReach alone = gf_airportsInReach(farNorth);
    ASSERT_TRUE(alone.best.has_value());
    EXPECT_EQ(alone.best->code, "ZZZ1");
    EXPECT_FALSE(alone.neighbour.has_value());
    EXPECT_FALSE(gf_nearestAirport(LatLon{user.lat - 7.0001 / 60.0, user.lon}).has_value());  // AAA2 at 5.0001
}

// In a locale with a decimal comma the C library's conversions stop at the point.
TEST_F(AirportListTest, NumbersReadTheSameInACommaLocale)
{
    if (!ztest::useCommaLocale(root())) {
        GTEST_SKIP() << "cannot build a German locale here";
    }
    // Makes sure that the locale is really in force. If std::stod still read the decimals, the
    // test would pass without proving anything.
    ASSERT_EQ(std::stod("52.308601"), 52.0);  // the fault shows
    writeList("<airport code=\"EHAM\" lat=\"52.308601\" lon=\"4.763889\" alt=\"-11.5\"/>\n");
    const bool read = gf_readAirports();
    // The locale is put back before the first check on the result, because a failing ASSERT leaves
    // the test at once and the tests after it would run with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(g_airports[0].lat, 52.308601);
    EXPECT_DOUBLE_EQ(g_airports[0].lon, 4.763889);
    EXPECT_DOUBLE_EQ(g_airports[0].alt, -11.5);
}

TEST_F(AirportListTest, FiveMilesIsInReach)
{
    // The last latitude whose distance from the position still computes to at most 5 nm.
    const LatLon user{10.0, 20.0};
    double lat = user.lat + 5.0 / 60.0;
    // Rounding may put the computed distance a little above or below 5 nm. This loop steps down
    // one double at a time until it is within 5, and the next one climbs to the last double that
    // still is.
    while (gf_distanceNm(user, LatLon{lat, user.lon}) > 5.0) {
        lat = std::nextafter(lat, 0.0);
    }
    while (gf_distanceNm(user, LatLon{std::nextafter(lat, 90.0), user.lon}) <= 5.0) {
        lat = std::nextafter(lat, 90.0);
    }
    for (const auto& [edgeLat, inReach] : {std::pair{lat, true}, std::pair{std::nextafter(lat, 90.0), false}}) {
        // Without the reset the second pass would search the list of the first.
        gf_resetAirportList();
        // fmt writes the shortest text that reads back as the same double. With the six decimals
        // of airport() the two neighbouring latitudes would become the same number.
        ztest::writeFile(g_airportsFile(), "<airports><airport code=\"EDGE\" lat=\"" + fmt::format("{}", edgeLat) +
                                               "\" lon=\"20\" alt=\"0\"/></airports>");
        ASSERT_TRUE(gf_readAirports());
        EXPECT_NEAR(gf_distanceNm(user, LatLon{g_airports[0].lat, g_airports[0].lon}), 5.0, 1e-9);
        EXPECT_EQ(gf_nearestAirport(user).has_value(), inReach) << edgeLat;
    }
}

TEST_F(AirportListTest, NamesFirstWinsAndAMissingFileIsNoError)
{
    const std::string namesPath = (fs::path("input") / "airports_msfs_names.xml").string();
    // The missing file gives false because the map is empty, and it does not stop the next call
    // from reading the file once it exists.
    EXPECT_FALSE(gf_readAirportNames());
    EXPECT_EQ(logLines().back(), "0 airport names read from \"" + namesPath + "\"");

    ztest::writeFile(g_airportNamesFile(), "<AirportNames>"
                                           "<airport name=\"Amsterdam Airport Schiphol\" ICAO=\"EHAM\"/>"
                                           "<airport name=\"Schiphol again\" ICAO=\"EHAM\"/>"
                                           "<airport ICAO=\"EDFE\"/>"
                                           "<other name=\"x\" ICAO=\"XXXX\"/>"
                                           "</AirportNames>");
    EXPECT_TRUE(gf_readAirportNames());
    // The first name given for EHAM stays, and an airport without a name attribute is entered with
    // an empty one, so two entries come from four elements.
    EXPECT_EQ(g_airportNames, (std::unordered_map<std::string, std::string>{
                                  {"EHAM", "Amsterdam Airport Schiphol"}, {"EDFE", ""}}));
    EXPECT_EQ(logLines().back(), "2 airport names read from \"" + namesPath + "\"");

    // A file without the root element leaves the map as it was.
    ztest::writeFile(g_airportNamesFile(), "<airport name=\"x\" ICAO=\"YYYY\"/>");
    // True comes from the two names already in the map, not from this file, which added nothing.
    EXPECT_TRUE(gf_readAirportNames());
    EXPECT_EQ(g_airportNames.size(), 2u);
}
