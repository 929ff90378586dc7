#pragma once
// The simulator client API: the operations the program uses to talk to the
// flight simulator. On this machine the simulator stand-in answers them
// (src/platform/simconnect/standin/); the program does not know which
// simulator it talks to.
//
// Threads: every call may come from any thread. Replies arrive as messages,
// handed out by callDispatch or getNextDispatch on the thread that calls them;
// no lock of this layer is held while a DispatchProc runs, so a handler may
// call any operation here.
//
// Unless said otherwise a call returns ok when its request was sent. What goes
// wrong later in the simulator (an unknown object, a title that cannot be
// created) comes back as an exception message naming the call's packet id.

#include "platform/simconnect/messages.h"
#include "platform/simconnect/types.h"

#include <string_view>

namespace simconnect {

// Connects under a client name; writes the handle when ok. The first message on
// the new connection is the open reply. Fails while no simulator runs.
Status open(Handle& handle, std::string_view clientName, std::uint32_t configIndex = 0);
Status close(Handle handle);

// Hands every message waiting at the call to proc, one by one, and returns.
// An exception thrown by proc leaves the messages after it waiting.
Status callDispatch(Handle handle, DispatchProc proc, void* context);
// Takes the next waiting message; failed when none waits.
Status getNextDispatch(Handle handle, Message& message);

// System events: "Sim", "ObjectAdded", "ObjectRemoved", "FlightLoaded", "Frame".
// "Sim" answers at once with the present state.
Status subscribeToSystemEvent(Handle handle, EventId eventId, std::string_view systemEventName);
Status unsubscribeFromSystemEvent(Handle handle, EventId eventId);

// Adds one field to a data definition (created by its first field). An empty
// unit for texts; datumId unusedId for none.
Status addToDataDefinition(Handle handle, DefinitionId definitionId, std::string_view datumName,
                           std::string_view unitName, DataType dataType, float epsilon = 0,
                           std::uint32_t datumId = unusedId);
Status clearDataDefinition(Handle handle, DefinitionId definitionId);

// Data of one object (userObject for the user's aircraft), once or periodically.
Status requestDataOnSimObject(Handle handle, RequestId requestId, DefinitionId definitionId, ObjectId objectId,
                              Period period, std::uint32_t flags = 0, std::uint32_t origin = 0,
                              std::uint32_t interval = 0, std::uint32_t limit = 0);
// Data of every object of a type within a radius of the user's aircraft, one
// message per object (the user's aircraft included).
Status requestDataOnSimObjectType(Handle handle, RequestId requestId, DefinitionId definitionId,
                                  std::uint32_t radiusMetres, ObjectType objectType);

// Writes the fields of a definition into an object. The block is arrayCount
// units (0 counts as 1) of unitSize bytes, read from data during the call.
Status setDataOnSimObject(Handle handle, DefinitionId definitionId, ObjectId objectId, std::uint32_t flags,
                          std::uint32_t arrayCount, std::uint32_t unitSize, const void* data);

// Client events: a client event id mapped to a simulator event by name, put in
// notification groups, and sent to an object.
Status mapClientEventToSimEvent(Handle handle, EventId eventId, std::string_view simEventName);
Status addClientEventToNotificationGroup(Handle handle, GroupId groupId, EventId eventId, bool maskable);
Status setNotificationGroupPriority(Handle handle, GroupId groupId, std::uint32_t priority);
Status transmitClientEvent(Handle handle, ObjectId objectId, EventId eventId, std::uint32_t data, GroupId groupId,
                           std::uint32_t flags);

// AI aircraft outside air traffic control. The created object is announced by
// "ObjectAdded" on a later frame; its tail number is its ATC id.
Status aiCreateNonAtcAircraft(Handle handle, std::string_view title, std::string_view tailNumber,
                              const InitialPosition& position, RequestId requestId);
Status aiReleaseControl(Handle handle, ObjectId objectId, RequestId requestId);
Status aiSetAircraftFlightPlan(Handle handle, ObjectId objectId, std::string_view flightPlanPath,
                               RequestId requestId);
// The removal is announced by "ObjectRemoved" on a later frame.
Status aiRemoveObject(Handle handle, ObjectId objectId, RequestId requestId);

// The packet id of the last call sent on the connection.
Status getLastSentPacketId(Handle handle, std::uint32_t& packetId);

}  // namespace simconnect
