// The first settings of a live aircraft the simulator has created: its object
// id, the gear on the ground, its flight plan and the request of its static attitude.

#include "airports/statics/plan/static_plan.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/traffic_clock.h"
#include "foundation/time/week_slot.h"
#include "platform/simconnect/client.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_messages.h"
#include "simlink/connection/sim_queues.h"
#include "simlink/connection/sim_requests.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/stand_label.h"

#include <fmt/format.h>

#include <mutex>

namespace sc = simconnect;

namespace {

constexpr std::int32_t gearDown = 1;

void lf_requestStaticAttitude(std::uint32_t objectId)
{
    sc::Status status = sc::ok;
    {
        const std::lock_guard lock(g_simConnectMutex);
        status = sc::requestDataOnSimObject(g_simConnect.load(), gf_simId(SimRequestId::staticAttitude),
                                            gf_simId(SimDefinitionId::staticAttitude), objectId, sc::Period::once);
    }
    if (status != sc::ok) {
        gf_logWarning("SimConnect request StaticCG fails");
        gf_countSimConnectError();
    }
}

}  // namespace

bool AiAircraft::liveAIAdded(const SimMessage& message)
{
    if (message.objectId <= g_highestReservedObjectId) {
        gf_logWarning(fmt::format("{} objectId in liveAIAdded {}", callsign, message.objectId));
        return false;
    }
    objectId = message.objectId;
    agl = message.value2;
    if (stream.empty() || !stream.front().airborne) {
        onGround = true;
        setGear(gearDown);
        altitudeStep = 0;
        if (motionState == MotionState::parked) {
            parkedSlot = WeekSlot::fromPacked(g_weekSlotNow.load());
            if (g_parLog.value && !recreated) {
                gf_logLine(fmt::format("{:8}: {:8} parks {}", gf_standLabel(*this), callsign, gf_clockText()));
            }
            // A live aircraft created on its stand takes it from the plan.
            std::erase_if(g_staticPlan, [this](const StaticPlanEntry& entry) { return entry.standNumber == standId; });
        }
    }
    // The next creation is no re-creation any more, whichever way it starts.
    recreated = false;
    takeoffRunTicks = 1;
    sendFlightPlan();
    lf_requestStaticAttitude(objectId);
    return true;
}
