/*
 * Runs small XML texts through the half-hour list conversions and the parking-file reader, and
 * compares the resulting stands, options and log warnings with expected values. Text goes through
 * the fixture's parse into a document, from which gf_readParkPositions appends to a caller's
 * vector and returns what it passed over. Half-hour lists are tested alone first, then as the hh
 * attribute of whole stands. Warnings are checked by counting log lines, so a test that runs
 * several cases has to separate each case's lines from the earlier ones.
 */
#include "airports/files/half_hours.h"
#include "airports/files/parking_file_reader.h"
#include "foundation/exceptions.h"
#include "foundation/geo.h"
#include "parking_file_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads into a fresh list, for tests that expect the read to succeed. A refusal is not caught
// here, so the damaged-file cases call the reader directly.
std::vector<Stand> lf_read(const pugi::xml_document& doc, PassedOver* passed = nullptr)
{
    std::vector<Stand> stands;
    const PassedOver p = gf_readParkPositions(doc, stands, "EDDF.xml");
    if (passed != nullptr) {
        *passed = p;
    }
    return stands;
}

}  // namespace

// Supplies the open log and the registration table with PH-BXA and PH-EXA, on which the expected
// airlines and types of the options depend.
class ParkingFileReaderTest : public ztest::ParkingFileTest {};

TEST_F(ParkingFileReaderTest, HalfHourListsReadUpToTheirFirstBadPiece)
{
    struct Case {
        const char* text;
        std::vector<int> bits;
        // The reading stops at its first bad piece, so a list gives one warning at most, however
        // much follows.
        long warnings;
    };
    const Case cases[] = {
        {"3,7,", {3, 7}, 0},       // a trailing comma adds no piece
        {"3,x,7", {3}, 1},         // the bad piece ends the list
        {"48", {}, 1},             // outside 0..47
        {"-1", {}, 1},
        {"", {}, 0},
        {"0,1,47", {0, 1, 47}, 0},
        {" 5,12abc,9", {5, 12, 9}, 0},  // blanks before and text after the digits are allowed
        {"4,,6", {4}, 1},               // an empty piece
        {",", {}, 1},
        {"99999999999,2", {}, 1},  // out of the integer range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The counts below are totals over the log, so each case has to start without the lines of
        // the case before it.
        g_log.close();
        gf_openLog();
        HalfHourSet expected;
        for (const int b : c.bits) {
            expected.set(static_cast<std::size_t>(b));
        }
        EXPECT_EQ(gf_hours2bitset(c.text), expected);
        EXPECT_EQ(warningsWith(" in lf_hours2bitset"), c.warnings);
        if (c.warnings > 0) {
            // The warning must also be the newest line, in the form used for exceptions, with
            // nothing logged after it.
            const auto lines = logLines();
            ASSERT_FALSE(lines.empty());
            EXPECT_TRUE(lines.back().starts_with("===> exception ")) << lines.back();
        }
    }
}

TEST_F(ParkingFileReaderTest, HalfHourSetsWriteAscendingWithoutATrailingComma)
{
    HalfHourSet bits;
    EXPECT_EQ(gf_bitset2hours(bits), "");
    // Set out of order on purpose: the text has to follow the position of the bits, giving 0,1,47.
    bits.set(47).set(0).set(1);
    EXPECT_EQ(gf_bitset2hours(bits), "0,1,47");
    EXPECT_EQ(gf_hours2bitset(gf_bitset2hours(bits)), bits);
    // With the whole set filled, the round trip covers every half hour, including both ends.
    bits.set();
    EXPECT_EQ(gf_hours2bitset(gf_bitset2hours(bits)), bits);
}

TEST_F(ParkingFileReaderTest, StandsAndOptionsReadAsTheFileGivesThem)
{
    const auto doc = parse(R"(<?xml version="1.0"?>
<meta/>
<parameters/>
<parkpositions>
	<parkpos id="D2" latitude="52.3158" longitude="4.7564" heading="90" radius="37.04" cargo="false" ramp="yes">
		<opt reg="" airl="DLH" type="A320" day="1" hh="1,2" cs="DLH1:DLH2"/>
		<opt reg="" airl="TOW" type="TUG" day="1" hh="3" cs="TOW 12"/>
		<opt reg="PH-BXA" airl="DLH" type="A320" soft="T" day="2" hh="4" cs="KLM1:KLM2:KLM3"/>
		<opt reg="PHEXA" airl="" type="" day="3" hh="5,x" cs="KLC9:"/>
		<opt/>
	</parkpos>
	<parkpos id="H1" heli="1" ramp="0" cargo="true"/>
	<other id="X"/>
	<parkpos/>
</parkpositions>
)");
    PassedOver passed;
    const std::vector<Stand> stands = lf_read(doc, &passed);
    // The element named other is ignored, while the bare parkpos counts as a stand: D2, H1 and one
    // with an empty id. This is an ASSERT because the stands are indexed below.
    ASSERT_EQ(stands.size(), 3u);
    // What a copy of the list would lack: the towing vehicle's option.
    EXPECT_EQ(passed.stands, 0);
    EXPECT_EQ(passed.towOptions, 1);

    const Stand& d2 = stands[0];
    EXPECT_EQ(d2.id, "D2");
    EXPECT_DOUBLE_EQ(d2.lat, 52.3158);
    EXPECT_DOUBLE_EQ(d2.lon, 4.7564);
    // The file gives degrees and metres, while the stand holds radians and nautical miles: 90
    // becomes pi/2, and 37.04 becomes 0.02.
    EXPECT_DOUBLE_EQ(d2.heading, g_pi / 2);
    EXPECT_DOUBLE_EQ(d2.radius, 37.04 / 1852.0);
    EXPECT_FALSE(d2.cargo);
    EXPECT_TRUE(d2.ramp);
    EXPECT_FALSE(d2.heli);
    EXPECT_EQ(d2.neighbours.capacity(), g_standNeighboursReserved);

    struct Want {
        std::int32_t id;
        const char* airline;
        const char* type;
        const char* reg;
        const char* cs;
        const char* coupledCs;
        std::int32_t day;
        bool soft;
        std::vector<int> bits;
    };
    // Ids count the kept options from 1, so five opt elements give ids 1 to 4. A coupled callsign
    // is expected only from exactly two names: DLH1:DLH2 gives both, whereas KLM1:KLM2:KLM3 and
    // KLC9: keep just the first.
    const Want wants[] = {
        {1, "DLH", "A320", "", "DLH1", "DLH2", 1, false, {1, 2}},
        // The towing vehicle is dropped and uses no id; the known registration overrides airl and type.
        {2, "KLM", "B738", "PH-BXA", "KLM1", "", 2, true, {4}},
        // Its written variant PH-EXA is known; the operator is preferred.
        {3, "KLC", "E75L", "PHEXA", "KLC9", "", 3, false, {5}},
        {4, "", "", "", "", "", 0, false, {}},
    };
    ASSERT_EQ(d2.options.size(), std::size(wants));
    for (std::size_t i = 0; i < std::size(wants); ++i) {
        const Want& w = wants[i];
        const StandOption& o = d2.options[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(o.id, w.id);
        EXPECT_EQ(o.airline, w.airline);
        EXPECT_EQ(o.type, w.type);
        EXPECT_EQ(o.reg, w.reg);
        EXPECT_EQ(o.cs, w.cs);
        EXPECT_EQ(o.coupledCs, w.coupledCs);
        EXPECT_EQ(o.day, w.day);
        EXPECT_EQ(o.soft, w.soft);
        HalfHourSet bits;
        for (const int b : w.bits) {
            bits.set(static_cast<std::size_t>(b));
        }
        EXPECT_EQ(o.halfHours, bits);
        EXPECT_FALSE(o.learned);
    }
    // The one warning comes from the list 5,x; its option is still kept with half hour 5.
    EXPECT_EQ(warningsWith("in lf_hours2bitset"), 1);

    // Missing attributes read as 0, empty or false; a missing heading is north.
    const Stand& h1 = stands[1];
    EXPECT_TRUE(h1.heli);
    EXPECT_FALSE(h1.ramp);
    EXPECT_TRUE(h1.cargo);
    EXPECT_EQ(h1.lat, 0.0);
    EXPECT_EQ(h1.heading, 0.0);
    EXPECT_EQ(h1.radius, 0.0);
    EXPECT_EQ(stands[2].id, "");
    for (const Stand& s : stands) {
        // Reading alone leaves the number at 0 and these marks unset.
        EXPECT_EQ(s.number, 0);
        EXPECT_FALSE(s.manual || s.radiusChanged || s.cargoChanged || s.duplicateId || s.taken || s.planned);
    }
}

TEST_F(ParkingFileReaderTest, DamagedFilesAreReadAsFarAsTheyGo)
{
    struct Case {
        const char* name;
        const char* parkpositions;     // nullptr: the file has none
        // On a refusal these are the stands appended before the repeated id. With A1, A2, A1, A3
        // the list keeps A1 and A2, and A3 is never reached.
        std::vector<const char*> ids;  // the stands read
        const char* error;             // the refusal, "" for none
        std::int32_t passedOver = 0;   // stands skipped with a warning
    };
    const Case cases[] = {
        {"duplicate id", R"(<parkpos id="A1"/><parkpos id="A2"/><parkpos id="A1"/><parkpos id="A3"/>)",
         {"A1", "A2"}, "94: Parking position A1 appears more than once?"},
        {"two stands without id", R"(<parkpos ramp="true"/><parkpos ramp="false"/>)", {""},
         "94: Parking position  appears more than once?"},
        {"numbers that are none", R"(<parkpos id="A1" latitude="abc" longitude="" radius="x9" heading="-"/>)",
         {"A1"}, ""},
        {"a position and a radius that are no numbers",
         R"(<parkpos id="A1" latitude="nan"/><parkpos id="A2" radius="inf"/><parkpos id="A3"/>)", {"A3"}, "", 2},
        {"no parkpositions", nullptr, {}, ""},
        {"empty parkpositions", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "<?xml version=\"1.0\"?>\n<parameters/>\n";
        if (c.parkpositions != nullptr) {
            text += std::string("<parkpositions>") + c.parkpositions + "</parkpositions>\n";
        }
        const auto doc = parse(text);
        std::vector<Stand> stands;
        std::string error;
        // Stays at its initial value when the reader throws, which is why the refused cases expect
        // 0 stands passed over.
        PassedOver passed;
        // The log runs on through all cases here, so only the increase since this point belongs to
        // the current one.
        const long warned = warningsWith("of EDDF.xml: no valid");
        try {
            passed = gf_readParkPositions(doc, stands, "EDDF.xml");
        } catch (const zvk::UserErrorException& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(passed.stands, c.passedOver);
        EXPECT_EQ(warningsWith("of EDDF.xml: no valid") - warned, c.passedOver);
        ASSERT_EQ(stands.size(), c.ids.size());
        for (std::size_t i = 0; i < stands.size(); ++i) {
            EXPECT_EQ(stands[i].id, c.ids[i]);
            EXPECT_EQ(stands[i].lat, 0.0);
            EXPECT_EQ(stands[i].radius, 0.0);
        }
    }
}

TEST_F(ParkingFileReaderTest, TheReaderAppendsToTheListItIsGiven)
{
    std::vector<Stand> stands;
    stands.emplace_back("K1", std::vector<StandOption>{}, 1.0, 2.0, 0.0, 10.0, false, false, false);
    // K1 is already in the list and also in the file, yet nothing is refused: one stand plus two
    // makes three, with the earlier one still first.
    gf_readParkPositions(parse(R"(<parkpositions><parkpos id="K1"/><parkpos id="K2"/></parkpositions>)"), stands,
                         "EDDF.xml");
    ASSERT_EQ(stands.size(), 3u);  // the id check counts this file only
    EXPECT_EQ(stands[1].id, "K1");
    EXPECT_EQ(stands[2].id, "K2");
}
