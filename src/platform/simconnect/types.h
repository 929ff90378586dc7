#pragma once
// Identifiers, enumerations and records of the simulator client API. Every
// width is fixed: the program is designed for a platform where the simulator's
// 32-bit words are "unsigned long", which is 64-bit here.

#include <cstdint>

namespace simconnect {

// The result of every call: 0 means the request was sent (or done).
using Status = std::int32_t;
inline constexpr Status ok = 0;
inline constexpr Status failed = -1;

// One client connection; Handle{} is none. A closed or stale handle is refused
// by every call instead of reaching freed memory.
enum class Handle : std::uint32_t {};

using ObjectId = std::uint32_t;
using DefinitionId = std::uint32_t;
using RequestId = std::uint32_t;
using EventId = std::uint32_t;
using GroupId = std::uint32_t;

// Object id 0 in a request or a write names the user's aircraft.
inline constexpr ObjectId userObject = 0;
// "No id": the datum id of a field without one, the group of a system event.
inline constexpr std::uint32_t unusedId = 0xFFFFFFFF;
// The highest notification group priority.
inline constexpr std::uint32_t highestGroupPriority = 1;

// How a field travels in a data block. Blocks are packed in field order, no padding.
enum class DataType : std::uint32_t {
    int32,     // 4 bytes
    int64,     // 8 bytes
    float32,   // 4 bytes
    float64,   // 8 bytes
    string32,  // 32 bytes, NUL-padded; a text of 32 characters fills it without a NUL
    string256, // 256 bytes, as string32
    stringV,   // the text and one NUL; the only field whose size varies
};

enum class Period : std::uint32_t {
    never,   // ends a periodic request of that request id
    once,
    second,  // every simulated second, the first reply on the next frame
};

// Kinds of simulation object; the values travel in object added/removed messages.
enum class ObjectType : std::uint32_t {
    user = 0,
    all = 1,
    aircraft = 2,
    helicopter = 3,
    boat = 4,
    groundVehicle = 5,
};

// Where a created AI aircraft starts. Angles in degrees, altitude in feet.
struct InitialPosition {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double pitch = 0;
    double bank = 0;
    double heading = 0;
    std::uint32_t onGround = 0;  // 1: placed on the ground, the altitude is ignored
    std::uint32_t airspeed = 0;  // knots
};

// Exception codes of the exception message. Codes that the simulator may send
// but that have no name here still arrive with their number.
enum class ExceptionCode : std::uint32_t {
    none = 0,
    unrecognizedId = 3,        // an object, definition or client event that does not exist
    versionMismatch = 5,       // the client speaks another protocol version
    nameUnrecognized = 7,      // a datum, unit or system event name the simulator does not know
    tooManyObjects = 11,       // the simulator holds its maximum of AI objects
    invalidDataSize = 19,      // a written block does not match its definition
    createObjectFailed = 22,   // an AI object could not be created (unknown or broken title)
    loadFlightPlanFailed = 23, // a flight plan file could not be loaded
    invalidForObjectType = 24, // e.g. an AI operation on the user's aircraft
};

}  // namespace simconnect
