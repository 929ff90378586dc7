/*
 * Sends one AI aircraft's three control values to the simulator in a single SimConnect call and
 * reports whether it was accepted.
 */
#include "simlink/connection/ai_controls.h"

#include "foundation/log.h"
#include "platform/simconnect/client.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_queues.h"

#include <mutex>
#include <type_traits>

namespace sc = simconnect;

// The struct is sent as raw bytes, so it must stay exactly three doubles without padding.
static_assert(std::is_standard_layout_v<AiControls> && sizeof(AiControls) == 3 * sizeof(double));

bool gf_setAiControls(std::uint32_t objectId, const AiControls& controls)
{
    sc::Status status = sc::ok;
    {
        // Covers the handle's load and the call together; the logging runs after its release.
        const std::lock_guard lock(g_simConnectMutex);
        status = sc::setDataOnSimObject(g_simConnect.load(), gf_simId(SimDefinitionId::aiControls), objectId, 0, 0,
                                        sizeof(AiControls), &controls);
    }
    if (status != sc::ok) {
        gf_logWarning("SimConnect set spoilers and throttles fails");
        return false;
    }
    return true;
}
