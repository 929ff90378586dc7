/*
 * Keeps one display record for the simulator link behind a mutex. Setters hand a small lambda to a
 * shared helper that applies it under the lock, and the reader takes a whole copy, so it sees no
 * half-made change. Repaint and clear requests are only counted here; a reader notices them by
 * comparing with an earlier copy.
 */
#include "simlink/sim_display_state.h"

#include <mutex>

namespace {
std::mutex lf_displayMutex;
SimDisplay lf_display;

// The change runs with the non-recursive lock held, so it must not call any of the gf_ functions
// below.
template <class F>
void lf_change(F change)
{
    std::lock_guard lock(lf_displayMutex);
    change(lf_display);
}
}  // namespace

void gf_showSimConnected(bool connected)
{
    lf_change([&](SimDisplay& d) { d.simConnected = connected; });
}

void gf_showSimRunning(bool running)
{
    lf_change([&](SimDisplay& d) { d.simRunning = running; });
}

void gf_showSimName(std::string_view name)
{
    lf_change([&](SimDisplay& d) { d.simName = name; });
}

void gf_showUserTitle(std::string_view title)
{
    lf_change([&](SimDisplay& d) { d.userTitle = title; });
}

void gf_showUserStandText(std::string_view stand)
{
    lf_change([&](SimDisplay& d) { d.userStand = stand; });
}

void gf_showUserTypeKnown(bool known)
{
    lf_change([&](SimDisplay& d) { d.userTypeKnown = known; });
}

void gf_requestSimRepaint(SimDisplayArea area)
{
    lf_change([&](SimDisplay& d) { ++(area == SimDisplayArea::top ? d.topRepaints : d.statusLineRepaints); });
}

void gf_simClearStatus()
{
    lf_change([](SimDisplay& d) { ++d.statusClears; });
}

void gf_simClearErrorAndStatus()
{
    lf_change([](SimDisplay& d) { ++d.errorClears; });
}

SimDisplay gf_simDisplay()
{
    std::lock_guard lock(lf_displayMutex);
    return lf_display;
}

void gf_resetSimDisplay()
{
    lf_change([](SimDisplay& d) { d = SimDisplay{}; });
}
