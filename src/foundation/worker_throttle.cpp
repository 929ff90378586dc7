#include "foundation/worker_throttle.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

std::atomic<std::int32_t> g_activeWorkers{0};
std::atomic<std::int32_t> g_hardwareThreads{1};

namespace {

// A worker that ends wakes the waiting starter at once: a file takes far less
// than the poll interval to scan, so waiting out the interval would leave the
// workers idle most of the time. The poll stays as the fallback for a count
// changed without gf_workerDone.
std::mutex g_slotMutex;
std::condition_variable g_slotFreed;

}  // namespace

void gf_storeHardwareThreads(unsigned int count)
{
    g_hardwareThreads = static_cast<std::int32_t>(std::clamp<unsigned int>(count, 1, INT32_MAX));
}

void gf_waitForWorkerSlot()
{
    const auto slotFree = [] { return g_activeWorkers.load() < std::max(g_hardwareThreads.load(), 1); };
    std::unique_lock lock(g_slotMutex);
    while (!slotFree()) {
        g_slotFreed.wait_for(lock, g_workerSlotPollInterval);
    }
}

void gf_workerDone()
{
    {
        // Under the lock, so the starter cannot test the count and then miss the wake-up.
        const std::lock_guard lock(g_slotMutex);
        --g_activeWorkers;
    }
    g_slotFreed.notify_all();
}

WorkerSlot::WorkerSlot()
{
    ++g_activeWorkers;
}

WorkerSlot::~WorkerSlot()
{
    if (held_) {
        gf_workerDone();
    }
}

WorkerSlot::WorkerSlot(WorkerSlot&& other) noexcept : held_(other.held_)
{
    other.held_ = false;
}

WorkerSlot& WorkerSlot::operator=(WorkerSlot&& other) noexcept
{
    if (this != &other) {
        if (held_) {
            gf_workerDone();
        }
        held_ = other.held_;
        other.held_ = false;
    }
    return *this;
}
