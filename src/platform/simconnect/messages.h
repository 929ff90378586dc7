#pragma once
// The messages the simulator sends back to a client. A message is its id (the
// number the dispatch switches on) and one typed body; a message with an id that
// this layer has no body for carries an empty body.

#include "platform/simconnect/types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace simconnect {

enum class MessageId : std::uint32_t {
    none = 0,
    exception = 1,
    open = 2,
    quit = 3,
    event = 4,
    objectAddRemove = 5,
    fileName = 6,
    frame = 7,
    objectData = 8,
    objectDataByType = 9,
    objectIdAssigned = 12,  // the object id given to a creation request
};

struct ExceptionInfo {
    ExceptionCode code = ExceptionCode::none;
    std::uint32_t sendId = 0;  // packet id of the call at fault (see getLastSentPacketId)
    std::uint32_t index = 0;   // 1-based number of the argument at fault, 0 when none
};

// The first message on every connection.
struct OpenInfo {
    std::string applicationName;  // "KittyHawk" (2020), "SunRise" (2024)
    std::uint32_t applicationVersionMajor = 0;
    std::uint32_t applicationVersionMinor = 0;
    std::uint32_t applicationBuildMajor = 0;
    std::uint32_t applicationBuildMinor = 0;
};

// A system event ("Sim": data 1 while a flight runs, 0 otherwise).
struct EventInfo {
    GroupId groupId = unusedId;
    EventId eventId = 0;
    std::uint32_t data = 0;
};

// "ObjectAdded" and "ObjectRemoved".
struct ObjectAddRemoveInfo {
    EventId eventId = 0;
    ObjectId objectId = 0;
    ObjectType objectType = ObjectType::aircraft;
};

// "FlightLoaded": the flight file that was loaded.
struct FileNameInfo {
    EventId eventId = 0;
    std::string fileName;
};

// "Frame": sent on every simulator frame.
struct FrameInfo {
    EventId eventId = 0;
    float frameRate = 0;  // frames per second
    float simSpeed = 1;
};

// A data reply. Object data (id 8) is entry 1 of 1; by-type replies (id 9)
// send one message per object, numbered 1 to outOf.
struct ObjectDataInfo {
    RequestId requestId = 0;
    ObjectId objectId = 0;
    DefinitionId definitionId = 0;
    std::uint32_t entryNumber = 1;
    std::uint32_t outOf = 1;
    std::vector<std::byte> data;  // the fields of the definition, packed in order
};

struct ObjectIdAssignedInfo {
    RequestId requestId = 0;
    ObjectId objectId = 0;
};

struct Message {
    MessageId id = MessageId::none;
    std::variant<std::monostate, ExceptionInfo, OpenInfo, EventInfo, ObjectAddRemoveInfo, FileNameInfo, FrameInfo,
                 ObjectDataInfo, ObjectIdAssignedInfo>
        body;

    // The body as T, or null when the message carries another one.
    template <class T>
    const T* as() const
    {
        return std::get_if<T>(&body);
    }
};

// Called by callDispatch once per waiting message, on the calling thread.
// size: the byte count of the data block of an object-data message, else 0.
// context: the pointer given to callDispatch.
using DispatchProc = void (*)(const Message* message, std::uint32_t size, void* context);

}  // namespace simconnect
