#include "traffic/lists/time_shift_removals.h"

#include "foundation/time/time_shift.h"
#include "window_state/gui_hand_over.h"
#include "window_state/window_requests.h"
#include "traffic/lists/group_removals.h"

namespace {

// The lists belong to the main loop: from the window the removals are handed over.
void lf_restartTraffic()
{
    gf_runOnMainLoopSide("time shift removals", [] { gf_removeTrafficForTimeShift(); });
}

}  // namespace

void gf_installTimeShiftRemovals()
{
    gf_setTimeShiftTrafficRestart(&lf_restartTraffic);
}

void gf_removeTrafficForTimeShift()
{
    gf_removeLiveAircraft();
    gf_removeAllStatics();
    g_reloadRequested = true;
}
