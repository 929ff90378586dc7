// The client API on this machine: every call goes to the simulator stand-in,
// which records it. A back end for the real simulator would replace this file.

#include "platform/simconnect/client.h"

#include "platform/simconnect/standin/engine.h"

#include <fmt/format.h>

#include <cstring>

namespace simconnect {

namespace {

using standin::CallKind;
using standin::Connection;
using standin::Engine;
using standin::RecordedCall;
using standin::World;

// Gives the spelling used in the recorded call text. The question mark is reached only by a value
// cast from outside the enumerators.
std::string_view lf_dataTypeName(DataType type)
{
    switch (type) {
    case DataType::int32: return "int32";
    case DataType::int64: return "int64";
    case DataType::float32: return "float32";
    case DataType::float64: return "float64";
    case DataType::string32: return "string32";
    case DataType::string256: return "string256";
    case DataType::stringV: return "stringV";
    }
    return "?";
}

// Spells the period for the recorded text in the same way; the world receives the enumerator
// itself, so this spelling does not affect the request.
std::string_view lf_periodName(Period period)
{
    switch (period) {
    case Period::never: return "never";
    case Period::once: return "once";
    case Period::second: return "second";
    }
    return "?";
}

// Returns an owning string, unlike the two helpers above, because a value without a name is
// formatted as its number and a view of that temporary text would dangle.
std::string lf_objectTypeName(ObjectType type)
{
    switch (type) {
    case ObjectType::user: return "user";
    case ObjectType::all: return "all";
    case ObjectType::aircraft: return "aircraft";
    case ObjectType::helicopter: return "helicopter";
    case ObjectType::boat: return "boat";
    case ObjectType::groundVehicle: return "groundVehicle";
    }
    return fmt::format("{}", static_cast<std::uint32_t>(type));
}

// Shows the "no id" marker as a word, so a record reads "unused" instead of a bare number. It
// serves both datum ids and group ids.
std::string lf_id(std::uint32_t id)
{
    return id == unusedId ? std::string("unused") : fmt::format("{}", id);
}

// Starts a record with its kind and readable text only. Each caller then sets the id fields its
// operation has, and the others keep the defaults of RecordedCall.
RecordedCall lf_call(CallKind kind, std::string text)
{
    RecordedCall call;
    call.kind = kind;
    call.text = std::move(text);
    return call;
}

}  // namespace

// This function, close, the two dispatch calls and getLastSentPacketId go straight to the engine:
// they build no record here and do not pass through runCall.
Status open(Handle& handle, std::string_view clientName, std::uint32_t configIndex)
{
    return Engine::instance().open(handle, clientName, configIndex);
}

Status close(Handle handle)
{
    return Engine::instance().close(handle);
}

// The handler and its context are forwarded untouched, so the context must stay valid for as long
// as the handler uses it.
Status callDispatch(Handle handle, DispatchProc proc, void* context)
{
    return Engine::instance().callDispatch(handle, proc, context);
}

Status getNextDispatch(Handle handle, Message& message)
{
    return Engine::instance().getNextDispatch(handle, message);
}

// Shows the pattern of the operations below: build the record, fill in its ids, then give runCall
// the record and an action on the world. The action receives the connection and the packet number,
// which it passes on so that the world can tie its work to this call. It captures the parameters
// by reference, so it must not be kept beyond this function's return.
Status subscribeToSystemEvent(Handle handle, EventId eventId, std::string_view systemEventName)
{
    RecordedCall call = lf_call(CallKind::subscribeToSystemEvent,
                                fmt::format("subscribeToSystemEvent({}, \"{}\")", eventId, systemEventName));
    call.eventId = eventId;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.subscribe(c, eventId, systemEventName, packet);
        // The action reports ok once the world has taken the request; the world method's outcome
        // is not turned into a status here.
        return ok;
    });
}

// Names the subscription by its event id alone, so the system event's name is not needed again.
Status unsubscribeFromSystemEvent(Handle handle, EventId eventId)
{
    RecordedCall call = lf_call(CallKind::unsubscribeFromSystemEvent, fmt::format("unsubscribeFromSystemEvent({})", eventId));
    call.eventId = eventId;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.unsubscribe(c, eventId, packet);
        return ok;
    });
}

Status addToDataDefinition(Handle handle, DefinitionId definitionId, std::string_view datumName,
                           std::string_view unitName, DataType dataType, float epsilon, std::uint32_t datumId)
{
    // Epsilon and the datum id are kept in the record's text only; the world gets the names, the
    // type and the packet number. An omitted datum id is written as "unused".
    RecordedCall call = lf_call(CallKind::addToDataDefinition,
                                fmt::format("addToDataDefinition({}, \"{}\", \"{}\", {}, {}, {})", definitionId,
                                            datumName, unitName, lf_dataTypeName(dataType), epsilon, lf_id(datumId)));
    call.definitionId = definitionId;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.addToDefinition(c, definitionId, datumName, unitName, dataType, packet);
        return ok;
    });
}

Status clearDataDefinition(Handle handle, DefinitionId definitionId)
{
    // The definition id goes into the text for reading and into its own field, so it can be
    // examined without parsing the text.
    RecordedCall call = lf_call(CallKind::clearDataDefinition, fmt::format("clearDataDefinition({})", definitionId));
    call.definitionId = definitionId;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.clearDefinition(c, definitionId, packet);
        return ok;
    });
}

Status requestDataOnSimObject(Handle handle, RequestId requestId, DefinitionId definitionId, ObjectId objectId,
                              Period period, std::uint32_t flags, std::uint32_t origin, std::uint32_t interval,
                              std::uint32_t limit)
{
    // Flags, origin, interval and limit appear only in the text. The world is given the period
    // alone, so changing those four values alters the record but not the request made to the
    // world.
    RecordedCall call = lf_call(CallKind::requestDataOnSimObject,
                                fmt::format("requestDataOnSimObject({}, {}, {}, {}, {}, {}, {}, {})", requestId,
                                            definitionId, objectId, lf_periodName(period), flags, origin, interval,
                                            limit));
    call.requestId = requestId;
    call.definitionId = definitionId;
    call.objectId = objectId;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.requestObjectData(c, requestId, definitionId, objectId, period, packet);
        return ok;
    });
}

Status requestDataOnSimObjectType(Handle handle, RequestId requestId, DefinitionId definitionId,
                                  std::uint32_t radiusMetres, ObjectType objectType)
{
    // The record has the request and definition ids but no object id is set, because the request
    // addresses a type within a radius and not one object.
    RecordedCall call = lf_call(CallKind::requestDataOnSimObjectType,
                                fmt::format("requestDataOnSimObjectType({}, {}, {}, {})", requestId, definitionId,
                                            radiusMetres, lf_objectTypeName(objectType)));
    call.requestId = requestId;
    call.definitionId = definitionId;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.requestTypeData(c, requestId, definitionId, radiusMetres, objectType, packet);
        return ok;
    });
}

Status setDataOnSimObject(Handle handle, DefinitionId definitionId, ObjectId objectId, std::uint32_t flags,
                          std::uint32_t arrayCount, std::uint32_t unitSize, const void* data)
{
    RecordedCall call = lf_call(CallKind::setDataOnSimObject,
                                fmt::format("setDataOnSimObject({}, {}, {}, {}, {})", definitionId, objectId, flags,
                                            arrayCount, unitSize));
    call.definitionId = definitionId;
    call.objectId = objectId;
    // An array count of 0 means one unit: count 0 with unit size 24 gives 24 bytes, and count 3
    // gives 72. The count is widened to size_t before the multiplication, so on a 64-bit system
    // the product is not cut to 32 bits.
    const std::size_t bytes = static_cast<std::size_t>(arrayCount == 0 ? 1 : arrayCount) * unitSize;
    if (data != nullptr) {
        const auto* p = static_cast<const std::byte*>(data);
        // Copies the caller's block into the record, so the caller may change or free its memory
        // afterwards. The memory must hold at least the computed number of bytes.
        call.data.assign(p, p + bytes);
    }
    // A second copy is needed because the record, with its data, is moved into runCall before the
    // action uses the bytes. Reading call.data inside the action would depend on a moved-from
    // object.
    std::vector<std::byte> block = call.data;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        // Tested inside the action so that a null block still goes through runCall with its
        // record; the recorded data is then empty.
        if (data == nullptr) {
            return failed;  // nothing to send
        }
        // The array count is passed as given, so setData can receive 0 beside a block of one unit.
        // The flags are only in the text.
        w.setData(c, definitionId, objectId, arrayCount, unitSize, block, packet);
        return ok;
    });
}

Status mapClientEventToSimEvent(Handle handle, EventId eventId, std::string_view simEventName)
{
    // The simulator event's name is passed on unchecked, and the client event id is what later
    // group and transmit calls refer to.
    RecordedCall call = lf_call(CallKind::mapClientEventToSimEvent,
                                fmt::format("mapClientEventToSimEvent({}, \"{}\")", eventId, simEventName));
    call.eventId = eventId;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.mapClientEvent(c, eventId, simEventName, packet);
        return ok;
    });
}

Status addClientEventToNotificationGroup(Handle handle, GroupId groupId, EventId eventId, bool maskable)
{
    // Only the event id gets its own field. The group can be read from the text, and the world
    // receives both together with the maskable flag.
    RecordedCall call = lf_call(CallKind::addClientEventToNotificationGroup,
                                fmt::format("addClientEventToNotificationGroup({}, {}, {})", groupId, eventId,
                                            maskable ? "maskable" : "not maskable"));
    call.eventId = eventId;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.addToGroup(c, groupId, eventId, maskable, packet);
        return ok;
    });
}

Status setNotificationGroupPriority(Handle handle, GroupId groupId, std::uint32_t priority)
{
    // Sets no id field at all, so the text is the only place in the record that shows the group
    // and its priority.
    RecordedCall call = lf_call(CallKind::setNotificationGroupPriority,
                                fmt::format("setNotificationGroupPriority({}, {})", groupId, priority));
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.setGroupPriority(c, groupId, priority, packet);
        return ok;
    });
}

Status transmitClientEvent(Handle handle, ObjectId objectId, EventId eventId, std::uint32_t data, GroupId groupId,
                           std::uint32_t flags)
{
    // The group id and flags are recorded as text but not handed to the world, which gets the
    // target object, the event and its data value. A group given as unusedId is shown as "unused".
    RecordedCall call = lf_call(CallKind::transmitClientEvent,
                                fmt::format("transmitClientEvent({}, {}, {}, {}, {})", objectId, eventId, data,
                                            lf_id(groupId), flags));
    call.objectId = objectId;
    call.eventId = eventId;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.transmitEvent(c, objectId, eventId, data, packet);
        return ok;
    });
}

Status aiCreateNonAtcAircraft(Handle handle, std::string_view title, std::string_view tailNumber,
                              const InitialPosition& position, RequestId requestId)
{
    // The text lists the position in a fixed order: latitude, longitude, altitude, pitch, bank,
    // heading, on-ground, airspeed, then the request id. No object id is set, since the caller has
    // none before the aircraft exists.
    RecordedCall call = lf_call(
        CallKind::aiCreateNonAtcAircraft,
        fmt::format("aiCreateNonAtcAircraft(\"{}\", \"{}\", {}, {}, {}, {}, {}, {}, {}, {}, {})", title, tailNumber,
                    position.latitude, position.longitude, position.altitude, position.pitch, position.bank,
                    position.heading, position.onGround, position.airspeed, requestId));
    call.requestId = requestId;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.createAi(c, title, tailNumber, position, requestId, packet);
        return ok;
    });
}

Status aiReleaseControl(Handle handle, ObjectId objectId, RequestId requestId)
{
    // The request id stays in the record; the world needs only the object to release it. The same
    // holds for the flight plan and removal calls below.
    RecordedCall call = lf_call(CallKind::aiReleaseControl, fmt::format("aiReleaseControl({}, {})", objectId, requestId));
    call.objectId = objectId;
    call.requestId = requestId;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.releaseAi(c, objectId, packet);
        return ok;
    });
}

Status aiSetAircraftFlightPlan(Handle handle, ObjectId objectId, std::string_view flightPlanPath, RequestId requestId)
{
    // The path is forwarded as text; this function neither opens the file nor checks that it
    // exists.
    RecordedCall call = lf_call(CallKind::aiSetAircraftFlightPlan,
                                fmt::format("aiSetAircraftFlightPlan({}, \"{}\", {})", objectId, flightPlanPath,
                                            requestId));
    call.objectId = objectId;
    call.requestId = requestId;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.setFlightPlan(c, objectId, flightPlanPath, packet);
        return ok;
    });
}

Status aiRemoveObject(Handle handle, ObjectId objectId, RequestId requestId)
{
    // An ok here means that the request was passed on, not that the object is gone, so callers
    // should keep treating its id as live until the removal event arrives.
    RecordedCall call = lf_call(CallKind::aiRemoveObject, fmt::format("aiRemoveObject({}, {})", objectId, requestId));
    call.objectId = objectId;
    call.requestId = requestId;
    return Engine::instance().runCall(std::move(call), handle, [&](World& w, Connection& c, std::uint32_t packet) {
        w.removeAi(c, objectId, packet);
        return ok;
    });
}

// Ask directly after the call of interest to match a later exception message to it: another call
// on the same connection, even from a different thread, replaces the number.
Status getLastSentPacketId(Handle handle, std::uint32_t& packetId)
{
    return Engine::instance().getLastSentPacketId(handle, packetId);
}

}  // namespace simconnect
