#include "foundation/worker_throttle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

class WorkerThrottleTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        g_activeWorkers = 0;
        gf_storeHardwareThreads(std::thread::hardware_concurrency());
    }
};

TEST_F(WorkerThrottleTest, AnUnknownThreadCountStillAllowsOneWorker)
{
    gf_storeHardwareThreads(0);
    EXPECT_EQ(g_hardwareThreads.load(), 1);
    g_activeWorkers = 0;
    gf_waitForWorkerSlot();  // returns at once
    gf_storeHardwareThreads(16);
    EXPECT_EQ(g_hardwareThreads.load(), 16);
}

TEST_F(WorkerThrottleTest, SlotsAreGivenBackOnEveryWayOut)
{
    g_activeWorkers = 0;
    {
        WorkerSlot a;
        WorkerSlot b = std::move(a);  // moved: counted once
        EXPECT_EQ(g_activeWorkers.load(), 1);
        WorkerSlot c;
        c = std::move(b);  // c's own slot goes back, b's moves over
        EXPECT_EQ(g_activeWorkers.load(), 1);
    }
    EXPECT_EQ(g_activeWorkers.load(), 0);
    try {
        WorkerSlot slot;
        throw std::runtime_error("worker failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(g_activeWorkers.load(), 0);
}

namespace {

struct Tally {
    std::atomic<int> running{0};
    std::atomic<int> mostRunning{0};
    std::atomic<int> finished{0};
};

// One scan task: owns its slot for its whole life, and every third one throws.
void lf_scanOne(WorkerSlot slot, int i, Tally& tally)
{
    (void)slot;
    const int now = ++tally.running;
    int seen = tally.mostRunning.load();
    while (now > seen && !tally.mostRunning.compare_exchange_weak(seen, now)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    --tally.running;
    if (i % 3 == 0) {
        throw std::runtime_error("bad file");
    }
}

}  // namespace

// A limit of 2, workers of which some throw: the starter never hangs, and no
// more than 2 ever run at once.
TEST_F(WorkerThrottleTest, NeverMoreThanTheLimitEvenWhenWorkersThrow)
{
    gf_storeHardwareThreads(2);
    g_activeWorkers = 0;
    Tally tally;
    constexpr int workers = 12;
    for (int i = 0; i < workers; ++i) {
        gf_waitForWorkerSlot();
        std::thread([slot = WorkerSlot(), i, &tally]() mutable {
            try {
                lf_scanOne(std::move(slot), i, tally);
            } catch (const std::runtime_error&) {
            }
            ++tally.finished;
        }).detach();
    }
    while (tally.finished.load() < workers || g_activeWorkers.load() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LE(tally.mostRunning.load(), 2);
    EXPECT_EQ(g_activeWorkers.load(), 0);
}
