#include "airports/lifecycle/park_airport_tick.h"

#include "airports/airport_list.h"
#include "airports/files/airport_file_location.h"
#include "airports/lifecycle/park_airport_leave.h"
#include "airports/lifecycle/park_airport_load.h"
#include "airports/lifecycle/park_list_sort.h"
#include "airports/lifecycle/parked_answer_wait.h"
#include "airports/park/park_airport_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/parked/parked_counts.h"
#include "airports/statics/plan/static_parking.h"
#include "airports/statics/plan/static_plan.h"
#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/traffic_clock.h"
#include "window_state/status_line.h"
#include "window_state/control_groups.h"
#include "window_state/window_requests.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/parked/parked_traffic.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/rt_collected_ids.h"

#include <fmt/format.h>

#include <exception>
#include <optional>
#include <string>

namespace {

double lf_airportRangeNm()
{
    return static_cast<double>(g_parAirportRange.value.load());
}

bool lf_withinHeight()
{
    // The limit is inclusive and measured above ground, so a high-lying airport does not use up
    // part of it.
    return g_userSnapshot.altitudeAboveGround <= static_cast<double>(g_parAirportHeight.value.load());
}

// Tick step 6: the static plan that the load starts takes the live identities
// seen until then, and the parked traffic the reader fetches meanwhile.
void lf_prepareStaticCalculation()
{
    gf_lockParkingControls();
    g_rtTrafficClient.collectIds = true;
    gf_askParkedTraffic();
}

// The load's result; an error raised on the way is its text.
std::string lf_loadResult()
{
    // gf_loadParkAirport returns its refusals but throws on file system errors; both become one
    // text here, so lf_load has a single failure path. A UserErrorException is shown in its own
    // words, other exceptions get the airport code in front.
    try {
        return gf_loadParkAirport();
    } catch (const zvk::UserErrorException& e) {
        return e.what();
    } catch (const std::exception& e) {
        return fmt::format("{} could not be loaded: {}", g_parkAirport.code, e.what());
    }
}

// Tick step 7.
void lf_load()
{
    const std::string result = lf_loadResult();
    if (result.empty()) {
        gf_calculateStaticParking();
        return;
    }
    gf_showStatus(result, true);
    // No plan takes what the collection gathered for this airport: it ends here.
    gf_takeCollectedLiveIds();
    // Leaving empties the airport code, so the next call chooses afresh and does not keep an
    // airport without stands.
    gf_leaveParkAirport();
}

// True when the airport chosen is to be loaded at once, at the run start.
bool lf_chooseOnGround(const LatLon& position, bool loadNow)
{
    const std::optional<AirportInfo> airport = gf_nearestAirport(position);
    if (!airport) {
        gf_showStatus("User aircraft on the ground, no airport in sight", true);
        return false;
    }
    if (!gf_hasAirportFile(airport->code)) {
        gf_showStatus(fmt::format("User aircraft on the ground at {}, no airport file found", airport->code), true);
        return false;
    }
    gf_logLine(fmt::format("User aircraft on the ground at {}", airport->code));
    if (!gf_setParkAirport(airport->code)) {
        return false;
    }
    if (loadNow) {
        g_reloadParkAirport = false;
        gf_askParkedTraffic();
        return true;
    }
    g_reloadParkAirport = true;
    lf_prepareStaticCalculation();
    return false;
}

void lf_chooseInAir(const LatLon& position)
{
    if (g_parkAirports.empty()) {
        return;
    }
    const ParkAirportEntry first = g_parkAirports.front();
    const double d = gf_distanceNm(position, LatLon{first.lat, first.lon});
    // gf_setParkAirport stands last because it changes the park airport: the short-circuit keeps
    // it from running until range and height have passed.
    if (d > lf_airportRangeNm() || !lf_withinHeight() || !gf_setParkAirport(first.icao)) {
        return;
    }
    g_reloadParkAirport = true;
    // The lock clears the status line: the news is shown after it, until the load.
    lf_prepareStaticCalculation();
    gf_showStatus(fmt::format("{} in sight at {:.1F} nm", first.icao, d), true);
}

void lf_choose(const LatLon& position, bool loadNow)
{
    bool loadAtOnce = false;
    try {
        if (g_userOnGround) {
            loadAtOnce = lf_chooseOnGround(position, loadNow);
        } else {
            lf_chooseInAir(position);
        }
    } catch (const std::exception& e) {
        // A file that cannot be looked at, or a server that cannot be asked,
        // chooses nothing, and the next tick tries again.
        gf_showStatus(e.what(), true);
        return;
    }
    // The load is the same as a later tick's: what it raises (RealTraffic's
    // refusal of the parked traffic among it) goes to the thread's handler.
    if (loadAtOnce && gf_waitForParkedTrafficAnswer()) {
        lf_load();
    }
}

void lf_keepOrLeave(const LatLon& position)
{
    if (g_userOnGround) {
        return;
    }
    const double d0 = gf_distanceNm(position, LatLon{g_parkAirport.lat, g_parkAirport.lon});
    const double range = lf_airportRangeNm();
    if (d0 > range || !lf_withinHeight()) {
        // Logged before the removal, which empties g_parkAirport and with it the name shown here.
        gf_logLine(fmt::format("\n{} {} is out of sight ({:.1F} nm), parked aircraft will be removed", gf_clockText(),
                               g_parkAirport.displayName(), d0));
        gf_clearParkedAircraft();
        return;
    }
    // Only a different airport at the front of the list can displace the current one.
    if (g_parkAirports.empty() || g_parkAirports.front().icao == g_parkAirport.code) {
        return;
    }
    const ParkAirportEntry& first = g_parkAirports.front();
    const double d1 = gf_distanceNm(position, LatLon{first.lat, first.lon});
    // With a range of 40 and the current airport 12 nm away, a first entry at 8 or at exactly 12
    // nm takes over, and one at 13 does not. The new airport is not set here: the leave empties
    // the code, and the next call chooses the first entry.
    if (d1 <= range && d1 <= d0) {
        gf_logLine(fmt::format("\n{} {} is in sight ({:.1F} nm), parked aircraft at {} will be removed first",
                               gf_clockText(), first.icao, d1, g_parkAirport.displayName()));
        gf_clearParkedAircraft();
    }
}

}  // namespace

void gf_parkAirportTick(bool loadNow)
{
    // The plan is worked off once every planned static has gone to creation.
    if (g_parkingControlsLocked && g_staticPlan.empty()) {
        gf_unlockParkingControls();
        gf_clearStatus();
        gf_countStatics(true);
        gf_countParkedLive(true);
    }
    if (g_reloadParkAirport) {
        gf_clearStatus();
        g_reloadParkAirport = false;
        lf_load();
        return;
    }
    const LatLon position = gf_userPosition(g_userSnapshot);
    if (!gf_isPositioned(position)) {
        return;
    }
    gf_sortParkAirportsFrom(position);
    gf_putDestinationFirstInAir();
    gf_putParkAirportFirstOnGround();
    if (!g_parkAirport.code.empty()) {
        lf_keepOrLeave(position);
    } else {
        lf_choose(position, loadNow);
    }
}
