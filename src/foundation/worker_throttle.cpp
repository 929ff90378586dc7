/*
 * Limits running workers by an atomic counter: waiting only polls it, making a WorkerSlot raises
 * it, and the slot's last owner lowers it. With a limit of 8 the wait sleeps while 8 run and
 * returns at 7.
 */
#include "foundation/worker_throttle.h"

#include <algorithm>
#include <thread>

std::atomic<std::int32_t> g_activeWorkers{0};
std::atomic<std::int32_t> g_hardwareThreads{1};

void gf_storeHardwareThreads(unsigned int count)
{
    g_hardwareThreads = static_cast<std::int32_t>(std::clamp<unsigned int>(count, 1, INT32_MAX));
}

void gf_waitForWorkerSlot()
{
    while (g_activeWorkers.load() >= std::max(g_hardwareThreads.load(), 1)) {
        std::this_thread::sleep_for(g_workerSlotPollInterval);
    }
}

void gf_workerDone()
{
    --g_activeWorkers;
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
    // The source gives up its claim; otherwise both destructors would lower the count for one
    // worker.
    other.held_ = false;
}

WorkerSlot& WorkerSlot::operator=(WorkerSlot&& other) noexcept
{
    if (this != &other) {
        // The place already held here is given back first, or its count would never fall.
        if (held_) {
            gf_workerDone();
        }
        held_ = other.held_;
        other.held_ = false;
    }
    return *this;
}
