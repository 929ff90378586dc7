#include "shell/exit/restart_reset.h"

#include "foundation/settings/lateral_range.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/index/livery_index_reset.h"
#include "foundation/exit/exit_request.h"
#include "window_state/gui_hand_over.h"
#include "shell/run/main_loop.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "window_state/window_requests.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_link_reset.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/realtraffic/reader_stopped.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/tick/traffic_state.h"
#include "window_state/main_window.h"

namespace {

// The window's RealTraffic fields live in the RealTraffic side's display record.
void lf_resetRtDisplay()
{
    g_window.rtAuthenticated = false;
    g_window.weatherLight = g_lightStopped;
    g_window.trafficLight = g_lightStopped;
    g_window.qnhShown = 0;
    g_window.setText(&MainWindow::rtLicenseText, {});
}

}  // namespace

void gf_restartReset(ExitReason reason)
{
    gf_clearError();

    gf_resetRtTraffic();
    gf_resetRtWeather();

    if (reason != ExitReason::restartIpp) {
        g_parScanLiveries.value = false;
        g_parScanLiveries.save();
        g_parScanAirports.value = false;
        g_parScanAirports.save();
    }

    g_secondTick = false;
    g_rtReaderFailed = false;
    g_flightPaused = false;
    g_rtProfessional = false;
    g_reloadRequested = false;
    g_loopSeconds = 0;
    g_reloadHalfDone = false;
    g_blockCallsignRequest = false;
    g_showObjectIdRequest = false;
    g_flushStaticRequest = false;
    // Work handed over in the last seconds of the old run was meant for its lists.
    gf_dropHandedOverWork();

    gf_setLateralRange(g_parLateralRange.value);

    // The snapshot, the user data and the half wing span go with the rest of the link.
    g_flightRunning = false;
    gf_resetSimLink();

    gf_resetTrafficState();

    g_window.resetForRestart();
    lf_resetRtDisplay();
    gf_repaintArea(WindowArea::Top);

    if (g_liveryResetPending.exchange(false)) {
        gf_resetLiveryIndex();
    }

    g_exitReason = ExitReason::notYetSet;
    g_stopRequested = false;
    g_exiting = false;
}
