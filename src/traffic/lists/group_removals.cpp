#include "traffic/lists/group_removals.h"

#include "foundation/settings/settings_catalogue.h"
#include "simlink/connection/sim_messages.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/creation/post_creation.h"
#include "traffic/events/sim_message_handler.h"

#include "traffic/records/aircraft_removal.h"
#include "traffic/records/held_stand.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {

// Takes the requests with that tail number out of the queue, the rest keeping
// their order; returns the keys of those taken.
std::vector<std::int32_t> lf_takeRequests(std::deque<AiCreateRequest>& queue, std::string_view callsign)
{
    std::vector<std::int32_t> keys;
    std::deque<AiCreateRequest> kept;
    for (AiCreateRequest& request : queue) {
        if (request.tailNumber == callsign) {
            keys.push_back(request.key);
        } else {
            kept.push_back(std::move(request));
        }
    }
    queue.swap(kept);
    return keys;
}

// Erases the aircraft, keeping the order of the others; a stand it holds is freed first.
template <class Aircraft>
void lf_erase(std::vector<Aircraft>& list, typename std::vector<Aircraft>::iterator it)
{
    gf_releaseHeldStand(*it);
    list.erase(it);
}

// Erases the first aircraft with each key.
template <class Aircraft>
void lf_eraseKeys(std::vector<Aircraft>& list, const std::vector<std::int32_t>& keys)
{
    for (const std::int32_t key : keys) {
        const auto it = std::find_if(list.begin(), list.end(), [key](const Aircraft& a) { return a.key == key; });
        if (it != list.end()) {
            lf_erase(list, it);
        }
    }
}

template <class Aircraft>
bool lf_dropPending(std::deque<AiCreateRequest>& queue, std::vector<Aircraft>& list, std::string_view callsign)
{
    const std::vector<std::int32_t> keys = lf_takeRequests(queue, callsign);
    lf_eraseKeys(list, keys);
    return !keys.empty();
}

// The walk of both removals: decides for every aircraft first, then drops the
// waiting requests of the requested ones, which erases them. A creation whose
// request is not made yet waits by its key alone (a live aircraft's id), and is
// withdrawn by it.
template <class Aircraft, class Picks>
void lf_removeGroup(std::vector<Aircraft>& list, const Picks& picks,
                    bool (*dropPending)(std::string_view callsign))
{
    struct Requested {
        std::int32_t key;
        std::string callsign;
    };
    std::vector<Requested> requested;
    for (Aircraft& a : list) {
        if (!picks(a)) {
            continue;
        }
        if (a.simStatus == SimStatus::inSim) {
            gf_removeAiAircraft(a);
        } else if (a.simStatus == SimStatus::creationRequested) {
            requested.push_back({a.key, a.callsign});
        }
    }
    for (const Requested& r : requested) {
        if (dropPending(r.callsign)) {
            continue;
        }
        const auto it = std::find_if(list.begin(), list.end(), [&r](const Aircraft& a) { return a.key == r.key; });
        if (it == list.end()) {
            continue;
        }
        if (gf_withdrawWaitingCreation(*it)) {
            lf_erase(list, it);
            continue;
        }
        // Its request has gone to the simulator: remove it on arrival.
        it->removeWhenCreated = true;
    }
}

}  // namespace

bool gf_dropPendingCreations(std::string_view callsign)
{
    return lf_dropPending(g_pendingLiveCreates, g_liveAircraft, callsign);
}

bool gf_dropPendingStaticCreations(std::string_view callsign)
{
    return lf_dropPending(g_pendingStaticCreates, g_staticAircraft, callsign);
}

void gf_removeLiveAircraft(const std::function<bool(const AiAircraft&)>& picks)
{
    lf_removeGroup(
        g_liveAircraft, [&picks](const AiAircraft& a) { return !picks || picks(a); }, &gf_dropPendingCreations);
}

void gf_removeAllStatics()
{
    lf_removeGroup(g_staticAircraft, [](const SimAircraft&) { return true; }, &gf_dropPendingStaticCreations);
}

void gf_flushStatics()
{
    gf_removeAllStatics();
    if (!g_parInitialLoadOnly.value) {
        g_parInitialLoadOnly.value = true;
        g_parInitialLoadOnly.setCheckMark();
    }
}

void gf_removeEveryAiAircraft()
{
    // The simulator's last reports, and the creations they leave half done: no
    // main loop finishes them any more, and every object the simulator made must go.
    gf_handleSimMessages();
    gf_endPostCreationForExit();
    gf_removeLiveAircraft();
    gf_removeAllStatics();
    while (!g_removalQueue.empty()) {
        gf_queueAiRemove(g_removalQueue.front());
        g_removalQueue.pop_front();
    }
}

std::size_t gf_removeLateCreations()
{
    // Collected first: the removal queue's lock is never taken under the messages' lock.
    std::vector<std::uint32_t> objects;
    gf_drainSimMessages([&objects](const SimMessage& m) {
        if ((m.kind == SimMessageKind::liveCreated || m.kind == SimMessageKind::staticCreated) && m.objectId != 0) {
            objects.push_back(m.objectId);
        }
    });
    for (const std::uint32_t id : objects) {
        gf_queueAiRemove(id);
    }
    return objects.size();
}
