/*
 * Asks the simulator for data on the user's aircraft and counts failed calls until they lead to a
 * restart. A request only sends the question; the answer arrives later through the dispatch. The
 * third counted failure sets g_simConnectFailed, which stops gf_requestUserAircraft from asking
 * and makes the flush discard everything but removals.
 */
#include "simlink/connection/sim_requests.h"

#include "foundation/log.h"
#include "platform/simconnect/client.h"
#include "foundation/exit/exit_request.h"
#include "window_state/status_line.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_queues.h"

#include <fmt/format.h>

std::atomic<std::int32_t> g_simRequestErrors{0};
std::atomic<bool> g_simConnectFailed{false};

namespace sc = simconnect;

namespace {
sc::Status lf_requestOnUser(SimRequestId request, SimDefinitionId definition)
{
    return sc::requestDataOnSimObject(g_simConnect.load(), gf_simId(request), gf_simId(definition), sc::userObject,
                                      sc::Period::once, 0, 0, 0, 0);
}
}  // namespace

UserAircraftData gf_requestUserAircraft()
{
    if (!g_simConnectFailed.load()) {
        std::lock_guard lock(g_simConnectMutex);
        if (lf_requestOnUser(SimRequestId::userAircraft, SimDefinitionId::userAircraft) != sc::ok) {
            gf_logWarning("SimConnect request user ac position fails");
            gf_countSimConnectError();
        }
    }
    return gf_userAircraftCopy();
}

void gf_requestUserTitleAndModel()
{
    std::lock_guard lock(g_simConnectMutex);
    // The two requests fail independently, so one call can add 2 to the error count.
    if (lf_requestOnUser(SimRequestId::userTitle, SimDefinitionId::userTitle) != sc::ok) {
        gf_logWarning("SimConnect request user ac title fails");
        gf_countSimConnectError();
    }
    if (lf_requestOnUser(SimRequestId::userModel, SimDefinitionId::userModel) != sc::ok) {
        gf_logWarning("SimConnect reques user ac model fails");
        gf_countSimConnectError();
    }
}

std::int32_t gf_countSimConnectError()
{
    // fetch_add returns the old value, so adding 1 gives each caller its own count even when
    // threads fail together: 1 and 2 return early, 3 goes on.
    const std::int32_t count = g_simRequestErrors.fetch_add(1) + 1;
    if (count < g_simRequestErrorLimit) {
        return count;
    }
    gf_showStatus(fmt::format("SimConnect request error {}, see Log.txt", count), true);
    g_simConnectFailed.store(true);
    gf_requestExit(ExitReason::restart, g_simErrorRestartDelaySeconds);
    return count;
}
