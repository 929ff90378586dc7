#include "traffic/tick/traffic_state.h"

#include "airports/files/stand_list.h"
#include "airports/learning/park_slots.h"
#include "airports/park/park_airport_state.h"
#include "airports/parked/parked_live_list.h"
#include "airports/stands/parked_stand_sources.h"
#include "airports/statics/plan/seen_live_ids.h"
#include "airports/statics/plan/static_plan.h"
#include "airports/statics/plan/static_removals.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "window_state/main_window.h"
#include "window_state/window_display.h"
#include "window_state/window_requests.h"
#include "simlink/connection/sim_messages.h"
#include "traffic/creation/livery_choice.h"
#include "traffic/creation/post_creation.h"
#include "traffic/events/collision_avoidance.h"
#include "traffic/lists/coupled_check.h"
#include "traffic/lists/ghosts.h"
#include "traffic/lists/time_shift_removals.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"
#include "traffic/tick/buffered_batch.h"
#include "traffic/weather/qnh.h"

#include <fmt/format.h>

#include <filesystem>
#include <mutex>
#include <system_error>

std::vector<AiAircraft> g_liveAircraft;
std::vector<SimAircraft> g_staticAircraft;
std::deque<std::uint32_t> g_removalQueue;
std::vector<std::int32_t> g_pendingLiveIds;
std::deque<AiCreateRequest> g_pendingLiveCreates;
std::deque<AiCreateRequest> g_pendingStaticCreates;

namespace {

// Room reserved at the run's start, so that the usual numbers never reallocate.
constexpr std::size_t liveAircraftRoom = 512;
constexpr std::size_t standsRoom = 512;
constexpr std::size_t staticAircraftRoom = 256;
constexpr std::size_t simMessagesRoom = 256;
constexpr std::size_t pendingLiveIdsRoom = 64;
constexpr std::size_t removedGhostsRoom = 64;
constexpr std::size_t postCreationRoom = 128;

void lf_deleteCallsignFileQuietly()
{
    std::error_code ec;
    std::filesystem::remove(g_callsign2ObjectIdFile(), ec);
    if (ec) {
        gf_logWarning(fmt::format("{} could not be deleted: {}", g_callsign2ObjectIdFile().string(), ec.message()));
    }
}

}  // namespace

void gf_initTrafficState()
{
    g_liveAircraft.reserve(liveAircraftRoom);
    g_staticAircraft.reserve(staticAircraftRoom);
    {
        const std::lock_guard lock(g_simMessagesMutex);
        g_simMessages.reserve(simMessagesRoom);
    }
    g_pendingLiveIds.reserve(pendingLiveIdsRoom);
    g_removedGhosts.reserve(removedGhostsRoom);
    {
        const std::lock_guard lock(g_standsMutex);
        g_stands.reserve(standsRoom);
    }
    g_staticPlan.reserve(g_staticPlanRoom);
    g_staticRemovals.reserve(g_staticRemovalsRoom);
    g_postCreation.reserve(postCreationRoom);
    gf_installTimeShiftRemovals();
    gf_installParkedStandSources();
    // The throwing form: a file that cannot be deleted is the run phase's failure.
    std::filesystem::remove(g_callsign2ObjectIdFile());
}

void gf_resetTrafficState()
{
    // The park airport with its file and stands, the park-airport list, the pending
    // load, the soft-learning mark and the learned changes. The stand lock goes
    // before the traffic-buffer lock.
    gf_resetParkAirportState();
    {
        const std::lock_guard lock(g_trafficBufferMutex);
        g_rtTrafficClient.parkElevation.reset();
    }
    gf_showAircraftCounts(0, 0, 0);

    {
        const std::lock_guard lock(g_simMessagesMutex);
        g_simMessages.clear();
    }
    g_postCreation.clear();
    g_liveryTitleCache.clear();
    g_removedGhosts.clear();
    g_staticPlan.clear();
    g_staticRemovals.clear();
    g_seenLiveCallsigns.clear();
    g_seenLiveHexids.clear();
    g_pendingLiveIds.clear();
    g_removalQueue.clear();
    g_pendingLiveCreates.clear();
    g_pendingStaticCreates.clear();
    g_staticAircraft.clear();
    g_parkedLiveList.clear();
    g_coupledCheckIds.clear();
    // The next run tests the statics at the user's first position, wherever it is.
    g_userPosAtStaticCheck = LatLon{};

    const std::lock_guard lock(g_trafficBufferMutex);
    // The feed's counters go with the buffer: a restart in the middle of a batch
    // never works off records that are gone.
    gf_clearHandedOverTrafficLocked();
    lf_deleteCallsignFileQuietly();
    g_parkingControlsLocked = false;
    gf_repaintArea(WindowArea::Middle);
    g_aircraftParkSlots.clear();
    g_liveAircraft.clear();
    g_qnh = g_defaultQnhHpa;
    g_noMatchKeys.clear();
}
