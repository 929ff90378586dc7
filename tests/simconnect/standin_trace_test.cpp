// The trace file: every AI object's position once a simulated second.

#include "standin_fixture.h"

#include <numbers>
#include <sstream>

using namespace standin_test;

namespace {

using StandinTrace = StandinTest;

// Cuts one CSV line at its commas and leaves the quotes around text cells in place. An empty cell
// between two commas comes back as an empty string, but an empty cell after a final comma adds
// nothing.
std::vector<std::string> lf_split(const std::string& line)
{
    // The test's titles and tail numbers hold no commas.
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) {
        cells.push_back(cell);
    }
    return cells;
}

TEST_F(StandinTrace, CsvHasOneLinePerObjectPerSecond)
{
    si::Scenario s = airportScenario();
    s.trace = si::TraceSettings{work() / "trace" / "traffic.csv", si::TraceFormat::csv};
    const sc::Handle h = ready(s);
    // The numbers 207 and 214 must be mapped before the transmit calls below can use them.
    sc::mapClientEventToSimEvent(h, 207, "NAV_LIGHTS_SET");
    sc::mapClientEventToSimEvent(h, 214, "FREEZE_LATITUDE_LONGITUDE_SET");
    const sc::ObjectId a = createAndWait(h, "Standin Airliner", "DLH4AB", onGroundAt(50.0333, 8.5706));
    const sc::ObjectId b = createAndWait(h, "Standin Regional", "BAW12", onGroundAt(50.0400, 8.5600));
    si::stepSeconds(1);
    // The first aircraft takes off under the program's control.
    sc::aiReleaseControl(h, a, 103);
    sc::transmitClientEvent(h, a, 214, 1, 301, 0);
    sc::transmitClientEvent(h, a, 207, 1, 301, 0);
    // Angles go in as radians and are traced in degrees: -0.1 becomes -5.7 and pi becomes 180.0.
    // An altitude of 1364 ft over ground at 364 ft gives 1000 ft above ground, and 10 ft per
    // second gives 600 ft per minute.
    const PositionBlock p{50.05, 8.60, -0.1, 0, std::numbers::pi, 1364, 10, 160};
    sc::setDataOnSimObject(h, defPosition, a, 0, 0, sizeof p, &p);
    si::stepSeconds(2);

    const auto lines = ztest::readLines(work() / "trace" / "traffic.csv");
    // One header and two objects in each of three seconds make 7 lines.
    ASSERT_EQ(lines.size(), 1u + 3 * 2);
    EXPECT_EQ(lines[0],
              "second,zulu,object,type,tail_number,title,latitude,longitude,altitude_ft,above_ground_ft,ground_ft,"
              "on_ground,heading_deg,pitch_deg,bank_deg,airspeed_kt,vertical_speed_fpm,released,frozen,lights");
    EXPECT_EQ(lf_split(lines[1]),
              (std::vector<std::string>{"1", "12:00:01Z", std::to_string(a), "2", "\"DLH4AB\"", "\"Standin Airliner\"",
                                        "50.033300", "8.570600", "371.0", "7.0", "364.0", "1", "90.0", "0.0", "0.0",
                                        "0.0", "0", "0", "---", "-------"}));
    EXPECT_EQ(lf_split(lines[2])[2], std::to_string(b));
    // Index 5 is the first aircraft at second 3: the header is 0, and seconds 1 and 2 take two
    // lines each. Only the position freeze and the navigation lights were sent, so the last two
    // columns carry one mark each.
    EXPECT_EQ(lf_split(lines[5]),
              (std::vector<std::string>{"3", "12:00:03Z", std::to_string(a), "2", "\"DLH4AB\"", "\"Standin Airliner\"",
                                        "50.050000", "8.600000", "1364.0", "1000.0", "364.0", "0", "180.0", "-5.7",
                                        "0.0", "160.0", "600", "1", "P--", "N------"}));
}

TEST_F(StandinTrace, TextFormatAndObjectsThatGo)
{
    si::Scenario s = airportScenario();
    s.trace = si::TraceSettings{work() / "traffic.txt", si::TraceFormat::text};
    const sc::Handle h = ready(s);
    const sc::ObjectId a = createAndWait(h, "Standin Airliner", "DLH4AB", onGroundAt(50.0333, 8.5706));
    si::stepSeconds(1);
    sc::aiRemoveObject(h, a, reqRemove);
    si::stepSeconds(2);
    const auto lines = ztest::readLines(work() / "traffic.txt");
    // The text format has no header, and the object is removed before seconds 2 and 3, so only the
    // line of second 1 remains.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("12:00:01Z"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("DLH4AB"), std::string::npos);
    EXPECT_NE(lines[0].find("lat  50.033300 lon    8.570600"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("ground"), std::string::npos);
    EXPECT_NE(lines[0].find("\"Standin Airliner\""), std::string::npos);
}

}  // namespace
