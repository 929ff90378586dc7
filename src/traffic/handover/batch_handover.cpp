// RtTrafficClient::handBatch: the due ticks of a decoded batch and its
// hand-over to the main loop.

#include "traffic/handover/traffic_handover.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>

namespace {

constexpr double tenthsPerSecond = 10;
constexpr double ticksPerTenth = 10;

// A due tick is kept within a day of the present tick. A record far from its
// batch's median (one without a data time in a batch that has them) is then
// still due at once, or a day ahead, and no later step on due ticks (a lead
// time, the tick after the last point) can leave the counter's range.
constexpr double dueReachTicks = g_ticksPerDay;

std::int32_t lf_dueTickNear(double tick, std::int32_t now)
{
    return static_cast<std::int32_t>(std::clamp(tick, now - dueReachTicks, now + dueReachTicks));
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
    const std::int32_t now = g_trafficTicks.load();
    const double base = static_cast<double>(delaySeconds) * g_ticksPerSecond + now;
    for (RtLiveRecord& r : live) {
        const double tenths = std::trunc((r.dataTime - median) * tenthsPerSecond);
        r.point.dueTick = lf_dueTickNear(base + ticksPerTenth * tenths, now);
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
