// The park airport's whole life against the stepped simulator stand-in: an
// airport of the park-airport list comes in sight and is chosen, its file is
// loaded by the next tick and the first plan fills its stands with statics;
// after landing it is kept, half an hour later the adjustment keeps the
// statics that still fit and replaces the others; climbing away leaves it,
// every static leaves the simulator and the learned file is saved.

#include "airports/statics_fixture.h"

#include "airports/airport_list.h"
#include "airports/lifecycle/park_airport_tick.h"
#include "airports/lifecycle/park_list_sort.h"
#include "airports/park/park_airport_list.h"
#include "airports/statics/adjustments/parking_adjustments.h"
#include "airports/statics/adjustments/static_stayers.h"
#include "foundation/program_paths.h"
#include "window_state/status_line.h"
#include "traffic/tick/traffic_tick.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <set>

using namespace statics_test;

namespace fs = std::filesystem;

namespace {

const AirportInfo lf_eham{"EHAM", "AMS", 52.308601, 4.763889, -11};

class ParkAirportLifeTest : public StaticsTest {
protected:
    void SetUp() override
    {
        StaticsTest::SetUp();
        gf_resetAirportList();
        g_airports = {lf_eham};
        g_parMsfs2020.value = true;
        g_parDestination.assign("");
        g_lastSortPosition = LatLon{0.0, 0.0};
        g_parMaxFit.value = 2;
        // A file without a learned one parks 30 %; every stand is wanted here.
        g_parCustomParkingPercentage.value = 100;
        for (const char* folder : {"my_thirdparty", "my_simaddon", "learned/stock", "learned/simaddon"}) {
            fs::create_directories(fs::path("airports") / folder);
        }
        ztest::writeFile("airports/my_thirdparty/EHAM.xml", schiphol());
        const std::lock_guard lock(g_standsMutex);
        g_parkAirports = {{"EHAM", "", lf_eham.lat, lf_eham.lon, 0.0}};
    }
    void TearDown() override
    {
        gf_resetAirportList();
        StaticsTest::TearDown();
    }

    // Four stands 100 m apart, each with one option of today (Wednesday): A
    // at 10:00, B at 09:30, C at 09:00, D at 11:00.
    static std::string schiphol()
    {
        const std::pair<const char*, int> options[] = {{"KLM11", 20}, {"KLM12", 19}, {"KLM13", 18}, {"KLM14", 22}};
        std::string stands;
        int i = 0;
        for (const auto& [cs, hh] : options) {
            const LatLon p = pointAt(100.0 * i);
            stands += fmt::format(R"(<parkpos id="{}" latitude="{}" longitude="{}" heading="90" radius="30" )"
                                  R"(cargo="false" ramp="false"><opt cs="{}" airl="KLM" type="B738" day="3" )"
                                  R"(hh="{}"/></parkpos>)",
                                  std::string(1, static_cast<char>('A' + i)), p.lat, p.lon, cs, hh);
            ++i;
        }
        return std::string("<?xml version=\"1.0\"?>\n<meta><info name=\"author\" value=\"Zavik\"/>") +
               "<info name=\"version\" value=\"10.4.3\"/><info name=\"date\" value=\"Dec 15, 2026\"/></meta>\n" +
               "<parameters><parameter name=\"airport_name\" value=\"Amsterdam Schiphol\"/>" +
               "<parameter name=\"publisher\" value=\"Northwind Scenery\"/>" +
               "<parameter name=\"altitude\" value=\"-11\"/>" +
               "</parameters>\n<parkpositions>" + stands +
               "</parkpositions>\n";
    }

    // The user's aircraft as the park-airport tick reads it.
    static void userAt(const LatLon& p, bool onGround, double aboveGroundFt)
    {
        g_userSnapshot.latitude = p.lat;
        g_userSnapshot.longitude = p.lon;
        g_userSnapshot.altitudeAboveGround = aboveGroundFt;
        g_userOnGround = onGround;
        g_userGroundKnown = true;
        const std::lock_guard lock(g_userAircraftMutex);
        g_userAircraft = g_userSnapshot;
    }

    // Ticks, each followed by a simulator frame. A static counts as in the
    // simulator two seconds after the simulator reported it created.
    void runTicks(int n)
    {
        for (int i = 0; i < n; ++i) {
            gf_trafficTick();
            step(1);
        }
    }

    // The statics in the simulator stand-in: tail number -> object id.
    static std::map<std::string, std::uint32_t> staticsInSimulator()
    {
        std::map<std::string, std::uint32_t> found;
        for (const auto& o : si::objects()) {
            if (o.createdByClient && o.atcId.ends_with('*')) {
                found[o.atcId] = o.id;
            }
        }
        return found;
    }
    static std::set<std::string> names(const std::map<std::string, std::uint32_t>& statics)
    {
        std::set<std::string> n;
        for (const auto& [name, id] : statics) {
            n.insert(name);
        }
        return n;
    }
};

TEST_F(ParkAirportLifeTest, ChosenInSightLoadedFilledAdjustedAndLeftWithItsStaticsGone)
{
    si::Scenario s = airportScenario();
    s.groundAreas = {si::GroundArea{lf_eham.lat, lf_eham.lon, 3.0, -11}};
    s.steps[0].latitude = lf_eham.lat;
    s.steps[0].longitude = lf_eham.lon;
    g_simConnectFailed = false;
    connect(s);
    step(1);

    // 10 nm east at 3000 ft: in sight, chosen; the file waits for the next tick.
    const LatLon approach = gf_destinationPoint(LatLon{lf_eham.lat, lf_eham.lon}, 90 * g_degToRad, 10 * 6076.12);
    userAt(approach, false, 3000);
    gf_parkAirportTick(false);
    EXPECT_TRUE(logHas("EHAM in sight at 10.0 nm"));
    EXPECT_TRUE(g_reloadParkAirport);
    EXPECT_TRUE(g_stands.empty());
    gf_parkAirportTick(false);
    ASSERT_TRUE(g_apfLoaded);
    ASSERT_EQ(g_stands.size(), 4U);
    // The first plan: the options of the last hour (MAX_FIT 2 half hours); D's is still to come.
    EXPECT_EQ(sorted(planTexts()), (std::vector<std::string>{"A:KLM11/0", "B:KLM12/1", "C:KLM13/2"}));

    runTicks(600);
    std::map<std::string, std::uint32_t> before = staticsInSimulator();
    EXPECT_EQ(names(before), (std::set<std::string>{"KLM11*", "KLM12*", "KLM13*"}));
    EXPECT_TRUE(g_staticPlan.empty());
    gf_parkAirportTick(false);
    EXPECT_FALSE(g_parkingControlsLocked.load()) << "the plan is worked off";

    // Landed and taxiing away from the stands: the airport stays.
    userAt(gf_destinationPoint(LatLon{lf_eham.lat, lf_eham.lon}, 0, 4 * 6076.12), true, 0);
    gf_parkAirportTick(false);
    EXPECT_EQ(g_parkAirport.code, "EHAM");

    // An hour later A's option, now two half hours back, still fits; B's and C's do not, D's does.
    setNow(3, 22);
    gf_parkingAdjustments(false);
    EXPECT_EQ(planTexts(), std::vector<std::string>{"D:KLM14/0"});
    runTicks(600);
    const std::map<std::string, std::uint32_t> after = staticsInSimulator();
    EXPECT_EQ(names(after), (std::set<std::string>{"KLM11*", "KLM14*"}));
    EXPECT_EQ(after.at("KLM11*"), before.at("KLM11*")) << "the static that still fits is not made again";
    EXPECT_TRUE(logHas("Parking adjustments: 2 to be removed, 1 to be added"));

    // Climbing out above AIRPORT_HEIGHT: left, the statics go and what was learned is saved.
    g_learnChanges = 1;
    userAt(LatLon{lf_eham.lat, lf_eham.lon}, false, g_parAirportHeight.value + 100.0);
    gf_parkAirportTick(false);
    EXPECT_EQ(g_parkAirport.code, "");
    EXPECT_FALSE(g_apfLoaded);
    EXPECT_TRUE(g_stands.empty());
    runTicks(100);
    EXPECT_TRUE(staticsInSimulator().empty());
    const fs::path learned = "airports/learned/thirdparty/Northwind Scenery/EHAM.xml";
    EXPECT_TRUE(fs::exists(learned));
    const std::string status = g_window.text(&MainWindow::statusText);
    EXPECT_NE(status.find("\"" + learned.string() + "\" saved with 1 update"), std::string::npos) << status;
}

}  // namespace
