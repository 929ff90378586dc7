#include "traffic/tick/buffered_batch.h"

#include "traffic/handover/traffic_handover.h"
#include "traffic/intake/live_intake.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

#include <mutex>

std::int64_t g_bufferTicks = 0;
std::int64_t g_bufferLeft = 0;
bool g_bufferTwoPerTick = false;

namespace {

// Takes the record at the back into intake; false when the buffer is empty
// (the count is then given up, so no later tick reads an empty buffer).
bool lf_takeOne()
{
    if (g_trafficBuffer.empty()) {
        g_bufferLeft = 0;
        return false;
    }
    gf_intakeRecord(g_trafficBuffer.back());
    g_trafficBuffer.pop_back();
    --g_bufferLeft;
    return true;
}

}  // namespace

void gf_feedBufferedBatch()
{
    const std::lock_guard lock(g_trafficBufferMutex);
    ++g_bufferTicks;
    if (g_bufferLeft > 0) {
        if (lf_takeOne() && g_bufferTwoPerTick && g_bufferLeft > 0) {
            lf_takeOne();
        }
        return;
    }
    if (g_bufferTicks > g_bufferStartAfterTicks && g_bufferTicks % g_bufferStartCheckTicks == 0 &&
        !g_trafficBuffer.empty()) {
        g_bufferLeft = static_cast<std::int64_t>(g_trafficBuffer.size());
        g_bufferTwoPerTick = g_bufferLeft > g_bufferTwoPerTickAbove;
        g_bufferTicks = 0;
    }
}

void gf_clearHandedOverTrafficLocked()
{
    g_trafficBuffer.clear();
    g_delayedTraffic.clear();
    g_bufferTicks = 0;
    g_bufferLeft = 0;
    g_bufferTwoPerTick = false;
}
