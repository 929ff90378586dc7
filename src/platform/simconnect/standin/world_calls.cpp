// The client calls as the stand-in's world carries them out.

#include "platform/simconnect/standin/world.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace simconnect::standin {

namespace {

// The size test comes first because std::equal takes only the start of b and would read past its
// end if b were shorter. The characters arrive as unsigned char since std::tolower is undefined
// for negative values.
bool lf_equalNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Looks the name up in a fixed table, ignoring case, so "sim" and "SIM" both give
// SystemEvent::sim. A name outside the table gives nullopt, which subscribe answers with an
// exception message.
std::optional<SystemEvent> lf_systemEvent(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, SystemEvent>, 5> events = {{
        {"Sim", SystemEvent::sim},
        {"ObjectAdded", SystemEvent::objectAdded},
        {"ObjectRemoved", SystemEvent::objectRemoved},
        {"FlightLoaded", SystemEvent::flightLoaded},
        {"Frame", SystemEvent::frame},
    }};
    for (const auto& [n, e] : events) {
        if (lf_equalNoCase(n, name)) {
            return e;
        }
    }
    return std::nullopt;
}

}  // namespace

void World::subscribe(Connection& c, EventId eventId, std::string_view name, std::uint32_t packetId)
{
    const auto event = lf_systemEvent(name);
    if (!event) {
        // The last argument is the position of the refused argument, counted from 1 after the
        // connection: the name comes second.
        raise(c, ExceptionCode::nameUnrecognized, packetId, 2);
        return;
    }
    // An event id carries at most one subscription, so subscribing it again replaces the old one.
    // This follows the name check, so an unknown name leaves the earlier subscription in place.
    std::erase_if(c.subscriptions, [eventId](const auto& s) { return s.first == eventId; });
    c.subscriptions.emplace_back(eventId, *event);
    if (*event == SystemEvent::sim) {
        // The present state at once: how a client learns that a flight already runs.
        push(c, Message{MessageId::event, EventInfo{unusedId, eventId, flightRunning_ ? 1u : 0u}});
    }
}

void World::unsubscribe(Connection& c, EventId eventId, std::uint32_t packetId)
{
    if (std::erase_if(c.subscriptions, [eventId](const auto& s) { return s.first == eventId; }) == 0) {
        raise(c, ExceptionCode::unrecognizedId, packetId, 1);
    }
}

void World::addToDefinition(Connection& c, DefinitionId id, std::string_view datum, std::string_view unit,
                            DataType type, std::uint32_t packetId)
{
    // Datum, unit and type must resolve together. A refused field adds nothing, and an id whose
    // first field fails gets no definition at all.
    const auto field = resolveField(datum, unit, type);
    if (!field) {
        raise(c, ExceptionCode::nameUnrecognized, packetId, 2);
        return;
    }
    // The first accepted field creates the definition. Fields keep the order of the calls, and
    // since blocks are packed in field order, that order fixes the layout setData expects. A
    // repeated datum is simply added again.
    c.definitions[id].push_back(*field);
}

void World::clearDefinition(Connection& c, DefinitionId id, std::uint32_t packetId)
{
    if (c.definitions.erase(id) == 0) {
        raise(c, ExceptionCode::unrecognizedId, packetId, 1);
    }
}

void World::requestObjectData(Connection& c, RequestId requestId, DefinitionId definitionId, ObjectId objectId,
                              Period period, std::uint32_t packetId)
{
    // A request id names one request: a new one replaces it, "never" ends it.
    std::erase_if(c.objectRequests, [requestId](const ObjectRequest& r) { return r.requestId == requestId; });
    if (period == Period::never) {
        return;
    }
    // The old request of this id is already gone here, so a request refused below still ends its
    // predecessor.
    if (!c.definitions.contains(definitionId)) {
        raise(c, ExceptionCode::unrecognizedId, packetId, 2);
        return;
    }
    const ObjectState* o = findObject(objectId);
    if (o == nullptr) {
        raise(c, ExceptionCode::unrecognizedId, packetId, 3);
        return;
    }
    // Stores the id of the object that was found, which need not be the number passed in: a call
    // may name the user's aircraft by userObject.
    c.objectRequests.push_back(ObjectRequest{requestId, definitionId, o->id, period, 0, false});
}

void World::requestTypeData(Connection& c, RequestId requestId, DefinitionId definitionId,
                            std::uint32_t radiusMetres, ObjectType type, std::uint32_t packetId)
{
    if (!c.definitions.contains(definitionId)) {
        raise(c, ExceptionCode::unrecognizedId, packetId, 2);
        return;
    }
    // Nothing is replaced here, unlike in requestObjectData: two calls with the same request id
    // leave two entries.
    c.typeRequests.push_back(TypeRequest{requestId, definitionId, radiusMetres, type});
}

void World::setData(Connection& c, DefinitionId definitionId, ObjectId objectId, std::uint32_t arrayCount,
                    std::uint32_t unitSize, std::span<const std::byte> block, std::uint32_t packetId)
{
    const auto def = c.definitions.find(definitionId);
    if (def == c.definitions.end()) {
        raise(c, ExceptionCode::unrecognizedId, packetId, 1);
        return;
    }
    ObjectState* o = findObject(objectId);
    if (o == nullptr) {
        raise(c, ExceptionCode::unrecognizedId, packetId, 2);
        return;
    }
    std::size_t definitionSize = 0;
    for (const Field& f : def->second) {
        definitionSize += dataTypeSize(f.dataType);
    }
    // A count of 0 means one unit. With a float64 and an int32 field the definition takes 12
    // bytes, so counts 0 and 1 both need a 12-byte block and count 3 needs 36.
    const std::uint32_t units = std::max<std::uint32_t>(1, arrayCount);
    // The cast widens the product before multiplying, so a large count cannot wrap around in 32
    // bits and match a short block. Both sizes are checked before the object is touched, so a
    // refused write changes nothing.
    if (unitSize != definitionSize || block.size() != static_cast<std::size_t>(units) * unitSize) {
        raise(c, ExceptionCode::invalidDataSize, packetId, 5);
        return;
    }
    // Every unit goes to the one object; the last one stays.
    for (std::uint32_t u = 0; u < units; ++u) {
        applyBlock(def->second, block.subspan(static_cast<std::size_t>(u) * unitSize, unitSize), *o);
    }
    // Settling runs once, after the last unit, and so sees only the values that stay.
    if (o->isUser) {
        settleUser();
    } else {
        settleAi(*o);
    }
}

void World::mapClientEvent(Connection& c, EventId eventId, std::string_view simEventName, std::uint32_t packetId)
{
    // Only an empty name is refused; any other text is stored without a lookup. Mapping the same
    // event id again overwrites its name.
    if (simEventName.empty()) {
        raise(c, ExceptionCode::nameUnrecognized, packetId, 2);
        return;
    }
    c.clientEvents[eventId] = std::string(simEventName);
}

void World::addToGroup(Connection& c, GroupId groupId, EventId eventId, bool maskable, std::uint32_t /*packetId*/)
{
    // The group comes into being on first use, here or in setGroupPriority, so the two calls may
    // come in either order. Adding an event twice lists it twice.
    c.groups[groupId].events.emplace_back(eventId, maskable);
}

void World::setGroupPriority(Connection& c, GroupId groupId, std::uint32_t priority, std::uint32_t /*packetId*/)
{
    c.groups[groupId].priority = priority;
}

void World::transmitEvent(Connection& c, ObjectId objectId, EventId eventId, std::uint32_t data,
                          std::uint32_t packetId)
{
    ObjectState* o = findObject(objectId);
    if (o == nullptr) {
        raise(c, ExceptionCode::unrecognizedId, packetId, 1);
        return;
    }
    const auto mapped = c.clientEvents.find(eventId);
    if (mapped == c.clientEvents.end()) {
        raise(c, ExceptionCode::unrecognizedId, packetId, 2);
        return;
    }
    // Events are recorded under the simulator's name, not the client's number, so clients that map
    // different ids to one name share an entry. Sending 5 and then 7 leaves 7 as the data and
    // raises the count by 2.
    o->lastEventData[mapped->second] = data;
    ++o->eventCounts[mapped->second];
}

// Raises nothing itself: the creation is queued together with its verdict, and a failure waits in
// the queue just like a success.
void World::createAi(Connection& c, std::string_view title, std::string_view tailNumber,
                     const InitialPosition& position, RequestId requestId, std::uint32_t packetId)
{
    const bool listed = std::any_of(scenario_.failTitles.begin(), scenario_.failTitles.end(),
                                    [title](const std::string& t) { return lf_equalNoCase(t, title); });
    // Without a flight there is no world to put the aircraft into.
    const bool fails = listed || title.empty() || !flightRunning_;
    // The strings are copied because the views belong to the caller. The connection is kept as a
    // handle, not a reference, as the entry outlives this call. At frame 100 with a delay of 3
    // frames, the creation is due at frame 103.
    pendingCreations_.push_back(PendingCreation{c.handle, std::string(title), std::string(tailNumber), position,
                                                requestId, packetId, frame_ + scenario_.objectAddedAfterFrames,
                                                fails});
}

// Finds the object for the AI calls. The user's aircraft is ruled out first, so that it gets its
// own exception code. On nullptr the exception has already been raised, and callers just return.
ObjectState* World::aiTarget(Connection& c, ObjectId objectId, std::uint32_t packetId)
{
    if (isUser(objectId)) {
        raise(c, ExceptionCode::invalidForObjectType, packetId, 1);
        return nullptr;
    }
    ObjectState* o = findObject(objectId);
    if (o == nullptr) {
        raise(c, ExceptionCode::unrecognizedId, packetId, 1);
    }
    return o;
}

void World::releaseAi(Connection& c, ObjectId objectId, std::uint32_t packetId)
{
    ObjectState* o = aiTarget(c, objectId, packetId);
    if (o == nullptr) {
        return;
    }
    o->aiReleased = true;
}

void World::setFlightPlan(Connection& c, ObjectId objectId, std::string_view path, std::uint32_t packetId)
{
    ObjectState* o = aiTarget(c, objectId, packetId);
    if (o == nullptr) {
        return;
    }
    std::error_code ec;
    // The overload with an error code returns false instead of throwing when the file is missing
    // or cannot be examined. Only the file's existence and kind are checked here; its content is
    // not read.
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), ec)) {
        raise(c, ExceptionCode::loadFlightPlanFailed, packetId, 2);
        return;
    }
    o->flightPlanPath = std::string(path);
}

void World::removeAi(Connection& c, ObjectId objectId, std::uint32_t packetId)
{
    if (aiTarget(c, objectId, packetId) == nullptr) {
        return;
    }
    // Removal is only queued, so the object can still be found for a while. A second call in that
    // time must not queue it twice.
    if (std::find(pendingRemovals_.begin(), pendingRemovals_.end(), objectId) == pendingRemovals_.end()) {
        pendingRemovals_.push_back(objectId);
    }
}

}  // namespace simconnect::standin
