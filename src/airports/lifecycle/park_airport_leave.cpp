/*
 * Ends the stay at a park airport, in an order that matters: the learned file is saved first,
 * because its content comes from the stands, the airport code and the hand-made mark that are
 * cleared right after. The shared airport data is emptied under the stand lock and the window is
 * updated once that is released. gf_clearParkedAircraft puts the removal of aircraft before this
 * leave and the return of the live limit after it.
 */
#include "airports/lifecycle/park_airport_leave.h"

#include "airports/lifecycle/learned_file_save.h"
#include "airports/park/park_airport_state.h"
#include "airports/stands/stand_list_replace.h"
#include "airports/statics/plan/static_plan.h"
#include "airports/statics/plan/static_removals.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"
#include "window_state/text_box_display.h"
#include "window_state/window_display.h"
#include "window_state/window_requests.h"
#include "traffic/decoding/live_decode_inputs.h"
#include "traffic/lists/farthest_live.h"
#include "traffic/lists/group_removals.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/tick/traffic_state.h"

#include <mutex>
#include <optional>

void gf_leaveParkAirport()
{
    if (g_apfLoaded && (g_parkParamsChanged || g_learnChanges > 0)) {
        gf_saveLearnedAirportFile();
        g_learnChanges = 0;
    }
    g_apfHandmade = false;
    g_apfLoaded = false;
    g_rtTrafficWeek = 0;
    g_parFlushStatic.setEnabled(false);
    g_parParkingPercentage.setEnabled(false);
    {
        // Airport and stands go under one lock, so another holder of it does not find the old
        // stands beside an emptied airport.
        const std::lock_guard lock(g_standsMutex);
        g_parkAirport = AirportInfo{};
        g_staticRemovals.clear();
        g_staticPlan.clear();
        gf_clearStandsLocked();
    }
    // The traffic-buffer lock is never taken inside the stand lock.
    gf_setTrafficParkElevation(std::nullopt);
    if (g_window.learnUpdates != 0) {
        gf_showLearnUpdates(0);
    }
    g_window.parkFileValid = false;
    g_window.handmadeFile = false;
    g_window.setText(&MainWindow::parkAirportName, "");
    g_window.setText(&MainWindow::parkAirportPublisher, "");
    gf_showReservedStand("");
    gf_showParkAirport("");
}

void gf_clearParkedAircraft()
{
    // Emptied before the statics are removed, so that no planned one is left to be created
    // afterwards.
    g_staticPlan.clear();
    gf_removeAllStatics();
    gf_removeLiveAircraft([](const AiAircraft& a) { return a.motionState == MotionState::parked; });
    for (AiAircraft& a : g_liveAircraft) {
        if (a.simStatus != SimStatus::inSim) {
            continue;
        }
        // The stands go with the airport: no aircraft may keep or free one.
        a.standLat = 0;
        a.standLon = 0;
        a.standHeading = 0;
        a.standId = 0;
        a.standHeld = false;
        a.cargoStand = false;
    }
    gf_leaveParkAirport();
    // g_currentMaxLive holds the user's own limit. With 40 in g_parMaxLive and 60 kept for the
    // user, 60 is copied back, shown and enforced; equal values skip all three.
    if (g_parMaxLive.value != g_currentMaxLive) {
        g_parMaxLive.value = g_currentMaxLive.load();
        gf_showIntParameter(g_parMaxLive);
        gf_enforceMaxLive();
    }
}
