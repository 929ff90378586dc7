/*
 * Drives gf_parkAirportTick call by call through choosing, loading, keeping and leaving a park
 * airport, and checks the globals, the list file, the log, the status line and the window
 * afterwards. With false as its argument one tick chooses an airport and the next one loads its
 * file; with true both happen in the same call. Leaving takes a tick of its own, so changing from
 * one airport to another needs three: leave, choose, load. The state is global, so loops that run
 * several set-ups reset it at the start of each round. Direct accesses to g_parkAirports here hold
 * g_standsMutex.
 */
#include "airports/files/stand_list.h"
#include "airports/lifecycle/learned_file_save.h"
#include "airports/lifecycle/park_airport_leave.h"
#include "airports/lifecycle/park_airport_load.h"
#include "airports/lifecycle/park_airport_tick.h"
#include "airports/park/park_list_reread.h"
#include "airports/stands/user_stand.h"
#include "airports/statics/plan/static_plan.h"
#include "foundation/program_paths.h"
#include "lifecycle_fixture.h"
#include "platform/ui/headless/headless_ui.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "window_state/window_requests.h"
#include "traffic/lists/destination.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/tick/traffic_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using ztest::g_eham;
using ztest::g_ehle;
using ztest::g_ehrd;

// Adds to the shared lifecycle fixture what the tick tests need: filling the airport list, placing
// the user in the air, and building aircraft that look as if they were already in the simulator.
class ParkAirportTickTest : public ztest::LifecycleTest {
protected:
    // Replaces the whole in-memory list and leaves the list's file alone, so a test that needs the
    // file writes it separately. The distances start at 0.0, which lets a test see later whether
    // the tick has measured an entry.
    static void listAirports(const std::vector<std::pair<AirportInfo, std::string>>& entries)
    {
        const std::lock_guard lock(g_standsMutex);
        g_parkAirports.clear();
        for (const auto& [a, stand] : entries) {
            g_parkAirports.push_back({a.code, stand, a.lat, a.lon, 0.0});
        }
    }
    // The default of 3000 ft is far below the 18000 ft up to which an airport can still be chosen,
    // so with it only the position and the list decide.
    static void inAirAt(const LatLon& p, double aboveGroundFt = 3000) { userAt(p.lat, p.lon, false, aboveGroundFt); }
    // Along the straight line from Schiphol (0) to Rotterdam (1).
    static LatLon alongToRotterdam(double f)
    {
        // Latitude and longitude are interpolated separately. With f = 0.45 the point has covered
        // 45 % of both differences and is still nearer to Schiphol; with f = 0.55 it is nearer to
        // Rotterdam.
        return LatLon{g_eham.lat + f * (g_ehrd.lat - g_eham.lat), g_eham.lon + f * (g_ehrd.lon - g_eham.lon)};
    }
    // Rotterdam's parking file with one stand, R1, holding the options given.
    static void writeRotterdam(const std::string& options)
    {
        // The stand lies at the airport's own coordinates, with a radius of 37.04 m, which is 0.02
        // nm.
        ztest::writeFile("airports/my_thirdparty/EHRD.xml",
                         apfText(parameter("airport_name", "Rotterdam") + parameter("publisher", "Northwind Scenery") +
                                     parameter("altitude", "-15"),
                                 parkpos("R1", g_ehrd.lat, g_ehrd.lon, 37.04, options)));
    }

    static bool enabled(const Control& c) { return ui::isEnabled(c.controlId); }
    std::string shownParkAirport() const { return g_window.text(&MainWindow::parkAirportDisplayName); }
    // Counts lines that are equal as a whole, so a line with a time or any other text in front of
    // the message does not count.
    std::size_t logCount(const std::string& line) const
    {
        const auto lines = logLines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    bool logStartsWith(const std::string& start) const
    {
        const auto lines = logLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
    }

    // The aircraft is marked as in the simulator with an object id, so that a test can tell
    // whether a tick starts its removal: the status then changes from inSim to beingRemoved.
    static SimAircraft staticOn(std::int32_t stand, const std::string& callsign, std::uint32_t objectId)
    {
        AircraftRecord r;
        r.callsign = callsign;
        r.key = static_cast<std::int32_t>(objectId);
        SimAircraft s(r, stand, StandPlace{ztest::g_standLat, ztest::g_standLon, 0}, false);
        s.simStatus = SimStatus::inSim;
        s.objectId = objectId;
        return s;
    }
    // Every stand field gets a value other than its empty one. When a test later finds zeros and
    // false there, the code under test must have cleared them.
    static AiAircraft liveAircraft(const std::string& callsign, MotionState state, std::int32_t stand,
                                   std::uint32_t objectId)
    {
        AircraftRecord r;
        r.callsign = callsign;
        // The offset keeps these keys apart from those of staticOn, which uses the bare object id
        // as the key: 601 becomes 0x400000 + 601 here.
        r.key = 0x400000 + static_cast<std::int32_t>(objectId);
        AiAircraft a(TrackPoint{}, r, 0);
        a.simStatus = SimStatus::inSim;
        a.objectId = objectId;
        a.motionState = state;
        a.standId = stand;
        a.standHeld = true;
        a.standLat = ztest::g_standLat;
        a.standLon = ztest::g_standLon;
        a.standHeading = 1.0;
        a.cargoStand = true;
        return a;
    }
};

// The argument true stands for the run start. The single call has to choose the airport, load its
// file, make the first plan and remember the user's stand, so nothing may be left pending for a
// second tick.
TEST_F(ParkAirportTickTest, AtTheRunStartTheAirportUnderTheUserIsLoadedInTheSameCall)
{
    userOnStand(1);
    gf_parkAirportTick(true);

    EXPECT_EQ(parkAirportCode(), "EHAM");
    EXPECT_TRUE(g_apfLoaded);
    EXPECT_EQ(g_stands.size(), 3u);
    // A flag still set here would make the next tick load the airport a second time.
    EXPECT_FALSE(g_reloadParkAirport);
    EXPECT_TRUE(logHas("no parking positions found")) << "the first plan is made in the same call";
    EXPECT_FALSE(g_parkingControlsLocked) << "nothing waits for a next tick";
    EXPECT_FALSE(g_rtTrafficClient.collectIds);
    EXPECT_TRUE(logHas("User aircraft on the ground at EHAM"));
    EXPECT_TRUE(logHas("The park airport is EHAM (AMS)"));
    // The user's stand is remembered in the list and its file, and it is the reserved stand.
    EXPECT_EQ(firstListEntry(), "EHAM,S2");
    EXPECT_EQ(ztest::readLines(g_myParkAirportsFile()), std::vector<std::string>{"EHAM,S2"});
    EXPECT_EQ(g_reservedStand, "S2");
    EXPECT_TRUE(g_window.reservedStandFound);
    EXPECT_EQ(g_window.text(&MainWindow::reservedStand), "S2");
    // The park panel.
    EXPECT_EQ(shownParkAirport(), "EHAM (AMS)");
    EXPECT_TRUE(g_window.parkFileValid);
    EXPECT_EQ(g_window.text(&MainWindow::parkAirportName), "Amsterdam Schiphol");
    // Loading and remembering the stand do not count as learning, so there is nothing to save yet.
    EXPECT_EQ(g_learnChanges, 0);
}

TEST_F(ParkAirportTickTest, LaterOnTheGroundTheAirportIsChosenAndLoadedByTheNextTick)
{
    // These are the airport's own coordinates and not those of a stand, which is why the list
    // entry at the end has nothing after its comma.
    userAt(g_eham.lat, g_eham.lon, true);
    gf_parkAirportTick(false);

    EXPECT_EQ(parkAirportCode(), "EHAM");
    // The first tick only leaves this request behind; the load happens when the next tick finds it
    // set.
    EXPECT_TRUE(g_reloadParkAirport);
    EXPECT_FALSE(g_apfLoaded);
    EXPECT_TRUE(g_stands.empty());
    EXPECT_TRUE(g_parkingControlsLocked) << "locked while the live identities are collected";
    EXPECT_TRUE(g_rtTrafficClient.collectIds);
    EXPECT_EQ(shownParkAirport(), "EHAM (AMS)");
    EXPECT_FALSE(g_window.parkFileValid) << "shown as chosen, not yet loaded";

    EXPECT_FALSE(logHas("no parking positions found")) << "no plan before the file is loaded";
    // An old status is planted between the two ticks to show that a successful load empties the
    // status line.
    gf_showStatus("an old status", false);
    gf_parkAirportTick(false);
    EXPECT_TRUE(g_apfLoaded);
    EXPECT_TRUE(logHas("no parking positions found"));
    EXPECT_EQ(g_stands.size(), 3u);
    EXPECT_FALSE(g_reloadParkAirport);
    EXPECT_EQ(statusText(), "");
    EXPECT_TRUE(g_window.parkFileValid);
    // Off any stand: the list gets the airport without a stand, and no stand is reserved.
    EXPECT_EQ(firstListEntry(), "EHAM,");
    EXPECT_EQ(g_reservedStand, "");
}

TEST_F(ParkAirportTickTest, WhereTheUserIsDecidesWhatIsChosen)
{
    // One row is one first tick from a clean state. An empty chosen means that no airport may be
    // selected, and an empty status means that the status line must stay empty.
    struct Case {
        const char* name;
        LatLon position;
        bool onGround;
        double aboveGroundFt;
        bool listed;  // EHAM is the park-airport list's only entry
        const char* chosen;
        const char* status;
    };
    const LatLon eham{g_eham.lat, g_eham.lon};
    // The rows on the ground show that there an airport needs a file but no list entry, while in
    // the air it needs a list entry within range. The limits are tested from both sides: 18000 ft
    // still chooses and 18001 ft does not; 15 nm is within range and 20.2 nm is not.
    const Case cases[] = {
        {"on the ground far from any airport", eastOf(g_eham, 10), true, 0, true, "",
         "User aircraft on the ground, no airport in sight"},
        {"on the ground at an airport without a file", {g_ehrd.lat, g_ehrd.lon}, true, 0, true, "",
         "User aircraft on the ground at EHRD, no airport file found"},
        {"on the ground at an unlisted airport with a file", eham, true, 0, false, "EHAM", ""},
        {"in the air with an empty list", eham, false, 3000, false, "", ""},
        {"in the air within range", eastOf(g_eham, 15), false, 3000, true, "EHAM", "EHAM in sight at 15.0 nm"},
        {"in the air just out of range", eastOf(g_eham, 20.2), false, 3000, true, "", ""},
        {"in the air at the height limit", eastOf(g_eham, 15), false, 18000, true, "EHAM", "EHAM in sight at 15.0 nm"},
        {"in the air above the height limit", eastOf(g_eham, 15), false, 18001, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gf_resetTrafficState();
        // Set back separately, so that a row does not start from the position at which an earlier
        // row sorted the list.
        g_lastSortPosition = LatLon{};
        // Rows that are not listed rely on the reset above having emptied the list.
        if (c.listed) {
            listAirports({{g_eham, ""}});
        }
        gf_clearStatus();
        userAt(c.position.lat, c.position.lon, c.onGround, c.aboveGroundFt);
        gf_parkAirportTick(false);
        EXPECT_EQ(parkAirportCode(), c.chosen);
        // The load must be requested exactly when an airport was chosen; a request without an
        // airport would have nothing to load.
        EXPECT_EQ(g_reloadParkAirport.load(), !std::string(c.chosen).empty());
        EXPECT_EQ(statusText(), c.status);
        if (*c.status != '\0') {
            EXPECT_TRUE(logHas(c.status)) << "statuses are logged";
        }
    }
}

// Two independent rules in one test: a position close to 0/0 must not lead to a choice, yet it
// must not hold up a load that has already been requested either.
TEST_F(ParkAirportTickTest, APositionNotYetReceivedChoosesNothingButAPendingLoadIsServed)
{
    g_parkingControlsLocked = true;
    // Half a thousandth of a degree and two hundredths of a degree from 0/0, so the check has to
    // accept small deviations and not only exact zeros. The user counts as on the ground, yet no
    // "no airport in sight" status may appear.
    userAt(0.0005, 0.02, true);
    gf_parkAirportTick(false);
    EXPECT_FALSE(g_parkingControlsLocked) << "the worked-off plan unlocks the controls";
    EXPECT_EQ(parkAirportCode(), "");
    EXPECT_EQ(statusText(), "");

    // The airport and the load request are set by hand because the tick cannot choose one from
    // this position. The user's position stays unchanged.
    ASSERT_TRUE(gf_setParkAirport("EHAM"));
    g_reloadParkAirport = true;
    gf_parkAirportTick(false);
    EXPECT_TRUE(g_apfLoaded);
    EXPECT_FALSE(g_reloadParkAirport);
}

TEST_F(ParkAirportTickTest, OnTheGroundTheParkAirportIsKeptHoweverFarTheUserTaxies)
{
    userOnStand(0);
    gf_parkAirportTick(true);
    ASSERT_TRUE(g_apfLoaded);
    // In the air an airport 20.2 nm away is already out of range, so 30 and 300 nm show that
    // distance does not count while the user is on the ground.
    for (const double nm : {4.0, 30.0, 300.0}) {
        const LatLon p = eastOf(g_eham, nm);
        userAt(p.lat, p.lon, true);
        gf_parkAirportTick(false);
        EXPECT_EQ(parkAirportCode(), "EHAM") << nm;
        EXPECT_TRUE(g_apfLoaded) << nm;
    }
}

// Leaving has many effects that must happen together. The test first builds up everything a stay
// can leave behind, then climbs one foot above the limit and checks each effect after that single
// tick.
TEST_F(ParkAirportTickTest, ClimbingAboveTheHeightLeavesTheAirportWithItsAircraftAndSavesWhatWasLearned)
{
    userOnStand(0);
    gf_parkAirportTick(true);
    ASSERT_TRUE(g_apfLoaded);
    // What the stay left: a learned option, two statics, a parked and a taxiing live aircraft, a live limit.
    StandOption learned = ztest::option("PH-BXA", "KLM", "B738", 2, {10, 11}, "KLM1391");
    // The learned mark and the change count below belong together: the option is what must appear
    // in the saved file, and the count is what the status reports as "1 update".
    learned.learned = true;
    learned.id = 1;
    g_stands[0].options.push_back(learned);
    g_learnChanges = 1;
    // The live aircraft stand in both states that matter. A parked one belongs to the airport and
    // goes with it, while one that is still taxiing only loses its stand.
    g_staticAircraft = {staticOn(2, "KLM12*", 501), staticOn(3, "EZY8*", 502)};
    g_liveAircraft = {liveAircraft("DLH4", MotionState::parked, 1, 601),
                      liveAircraft("BAW9", MotionState::taxiToStand, 2, 602)};
    g_parMaxLive.value = 50;  // from the airport's learned file
    // This is the limit that must be back in g_parMaxLive and in its box after leaving, in place
    // of the 50 set above.
    g_currentMaxLive = -1;

    // The position is still that of the airport, so the distance in the log is 0.0 nm and only the
    // height can be the reason for leaving.
    userAt(g_eham.lat, g_eham.lon, false, 18001);
    gf_parkAirportTick(false);

    const std::vector<std::string> lines = logLines();
    const auto leave = std::find(lines.begin(), lines.end(),
                                 "05:47:06 EHAM (AMS) is out of sight (0.0 nm), parked aircraft will be removed");
    // Must stop the test when the line is missing: std::prev of the end would give the last log
    // line, and the next check would look at the wrong one.
    ASSERT_NE(leave, lines.end());
    EXPECT_EQ(*std::prev(leave), "") << "an empty line first";
    EXPECT_EQ(parkAirportCode(), "");
    EXPECT_FALSE(g_apfLoaded);
    EXPECT_TRUE(g_stands.empty());
    // Every static and the parked live aircraft go; the taxiing one stays without a stand.
    EXPECT_EQ(g_staticAircraft[0].simStatus, SimStatus::beingRemoved);
    EXPECT_EQ(g_staticAircraft[1].simStatus, SimStatus::beingRemoved);
    EXPECT_EQ(g_liveAircraft[0].simStatus, SimStatus::beingRemoved);
    const AiAircraft& taxiing = g_liveAircraft[1];
    EXPECT_EQ(taxiing.simStatus, SimStatus::inSim);
    EXPECT_EQ(taxiing.standId, 0);
    EXPECT_FALSE(taxiing.standHeld);
    EXPECT_EQ(taxiing.standLat, 0);
    EXPECT_EQ(taxiing.standLon, 0);
    EXPECT_EQ(taxiing.standHeading, 0);
    EXPECT_FALSE(taxiing.cargoStand);
    // The learned file, saved where it is read from.
    ASSERT_TRUE(fs::exists(schipholLearnedFile()));
    const std::string saved = ztest::readFile(schipholLearnedFile());
    EXPECT_NE(saved.find(R"(<parkpos id="S1">)"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"(cs="KLM1391")"), std::string::npos) << saved;
    EXPECT_EQ(statusText(),
              "05:47:06 \"airports/learned/thirdparty/Northwind Scenery/EHAM.xml\" saved with 1 update ");
    EXPECT_EQ(g_learnChanges, 0);
    // MAX_LIVE is the user's own again.
    EXPECT_EQ(g_parMaxLive.value, -1);
    EXPECT_EQ(boxText(g_parMaxLive), "-1");
    // The park panel and the controls of a loaded file.
    EXPECT_EQ(shownParkAirport(), "");
    EXPECT_FALSE(g_window.parkFileValid);
    EXPECT_EQ(g_window.text(&MainWindow::parkAirportName), "");
    EXPECT_EQ(g_window.text(&MainWindow::parkAirportPublisher), "");
    EXPECT_FALSE(g_rtTrafficClient.parkElevation.has_value());
    EXPECT_FALSE(enabled(g_parFlushStatic));
    EXPECT_FALSE(enabled(g_parParkingPercentage));
}

// The list starts with Rotterdam in front, so Schiphol can only become the first entry through the
// tick's own sort by distance.
TEST_F(ParkAirportTickTest, FlyingToTheNextListedAirportLeavesTheFirstOnceTheNextIsAtLeastAsNear)
{
    ztest::writeFile("airports/my_thirdparty/EHRD.xml",
              apfText(parameter("airport_name", "Rotterdam") + parameter("publisher", "Northwind Scenery") +
                          parameter("altitude", "-15"),
                      parkpos("R1", g_ehrd.lat, g_ehrd.lon, 37.04)));
    listAirports({{g_ehrd, ""}, {g_eham, ""}});
    // Along the straight line from Schiphol (0) to Rotterdam (1).
    const auto along = [](double f) {
        return LatLon{g_eham.lat + f * (g_ehrd.lat - g_eham.lat), g_eham.lon + f * (g_ehrd.lon - g_eham.lon)};
    };

    inAirAt(along(0.1));
    gf_parkAirportTick(false);  // Schiphol is first after the sort and within range
    EXPECT_EQ(parkAirportCode(), "EHAM");
    EXPECT_EQ(firstListEntry(), "EHAM,");
    gf_parkAirportTick(false);
    ASSERT_TRUE(g_apfLoaded);

    // At 0.45 of the way Schiphol is 45 % of the distance behind and Rotterdam 55 % ahead, so the
    // loaded airport is kept although both are listed.
    inAirAt(along(0.45));
    gf_parkAirportTick(false);
    EXPECT_EQ(parkAirportCode(), "EHAM") << "Rotterdam is still farther";

    inAirAt(along(0.55));
    // This tick only sorts and leaves. The new airport is not chosen in the same call, so for one
    // tick there is no park airport at all.
    gf_parkAirportTick(false);
    EXPECT_EQ(firstListEntry(), "EHRD,");
    EXPECT_EQ(parkAirportCode(), "") << "left for the nearer entry";
    // Worked out with the same distance function and rounded to one decimal, because this text has
    // to match the log line and later the status exactly.
    const std::string d1 = fmt::format("{:.1F}", gf_distanceNm(along(0.55), {g_ehrd.lat, g_ehrd.lon}));
    EXPECT_TRUE(logHas("05:47:06 EHRD is in sight (" + d1 + " nm), parked aircraft at EHAM (AMS) will be removed first"));

    // The user has not moved since the last tick, so the status shows the same distance as the
    // line logged on leaving.
    gf_parkAirportTick(false);
    EXPECT_EQ(parkAirportCode(), "EHRD");
    EXPECT_EQ(statusText(), "EHRD in sight at " + d1 + " nm");
    EXPECT_FALSE(g_apfLoaded);
    gf_parkAirportTick(false);
    EXPECT_TRUE(g_apfLoaded);
    EXPECT_EQ(g_window.text(&MainWindow::parkAirportName), "Rotterdam");
}

// With a destination the list is not sorted by distance. An airport that is much nearer, has a
// file and is listed must still be passed over in the air.
TEST_F(ParkAirportTickTest, ADestinationStaysFirstAndIsTheOnlyCandidateInTheAir)
{
    ztest::writeFile("airports/my_thirdparty/EHRD.xml",
              apfText(parameter("airport_name", "Rotterdam") + parameter("publisher", "Northwind Scenery") +
                          parameter("altitude", "-15"),
                      parkpos("R1", g_ehrd.lat, g_ehrd.lon, 37.04)));
    // Has to be set before the tick, which would otherwise sort Schiphol to the front and choose
    // it.
    g_parDestination.assign("EHRD");
    listAirports({{g_ehrd, ""}, {g_eham, ""}});

    inAirAt(eastOf(g_eham, 3));  // Schiphol is near, Rotterdam about 25 nm away
    gf_parkAirportTick(false);
    EXPECT_EQ(parkAirportCode(), "");
    EXPECT_EQ(firstListEntry(), "EHRD,");
    {
        // The block ends the lock before the next tick is called.
        const std::lock_guard lock(g_standsMutex);
        for (const ParkAirportEntry& e : g_parkAirports) {
            // listAirports started every distance at 0.0, so any other value would show that the
            // tick had measured the entry.
            EXPECT_EQ(e.distanceNm, 0.0) << e.icao << " is not measured";
        }
    }
    inAirAt(eastOf(g_ehrd, 12));
    gf_parkAirportTick(false);
    EXPECT_EQ(parkAirportCode(), "EHRD");
    EXPECT_EQ(statusText(), "EHRD in sight at 12.0 nm");
}

// Plays a whole flight with the destination already known. On the ground the user's airport comes
// first in the list, in the air the destination does, and the list's file must keep its line order
// through all of it.
TEST_F(ParkAirportTickTest, AfterARestartWithADestinationTheDepartureKeepsTheUsersStandAndTheDestinationFillsOnTheApproach)
{
    // Rotterdam with a stand whose learned option fits now (Tuesday 05:47).
    writeRotterdam(R"(<opt cs="KLM77" airl="KLM" type="B738" day="2" hh="11"/>)");
    // The file has an older stand for Schiphol, S1, which the load has to replace with the stand
    // the user is really on, S2.
    ztest::writeFile(g_myParkAirportsFile(), "EHAM,S1\nEHRD\n");
    g_parDestination.assign("EHRD");  // a restart keeps the stored destination
    // The run phase: the list, the stored destination, the load at the airport under the user.
    ASSERT_TRUE(gf_readParkAirports());
    gf_applyStoredDestination();
    ASSERT_EQ(firstListEntry(), "EHRD,");
    userOnStand(1);
    gf_parkAirportTick(true);
    ASSERT_TRUE(g_apfLoaded);
    EXPECT_EQ(firstListEntry(), "EHAM,S2") << "the user's stand stays with the airport the user stands at";
    EXPECT_EQ(g_reservedStand, "S2");
    // Moving to another stand on the ground: the list keeps its order and the stand follows the user.
    userOnStand(2);
    gf_parkAirportTick(false);
    gf_rememberUserStand();
    EXPECT_EQ(firstListEntry(), "EHAM,S3");
    const std::vector<std::string> file{"EHAM,S3", "EHRD"};
    EXPECT_EQ(ztest::readLines(g_myParkAirportsFile()), file);

    // Taking off: Schiphol, still in sight, stays; the destination is the candidate.
    inAirAt(alongToRotterdam(0.1));
    gf_parkAirportTick(false);
    EXPECT_EQ(parkAirportCode(), "EHAM");
    EXPECT_EQ(firstListEntry(), "EHRD,");
    // On the approach Rotterdam is nearer: Schiphol is left, Rotterdam chosen, loaded and filled.
    inAirAt(alongToRotterdam(0.6));
    gf_parkAirportTick(false);
    EXPECT_EQ(parkAirportCode(), "");
    gf_parkAirportTick(false);
    EXPECT_EQ(parkAirportCode(), "EHRD");
    gf_parkAirportTick(false);
    ASSERT_TRUE(g_apfLoaded);
    // The option's half hour 11 begins at 11 x 30 minutes = 05:30 and so covers 05:47, which makes
    // KLM77 the one flight to plan.
    ASSERT_EQ(g_staticPlan.size(), 1U);
    EXPECT_EQ(g_staticPlan[0].cs, "KLM77");
    EXPECT_EQ(ztest::readLines(g_myParkAirportsFile()), file) << "the list's file keeps its lines";
}

// In the air the destination has moved to the front of the list, so after landing the tick has to
// bring the park airport's entry back there. Otherwise the new stand would be written to the
// destination's line.
TEST_F(ParkAirportTickTest, BackOnTheGroundAtTheParkAirportWithADestinationTheUsersNewStandIsRemembered)
{
    writeRotterdam("");
    // EHLE takes no part in the flight. It is there to show that a line that is neither park
    // airport nor destination keeps its stand.
    ztest::writeFile(g_myParkAirportsFile(), "EHAM,S1\nEHLE,L4\nEHRD,R1\n");
    g_parDestination.assign("EHRD");
    ASSERT_TRUE(gf_readParkAirports());
    gf_applyStoredDestination();
    userOnStand(0);
    gf_parkAirportTick(true);
    ASSERT_TRUE(g_apfLoaded);
    ASSERT_EQ(firstListEntry(), "EHAM,S1");

    // A circuit: Schiphol never goes out of sight, the destination is the candidate in the air.
    inAirAt(eastOf(g_eham, 3), 1500);
    gf_parkAirportTick(false);
    ASSERT_EQ(parkAirportCode(), "EHAM");
    ASSERT_EQ(firstListEntry(), "EHRD,R1");
    inAirAt(eastOf(g_eham, 1), 500);
    gf_parkAirportTick(false);
    ASSERT_EQ(parkAirportCode(), "EHAM");

    // Landed and parked at another stand of Schiphol.
    userOnStand(2);
    // This tick restores the order but leaves the remembered stand at S1; only the call of
    // gf_rememberUserStand further down changes it to S3.
    gf_parkAirportTick(false);
    EXPECT_EQ(parkAirportCode(), "EHAM");
    EXPECT_EQ(firstListEntry(), "EHAM,S1") << "on the ground the park airport's entry is first again";
    gf_rememberUserStand();
    EXPECT_EQ(firstListEntry(), "EHAM,S3");
    EXPECT_EQ(ztest::readLines(g_myParkAirportsFile()), (std::vector<std::string>{"EHAM,S3", "EHLE,L4", "EHRD,R1"}))
        << "only the park airport's line changes";
    {
        const std::lock_guard lock(g_standsMutex);
        std::vector<std::string> order;
        // Copies the entries as text while the lock is held, so the comparison can show the whole
        // order at once.
        for (const ParkAirportEntry& e : g_parkAirports) {
            order.push_back(e.icao + "," + e.stand);
        }
        // The load at the run start, with the destination first, put an entry for
        // Schiphol in front; the one read from the file stays behind.
        EXPECT_EQ(order, (std::vector<std::string>{"EHAM,S3", "EHRD,R1", "EHAM,S1", "EHLE,L4"}))
            << "the other entries keep their order and stands";
    }

    // The next take-off: the destination is the candidate again.
    inAirAt(eastOf(g_eham, 3), 1500);
    gf_parkAirportTick(false);
    EXPECT_EQ(firstListEntry(), "EHRD,R1");
    EXPECT_EQ(parkAirportCode(), "EHAM");
}

// Re-reading the file loses the order that the destination gave the list. The test shows that the
// tick puts the destination in front again once the user is in the air, and leaves the order alone
// on the ground.
TEST_F(ParkAirportTickTest, AfterAReReadTheDestinationIsTheOnlyCandidateInTheAirAndTheGroundKeepsTheFileOrder)
{
    writeRotterdam("");
    ztest::writeFile(g_myParkAirportsFile(), "EHRD\n");
    ASSERT_TRUE(gf_readParkAirports());
    g_parDestination.assign("EHRD");
    gf_applyStoredDestination();
    // The user adds Schiphol to the file and re-reads it: the list is in file order again.
    ztest::writeFile(g_myParkAirportsFile(), "EHAM\nEHRD\n");
    // The user is at a third airport that is neither in the list nor has a file here, so this
    // ground tick has nothing to choose and no entry to move.
    userAt(g_ehle.lat, g_ehle.lon, true);
    std::string message;
    ASSERT_TRUE(gf_rereadParkAirports(true, message));
    gf_parkAirportTick(false);
    EXPECT_EQ(firstListEntry(), "EHAM,") << "on the ground the list keeps the file's order";

    // Over Schiphol, 3 nm east: not the destination, so not chosen.
    inAirAt(eastOf(g_eham, 3));
    gf_parkAirportTick(false);
    EXPECT_EQ(parkAirportCode(), "");
    EXPECT_EQ(firstListEntry(), "EHRD,");
    inAirAt(eastOf(g_ehrd, 12));
    gf_parkAirportTick(false);
    EXPECT_EQ(parkAirportCode(), "EHRD");
    // The changes of order in memory must not reach the file, which keeps the lines the user
    // wrote.
    EXPECT_EQ(ztest::readLines(g_myParkAirportsFile()), (std::vector<std::string>{"EHAM", "EHRD"}));
}

// A list entry is chosen in the air without looking for its file, so a missing file only shows at
// the load. The failed load must then undo everything the choice has started.
TEST_F(ParkAirportTickTest, AnEntryWithoutAFileIsChosenAndLeftInTurnAndNothingIsCollectedForIt)
{
    listAirports({{g_ehle, ""}});
    // Belongs to no loaded airport; it is there to show that a failed load leaves aircraft alone,
    // unlike the leaving of a loaded airport.
    g_staticAircraft = {staticOn(1, "KLM12*", 501)};
    inAirAt(eastOf(g_ehle, 5));
    // The second round starts from what the first one left behind, without a reset. It shows that
    // a failed load leaves nothing that would block or change the next attempt.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        gf_parkAirportTick(false);
        EXPECT_EQ(parkAirportCode(), "EHLE");
        EXPECT_TRUE(g_rtTrafficClient.collectIds);
        EXPECT_TRUE(g_parkingControlsLocked);

        gf_parkAirportTick(false);
        EXPECT_EQ(parkAirportCode(), "");
        EXPECT_EQ(statusText(), "EHLE not found");
        EXPECT_FALSE(g_rtTrafficClient.collectIds) << "no plan takes the collection: it ends";
        EXPECT_FALSE(g_parkingControlsLocked);
        EXPECT_EQ(g_staticAircraft[0].simStatus, SimStatus::inSim) << "a failed load removes no aircraft";
    }
    // One message for each round; the status itself cannot show whether it was written once or
    // twice.
    EXPECT_EQ(logCount("EHLE not found"), 2u);
}

// Each row makes the load fail at a different point. The outcome has to be the same for all of
// them: the message is shown and logged, no airport is left selected and no stands remain.
TEST_F(ParkAirportTickTest, AFileThatCannotBeLoadedIsShownAndLeftAndTheTickGoesOn)
{
    struct Case {
        const char* name;
        std::string file;      // Schiphol's file; empty: a link file that names itself
        std::string expected;  // the status, or its beginning
    };
    // schiphol() already contains an S1, so adding this stand gives the duplicate. In the row
    // without an altitude it is the only stand, and the missing parameter is what fails.
    const std::string twice = parkpos("S1", ztest::g_standLat, ztest::g_standLon, 37.04);
    const Case cases[] = {
        {"a stand id twice", schiphol("", twice), "94: Parking position S1 appears more than once?"},
        {"no altitude",
         apfText(parameter("airport_name", "Amsterdam Schiphol") + parameter("publisher", "Northwind Scenery"), twice),
         "65: Parameter altitude not found"},
        {"no stands", schiphol().substr(0, schiphol().find("<parkpos ")) + "</parkpositions>\n", "no stands found"},
        {"a link that leads to itself", "", "EHAM could not be loaded: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gf_resetTrafficState();
        // Both names must go, since an XML file left by an earlier row would be found in place of
        // the link.
        fs::remove(schipholFile());
        fs::remove("airports/my_thirdparty/EHAM.txt");
        if (c.file.empty()) {
            // The link points to its own name, so following it never reaches a file and the file
            // system reports an error that the tick has to catch.
            fs::create_symlink("EHAM.txt", "airports/my_thirdparty/EHAM.txt");
        } else {
            ztest::writeFile(schipholFile(), c.file);
        }
        listAirports({{g_eham, ""}});
        g_lastSortPosition = LatLon{};
        inAirAt(eastOf(g_eham, 5));
        gf_parkAirportTick(false);
        ASSERT_EQ(parkAirportCode(), "EHAM");
        gf_parkAirportTick(false);
        // Only the beginning is compared, because the link row ends in a text that comes from the
        // system.
        EXPECT_TRUE(statusText().starts_with(c.expected)) << statusText();
        EXPECT_TRUE(logStartsWith(c.expected));
        EXPECT_EQ(parkAirportCode(), "");
        EXPECT_FALSE(g_apfLoaded);
        EXPECT_TRUE(g_stands.empty());
        EXPECT_FALSE(g_window.parkFileValid);
    }
}

// Checks the rule itself at its limits first, then its effect on the LEARN_SOFT setting during a
// real load.
TEST_F(ParkAirportTickTest, SoftLearningIsForbiddenOnlyAtWellLearnedLargeAirports)
{
    struct Case {
        std::int32_t qfReal;
        std::size_t stands;
        bool allowed;
    };
    // Both conditions must hold to forbid soft learning: a factor of at least 45 and at least 20
    // stands. So 45 with 19 stands and 44 with 100 are still allowed, and so is an unknown factor
    // of -1 with 500.
    for (const Case c : {Case{44, 100, true}, Case{45, 19, true}, Case{45, 20, false}, Case{-1, 500, true}}) {
        EXPECT_EQ(gf_softLearningAllowedAt(c.qfReal, c.stands), c.allowed) << c.qfReal << " " << c.stands;
    }
    std::string twenty;
    // T4 to T20 are 17 stands; with the three that schiphol() brings, the airport has exactly the
    // 20 at which the rule begins to apply.
    for (int i = 4; i <= 20; ++i) {
        twenty += parkpos("T" + std::to_string(i), ztest::g_standLat + i * ztest::g_standStepDeg, ztest::g_standLon,
                          37.04);
    }
    // The forbidden case comes first, so the second round also shows that an allowed airport sets
    // g_softLearningAllowed back to true.
    for (const std::int32_t qf : {45, 44}) {
        SCOPED_TRACE(qf);
        gf_resetTrafficState();
        g_parkParamsChanged = false;
        // The round before may have switched the setting off, so the value, the check mark and the
        // enabled state are all put back by hand.
        g_parLearnSoft.value = true;
        g_parLearnSoft.setCheckMark();
        g_parLearnSoft.setEnabled(true);
        ztest::writeFile(schipholFile(), schiphol(parameter("Qf_real", std::to_string(qf)), twenty));
        userAt(g_eham.lat, g_eham.lon, true);
        gf_parkAirportTick(true);
        ASSERT_TRUE(g_apfLoaded);
        // Enough to decide here, because the number of stands is 20 in both rounds.
        const bool allowed = qf < 45;
        EXPECT_EQ(g_softLearningAllowed.load(), allowed);
        EXPECT_EQ(g_parLearnSoft.value.load(), allowed) << "switched off for this run";
        EXPECT_EQ(ui::headless::control(g_parLearnSoft.controlId)->checked, allowed);
        EXPECT_EQ(enabled(g_parLearnSoft), allowed);
        EXPECT_EQ(g_parkParamsChanged.load(), !allowed) << "the learned file keeps LEARN_SOFT";
        EXPECT_FALSE(ztest::readFile(parametersFile()).find("LEARN_SOFT\" value=\"false") != std::string::npos)
            << "parameters.xml keeps the user's choice";
        // Comes before the learned folder is deleted, so that clearing the airport cannot leave a
        // learned file for the next round.
        gf_clearParkedAircraft();
        fs::remove_all("airports/learned/thirdparty");  // the next case starts without a learned file
    }
}

TEST_F(ParkAirportTickTest, TheUsersStandGoesIntoTheListAndNamesTheReservedStand)
{
    // One row is one run start with a given list, file and user stand. It follows the stand
    // through the list entry, the file's line, the reserved stand and the text in the window.
    struct Case {
        const char* name;
        std::vector<std::pair<AirportInfo, std::string>> list;
        const char* fileBefore;  // my_park_airports.txt; nullptr: none
        std::optional<int> userStand;
        const char* firstAfter;
        std::vector<std::string> fileAfter;
        const char* reserved;
        const char* shown;
        std::optional<bool> found;  // empty: the window's flag stays as it was
    };
    // When the user is on a stand, that one wins over the remembered one. Otherwise the remembered
    // stand is used if the airport is already first: S1 exists and is reserved, X9 does not exist,
    // so it is shown but not reserved. In the last row Schiphol is not first, so it gets a new
    // entry without a stand and G3 is not taken over.
    const Case cases[] = {
        {"an empty list", {}, nullptr, 1, "EHAM,S2", {"EHAM,S2"}, "S2", "S2", true},
        {"the airport first with another stand", {{g_eham, "S1"}}, "EHAM,S1\n", 2, "EHAM,S3", {"EHAM,S3"}, "S3", "S3",
         true},
        {"the airport first, the user on no stand", {{g_eham, "S1"}}, "EHAM,S1\n", std::nullopt, "EHAM,S1",
         {"EHAM,S1"}, "S1", "S1", true},
        {"a remembered stand the file lacks", {{g_eham, "X9"}}, "EHAM,X9\n", std::nullopt, "EHAM,X9", {"EHAM,X9"}, "",
         "X9", false},
        {"another airport first", {{g_ehrd, ""}, {g_eham, "G3"}}, "EHAM,G3\nEHRD\n", std::nullopt, "EHAM,",
         {"EHAM,", "EHRD"}, "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gf_resetTrafficState();
        fs::remove(g_myParkAirportsFile());
        if (c.fileBefore) {
            ztest::writeFile(g_myParkAirportsFile(), c.fileBefore);
        }
        listAirports(c.list);
        // With the first entry as destination the tick does not sort by distance, so the rows
        // start from the order they name. Without this the last row would find Schiphol in front.
        g_parDestination.assign(c.list.empty() ? "" : c.list.front().first.code);  // the list keeps its order
        // Starts as true so that the row with an empty found can show the flag was not touched;
        // the check at the end then expects true as well.
        g_window.reservedStandFound = true;
        if (c.userStand) {
            userOnStand(*c.userStand);
        } else {
            // On the ground at the airport but on none of its stands.
            userAt(g_eham.lat, g_eham.lon, true);
        }
        gf_parkAirportTick(true);
        ASSERT_TRUE(g_apfLoaded);
        EXPECT_EQ(firstListEntry(), c.firstAfter);
        EXPECT_EQ(ztest::readLines(g_myParkAirportsFile()), c.fileAfter);
        EXPECT_EQ(g_reservedStand, c.reserved);
        EXPECT_EQ(g_window.text(&MainWindow::reservedStand), c.shown);
        EXPECT_EQ(g_window.reservedStandFound.load(), c.found.value_or(true));
    }
}

}  // namespace
