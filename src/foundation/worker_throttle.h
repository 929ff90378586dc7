#pragma once
// Keeps the scans (liveries, airports) from running more worker tasks than the
// machine has hardware threads. The single thread that starts a scan's workers
// waits for a slot, takes it, and hands it to the worker, which gives it back
// on every way out:
//
//   gf_waitForWorkerSlot();
//   std::thread([slot = WorkerSlot(), file] { scanOne(file); }).detach();

#include <atomic>
#include <chrono>
#include <cstdint>

inline constexpr std::chrono::milliseconds g_workerSlotPollInterval{1};

// Scan workers running.
extern std::atomic<std::int32_t> g_activeWorkers;
// The limit: the machine's hardware thread count, never below 1.
extern std::atomic<std::int32_t> g_hardwareThreads;

// Stores the limit; a count of 0 (unknown) counts as 1.
void gf_storeHardwareThreads(unsigned int count);
// Returns as soon as fewer workers run than the limit, testing every millisecond.
void gf_waitForWorkerSlot();
// Lowers g_activeWorkers by one.
void gf_workerDone();

// One worker's place in g_activeWorkers: counted when made, given back when the
// last owner goes (a moved-from slot gives back nothing).
class WorkerSlot {
public:
    WorkerSlot();
    ~WorkerSlot();
    WorkerSlot(WorkerSlot&& other) noexcept;
    WorkerSlot& operator=(WorkerSlot&& other) noexcept;
    WorkerSlot(const WorkerSlot&) = delete;
    WorkerSlot& operator=(const WorkerSlot&) = delete;

private:
    bool held_ = true;
};
