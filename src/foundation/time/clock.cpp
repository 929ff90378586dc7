/*
 * Answers requests for the wall time from one atomic value: the real clock while it holds notSet,
 * otherwise the moment stored there. Setting and advancing write that same value, so threads see a
 * change without a lock.
 */
#include "foundation/time/clock.h"

#include <atomic>

namespace {
// Test clock as nanoseconds since 1970; INT64_MIN means "not set".
constexpr std::int64_t notSet = INT64_MIN;
std::atomic<std::int64_t> g_testClockNs{notSet};
}  // namespace

SystemTime gf_systemNow()
{
    const std::int64_t ns = g_testClockNs.load(std::memory_order_relaxed);
    if (ns == notSet) {
        return std::chrono::system_clock::now();
    }
    return SystemTime(std::chrono::duration_cast<SystemTime::duration>(std::chrono::nanoseconds(ns)));
}

std::int64_t gf_nowUnixSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(gf_systemNow().time_since_epoch()).count();
}

void gf_setTestClock(std::optional<SystemTime> now)
{
    if (!now) {
        g_testClockNs.store(notSet);
        return;
    }
    g_testClockNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(now->time_since_epoch()).count());
}

void gf_advanceTestClock(std::chrono::system_clock::duration by)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(by).count();
    std::int64_t cur = g_testClockNs.load();
    // A failed exchange reloads cur, so a concurrent advance is not lost and a clock unset
    // meanwhile stays unset.
    while (cur != notSet && !g_testClockNs.compare_exchange_weak(cur, cur + ns)) {
    }
}
