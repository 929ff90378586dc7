/*
 * Sends each reply about a nearby aircraft down one of two paths. An object still listed in
 * g_newSimObjects is matched by its ATC id with a sent creation, released and frozen, and
 * announced as a created static or live aircraft. Any other object is reported as near the user if
 * it is low enough and its tail number is neither empty nor marked as static.
 */
#include "simlink/user/aircraft_around.h"

#include "foundation/log.h"
#include "foundation/program_identity.h"
#include "platform/simconnect/data_block.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_messages.h"
#include "simlink/connection/sim_queues.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

namespace sc = simconnect;

namespace {

struct AroundData {
    double aboveGroundFt = 0;
    double groundAltitudeFt = 0;
    std::int64_t onGround = 0;
    std::string atcId;
};

std::optional<AroundData> lf_read(const sc::ObjectDataInfo& reply)
{
    AroundData d;
    sc::BlockReader r(reply.data);
    // The reads follow the order of the block's fields; one failed read discards the whole reply,
    // so no half-filled record is used.
    if (!r.readFloat64(d.aboveGroundFt) || !r.readFloat64(d.groundAltitudeFt) || !r.readInt64(d.onGround) ||
        !r.readString32(d.atcId)) {
        return std::nullopt;
    }
    return d;
}

// Takes the element out; the last one moves into its place.
template <class T>
void lf_takeOut(std::vector<T>& list, typename std::vector<T>::iterator at)
{
    // The last element is just popped, not moved onto itself. The iterator must point to an
    // element, and the list's order is not kept.
    if (at != list.end() - 1) {
        *at = std::move(list.back());
    }
    list.pop_back();
}

// The key of the first sent creation with this tail number, taken out; none
// when there is none. Every key counts, 0 too: the static serials wrap to it.
std::optional<std::int32_t> lf_takeSentCreate(const std::string& atcId)
{
    if (atcId.empty()) {
        return std::nullopt;
    }
    const auto found = std::find_if(g_sentAiCreates.begin(), g_sentAiCreates.end(),
                                    [&](const SentAiCreate& s) { return s.tailNumber == atcId; });
    if (found == g_sentAiCreates.end()) {
        return std::nullopt;
    }
    // Copied before the removal, which overwrites or destroys the found element.
    const std::int32_t key = found->key;
    lf_takeOut(g_sentAiCreates, found);
    return key;
}

void lf_identifyNewObject(std::uint32_t objectId, const AroundData& d)
{
    const std::optional<std::int32_t> sent = lf_takeSentCreate(d.atcId);
    // The object has already left g_newSimObjects, so its later replies take the near-user path.
    if (!sent) {
        gf_logWarning(fmt::format("just created, but not by {}, oid: {}, callsign \"{}\" unknown", g_programName,
                                  objectId, d.atcId));
        return;
    }
    gf_releaseAndFreeze(objectId);
    const std::int32_t key = *sent;
    // Key 10000 is still static, 10001 is live. Only the live message carries the height above
    // ground.
    if (key <= g_maxStaticKey) {
        gf_postSimMessage(SimMessage{objectId, key, 0, SimMessageKind::staticCreated, 0, 0});
    } else {
        gf_postSimMessage(SimMessage{objectId, key, 0, SimMessageKind::liveCreated, 0, d.aboveGroundFt});
    }
}

}  // namespace

void gf_onAircraftAround(const sc::ObjectDataInfo& reply)
{
    if (reply.requestId != gf_simId(SimRequestId::aircraftAround) || reply.objectId <= g_userObjectId.load()) {
        return;
    }
    const std::optional<AroundData> d = lf_read(reply);
    if (!d) {
        return;
    }
    // Tested before the near-user report, so the reply that identifies a new object does not also
    // report it as near the user.
    if (const auto added = std::find(g_newSimObjects.begin(), g_newSimObjects.end(), reply.objectId);
        added != g_newSimObjects.end()) {
        lf_takeOut(g_newSimObjects, added);
        lf_identifyNewObject(reply.objectId, *d);
        return;
    }
    // Static aircraft carry tail numbers ending in "*"; they never touch down.
    if (d->aboveGroundFt <= g_nearUserMaxAboveGroundFt && !d->atcId.empty() && !d->atcId.ends_with('*')) {
        gf_postSimMessage(SimMessage{reply.objectId, static_cast<std::int32_t>(static_cast<std::uint32_t>(d->onGround)),
                                     0, SimMessageKind::aircraftNearUser, d->groundAltitudeFt, d->aboveGroundFt});
    }
}
