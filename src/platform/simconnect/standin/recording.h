#pragma once
// The stand-in's record of every client call, and the failures a test or a
// scenario injects into them. Not locked itself: the stand-in's lock guards it.

#include "platform/simconnect/types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace simconnect::standin {

enum class CallKind : std::uint8_t {
    open,
    close,
    callDispatch,
    getNextDispatch,
    subscribeToSystemEvent,
    unsubscribeFromSystemEvent,
    addToDataDefinition,
    clearDataDefinition,
    requestDataOnSimObject,
    requestDataOnSimObjectType,
    setDataOnSimObject,
    mapClientEventToSimEvent,
    addClientEventToNotificationGroup,
    setNotificationGroupPriority,
    transmitClientEvent,
    aiCreateNonAtcAircraft,
    aiReleaseControl,
    aiSetAircraftFlightPlan,
    aiRemoveObject,
    getLastSentPacketId,
};
inline constexpr std::size_t callKindCount = static_cast<std::size_t>(CallKind::getLastSentPacketId) + 1;

// The call's name as in the client API ("requestDataOnSimObject").
std::string_view callKindName(CallKind kind);
std::optional<CallKind> callKindFromName(std::string_view name);

struct RecordedCall {
    CallKind kind = CallKind::open;
    std::uint32_t handle = 0;
    std::string text;              // "name(arguments)", e.g. "subscribeToSystemEvent(201, \"Sim\")"
    Status result = ok;
    std::uint32_t packetId = 0;    // 0 when nothing was sent
    std::uint64_t frame = 0;       // frames the simulator had run when the call came
    double simSeconds = 0;         // simulated time when the call came
    // The call's ids; 0 where it has none.
    ObjectId objectId = 0;
    DefinitionId definitionId = 0;
    RequestId requestId = 0;
    EventId eventId = 0;
    std::vector<std::byte> data;   // the block of a write

    // The block read as doubles (a trailing part shorter than 8 bytes is left out).
    std::vector<double> doubles() const;
};

// Fails calls firstCall, firstCall + 1, ... of a kind, counted from 1 since the
// stand-in started; count 0 fails every call from firstCall on.
struct FailureRule {
    CallKind kind = CallKind::open;
    std::uint64_t firstCall = 1;
    std::uint64_t count = 1;
};

class Recording {
public:
    explicit Recording(std::size_t limit) : limit_(limit) {}

    // Counts one call of the kind; true when an injected failure takes it.
    bool countCall(CallKind kind);
    // Keeps the call; the oldest is dropped once the limit is reached.
    void add(RecordedCall call);

    std::vector<RecordedCall> calls() const { return {calls_.begin(), calls_.end()}; }
    std::uint64_t count(CallKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
    std::uint64_t dropped() const { return dropped_; }
    void clearCalls() { calls_.clear(); }

    void injectFailure(const FailureRule& rule) { rules_.push_back(rule); }
    void clearFailures() { rules_.clear(); }

private:
    std::size_t limit_;
    std::deque<RecordedCall> calls_;
    std::array<std::uint64_t, callKindCount> counts_{};
    std::uint64_t dropped_ = 0;
    std::vector<FailureRule> rules_;
};

}  // namespace simconnect::standin
