/*
 * Runs the connection's whole life on one thread: try to open until a simulator answers, publish
 * the handle, set up, dispatch until stopped, close. Work runs inside gf_runSimConnectGuarded,
 * which turns an exception thrown on the way into a message on the window and, for all but user
 * errors, a closed connection and an exit request. The handle and the flags it shares with other
 * threads are atomics, and closing also takes g_simConnectMutex.
 */
#include "simlink/connection/sim_connect_thread.h"

#include "airports/stands/user_stand.h"
#include "foundation/log.h"
#include "foundation/exceptions.h"
#include "foundation/program_identity.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/utc_time.h"
#include "platform/os/timer_resolution.h"
#include "platform/simconnect/client.h"
#include "window_state/main_window.h"
#include "foundation/exit/exit_request.h"
#include "window_state/status_line.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_dispatch.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_queues.h"
#include "simlink/connection/sim_setup.h"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace sc = simconnect;

// Destroying or replacing a jthread that is still joinable requests its stop and joins it.
std::jthread g_simConnectThread;

namespace {

// The size must match the list: a larger one would add zero-valued ids, which would then be
// cleared too.
constexpr std::array<SimDefinitionId, 8> lf_clearedDefinitions{
    SimDefinitionId::userTitle,    SimDefinitionId::userModel,      SimDefinitionId::userOnGround,
    SimDefinitionId::aiPosition,   SimDefinitionId::userAircraft,   SimDefinitionId::aiControls,
    SimDefinitionId::aircraftAround, SimDefinitionId::staticAttitude,
};
constexpr std::array<SimEventId, 5> lf_unsubscribedEvents{
    SimEventId::sim, SimEventId::objectAdded, SimEventId::objectRemoved, SimEventId::frame, SimEventId::flightLoaded,
};

// Clears the declarations and closes; the handle is none afterwards.
void lf_closeConnection()
{
    g_window.simConnected.store(false);
    gf_repaintArea(WindowArea::Top);
    // Other threads call through the handle only under the lock.
    std::lock_guard lock(g_simConnectMutex);
    // Loaded under the lock, so no thread holding it can be in a call while the connection is
    // closed.
    const sc::Handle h = g_simConnect.load();
    for (const SimDefinitionId id : lf_clearedDefinitions) {
        sc::clearDataDefinition(h, gf_simId(id));
    }
    for (const SimEventId id : lf_unsubscribedEvents) {
        sc::unsubscribeFromSystemEvent(h, gf_simId(id));
    }
    if (sc::close(h) != sc::ok) {
        gf_logWarning("SimConnect close failed!");
    }
    // Reset even when the close failed, so the old handle is not used again.
    g_simConnect.store(sc::Handle{});
}

// Sleeps for the time or until a stop is requested.
void lf_waitFor(std::stop_token stop, std::chrono::milliseconds time)
{
    std::mutex m;
    // Nobody notifies this local condition; the stop token wakes it. The predicate stays false, so
    // a spurious wake-up does not shorten the wait.
    std::condition_variable_any wake;
    std::unique_lock lock(m);
    wake.wait_for(lock, stop, time, [] { return false; });
}

// A dispatch that fails means the simulator is gone (it quit, or the connection
// broke without a word): a flight that still ran is over, as after a quit.
void lf_connectionGone()
{
    g_simConnectionGone.store(true);
    // Reads and clears in one step. After a quit message the flag is already false, so no lost
    // connection is logged.
    if (g_flightRunning.exchange(false)) {
        gf_logWarning(fmt::format("{} SimConnect connection lost", gf_utcClock()));
    }
}

void lf_dispatchUntilStopped(std::stop_token stop)
{
    const os::TimerResolution resolution(1);
    bool gone = false;
    while (!stop.stop_requested()) {
        // Dispatching goes on after a failure, but only the first one is reported; otherwise the
        // warning path would run on each pass.
        if (sc::callDispatch(g_simConnect.load(), gf_simDispatch, nullptr) != sc::ok && !gone) {
            gone = true;
            lf_connectionGone();
        }
        // Counted from the end of the dispatch, so its duration adds to the interval: a dispatch
        // of 3 ms gives a cycle of at least 4 ms.
        std::this_thread::sleep_until(std::chrono::steady_clock::now() + g_simDispatchInterval);
    }
}

// Dispatching returns only on a stop request, which stays set, so one run of the thread closes at
// most one connection here and then leaves the loop.
void lf_runConnection(std::stop_token stop)
{
    bool firstAttempt = true;
    while (!gf_exitOrStopPending() && !stop.stop_requested()) {
        if (!gf_connectToSimulator(firstAttempt)) {
            firstAttempt = false;
            lf_waitFor(stop, g_simOpenRetryInterval);
            continue;
        }
        firstAttempt = false;
        lf_dispatchUntilStopped(stop);
        // A stopped thread leaves no connection behind: the next run opens a new one.
        lf_closeConnection();
    }
}

}  // namespace

bool gf_connectToSimulator(bool firstAttempt)
{
    if (firstAttempt) {
        gf_showStatus(fmt::format("Waiting for MSFS {} ...", g_parMsfs2020.value.load() ? "2020" : "2024"), true);
        gf_flushLog();
        gf_repaintArea(WindowArea::StatusLine);
    }
    sc::Handle handle{};
    if (sc::open(handle, g_programName, 0) != sc::ok) {
        return false;
    }
    // Cleared before the handle is stored, so gf_simConnectionOpen cannot pair the new handle with
    // the old connection's flag.
    g_simConnectionGone.store(false);
    g_simConnect.store(handle);
    gf_setupSimConnect();
    return true;
}

void gf_closeSimConnect()
{
    lf_closeConnection();
    // An exit or stop already under way keeps its own reason; the connection is closed in either
    // case.
    if (gf_exitOrStopPending()) {
        return;
    }
    gf_logLine(fmt::format("{} Flight Simulator no longer connected, {} will stop ...", gf_utcClock(), g_programName));
    gf_requestExit(ExitReason::simWasClosed, 0);
}

void gf_runSimConnectGuarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const zvk::UserErrorException& e) {
        gf_showError(e.what());
    } catch (const std::exception& e) {
        gf_showError(e.what());
        g_flightRunning.store(false);
        gf_closeSimConnect();
    } catch (...) {
        gf_showError(fmt::format("Exception in {}", "SimClient"));
        g_flightRunning.store(false);
        gf_closeSimConnect();
    }
}

void gf_simConnectThread(std::stop_token stop)
{
    gf_runSimConnectGuarded([&] { lf_runConnection(stop); });
    // However the connection ended, the stand the user stands on is kept for the next visit.
    try {
        // Has its own try block because it runs outside the guard: an exception leaving a thread's
        // function ends the process through std::terminate.
        gf_rememberUserStand();
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("the user's stand was not remembered: {}", e.what()));
    }
}
