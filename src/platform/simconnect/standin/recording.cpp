/*
 * Keeps the client calls in a bounded queue and decides which of them an injected rule makes fail.
 * Counting and keeping are separate steps, so a call can be counted without being recorded, and
 * the counts go on when old entries are dropped.
 */
#include "platform/simconnect/standin/recording.h"

#include <cstring>

namespace simconnect::standin {

namespace {
// Indexed by CallKind, so the order must follow the enum.
constexpr std::array<std::string_view, callKindCount> lf_names = {
    "open",
    "close",
    "callDispatch",
    "getNextDispatch",
    "subscribeToSystemEvent",
    "unsubscribeFromSystemEvent",
    "addToDataDefinition",
    "clearDataDefinition",
    "requestDataOnSimObject",
    "requestDataOnSimObjectType",
    "setDataOnSimObject",
    "mapClientEventToSimEvent",
    "addClientEventToNotificationGroup",
    "setNotificationGroupPriority",
    "transmitClientEvent",
    "aiCreateNonAtcAircraft",
    "aiReleaseControl",
    "aiSetAircraftFlightPlan",
    "aiRemoveObject",
    "getLastSentPacketId",
};
}  // namespace

std::string_view callKindName(CallKind kind)
{
    return lf_names[static_cast<std::size_t>(kind)];
}

std::optional<CallKind> callKindFromName(std::string_view name)
{
    for (std::size_t i = 0; i < lf_names.size(); ++i) {
        if (lf_names[i] == name) {
            return static_cast<CallKind>(i);
        }
    }
    return std::nullopt;
}

// Copies the bytes because the block may not be aligned for doubles; 20 bytes give 2 values.
std::vector<double> RecordedCall::doubles() const
{
    std::vector<double> values(data.size() / sizeof(double));
    if (!values.empty()) {
        std::memcpy(values.data(), data.data(), values.size() * sizeof(double));
    }
    return values;
}

bool Recording::countCall(CallKind kind)
{
    const std::uint64_t number = ++counts_[static_cast<std::size_t>(kind)];
    for (const FailureRule& rule : rules_) {
        // With firstCall 3 and count 2, calls 3 and 4 fail. Testing number against firstCall first
        // keeps the unsigned subtraction from wrapping.
        if (rule.kind == kind && number >= rule.firstCall &&
            (rule.count == 0 || number - rule.firstCall < rule.count)) {
            return true;
        }
    }
    return false;
}

void Recording::add(RecordedCall call)
{
    // Without this case, a limit of 0 would pop from an empty queue.
    if (limit_ == 0) {
        ++dropped_;
        return;
    }
    if (calls_.size() >= limit_) {
        calls_.pop_front();
        ++dropped_;
    }
    calls_.push_back(std::move(call));
}

}  // namespace simconnect::standin
