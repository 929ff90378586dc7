/*
 * Feeds single JSON records through the live traffic client and checks which ones it takes, what
 * it makes of their fields, and what it logs, posts and remembers on the way. The decoder works on
 * global state, so a test first sets its inputs with apply, which ends by letting the client take
 * them up, and then calls decode. That helper puts the record into the client's reply, runs
 * processLine and reads the outcome from the growth of the client's live list. The set-up resets
 * this state before each test. Within a test, whatever is not reset carries over from record to
 * record, and several tests rely on that.
 */
#include "traffic/park_airport_fixture.h"
#include "foundation/geo.h"
#include "foundation/settings/lateral_range.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/window_requests.h"
#include "simlink/connection/sim_messages.h"
#include "support/logged_test.h"
#include "traffic/decoding/live_decode_inputs.h"
#include "traffic/live_record_builder.h"
#include "traffic/realtraffic/reader_user_position.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using ztest::LiveRecord;

// The set-up places the reader here, so the lateral range is measured from this point. A record at
// latitude 53.5 on the same meridian is 1.19 degrees north, about 71 nm, and falls outside the
// range of 40.
constexpr LatLon eham{52.3086, 4.7639};
constexpr double radPerDeg = 0.017453292519943295;

// Inputs of one decoding, as the other threads would have left them.
struct Inputs {
    // At 1013 the decoder leaves altitudes as they are, so cases that keep this default expect the
    // record's own altitude back.
    std::int32_t qnh = 1013;
    // Set separately from parkAirport: a case can give an elevation for the ground rules without
    // there being a park airport to accept ground records.
    std::optional<double> parkElevation;
    bool parkAirport = false;  // EHAM, elevation -11 ft
    // Matters together with parkAirport and autoRangeAt10: the same record at 5000 ft is refused
    // with all three set and accepted when this one is false.
    bool apfLoaded = false;
    bool autoRangeAt10 = false;
    // Empty stands for no block at all.
    std::string blockCallsign;

    // The setters return the object itself so that a case can chain them on a temporary. The table
    // entry copies the result before that temporary ends.
    Inputs& withQnh(std::int32_t v) { qnh = v; return *this; }
    Inputs& withParkElevation(double v) { parkElevation = v; return *this; }
    Inputs& withParkAirport() { parkAirport = true; return *this; }
    Inputs& withApfLoaded() { apfLoaded = true; return *this; }
    Inputs& withAutoRangeAt10() { autoRangeAt10 = true; return *this; }
    Inputs& withBlock(std::string v) { blockCallsign = std::move(v); return *this; }
};

// Keeps the globals of the decoder in a known state and wraps the one path by which the tests
// reach it. The helpers that use no log are static, as all their state is global.
class LiveDecoderTest : public ztest::LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        gf_resetRtTraffic();
        gf_setReaderUserPosition({eham.lat, eham.lon, 0});
        // Wide enough for the default record, which lies about 8 nm from the reader, and narrow
        // enough to refuse the case at 71 nm.
        gf_setLateralRange(40);
        // The decoder remembers here the last block it told. A callsign left over from another
        // test would suppress the first notice of a block on the same callsign, or add a line
        // about its end.
        g_reportedBlockedCallsign.clear();
        // Held to the end of the set-up, since the message list is shared and is touched under
        // this lock only, here as in messages().
        std::lock_guard lock(g_simMessagesMutex);
        g_simMessages.clear();
    }

    // Writes every input, the defaults included, so that nothing set for an earlier case or step
    // lives on in the next one.
    static void apply(const Inputs& in)
    {
        g_rtTrafficClient.qnh = in.qnh;
        gf_setTrafficParkElevation(in.parkElevation);
        // Without a park airport an empty AirportInfo is set, which removes the one a previous
        // case may have left.
        ztest::setParkAirport(in.parkAirport ? ztest::g_testEham : AirportInfo{});
        g_apfLoaded = in.apfLoaded;
        g_autoRangeAt10 = in.autoRangeAt10;
        g_parBlockCallsign.assign(in.blockCallsign);
        // Has to come last: the client takes its decoding inputs from the globals set above, and
        // would otherwise go on with those of the previous call.
        g_rtTrafficClient.takeDecodeInputs();
    }

    // Decodes one record; the accepted record, or nullopt when it was refused.
    static std::optional<RtLiveRecord> decode(const nlohmann::json& record)
    {
        RtTrafficClient& c = g_rtTrafficClient;
        // Accepted records pile up in the list while a test runs, so acceptance shows as growth
        // over this size and not as a list that is no longer empty.
        const std::size_t before = c.live.size();
        c.reply = record;
        c.processLine();
        if (c.live.size() == before) {
            return std::nullopt;
        }
        return c.live.back();
    }

    // Returns a copy made under the lock, so the caller can walk through it without holding the
    // lock itself.
    static std::vector<SimMessage> messages()
    {
        std::lock_guard lock(g_simMessagesMutex);
        return g_simMessages;
    }

    // Counts lines equal to the whole text; a line that merely contains it does not count.
    long logCount(const std::string& line) const
    {
        const auto lines = logLines();
        return std::count(lines.begin(), lines.end(), line);
    }
};

// On the ground beside the runway, 0.5 nm from the airport's reference point.
LiveRecord lf_onGround()
{
    // At 12 kt the record falls under the ground rules whatever its altitude. Both altitudes are
    // set because the second one is used when the first is missing. Cases change single fields of
    // this record to cross one limit at a time.
    return LiveRecord().lat(52.3140).lon(4.7525).altitude(-11).altitudeFallback(-11).groundSpeed(12.0);
}

}  // namespace

// One table row per rule. Many rows come in pairs on either side of a limit, such as 35 and 36 kt
// for the ground rule, hex 2710 and 2711 for the smallest id, or 1000 kt and the next double above
// it, so a limit moved by one step fails a row.
TEST_F(LiveDecoderTest, EachRuleOfTheDecoderByCase)
{
    using Check = std::function<void(const RtLiveRecord&)>;
    struct Case {
        const char* name;
        LiveRecord record;
        Inputs in;
        bool accepted;
        // Looks at the fields of an accepted record; it is not called for a refused one.
        Check check;
    };
    // An empty function, which reads as false in the loop below. Rows that use it test acceptance
    // alone.
    const Check none;
    const Case cases[] = {
        // The default record and every field it carries.
        {"an airborne airliner", LiveRecord(), {}, true,
         [](const RtLiveRecord& r) {
             // The id arrives as hexadecimal text and is kept as a number.
             EXPECT_EQ(r.hexid, 0x484a01U);
             EXPECT_EQ(r.point.lat, 52.40);
             EXPECT_EQ(r.point.lon, 4.60);
             EXPECT_EQ(r.type, "B738");
             EXPECT_EQ(r.registration, "PH-ZVA");
             EXPECT_EQ(r.callsign, "KLM1001");
             EXPECT_EQ(r.origin, "LHR");
             EXPECT_EQ(r.destination, "AMS");
             // Decoding leaves the airline empty, even with a callsign such as KLM1001 from which
             // it could be cut.
             EXPECT_TRUE(r.airline.empty());
             EXPECT_EQ(r.dataTime, ztest::g_builderDataTime);
             EXPECT_EQ(r.point.altitude, 5000);
             EXPECT_TRUE(r.point.airborne);
             EXPECT_FALSE(r.point.stopped);
             EXPECT_EQ(r.point.groundSpeed, 220);
             EXPECT_EQ(r.point.track, 120);
             EXPECT_EQ(r.point.verticalRate, -700);
             EXPECT_EQ(r.point.ias, 205);
             // The heading is converted to radians while the track above stays in degrees, so the
             // two cannot be compared directly.
             EXPECT_DOUBLE_EQ(r.point.trueHeading, 118.5 * radPerDeg);
             EXPECT_TRUE(r.point.headingValid);
             // Present and valid are two separate flags. A heading from a source other than ADS-B
             // clears both, as the mlat row shows.
             EXPECT_TRUE(r.point.headingPresent);
             EXPECT_FALSE(r.point.bankValid) << "a roll of 0 is no bank";
             EXPECT_TRUE(r.learnCs.empty());
             EXPECT_FALSE(r.coupledSearched);
         }},

        // Registration and the "F" mark.
        {"no registration, mark F", LiveRecord().registration(nullptr).noRegistrationMark("F"), {}, false, none},
        {"a registration, mark F", LiveRecord().noRegistrationMark("F"), {}, true, none},
        {"13-character registration counts as none", LiveRecord().registration("PH-ZVA-123456"), {}, true,
         [](const RtLiveRecord& r) { EXPECT_TRUE(r.registration.empty()); }},
        {"12-character registration is kept", LiveRecord().registration("PH-ZVA-12345"), {}, true,
         [](const RtLiveRecord& r) { EXPECT_EQ(r.registration, "PH-ZVA-12345"); }},
        {"13 characters and mark F", LiveRecord().registration("PH-ZVA-123456").noRegistrationMark("F"), {}, false,
         none},
        {"registration null", LiveRecord().registration("null"), {}, true,
         [](const RtLiveRecord& r) { EXPECT_TRUE(r.registration.empty()); }},
        {"neither registration nor callsign", LiveRecord().registration(nullptr).callsign("null"), {}, false, none},
        {"no registration, callsign with an at sign", LiveRecord().registration("").callsign("KL@1"), {}, false, none},
        {"a registration, callsign with an at sign", LiveRecord().callsign("KL@1"), {}, true,
         [](const RtLiveRecord& r) { EXPECT_TRUE(r.callsign.empty()); }},

        // Emitter categories and types of things that are no aircraft.
        {"emitter B1", LiveRecord().emitter("B1"), {}, false, none},
        {"emitter C2", LiveRecord().emitter("C2"), {}, false, none},
        {"no emitter, type BALL", LiveRecord().emitter("").type("BALL"), {}, true, none},
        {"emitter A1, type GLID", LiveRecord().emitter("A1").type("GLID"), {}, false, none},
        {"emitter A3, five-character type", LiveRecord().type("B738X"), {}, false, none},
        {"type ZZZZ is none", LiveRecord().type("ZZZZ"), {}, true,
         [](const RtLiveRecord& r) { EXPECT_TRUE(r.type.empty()); }},
        {"type 0 is none", LiveRecord().type("0"), {}, true, [](const RtLiveRecord& r) { EXPECT_TRUE(r.type.empty()); }},

        // Positions: numbers with or without a decimal point.
        {"integer latitude and longitude", LiveRecord().lat(52).lon(5), {}, true,
         [](const RtLiveRecord& r) {
             EXPECT_EQ(r.point.lat, 52);
             EXPECT_EQ(r.point.lon, 5);
         }},
        {"position as text", LiveRecord().lat("52.4").lon("4.6"), {}, false, none},
        {"at 0, 0", LiveRecord().lat(0.0).lon(0.0), {}, false, none},
        {"latitude 91", LiveRecord().lat(91.0), {}, false, none},
        {"longitude -181", LiveRecord().lon(-181.0), {}, false, none},
        {"71 nm away, range 40", LiveRecord().lat(53.5).lon(4.7639), {}, false, none},

        // True heading, from ADS-B only.
        {"heading 0 and track 0", LiveRecord().trueHeading(0.0).track(0.0), {}, true,
         [](const RtLiveRecord& r) {
             // A heading of 0 is stored as a full turn, 2 pi, and still counts as valid. The row
             // with the shortened array gives the same value, because a missing heading entry
             // reads as 0.
             EXPECT_EQ(r.point.trueHeading, 6.283185307179586);
             EXPECT_TRUE(r.point.headingValid);
             // North as a track becomes 360 here, next to a heading that is used. In the mlat row
             // below, where the heading is ignored, the same track of 0 stays 0.
             EXPECT_DOUBLE_EQ(r.point.track, 360.0);
         }},
        {"heading 360", LiveRecord().trueHeading(360), {}, true,
         [](const RtLiveRecord& r) { EXPECT_DOUBLE_EQ(r.point.trueHeading, 2 * g_pi); }},
        {"heading 360.5", LiveRecord().trueHeading(360.5), {}, false, none},
        {"heading from another source", LiveRecord().source("mlat").trueHeading(90.0).track(0.0), {}, true,
         [](const RtLiveRecord& r) {
             EXPECT_FALSE(r.point.headingValid);
             EXPECT_FALSE(r.point.headingPresent);
             EXPECT_EQ(r.point.track, 0);
         }},
        {"negative heading", LiveRecord().trueHeading(-1.0), {}, true,
         [](const RtLiveRecord& r) { EXPECT_FALSE(r.point.headingValid); }},
        {"a short array: no heading entry reads 0", LiveRecord().length(21), {}, true,
         [](const RtLiveRecord& r) { EXPECT_EQ(r.point.trueHeading, 6.283185307179586); }},

        // Hex ids.
        {"hex 2710 (10000)", LiveRecord().hexid("2710"), {}, false, none},
        {"hex 2711 (10001)", LiveRecord().hexid("2711"), {}, true,
         [](const RtLiveRecord& r) { EXPECT_EQ(r.hexid, 10001U); }},
        {"leading blanks, trailing letters", LiveRecord().hexid("  484a01xyz"), {}, true,
         [](const RtLiveRecord& r) { EXPECT_EQ(r.hexid, 0x484a01U); }},
        {"the largest key", LiveRecord().hexid("7fffffff"), {}, true,
         [](const RtLiveRecord& r) { EXPECT_EQ(r.hexid, 0x7fffffffU); }},
        {"beyond the key's type", LiveRecord().hexid("80000000"), {}, false, none},
        {"nine hex digits", LiveRecord().hexid("000484a01"), {}, false, none},
        {"empty hex id", LiveRecord().hexid(""), {}, false, none},
        {"no hex digits", LiveRecord().hexid("xyz"), {}, false, none},
        {"hex id as a number", LiveRecord().hexid(4737537), {}, false, none},

        // Ground speeds: one no aircraft flies makes the record unusable, a negative one reads as standing.
        {"ground speed 1e9 kt", LiveRecord().groundSpeed(1e9), {}, false, none},
        {"ground speed not a number", LiveRecord().groundSpeed(std::numeric_limits<double>::quiet_NaN()), {}, false,
         none},
        {"ground speed infinite", LiveRecord().groundSpeed(std::numeric_limits<double>::infinity()), {}, false, none},
        {"ground speed 1000 kt, the fastest taken", LiveRecord().groundSpeed(1000.0), {}, true,
         [](const RtLiveRecord& r) { EXPECT_EQ(r.point.groundSpeed, 1000); }},
        {"ground speed just above 1000 kt", LiveRecord().groundSpeed(std::nextafter(1000.0, 2000.0)), {}, false,
         none},
        {"ground speed -5 kt reads as 0, on the ground", lf_onGround().groundSpeed(-5.0), Inputs().withParkAirport(),
         true,
         [](const RtLiveRecord& r) {
             // A negative speed is raised to 0 and does not refuse the record, unlike one that is
             // too high, infinite or not a number.
             EXPECT_EQ(r.point.groundSpeed, 0);
             EXPECT_FALSE(r.point.airborne);
         }},
        {"ground speed 0.00084 kt: slow, but a speed", lf_onGround().groundSpeed(0.00084), Inputs().withParkAirport(),
         true, [](const RtLiveRecord& r) { EXPECT_EQ(r.point.groundSpeed, 0.00084); }},

        // Altitude: the QNH correction and the ground rules.
        {"QNH 1023: 1000 ft become 1300", LiveRecord().altitude(1000), Inputs().withQnh(1023), true,
         [](const RtLiveRecord& r) {
             // Each hPa above 1013 adds 30 ft: 1023 is 10 above, so 1000 + 10 * 30 = 1300. The
             // next row goes the other way, 200 - 300, and ends at 0 instead of below it.
             EXPECT_EQ(r.point.altitude, 1300);
             EXPECT_TRUE(r.point.airborne);
         }},
        {"QNH 1003: 200 ft become 0, on the ground far from the park airport", LiveRecord().altitude(200),
         Inputs().withQnh(1003).withParkAirport(), false, none},
        {"park elevation 30, 100 ft at 100 kt", LiveRecord().altitude(100).groundSpeed(100.0),
         Inputs().withParkElevation(30), true,
         [](const RtLiveRecord& r) { EXPECT_EQ(r.point.altitude, 100); }},
        {"park elevation 30, 100 ft at 60 kt: on the ground", lf_onGround().altitude(100).groundSpeed(60.0),
         Inputs().withParkElevation(30).withParkAirport(), true,
         [](const RtLiveRecord& r) {
             // 100 ft is only 70 ft above the park elevation, and 60 kt is slow enough to count as
             // ground there, so the altitude is set to 0. The row before has the same altitude at
             // 100 kt and keeps its 100 ft.
             EXPECT_EQ(r.point.altitude, 0);
             EXPECT_FALSE(r.point.airborne);
         }},
        {"5000 ft at 30 kt is on the ground, far from the park airport", LiveRecord().groundSpeed(30.0),
         Inputs().withParkAirport(), false, none},
        {"5000 ft at 30 kt near the park airport", lf_onGround().altitude(5000).groundSpeed(30.0),
         Inputs().withParkAirport(), true, [](const RtLiveRecord& r) { EXPECT_EQ(r.point.altitude, 0); }},
        {"5000 ft at 35 kt near the park airport", lf_onGround().altitude(5000).groundSpeed(35),
         Inputs().withParkAirport(), true, [](const RtLiveRecord& r) { EXPECT_FALSE(r.point.airborne); }},
        {"5000 ft at 36 kt", LiveRecord().groundSpeed(36), Inputs(), true,
         [](const RtLiveRecord& r) { EXPECT_EQ(r.point.altitude, 5000); }},
        {"the second altitude when the first is none", LiveRecord().altitude(nullptr).altitudeFallback(3000), {},
         true, [](const RtLiveRecord& r) { EXPECT_EQ(r.point.altitude, 3000); }},
        {"15000 ft at 200 kt: above the ground rules", LiveRecord().altitude(15000).groundSpeed(200.0),
         Inputs().withParkElevation(14900), true, [](const RtLiveRecord& r) { EXPECT_EQ(r.point.altitude, 15000); }},
        {"on the ground without a park airport", lf_onGround(), {}, false, none},
        {"on the ground within 5 nm of the park airport", lf_onGround(), Inputs().withParkAirport(), true,
         [](const RtLiveRecord& r) {
             EXPECT_FALSE(r.point.airborne);
             EXPECT_FALSE(r.point.bankValid);
         }},
        {"on the ground 7 nm from the park airport", lf_onGround().lat(52.40).lon(4.60), Inputs().withParkAirport(),
         false, none},

        // High above a park airport with the automatic range at 10 nm.
        {"5000 ft above the park airport, range at 10", LiveRecord(),
         Inputs().withParkAirport().withApfLoaded().withAutoRangeAt10(), false, none},
        {"2900 ft above the park airport, range at 10", LiveRecord().altitude(2889),
         Inputs().withParkAirport().withApfLoaded().withAutoRangeAt10(), true, none},
        {"5000 ft, range at 10, no parking file", LiveRecord(), Inputs().withParkAirport().withAutoRangeAt10(), true,
         none},

        // Callsigns.
        {"TOW and a blank", LiveRecord().callsign("TOW 12"), {}, false, none},
        {"TOW and a letter", LiveRecord().callsign("TOWX12"), {}, true, none},
        {"ERARMTR0", LiveRecord().callsign("ERARMTR0"), {}, false, none},
        {"callsign null", LiveRecord().callsign("null"), {}, true,
         [](const RtLiveRecord& r) { EXPECT_TRUE(r.callsign.empty()); }},

        // Indicated airspeed when none is sent.
        {"no IAS at 15000 ft", LiveRecord().altitude(15000).ias(nullptr), {}, true,
         [](const RtLiveRecord& r) { EXPECT_EQ(r.point.ias, 350); }},
        {"IAS -1 at 2000 ft", LiveRecord().altitude(2000).ias(-1), {}, true,
         [](const RtLiveRecord& r) { EXPECT_EQ(r.point.ias, 180); }},
        {"IAS -1 at 25000 ft", LiveRecord().altitude(25000).ias(-1.0), {}, true,
         [](const RtLiveRecord& r) { EXPECT_EQ(r.point.ias, 430); }},

        // Bank from the roll, with the sign turned.
        {"roll 10", LiveRecord().roll(10.0), {}, true,
         [](const RtLiveRecord& r) {
             EXPECT_TRUE(r.point.bankValid);
             // 10 degrees are 0.1745 radians, and the sign turns between the record and the stored
             // bank. The next row shows that a roll of -1 degree is too small to give a bank.
             EXPECT_NEAR(r.point.bank, -0.1745, 1e-4);
         }},
        {"roll -1", LiveRecord().roll(-1), {}, true, [](const RtLiveRecord& r) { EXPECT_FALSE(r.point.bankValid); }},
        {"roll 10 on the ground", lf_onGround().roll(10.0), Inputs().withParkAirport(), true,
         [](const RtLiveRecord& r) { EXPECT_FALSE(r.point.bankValid); }},

        // Route texts and the data time.
        {"route null", LiveRecord().origin("null").destination("null"), {}, true,
         [](const RtLiveRecord& r) {
             // The text "null" is treated like a missing value and does not end up as the name of
             // an airport.
             EXPECT_TRUE(r.origin.empty());
             EXPECT_TRUE(r.destination.empty());
         }},
        {"integer data time", LiveRecord().dataTime(1748779200), {}, true,
         [](const RtLiveRecord& r) { EXPECT_EQ(r.dataTime, 1748779200.0); }},
        {"data time in the year 2100", LiveRecord().dataTime(4102444800.0), {}, true,
         [](const RtLiveRecord& r) { EXPECT_EQ(r.dataTime, 4102444800.0); }},
        // A data time no clock can read refuses the record.
        {"data time after the year 2100", LiveRecord().dataTime(4102444800.5), {}, false, none},
        {"data time 1e19", LiveRecord().dataTime(1e19), {}, false, none},
        {"data time 1e300", LiveRecord().dataTime(1e300), {}, false, none},
        {"negative data time", LiveRecord().dataTime(-1.5), {}, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before apply, because both work on the same client and the inputs of the case have
        // to be the last thing written.
        gf_resetRtTraffic();
        apply(c.in);
        const std::optional<RtLiveRecord> r = decode(c.record.json());
        // Ends the whole test at the first wrong decision, so later rows are not run; the trace
        // above names the row that failed.
        ASSERT_EQ(r.has_value(), c.accepted);
        // Both parts are needed: a refused row has no record to look at, and calling the empty
        // function of a row with none would throw.
        if (r && c.check) {
            c.check(*r);
        }
    }
    // The total runs on through the resets between the rows, so at the end it equals the number of
    // accepted rows in the whole table.
    EXPECT_EQ(g_rtTrafficClient.acceptedTotal.load(),
              std::count_if(std::begin(cases), std::end(cases), [](const Case& c) { return c.accepted; }));
    EXPECT_TRUE(logLines().empty()) << "refusals are silent";
}

// The steps build on each other: the callsign last told is kept between them, so they cannot be
// reordered or run alone. A block is told when the first record meets it, and its end only when a
// record meets a different block.
TEST_F(LiveDecoderTest, TheBlockedCallsignIsToldOnceAndItsEndAtTheNextBlock)
{
    struct Step {
        const char* block;
        const char* callsign;
        bool accepted;
        const char* status;  // the status logged by this record, "" for none
        // A running total, not the number for this step.
        std::size_t messages;  // kind-5 messages posted so far
    };
    // KLM1001 is told in the first step and stays remembered through the step without a block, so
    // the fifth step is silent. The first record stopped by the EIN6011 block reports the end of
    // KLM1001; only the second one reports EIN6011 and posts message two.
    const Step steps[] = {
        {"KLM1001", "KLM1001", false, "Reader: Live aircraft KLM1001 blocked", 1},
        {"KLM1001", "KLM1001", false, "", 1},
        {"KLM1001", "DLH22", true, "", 1},
        {"", "KLM1001", true, "", 1},  // no block: nothing is told
        {"KLM1001", "KLM1001", false, "", 1},  // the same block again: no new notice
        {"EIN6011", "EIN6011", false, "Reader: Live aircraft KLM1001 no longer blocked", 1},
        {"EIN6011", "EIN6011", false, "Reader: Live aircraft EIN6011 blocked", 2},
        {"EIN6011", "EIN6011", false, "", 2},
    };
    std::size_t statuses = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.block) + " / " + s.callsign);
        // Sets the block anew for each step without a reset, as a reset might drop the memory that
        // the steps depend on.
        apply(Inputs().withBlock(s.block));
        EXPECT_EQ(decode(LiveRecord().hexid("4ca904").callsign(s.callsign).json()).has_value(), s.accepted);
        if (*s.status != '\0') {
            // The count covers the log since the test began, so a status repeated by a later
            // record would show up as 2.
            EXPECT_EQ(logCount(s.status), 1);
            ++statuses;
        }
        // Also catches any line the step did not expect, which the count of one known text would
        // miss.
        EXPECT_EQ(logLines().size(), statuses);
        ASSERT_EQ(messages().size(), s.messages);
    }
    for (const SimMessage& m : messages()) {
        EXPECT_EQ(m.kind, SimMessageKind::callsignBlocked);
        // The message identifies the aircraft by its hex id as a number. All steps use the same
        // id, so one value fits both messages.
        EXPECT_EQ(m.key, 0x4ca904);
        EXPECT_EQ(m.objectId, 0U);
        EXPECT_EQ(m.value1, 0);
    }
    EXPECT_EQ(g_reportedBlockedCallsign, "EIN6011");
}

TEST_F(LiveDecoderTest, CollectedIdsIncludeGroundRecordsRefusedAwayFromTheParkAirport)
{
    // Switched on before the first record, as the ids are gathered while records are decoded.
    g_rtTrafficClient.collectIds = true;
    apply(Inputs().withBlock("DLH22"));
    EXPECT_TRUE(decode(LiveRecord().hexid("484a01").callsign("KLM1001").json()));
    // Refused for its position on the ground, yet its id and callsign are in both sets below: the
    // ids are collected ahead of that check.
    EXPECT_FALSE(decode(lf_onGround().hexid("484a02").callsign("KLM1013").json())) << "no park airport";
    // Adds its hex id but no callsign, which is why the sets below hold three ids and two
    // callsigns.
    EXPECT_TRUE(decode(LiveRecord().hexid("484a03").callsign("null").json()));
    EXPECT_FALSE(decode(LiveRecord().hexid("3c6a04").callsign("DLH22").json())) << "blocked: not collected";
    EXPECT_FALSE(decode(LiveRecord().hexid("2710").json())) << "no hex id: not collected";
    // The collected sets are read under this lock. It is taken after the last decode, so that
    // processLine does not run while the test holds it.
    std::lock_guard lock(g_trafficBufferMutex);
    EXPECT_EQ(g_rtTrafficClient.liveCallsigns, (std::set<std::string>{"KLM1001", "KLM1013"}));
    EXPECT_EQ(g_rtTrafficClient.liveHexids, (std::set<std::int32_t>{0x484a01, 0x484a02, 0x484a03}));
}

// The steps share one running value: each either moves it on or has to leave it alone, and the
// number beside it is what should stand afterwards.
TEST_F(LiveDecoderTest, EveryRecordsDataTimeCountsButNoneOverwritesItWithZero)
{
    apply({});
    struct Step {
        LiveRecord record;
        double lastDataTime;
    };
    const Step steps[] = {
        {LiveRecord().dataTime(100.5), 100.5},
        {LiveRecord().hexid("2710").dataTime(nullptr), 100.5},  // refused, without a time
        {LiveRecord().dataTime("101"), 100.5},                  // a time as text is none
        {LiveRecord().hexid("2710").dataTime(101.25), 101.25},  // refused records count too
        {LiveRecord().dataTime(102), 102},
        {LiveRecord().dataTime(1e19), 102},  // refused, and no time the clock could read
        {LiveRecord().dataTime(-3600.0), 102},
    };
    for (const Step& s : steps) {
        // The result is dropped on purpose: whether a record is accepted has no bearing on whether
        // its time counts.
        decode(s.record.json());
        EXPECT_EQ(g_rtTrafficClient.lastDataTime.load(), s.lastDataTime);
    }
}

TEST_F(LiveDecoderTest, AMalformedEntryIsLoggedAndTheNextOneDecoded)
{
    apply({});
    // The first three, null and the empty array and object, are passed over. The object with a
    // member and the plain text are not empty but are no arrays either, so reading their entries
    // throws.
    const nlohmann::json entries[] = {nullptr, nlohmann::json::array(), nlohmann::json::object(),
                                      nlohmann::json{{"hexid", "484a01"}}, "484a01"};
    for (const nlohmann::json& e : entries) {
        SCOPED_TRACE(e.dump());
        // The exception has to be caught inside processLine; if it came through, the test would
        // end here and not reach the next entry.
        EXPECT_FALSE(decode(e));
    }
    // Shows that the failed entries left the client able to decode.
    EXPECT_TRUE(decode(LiveRecord().json()));
    const auto lines = logLines();
    // An assertion, since the two lines are indexed right after it.
    ASSERT_EQ(lines.size(), 2U) << "null and empty entries are silent";
    // Compares only the start, up to the library's error number. The words after it differ with
    // the type of the value, here an object and then a text.
    EXPECT_TRUE(lines[0].starts_with("exception in processLine: [json.exception.type_error.304]")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("exception in processLine: [json.exception.type_error.304]")) << lines[1];
}
