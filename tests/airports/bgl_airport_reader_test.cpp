/*
 * Tests the reader that turns the bytes of a BGL scenery file into airports with their stands, and
 * the small decoders for its packed fields. The tests describe a file with the datagen structures,
 * have it written as bytes, and decode it into a RecordingSink that keeps the airports, the
 * scan-log lines and the order of the events. The later tests damage single sizes, counts and
 * offsets to fix where a walk ends quietly and where the reader throws std::out_of_range. Airports
 * handed to the sink before an error stay there.
 */
#include "airports/scan/bgl_airport_reader.h"
#include "airports/scan/bgl_fields.h"
#include "support/bgl_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using datagen::BglHelipad;
using ztest::bglAirport;
using ztest::bglFileOf;
using ztest::bglSpot;
using ztest::decodeBgl;
using ztest::RecordingSink;

namespace {

constexpr double lf_pi = std::numbers::pi;
constexpr double lf_nan = std::numeric_limits<double>::quiet_NaN();
constexpr float lf_nanF = std::numeric_limits<float>::quiet_NaN();
constexpr float lf_infF = std::numeric_limits<float>::infinity();
constexpr double lf_lat = 50.033333;  // Frankfurt
constexpr double lf_lon = 8.570556;
constexpr double lf_coordinateTolerance = 1e-6;  // degrees: the packing's resolution is finer

// The name codes of the format for the names used below.
constexpr int lf_noPrefix = 0;
constexpr int lf_r = 1;
constexpr int lf_g = 10;
constexpr int lf_A = 12;
// Capital letters follow on from 12 for 'A', so 'G' has the code 12 + 6 = 18.
constexpr int lf_G = 12 + ('G' - 'A');

// Keeps the order of the stands as they were handed over, which the tests compare along with the
// names.
std::vector<std::string> lf_ids(const ScannedAirport& airport)
{
    std::vector<std::string> ids;
    for (const auto& stand : airport.stands) {
        ids.push_back(stand.name.text());
    }
    return ids;
}

}  // namespace

TEST(BglAirportReader, AnAirportGivesItsHelipadsAndSpotsAsStands)
{
    // The airline codes make a spot's entry longer, so the reader has to step over them to find
    // the next spot: with the two codes of g12 miscounted, A3 and all after it would be read from
    // the wrong place. The last argument is the elevation in millimetres.
    const auto file = bglFileOf({bglAirport(
        "EDDF", {BglHelipad{50.04, 8.56, 30.0f}, BglHelipad{50.041, 8.561, 24.0f}},
        {bglSpot(lf_g, 12, 8, 37.5f, 50.031, 8.571, 90.0f, 2),  // gate, two airline codes follow it
         bglSpot(lf_A, 3, 5, 25.0f, 50.032, 8.572),             // cargo ramp, no heading
         bglSpot(lf_noPrefix, 99, 0, 20.0f, 50.0, 8.5),         // type 0, 12 and 13 are no stands
         bglSpot(lf_r, 5, 1, 18.0f, 50.033, 8.573, 270.0f),
         bglSpot(lf_noPrefix, 98, 12, 20.0f, 50.0, 8.5), bglSpot(lf_noPrefix, 97, 13, 20.0f, 50.0, 8.5),
         bglSpot(lf_noPrefix, 17, 14, 40.0f, 50.034, 8.574, 45.0f, 5),
         bglSpot(lf_noPrefix, 18, 11, 40.0f, 50.035, 8.575, 180.0f)},
        3048000)});
    RecordingSink sink;
    decodeBgl(file, sink);

    ASSERT_EQ(sink.airports.size(), 1u);
    const ScannedAirport& airport = sink.airports[0];
    EXPECT_EQ(airport.icao, "EDDF");
    // 3048000 mm at 304.8 mm to the foot.
    EXPECT_EQ(airport.altitudeFt, 10000);
    EXPECT_EQ(airport.helipadCount, 2);
    EXPECT_TRUE(sink.lines.empty());
    struct Expected {
        const char* id;
        double lat, lon, heading, radiusM;
        bool cargo, ramp, heli;
    };
    // Helipads come first and are numbered from 1, then the spots in file order. Of the eight
    // spots the three of types 0, 12 and 13 drop out, which leaves 2 + 5 = 7 stands. A helipad's
    // radius is half the width given, and its heading is 0, whereas a spot with heading 0 gets a
    // full turn, 2 pi. Type 5 sets both cargo and ramp, types 1 and 14 only ramp, types 8 and 11
    // neither.
    const Expected expected[] = {
        {"helipad1", 50.04, 8.56, 0.0, 15.0, false, false, true},
        {"helipad2", 50.041, 8.561, 0.0, 12.0, false, false, true},
        {"g12", 50.031, 8.571, lf_pi / 2, 37.5, false, false, false},
        {"A3", 50.032, 8.572, 2 * lf_pi, 25.0, true, true, false},
        {"r5", 50.033, 8.573, 3 * lf_pi / 2, 18.0, false, true, false},
        {"17", 50.034, 8.574, lf_pi / 4, 40.0, false, true, false},
        {"18", 50.035, 8.575, lf_pi, 40.0, false, false, false},
    };
    ASSERT_EQ(airport.stands.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].id);
        const ScannedStand& stand = airport.stands[i];
        EXPECT_EQ(stand.name.text(), expected[i].id);
        EXPECT_NEAR(stand.lat, expected[i].lat, lf_coordinateTolerance);
        EXPECT_NEAR(stand.lon, expected[i].lon, lf_coordinateTolerance);
        EXPECT_NEAR(stand.heading, expected[i].heading, 1e-6);
        EXPECT_DOUBLE_EQ(stand.radiusM, expected[i].radiusM);
        EXPECT_EQ(stand.cargo, expected[i].cargo);
        EXPECT_EQ(stand.ramp, expected[i].ramp);
        EXPECT_EQ(stand.heli, expected[i].heli);
        EXPECT_FALSE(stand.duplicateId);
    }
    // The sink hears of an airport twice, once when its record is recognised and once when its
    // stands are complete. Later tests use this to see how far a damaged file was read.
    EXPECT_EQ(sink.events, (std::vector<std::string>{"begin EDDF", "read EDDF"}));
}

TEST(BglFields, IdentifiersDecodeAsBase38Digits)
{
    struct Case {
        std::uint32_t raw;
        const char* text;
        bool valid;
    };
    // Builds the raw word from base-38 digits, first character highest, and leaves the low 5 bits
    // free. For EDDF the digits are 16, 15, 15 and 17: ((16 * 38 + 15) * 38 + 15) * 38 + 17 =
    // 900199, and shifted by 5 this is 28806368.
    const auto pack = [](std::initializer_list<std::uint32_t> digits) {
        std::uint32_t v = 0;
        for (const std::uint32_t d : digits) {
            v = v * 38 + d;
        }
        return v << 5;
    };
    // Digit 0 is a blank, 2 to 11 are the figures 0 to 9, and letters start at 12. Just four
    // characters without a blank make a valid identifier. The text is returned for an invalid one
    // too, so callers have to look at the flag: 38 shifted by 5 has the digits 1 and 0, which read
    // as "6 ".
    const Case cases[] = {
        {28806368, "EDDF", true},            // 0x01B78CE0
        {41204736, "LFPG", true},
        {39756544, "KMCI", true},
        {28954912, "EGLL", true},
        {pack({12, 2, 3, 4}), "A012", true},  // digits
        {pack({16, 1, 15, 17}), "E6DF", true},  // a digit 1 reads as '6'
        {0, "", false},
        {37u << 5, "", false},               // 37 and below: no identifier
        {(38u << 5) | 31u, "6 ", false},     // the low 5 bits are not part of it
        {pack({16, 15, 15}), "EDD", false},  // 3 characters
        {pack({16, 15, 15, 17, 12}), "EDDFA", false},
        {pack({16, 0, 15, 17}), "E DF", false},  // a blank digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        // Starts as the opposite of what is expected, so the case fails if the function leaves the
        // flag untouched.
        bool valid = !c.valid;
        EXPECT_EQ(gf_decodeIdentifierOrRegionCode(c.raw, valid), c.text);
        EXPECT_EQ(valid, c.valid);
    }
    EXPECT_EQ(datagen::gf_bglIdent("EDDF"), 28806368u);
}

TEST(BglFields, ElevationsOfRealFieldsAreKeptAndDamagedOnesBecome0)
{
    // Feet are millimetres divided by 304.8 and rounded to the nearest, in both directions from 0:
    // -7000 gives -22.97 and so -23. Results from -1500 to 29100 are kept with both ends included.
    // -457400 mm is about -1500.7 ft and 8870000 mm about 29101, so both become 0.
    const std::pair<std::int32_t, int> cases[] = {
        {-3350, -11},     {-6096, -20},       {-7000, -23},       {0, 0},
        {3048000, 10000}, {3048200, 10001},   {4411000, 14472},   // the highest airport, 4411 m
        {-378000, -1240},                                         // the lowest airfield, 378 m below the sea
        {-457200, -1500}, {-457400, 0},       {8869680, 29100},   {8870000, 0},
        {2000000000, 0},  {-2000000000, 0},   {1524, 5},          {-1524, -5},  // 4.99999 rounds to 5
    };
    for (const auto& [mm, feet] : cases) {
        SCOPED_TRACE(mm);
        EXPECT_EQ(gf_bglAltitudeFt(mm), feet);
    }
}

TEST(BglFields, ParkingNamePrefixes)
{
    // From 12 up to 63 the prefix is the character that many places after 'A', less 12. The range
    // runs on past 'Z' at 37, so 38 gives "[" and 44 gives "a". Code 11 and codes outside 0 to 63
    // give no prefix.
    const std::pair<int, const char*> cases[] = {
        {0, ""},   {1, "r"},    {2, "p"},  {3, "np"}, {4, "ep"}, {5, "sep"}, {6, "sp"}, {7, "swp"},
        {8, "wp"}, {9, "nwp"}, {10, "g"}, {11, ""},   {12, "A"}, {37, "Z"},  {38, "["}, {44, "a"},
        {63, "t"}, {64, ""},   {-1, ""},
    };
    for (const auto& [code, prefix] : cases) {
        EXPECT_EQ(gf_parkingNamePrefix(code), prefix) << code;
    }
}

TEST(BglFields, CoordinatesDecodeFromTheirPackedWords)
{
    // Latitude counts down from 90 at the north pole and longitude up from -180. The first word
    // stands for 39.966667 degrees below 90, the second for 188.570556 degrees above -180.
    EXPECT_NEAR(gf_bglLatitude(119205228), 50.033333, 1e-6);
    EXPECT_NEAR(gf_bglLongitude(421825193), 8.570556, 1e-6);
    EXPECT_EQ(datagen::gf_bglLat(50.033333), 119205228u);
    EXPECT_EQ(datagen::gf_bglLon(8.570556), 421825193u);
    EXPECT_DOUBLE_EQ(gf_bglLatitude(0), 90.0);
    EXPECT_DOUBLE_EQ(gf_bglLongitude(0), -180.0);

    // Besides values out of range and NaN, a small patch at 0,0 is refused, as left by fields that
    // were never filled in. It reaches from the equator to 0.0009 degrees north and does not
    // extend south, so 0.0005 is refused and -0.0005 accepted. The limits of 90 and 180 degrees
    // themselves are usable.
    const struct {
        double lat, lon;
        bool usable;
    } positions[] = {
        {50.0, 8.5, true},      {0.0005, 0.01, false}, {-0.0005, 0.01, true}, {0.0, 0.0, false},
        {0.0009, 0.05, false},  {0.00091, 0.0, true},  {90.0, 180.0, true},   {-90.0, -180.0, true},
        {-90.1, 0.0, false},    {0.0, 180.1, false},   {lf_nan, 1.0, false},  {1.0, lf_nan, false},
    };
    for (const auto& p : positions) {
        EXPECT_EQ(gf_bglPositionUsable(p.lat, p.lon), p.usable) << p.lat << "," << p.lon;
    }
}

// Each case: one spot or helipad beside a kept reference spot; whether it
// becomes a stand, and the scan-log line it gives.
TEST(BglAirportReader, SpotsAndHelipadsThatCannotBeStandsAreRefusedWithTheirLine)
{
    // Has number 1 while the spots of the cases have number 2, so the two never share a name and
    // no letters are added.
    const datagen::BglSpot reference = bglSpot(lf_noPrefix, 1, 1, 20.0f, lf_lat, lf_lon);
    struct Case {
        const char* what;
        std::vector<BglHelipad> helipads;
        std::vector<datagen::BglSpot> spots;
        std::size_t stands;  // besides the reference spot
        std::string line;    // "" = none
    };
    // A spot's radius must lie strictly between 1 and 200 m, so the two limits are refused and
    // 1.01 and 199.9 kept. A helipad follows rules of its own: 4 m of width is enough, and a
    // second one at the same position is dropped, whereas spots may share a position. The type is
    // looked at before the position, which is why the fuel spot at 0,0 leaves no line.
    const Case cases[] = {
        {"radius 1 m", {}, {bglSpot(0, 2, 1, 1.0f, lf_lat, lf_lon)}, 0,
         "skipped position with radius 1.0 meters, in EDDF.bgl"},
        {"radius 200 m", {}, {bglSpot(0, 2, 1, 200.0f, lf_lat, lf_lon)}, 0,
         "skipped position with radius 200.0 meters, in EDDF.bgl"},
        {"radius 1.01 m", {}, {bglSpot(0, 2, 1, 1.01f, lf_lat, lf_lon)}, 1, ""},
        {"radius 199.9 m", {}, {bglSpot(0, 2, 1, 199.9f, lf_lat, lf_lon)}, 1, ""},
        {"radius NaN", {}, {bglSpot(0, 2, 1, lf_nanF, lf_lat, lf_lon)}, 0,
         "skipped position with radius NAN meters, in EDDF.bgl"},
        {"radius infinite", {}, {bglSpot(0, 2, 1, lf_infF, lf_lat, lf_lon)}, 0,
         "skipped position with radius INF meters, in EDDF.bgl"},
        {"heading NaN", {}, {bglSpot(0, 2, 1, 20.0f, lf_lat, lf_lon, lf_nanF)}, 0,
         "skipped position with heading NAN degrees, in EDDF.bgl"},
        {"heading infinite", {}, {bglSpot(0, 2, 1, 20.0f, lf_lat, lf_lon, -lf_infF)}, 0,
         "skipped position with heading -INF degrees, in EDDF.bgl"},
        {"spot near 0,0", {}, {bglSpot(0, 2, 1, 20.0f, 0.0005, 0.01)}, 0,
         "lat/lon: 0.000500,0.010000, incorrect (skipped) "},
        {"spot south of 0,0", {}, {bglSpot(0, 2, 1, 20.0f, -0.0005, 0.01)}, 1, ""},
        {"spot south of the pole", {}, {bglSpot(0, 2, 1, 20.0f, -95.0, 10.0)}, 0,
         "lat/lon: -95.000000,10.000000, incorrect (skipped) "},
        {"spot east of 180", {}, {bglSpot(0, 2, 1, 20.0f, 10.0, 190.0)}, 0,
         "lat/lon: 10.000000,190.000000, incorrect (skipped) "},
        {"fuel spot at a bad position", {}, {bglSpot(0, 2, 12, 20.0f, 0.0, 0.0)}, 0, ""},
        {"helipad near 0,0", {BglHelipad{0.0005, 0.01, 20.0f}}, {}, 0,
         "lat/lon helipad incorrect (skipped): 0.000500,0.010000"},
        {"helipad width NaN", {BglHelipad{lf_lat, lf_lon, lf_nanF}}, {}, 0,
         "helipad width NAN meters incorrect (skipped): 50.033333,8.570556"},
        {"helipad width 0", {BglHelipad{lf_lat, lf_lon, 0.0f}}, {}, 0,
         "helipad width 0.0 meters incorrect (skipped): 50.033333,8.570556"},
        {"helipad width 4 m", {BglHelipad{lf_lat, lf_lon, 4.0f}}, {}, 1, ""},
        {"two helipads at one position",
         {BglHelipad{lf_lat, lf_lon, 20.0f}, BglHelipad{lf_lat, lf_lon, 30.0f}}, {}, 1,
         "double helipad Frankfurt (skipped) 50.033333,8.570556"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<datagen::BglSpot> spots = c.spots;
        // The reference comes after the spot of the case, so it is found only if the reader goes
        // on correctly behind a refused entry.
        spots.push_back(reference);
        RecordingSink sink;
        // This name appears in the line for the double helipad, where the other lines carry the
        // file name or the position.
        sink.nameToGive = "Frankfurt";
        decodeBgl(bglFileOf({bglAirport("EDDF", c.helipads, spots)}), sink);
        ASSERT_EQ(sink.airports.size(), 1u);
        EXPECT_EQ(sink.airports[0].stands.size(), c.stands + 1);
        EXPECT_EQ(sink.lines, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
    }
}

TEST(BglAirportReader, AHelipadRepeatedInAnotherAirportCountsThereAndHelipadsAfterTheParkingListAreNotRead)
{
    datagen::BglAirport first = bglAirport("EDDF", {BglHelipad{lf_lat, lf_lon, 20.0f}}, {});
    datagen::BglAirport second = bglAirport("EDFE", {BglHelipad{lf_lat, lf_lon, 20.0f}},
                                            {bglSpot(lf_noPrefix, 1, 1, 20.0f, 49.96, 8.64)});
    // The parking list ends the reading of an airport's sub-records, so this helipad is neither a
    // stand nor part of helipadCount.
    second.subRecords.emplace_back(BglHelipad{49.97, 8.65, 20.0f});  // after the parking list
    RecordingSink sink;
    decodeBgl(bglFileOf({first, second}), sink);
    ASSERT_EQ(sink.airports.size(), 2u);
    // Numbering and the search for doubles start afresh for each airport, so the same position
    // gives a helipad1 in both and no line.
    EXPECT_EQ(lf_ids(sink.airports[0]), (std::vector<std::string>{"helipad1"}));
    EXPECT_EQ(lf_ids(sink.airports[1]), (std::vector<std::string>{"helipad1", "1"}));
    EXPECT_EQ(sink.airports[1].helipadCount, 1);
    EXPECT_TRUE(sink.lines.empty());
}

TEST(BglAirportReader, SpotsOfOneNameAreLetteredByDecreasingRadius)
{
    // Moves each spot 0.001 degrees further north, so that the spots share a name but not a
    // position.
    const auto spotsNamed = [](int code, int number, std::vector<float> radii) {
        std::vector<datagen::BglSpot> spots;
        double lat = lf_lat;
        for (const float radius : radii) {
            spots.push_back(bglSpot(code, number, 1, radius, lat += 0.001, lf_lon));
        }
        return spots;
    };
    struct Case {
        const char* what;
        std::vector<datagen::BglSpot> spots;
        std::vector<std::pair<std::string, double>> stands;  // id, radius, in file order
        std::vector<std::string> lines;
    };
    // The two spots named G12 have another stand between them, which shows that equal names are
    // found across the whole list and not just next to each other.
    std::vector<datagen::BglSpot> mixed = spotsNamed(lf_G, 12, {20.0f});
    mixed.push_back(bglSpot(lf_noPrefix, 7, 1, 15.0f, 50.1, 8.6));
    mixed.push_back(bglSpot(lf_G, 12, 1, 30.0f, 50.2, 8.6));
    // Names are compared as text, not by code: 2 and 59 both give "p", and 0 and 11 both give no
    // prefix.
    std::vector<datagen::BglSpot> samePrefixText = {bglSpot(2, 5, 1, 20.0f, 50.1, 8.6),    // "p"
                                                    bglSpot(59, 5, 1, 25.0f, 50.2, 8.6),   // 'p' as a letter
                                                    bglSpot(0, 9, 1, 20.0f, 50.3, 8.6),    // no prefix
                                                    bglSpot(11, 9, 1, 10.0f, 50.4, 8.6)};  // no prefix either
    // The largest spot keeps the plain name and the others get a, b and so on as the radius falls:
    // radii 20, 40 and 30 become 12b, 12 and 12a. One name can be used seven times, plain and with
    // a to f. The eighth spot in file order is dropped with a warning before the lettering, so the
    // 80 m spot is lost although it is the largest, and the 70 m one becomes "3".
    const Case cases[] = {
        {"two G12", spotsNamed(lf_G, 12, {20.0f, 30.0f}), {{"G12a", 20.0}, {"G12", 30.0}}, {}},
        {"three 12", spotsNamed(lf_noPrefix, 12, {20.0f, 40.0f, 30.0f}), {{"12b", 20.0}, {"12", 40.0}, {"12a", 30.0}}, {}},
        {"G12 around another stand", mixed, {{"G12a", 20.0}, {"7", 15.0}, {"G12", 30.0}}, {}},
        {"one text from two codes", samePrefixText, {{"p5a", 20.0}, {"p5", 25.0}, {"9", 20.0}, {"9a", 10.0}}, {}},
        {"eight of one name",
         spotsNamed(lf_noPrefix, 3, {10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 70.0f, 80.0f}),
         {{"3f", 10.0}, {"3e", 20.0}, {"3d", 30.0}, {"3c", 40.0}, {"3b", 50.0}, {"3a", 60.0}, {"3", 70.0}},
         {"===> Warning more then 6 the same ids 3, in EDDF.bgl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSink sink;
        decodeBgl(bglFileOf({bglAirport("EDDF", {}, c.spots)}), sink);
        ASSERT_EQ(sink.airports.size(), 1u);
        std::vector<std::pair<std::string, double>> stands;
        for (const auto& stand : sink.airports[0].stands) {
            stands.emplace_back(stand.name.text(), stand.radiusM);
            // The letters have already made the names differ, so none is left marked as a
            // duplicate.
            EXPECT_FALSE(stand.duplicateId);
        }
        EXPECT_EQ(stands, c.stands);
        EXPECT_EQ(sink.lines, c.lines);
    }
}

TEST(BglAirportReader, TheRecordWalkFollowsTheFilesSectionsAndSizes)
{
    const auto eddf = bglAirport("EDDF", {}, {bglSpot(lf_noPrefix, 1, 1, 20.0f, lf_lat, lf_lon)});
    const auto egll = bglAirport("EGLL", {}, {bglSpot(lf_noPrefix, 2, 1, 20.0f, 51.47, -0.46)});
    const datagen::BglRawRecord other{0x0003, std::vector<std::uint8_t>(30, 0x56), {}};
    struct Case {
        const char* what;
        datagen::BglFile file;
        std::vector<std::string> events;
    };
    std::vector<Case> cases;
    {
        auto file = bglFileOf({eddf});
        // The reader takes just the one header size that the other files here have, 56 bytes, and
        // hands over nothing from this file.
        file.headerSize = 0x3C;
        cases.push_back({"header size 60", file, {}});
    }
    {
        auto file = bglFileOf({eddf});
        file.sections[0].twentyByteEntries = true;
        cases.push_back({"20-byte subsection entries", file, {}});
    }
    {
        auto file = bglFileOf({eddf});
        // The walk must pick its section by type, not by place in the table. The last value of
        // BglSection is the index of the record at which the section begins.
        file.sections.insert(file.sections.begin(), datagen::BglSection{0x19, false, 0});
        cases.push_back({"an airport section after another section", file, {"begin EDDF", "read EDDF"}});
    }
    {
        auto file = bglFileOf({eddf, egll});
        file.records.insert(file.records.begin() + 1, other);
        cases.push_back({"records of another kind between airports", file,
                         {"begin EDDF", "read EDDF", "begin EGLL", "read EGLL"}});
    }
    {
        auto file = bglFileOf({eddf, egll});
        // The walk for the first section does not stop where the second begins but runs to the end
        // of the file. EGLL is therefore handed over twice, and a sink has to cope with the same
        // airport coming again.
        file.sections.push_back(datagen::BglSection{3, false, 1});
        cases.push_back({"a second airport section starting at the second airport", file,
                         {"begin EDDF", "read EDDF", "begin EGLL", "read EGLL", "begin EGLL", "read EGLL"}});
    }
    {
        // A names section's text after the first section's airport: read as a
        // record header, its bytes give a size far past the end of the file.
        const char names[] = "Frankfurt Main\0London Heathrow";
        auto file = bglFileOf({eddf});
        file.records.emplace_back(datagen::BglSectionData{std::vector<std::uint8_t>(std::begin(names), std::end(names))});
        // EGLL lies behind the text, where the first walk cannot get to it. It is found through
        // the third section, which starts at its record.
        file.records.emplace_back(egll);
        file.sections.push_back(datagen::BglSection{0x27, false, 1});
        file.sections.push_back(datagen::BglSection{3, false, 2});
        cases.push_back({"another section's data after the airport records", file,
                         {"begin EDDF", "read EDDF", "record walk ended past the end of the file, in EDDF.bgl",
                          "begin EGLL", "read EGLL"}});
    }
    {
        auto file = bglFileOf({eddf, egll});
        // A size of 0 would keep the walk at the same record forever. The walk ends without a
        // line, and EGLL behind it is not reached.
        file.records.insert(file.records.begin() + 1, datagen::BglRawRecord{0x0003, {}, 0});
        cases.push_back({"a record of size 0 ends the walk", file, {"begin EDDF", "read EDDF"}});
    }
    {
        auto file = bglFileOf({eddf, egll});
        // A size of -8 would lead the walk back over records it has already read.
        file.records.insert(file.records.begin() + 1, datagen::BglRawRecord{0x0003, std::vector<std::uint8_t>(2), -8});
        cases.push_back({"a negative size ends the walk", file, {"begin EDDF", "read EDDF"}});
    }
    {
        auto bad = eddf;
        // An identifier of 37 or below decodes to nothing. The record is skipped without a begin
        // event, but its size still leads on to EGLL.
        bad.rawIdent = 37u << 5;
        auto file = bglFileOf({bad, egll});
        cases.push_back({"an airport without a valid identifier is passed over", file, {"begin EGLL", "read EGLL"}});
    }
    {
        auto first = eddf;
        first.subRecords.insert(first.subRecords.begin(), datagen::BglRawRecord{0x0004, std::vector<std::uint8_t>(58), {}});
        // Inserted last and so placed first, ahead of the larger record and the parking list. A
        // size below 4 cannot even cover its own header, so the sub-records end there, yet the
        // airport is still handed over.
        first.subRecords.insert(first.subRecords.begin(), datagen::BglRawRecord{0x0003, {}, 2});  // size below 4
        auto file = bglFileOf({first});
        cases.push_back({"a sub-record of size 2 ends the airport's sub-records", file, {"begin EDDF", "read EDDF"}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSink sink;
        decodeBgl(c.file, sink);
        EXPECT_EQ(sink.events, c.events);
    }
}

TEST(BglAirportReader, AStandsListEndsWithTheSubRecordThatEndsTheWalk)
{
    auto airport = bglAirport("EDDF", {BglHelipad{lf_lat, lf_lon, 20.0f}}, {bglSpot(0, 1, 1, 20.0f, 50.1, 8.6)});
    // Goes between the helipad and the parking list: what was read before the bad size is kept,
    // and the spot after it is lost.
    airport.subRecords.insert(airport.subRecords.begin() + 1, datagen::BglRawRecord{0x0003, {}, 2});
    RecordingSink sink;
    decodeBgl(bglFileOf({airport}), sink);
    ASSERT_EQ(sink.airports.size(), 1u);
    EXPECT_EQ(lf_ids(sink.airports[0]), (std::vector<std::string>{"helipad1"}));
}

TEST(BglAirportReader, AFileWhoseLengthIsNoMultipleOf4IsReadPadded)
{
    auto bytes = datagen::gf_bglBytes(bglFileOf({bglAirport("EDDF", {}, {bglSpot(0, 1, 1, 20.0f, lf_lat, lf_lon)})}));
    // The last spot's final bytes are 0 anyway: cut three of them, the padding restores them.
    bytes.erase(bytes.end() - 3, bytes.end());
    RecordingSink sink;
    decodeBgl(bytes, sink);
    ASSERT_EQ(sink.airports.size(), 1u);
    EXPECT_EQ(lf_ids(sink.airports[0]), (std::vector<std::string>{"1"}));
}

// The walk runs on past its own section to the end of the file: a record
// position past the end, or a record header that does not fit before it, ends
// that walk, with one scan-log line for the file, and the next section is
// walked. Reads inside an airport record, and of the section table, that would
// run past the end are refused by an out_of_range error, never made; the
// airports handed over before it stay handed over.
TEST(BglAirportReader, AWalkPastTheEndEndsQuietlyAndReadsInsideARecordAreRefused)
{
    // The spots carry no airline codes and three of them, so the parking list ends with an entry
    // of extra length.
    const auto eddf = bglAirport("EDDF", {BglHelipad{lf_lat, lf_lon, 20.0f}},
                                 {bglSpot(0, 1, 1, 20.0f, 50.1, 8.6), bglSpot(0, 2, 1, 20.0f, 50.2, 8.6, 0.0f, 3)});
    const auto egll = bglAirport("EGLL", {}, {bglSpot(0, 3, 1, 20.0f, 51.47, -0.46)});
    const std::string walkEnded = "record walk ended past the end of the file, in EDDF.bgl";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool refused;
        std::vector<std::string> events;  // up to the error when refused
    };
    std::vector<Case> cases;
    {
        auto file = bglFileOf({eddf, egll});
        // The parking list is complete before the size is used for the next step, so EGLL is
        // handed over whole and the walk ends quietly afterwards.
        std::get<datagen::BglAirport>(file.records[1]).sizeOverride = 4000;
        cases.push_back({"the last airport's size, after its parking list", datagen::gf_bglBytes(file), false,
                         {"begin EDDF", "read EDDF", "begin EGLL", "read EGLL", walkEnded}});
    }
    {
        auto file = bglFileOf({eddf});
        file.records.emplace_back(datagen::BglRawRecord{0x0003, std::vector<std::uint8_t>(10), 4000});
        cases.push_back({"the last record's size", datagen::gf_bglBytes(file), false,
                         {"begin EDDF", "read EDDF", walkEnded}});
    }
    {
        auto file = bglFileOf({eddf});
        file.records.emplace_back(datagen::BglRawRecord{0x0003, std::vector<std::uint8_t>(10), 4000});
        // Starts a second walk at the first record. It runs past the end as well, but the line is
        // written once for the file, so it stands between the two passes over EDDF.
        file.sections.push_back(datagen::BglSection{3, false, 0});
        cases.push_back({"two walks past the end: one line", datagen::gf_bglBytes(file), false,
                         {"begin EDDF", "read EDDF", walkEnded, "begin EDDF", "read EDDF"}});
    }
    {
        auto bytes = datagen::gf_bglBytes(bglFileOf({eddf}));
        bytes.resize(bytes.size() + 4, 0);  // one stray word after the records: no room for a header
        cases.push_back({"a trailing word", bytes, false, {"begin EDDF", "read EDDF", walkEnded}});
    }
    {
        auto bytes = datagen::gf_bglBytes(bglFileOf({eddf}));
        // 76 is the 56-byte header plus one section entry of 20 bytes, so this is the first
        // subsection entry. The two low bytes, stored lowest first, become 0xFFF0, an offset of at
        // least 65520 and far beyond this small file.
        bytes[76 + 8] = 0xF0;  // the subsection's record offset
        bytes[76 + 9] = 0xFF;
        cases.push_back({"the record offset", bytes, false, {walkEnded}});
    }
    {
        auto file = bglFileOf({eddf});
        file.sections.insert(file.sections.begin(), datagen::BglSection{3, false, 0});
        auto bytes = datagen::gf_bglBytes(file);
        // With two sections the table takes 40 bytes, which moves the first subsection entry to 56
        // + 40 = 96.
        bytes[56 + 40 + 8] = 0xF0;  // the first section's record offset; the second section is still walked
        bytes[56 + 40 + 9] = 0xFF;
        cases.push_back({"the record offset of the first of two sections", bytes, false,
                         {walkEnded, "begin EDDF", "read EDDF"}});
    }
    {
        auto helipadOnly = bglAirport("EGLL", {BglHelipad{51.47, -0.46, 20.0f}}, {});
        // Unlike the first case, no parking list ends this airport's sub-records, so the reader
        // follows the false size and looks for more of them past the end of the file. This is a
        // read inside a record: it throws, and EGLL has a begin event but no read event.
        helipadOnly.sizeOverride = 4000;
        cases.push_back({"the last airport's size, before its sub-records end",
                         datagen::gf_bglBytes(bglFileOf({eddf, helipadOnly})), true,
                         {"begin EDDF", "read EDDF", "begin EGLL"}});
    }
    {
        auto file = bglFileOf({eddf});
        // Sub-record 0 is the helipad and 1 the parking list. Its count of 3 promises one spot
        // more than the file has room for.
        auto& list = std::get<datagen::BglParkingList>(std::get<datagen::BglAirport>(file.records[0]).subRecords[1]);
        list.countOverride = 3;
        cases.push_back({"a spot count beyond the parking list", datagen::gf_bglBytes(file), true, {"begin EDDF"}});
    }
    {
        auto bytes = datagen::gf_bglBytes(bglFileOf({eddf}));
        // The section entry starts at 56, and its subsection offset 12 bytes into it. The error
        // comes before a single record is found, so there are no events.
        bytes[56 + 12] = 0xF0;  // the section's subsection offset
        bytes[56 + 13] = 0xFF;
        cases.push_back({"the subsection offset", bytes, true, {}});
    }
    {
        auto bytes = datagen::gf_bglBytes(bglFileOf({eddf}));
        // This is the second byte of the section count, so it adds 0x10 * 256 = 4096 to the 1 that
        // is there. The real section is walked first, and the table is then read on until it
        // leaves the file.
        bytes[21] = 0x10;  // 4097 sections in a table of 1
        cases.push_back({"the section count", bytes, true, {"begin EDDF", "read EDDF"}});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSink sink;
        if (c.refused) {
            EXPECT_THROW(decodeBgl(c.bytes, sink), std::out_of_range);
        } else {
            EXPECT_NO_THROW(decodeBgl(c.bytes, sink));
        }
        // Checked after an error too, since the sink keeps what it was given before the throw.
        EXPECT_EQ(sink.events, c.events);
    }
}

// Every cut of a file and every byte changed at random: the reader hands over
// what it could read and refuses the rest, and never reads outside the bytes
// (the sanitizers watch the reads).
TEST(BglAirportReader, TruncatedAndDamagedFilesNeverCrashTheReader)
{
    // Brings together what takes different paths in the reader: helipads, airline codes, a cargo
    // type and two spots of the same name. Cuts and changed bytes can thus hit each of them.
    auto airport = bglAirport("EDDF", {BglHelipad{lf_lat, lf_lon, 20.0f}, BglHelipad{50.04, 8.56, 20.0f}},
                              {bglSpot(lf_g, 1, 8, 20.0f, 50.1, 8.6, 90.0f, 2), bglSpot(0, 2, 5, 20.0f, 50.2, 8.6),
                               bglSpot(0, 2, 1, 30.0f, 50.3, 8.6)});
    const auto whole = datagen::gf_bglBytes(bglFileOf({airport, bglAirport("EGLL", {}, {bglSpot(0, 3, 1, 20.0f, 51.4, -0.4)})}));
    RecordingSink wholeSink;
    // The undamaged result is the measure for the cut files below.
    decodeBgl(whole, wholeSink);
    ASSERT_EQ(wholeSink.airports.size(), 2u);
    std::size_t refused = 0;
    // Starts with no bytes at all and stops one short of the full length, so each pass has
    // something missing.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        RecordingSink sink;
        try {
            decodeBgl(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)), sink);
        } catch (const std::out_of_range&) {
            ++refused;
        }
        // What a cut file hands over is what the whole file gives, up to the cut
        // (the zero padding of the last word can only cost the last airport stands).
        ASSERT_LE(sink.airports.size(), 2u);
        for (std::size_t i = 0; i < sink.airports.size(); ++i) {
            EXPECT_EQ(sink.airports[i].icao, wholeSink.airports[i].icao);
            // The last airport handed over may have lost stands to the cut, so its list is not
            // compared. One that was followed by another must be complete.
            if (i + 1 < sink.airports.size()) {
                EXPECT_EQ(lf_ids(sink.airports[i]), lf_ids(wholeSink.airports[i]));
            }
        }
    }
    // Guards the loop itself: if the reader accepted most cuts in silence, the checks above could
    // pass while proving little.
    EXPECT_GT(refused, whole.size() / 2);

    // A fixed seed gives the same damage in each run, so a failing round can be repeated.
    std::mt19937 rng(29);
    for (int round = 0; round < 3000; ++round) {
        auto bytes = whole;
        // Writes 1 to 4 random bytes in each round. Two may fall on the same place, or a byte may
        // get the value it already had.
        for (int flips = 1 + static_cast<int>(rng() % 4); flips > 0; --flips) {
            bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        }
        RecordingSink sink;
        try {
            // An error is allowed here and so is a normal return. What counts is that the airports
            // already in the sink obey the rules checked below.
            decodeBgl(bytes, sink);
        } catch (const std::out_of_range&) {
        }
        for (const auto& scanned : sink.airports) {
            EXPECT_EQ(scanned.icao.size(), 4u);
            for (const auto& stand : scanned.stands) {
                // A NaN or infinite value can easily arise from a damaged float, and later
                // calculations with it would spread it, so a stand must not be handed over with
                // one.
                EXPECT_TRUE(std::isfinite(stand.radiusM) && std::isfinite(stand.heading) && stand.radiusM > 0);
                EXPECT_TRUE(gf_bglPositionUsable(stand.lat, stand.lon));
            }
        }
    }
}
