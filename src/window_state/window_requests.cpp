/*
 * Defines the shared atomics with their start values: no request is pending, and the working
 * copies of the two settings hold those settings' defaults until a thread stores something else.
 */
#include "window_state/window_requests.h"

namespace {
constexpr std::int32_t defaultMaxLive = -1;      // MAX_LIVE's default: no limit
constexpr std::int32_t defaultLateralRangeNm = 40;  // LATERAL_RANGE's default
}  // namespace

// Constant initializers: these values are in place before any dynamic initializer of another
// source file runs.
std::atomic<bool> g_rereadRequest{false};
std::atomic<bool> g_flushStaticRequest{false};
std::atomic<bool> g_parkParamsChanged{false};
std::atomic<bool> g_parkTrafficOnlySwitched{false};
std::atomic<bool> g_parkingControlsLocked{false};
std::atomic<bool> g_reloadRequested{false};
std::atomic<bool> g_liveryResetPending{false};
std::atomic<bool> g_matchingDepthChanged{false};
std::atomic<bool> g_showObjectIdRequest{false};
std::atomic<bool> g_blockCallsignRequest{false};

std::atomic<std::int32_t> g_loopSeconds{0};
std::atomic<std::int32_t> g_currentMaxLive{defaultMaxLive};
std::atomic<std::int32_t> g_manualLateralRange{defaultLateralRangeNm};
std::atomic<bool> g_autoRangeAt10{false};
std::atomic<bool> g_apfLoaded{false};
