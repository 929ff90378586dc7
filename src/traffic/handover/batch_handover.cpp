// RtTrafficClient::handBatch: the due ticks of a decoded batch and its
// hand-over to the main loop.

#include "traffic/handover/traffic_handover.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <mutex>

namespace {

constexpr double tenthsPerSecond = 10;
constexpr double ticksPerTenth = 10;

// A due tick far outside the counter's range (a record without a data time in
// a batch that has them) saturates instead of wrapping.
std::int32_t lf_saturatedTick(double tick)
{
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(tick, lo, hi));
}

}  // namespace

void RtTrafficClient::handBatch(int delaySeconds)
{
    if (live.empty()) {
        lastDataTime = 0;
        return;
    }
    batchTimes.clear();
    for (const RtLiveRecord& r : live) {
        batchTimes.push_back(r.dataTime);
    }
    std::sort(batchTimes.begin(), batchTimes.end());
    const double median = batchTimes[batchTimes.size() / 2];
    const double base = static_cast<double>(delaySeconds) * g_ticksPerSecond + g_trafficTicks.load();
    for (RtLiveRecord& r : live) {
        const double tenths = std::trunc((r.dataTime - median) * tenthsPerSecond);
        r.point.dueTick = lf_saturatedTick(base + ticksPerTenth * tenths);
    }
    if (delaySeconds <= 0) {
        // A batch without delay is never queued behind another one.
        std::lock_guard lock(g_trafficBufferMutex);
        if (g_mainLoopRunning && g_trafficBuffer.empty()) {
            g_trafficBuffer = live;
        }
    } else {
        std::lock_guard lock(g_trafficBufferMutex);
        std::move(live.begin(), live.end(), std::back_inserter(g_delayedTraffic));
    }
    live.clear();
}
