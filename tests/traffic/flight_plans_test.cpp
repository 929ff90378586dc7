// AI flight plans: the eight-line file of a created aircraft with a known
// route, handed to the simulator with MSFS 2020 only, deleted with its object,
// and the folder that holds them.

#include "live_traffic_fixture.h"

#include "foundation/files/file_replace.h"
#include "foundation/program_paths.h"
#include "traffic/events/flight_plans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace traffic_test;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps each \r\n as written, so the result can be compared byte for byte with
// gf_flightPlanText. A file that does not open gives an empty string, which fails such a
// comparison instead of throwing.
std::string lf_read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FlightPlans : public LiveTrafficTest {
protected:
    // The base fixture and the roaming directory come before the plan folder. A failed ASSERT here
    // keeps the test body from running, so no test writes plans without a folder.
    void SetUp() override
    {
        LiveTrafficTest::SetUp();
        fs::create_directories(roamingAppData());
        ASSERT_TRUE(gf_createFlightPlanFolder());
    }
    void TearDown() override
    {
        gf_removeFlightPlanFolder();
        LiveTrafficTest::TearDown();
    }
    // The key follows the object id, so aircraft with different ids never share one: 12345
    // (0x3039) gives 0x406039. Callsign, registration and airline are fixed because the status
    // line test expects them word for word.
    static AiAircraft created(std::uint32_t objectId, std::int32_t category, const std::string& origin,
                              const std::string& destination)
    {
        AiAircraft a = live(0x403000 + static_cast<std::int32_t>(objectId), "BAW117", SimStatus::creationRequested,
                            objectId);
        a.category = category;
        a.origin = origin;
        a.destination = destination;
        a.registration = "G-XLEA";
        a.airline = "BAW";
        return a;
    }
};

TEST_F(FlightPlans, TheFileNamesTheRouteAndTheFlightRules)
{
    EXPECT_EQ(g_flightPlanFolder, g_appDataDir() / "orig_dest");
    EXPECT_EQ(gf_flightPlanFileName(12345), "12345.pln");
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<SimBase.Document Type=\"AceXML\" version=\"4,3\">\r\n"
                                 "<FlightPlan.FlightPlan>\r\n"
                                 "<FPType>IFR</FPType>\r\n"
                                 "<DepartureID>LHR</DepartureID>\r\n"
                                 "<DestinationID>JFK</DestinationID>\r\n"
                                 "</FlightPlan.FlightPlan>\r\n"
                                 "</SimBase.Document>\r\n";
    // The whole text is compared, line ends included, so a changed order of elements or a bare \n
    // fails here.
    EXPECT_EQ(gf_flightPlanText(created(1, 1, "LHR", "JFK")), expected);
    struct Case {
        std::int32_t category;
        const char* rules;
    };
    // Categories 1 to 3 give IFR; 0, 4 and 5 give VFR, so both edges of the IFR range are covered.
    for (const Case c : {Case{0, "VFR"}, Case{1, "IFR"}, Case{2, "IFR"}, Case{3, "IFR"}, Case{4, "VFR"},
                         Case{5, "VFR"}}) {
        EXPECT_NE(gf_flightPlanText(created(1, c.category, "LHR", "JFK")).find(std::string("<FPType>") + c.rules),
                  std::string::npos)
            << c.category;
    }
}

TEST_F(FlightPlans, NoTextOfTheServiceChangesTheFilesStructure)
{
    // The origin tries to close its element and open another; the destination holds the five
    // characters XML reserves, a line break and the control character 0x01. XML 1.0 allows 0x01
    // not even as a reference, so it is dropped, while \r\n survives as &#13;&#10;.
    const std::string text =
        gf_flightPlanText(created(1, 2, "LHR</DepartureID><Waypoint>X", "a&b\"c'd\r\n<e>\x01"));
    EXPECT_NE(text.find("<DepartureID>LHR&lt;/DepartureID&gt;&lt;Waypoint&gt;X</DepartureID>\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("<DestinationID>a&amp;b&quot;c&apos;d&#13;&#10;&lt;e&gt;</DestinationID>\r\n"),
              std::string::npos);
    // Still eight lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
}

TEST_F(FlightPlans, WithMsfs2020ThePlanIsHandedOverAndWith2024OnlyWritten)
{
    connectSimulator();
    for (const bool msfs2020 : {true, false}) {
        SCOPED_TRACE(msfs2020);
        // Cleared in each pass, so that the empty call list of the second pass is not filled by
        // the hand-over of the first.
        si::clearRecording();
        g_parMsfs2020.value = msfs2020;
        const std::uint32_t objectId = msfs2020 ? 12345 : 12346;
        g_liveAircraft.push_back(created(objectId, 1, "LHR", "JFK"));
        AiAircraft& a = g_liveAircraft.back();
        a.sendFlightPlan();
        const fs::path file = g_flightPlanFolder / gf_flightPlanFileName(objectId);
        // The file is written and the flag set in both passes; the setting decides only whether
        // the simulator is told.
        EXPECT_EQ(lf_read(file), gf_flightPlanText(a));
        EXPECT_TRUE(a.flightPlanOk);
        const auto calls = si::recordedCalls(si::CallKind::aiSetAircraftFlightPlan);
        if (msfs2020) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].objectId, objectId);
            EXPECT_EQ(calls[0].requestId, 110u);
            EXPECT_NE(calls[0].text.find(file.string()), std::string::npos);
        } else {
            EXPECT_TRUE(calls.empty());
        }
        // The removal of its object deletes the file.
        a.simStatus = SimStatus::beingRemoved;
        // The message carries only the object id, and the file name is built from that same id.
        // The file goes when the queued message is handled.
        gf_postSimMessage(SimMessage{objectId, 0, 0, SimMessageKind::objectRemoved, 0, 0});
        gf_handleSimMessages();
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(FlightPlans, WithoutARouteThereIsNoPlanAndAFailedOneOnlyShowsOnTheStatusLine)
{
    AiAircraft a = created(500, 2, "LHR", "");
    // Set beforehand to show that an aircraft without a destination returns early: the flag is
    // neither cleared nor set, and no file appears.
    a.flightPlanOk = true;  // from an earlier object
    a.sendFlightPlan();
    EXPECT_TRUE(a.flightPlanOk);
    EXPECT_FALSE(fs::exists(g_flightPlanFolder / "500.pln"));

    // The simulator link is not connected: the hand-over fails.
    AiAircraft b = created(501, 2, "LHR", "JFK");
    b.sendFlightPlan();
    EXPECT_FALSE(b.flightPlanOk);
    // The file is written before the hand-over, so it remains when the hand-over fails.
    EXPECT_TRUE(fs::exists(g_flightPlanFolder / "501.pln"));
    EXPECT_EQ(window().statusText, "BAW117   G-XLEA BAW A320 creating a flight plan failed !");

    // A file that cannot be written.
    g_parMsfs2020.value = false;
    // With the MSFS 2020 setting off there is no hand-over, so the failure can come only from the
    // write. The -1 afterwards ends the forced failures before anything else writes, and no
    // half-written 502.pln may remain.
    gf_failFileWritesAfterForTest(10);
    AiAircraft c = created(502, 2, "LHR", "JFK");
    c.sendFlightPlan();
    gf_failFileWritesAfterForTest(-1);
    EXPECT_FALSE(c.flightPlanOk);
    EXPECT_FALSE(fs::exists(g_flightPlanFolder / "502.pln"));
}

TEST_F(FlightPlans, TheFolderIsMadeAtTheRunsStartAndGoesWithEverythingInItAtTheExit)
{
    // A file inside makes sure that the removal also works on a folder that is not empty.
    ztest::writeFile(g_flightPlanFolder / "7.pln", "x");
    gf_removeFlightPlanFolder();
    EXPECT_FALSE(fs::exists(g_flightPlanFolder));
    gf_removeFlightPlanFolder();  // nothing left to remove
    EXPECT_TRUE(gf_createFlightPlanFolder());
    EXPECT_TRUE(gf_createFlightPlanFolder()) << "an existing folder stays";
    // A file where the folder should be.
    fs::remove_all(g_flightPlanFolder);
    // The folder has to go first, since a file cannot be written at a path that a directory
    // occupies. Creation must then report false, not take the existing path for its folder.
    ztest::writeFile(g_flightPlanFolder, "not a folder");
    EXPECT_FALSE(gf_createFlightPlanFolder());
}

}  // namespace
