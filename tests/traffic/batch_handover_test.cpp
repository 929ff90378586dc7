/*
 * Checks how a batch of live traffic records passes from the receiving client to the main loop.
 * Each test fills the client's live list and calls handBatch with a delay in seconds. With a delay
 * the records go to a queue that gf_takeDelayedTraffic empties later; without one they go straight
 * into the traffic buffer, if the loop can take them. On the way each record gets a due tick,
 * counted from the current tick and its distance from the median data time. Queue and buffer are
 * shared and are read under one mutex.
 */
#include "traffic/handover/traffic_handover.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/intake/live_intake.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

// Every test starts with the traffic reset, the main loop marked as running and the tick counter
// at 0, as these are globals that a test changes.
class BatchHandoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gf_resetRtTraffic();
        gf_setMainLoopRunning(true);
        g_trafficTicks = 0;
    }

    // A batch of records with these data times, hex ids 0x10001 on.
    static void fill(const std::vector<double>& times)
    {
        // Numbering starts afresh with each call, so two batches share their first ids.
        std::uint32_t hexid = 0x10001;
        for (const double t : times) {
            RtLiveRecord r;
            r.hexid = hexid++;
            r.dataTime = t;
            g_rtTrafficClient.live.push_back(r);
        }
    }

    static std::vector<std::int32_t> dueTicksOf(const std::vector<RtLiveRecord>& records)
    {
        std::vector<std::int32_t> ticks;
        for (const RtLiveRecord& r : records) {
            ticks.push_back(r.point.dueTick);
        }
        return ticks;
    }

    static std::vector<RtLiveRecord> delayed()
    {
        // Returns a copy, so the caller can look at it without holding the lock.
        std::lock_guard lock(g_trafficBufferMutex);
        return {g_delayedTraffic.begin(), g_delayedTraffic.end()};
    }
};

}  // namespace

TEST_F(BatchHandoverTest, DueTicksKeepTheTenthsAroundTheMedian)
{
    // A tick is a hundredth of a second, so a day has 8,640,000.
    constexpr std::int32_t dayTicks = 24 * 60 * 60 * 100;
    struct Case {
        const char* name;
        std::vector<double> times;
        int delay;
        std::int32_t ticks;
        std::vector<std::int32_t> due;
    };
    // The median record is due at the current tick plus the delay: 7 + 30 * 100 = 3007. The others
    // keep their distance to it, cut to whole tenths of a second towards zero: 0.75 s becomes 70
    // ticks, 0.05 s becomes 0. The records stay in their given order, although the median is found
    // by sorted time. The limit of a day is counted from the current tick, without the delay.
    const Case cases[] = {
        {"one record", {100.0}, 30, 7, {3007}},
        {"odd count: the middle", {100.0, 100.5, 101.25}, 6, 0, {600 - 50, 600, 600 + 70}},
        {"even count: the upper middle", {102.0, 100.0}, 12, 0, {1200, 1200 - 200}},
        {"1.27 s after the median, 0.05 s before it", {10.0, 11.27, 9.95}, 18, 5, {1805, 1805 + 120, 1805}},
        {"unsorted, with equal times", {5.0, 3.0, 5.0, 4.0}, 24, 100, {2500, 2500 - 200, 2500, 2500 - 100}},
        // A record without a data time in a batch that has them is due at once (a day
        // back), one far after the median a day ahead: never near the counter's ends.
        {"a time of 0 among real ones", {1748779200.5, 0.0, 1748779201.0}, 30, 1000,
         {4000, 1000 - dayTicks, 4000 + 50}},
        {"a time far after the median", {1748779200.0, 4102444800.0, 1748779200.5}, 30, 1000,
         {4000 - 50, 1000 + dayTicks, 4000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(g_trafficBufferMutex);
            // Nothing takes the queue between cases, so the records of the last case must go
            // first.
            g_delayedTraffic.clear();
        }
        g_trafficTicks = c.ticks;
        fill(c.times);
        g_rtTrafficClient.handBatch(c.delay);
        EXPECT_TRUE(g_rtTrafficClient.live.empty()) << "live is emptied";
        EXPECT_EQ(dueTicksOf(delayed()), c.due);
    }
}

TEST_F(BatchHandoverTest, AnEmptyBatchClearsTheDataTimeAndHandsNothingOver)
{
    g_rtTrafficClient.lastDataTime = 1748779200.0;
    g_rtTrafficClient.handBatch(30);
    g_rtTrafficClient.handBatch(0);
    EXPECT_EQ(g_rtTrafficClient.lastDataTime.load(), 0.0);
    EXPECT_TRUE(delayed().empty());
    // delayed() locks this same mutex, so it is called before the lock is taken here.
    std::lock_guard lock(g_trafficBufferMutex);
    EXPECT_TRUE(g_trafficBuffer.empty());
}

// A batch without delay is placed or dropped, never kept for later: in the two refused cases the
// live list is emptied all the same.
TEST_F(BatchHandoverTest, ABatchWithoutDelayGoesOnlyIntoAnEmptyBufferOfARunningLoop)
{
    struct Case {
        const char* name;
        bool running;
        bool bufferBusy;
        bool placed;
    };
    const Case cases[] = {
        {"running, buffer empty", true, false, true},
        {"running, buffer busy", true, true, false},
        {"not running", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gf_setMainLoopRunning(c.running);
        {
            std::lock_guard lock(g_trafficBufferMutex);
            g_trafficBuffer.clear();
            if (c.bufferBusy) {
                g_trafficBuffer.push_back(RtLiveRecord{});
            }
        }
        g_trafficTicks = 40;
        fill({7.0, 7.5});
        g_rtTrafficClient.handBatch(0);
        EXPECT_TRUE(g_rtTrafficClient.live.empty());
        EXPECT_TRUE(delayed().empty()) << "never queued behind another batch";
        std::lock_guard lock(g_trafficBufferMutex);
        if (c.placed) {
            ASSERT_EQ(g_trafficBuffer.size(), 2U);
            // With two records the later one is the median and due now, at 40; the other is half a
            // second earlier, at -10.
            EXPECT_EQ(dueTicksOf(g_trafficBuffer), (std::vector<std::int32_t>{40 - 50, 40}));
        } else {
            EXPECT_EQ(g_trafficBuffer.size(), c.bufferBusy ? 1U : 0U);
        }
    }
}

TEST_F(BatchHandoverTest, TwoDelayedBatchesAreTakenInOneCycleInTheirOrder)
{
    // The intake count runs on from test to test, so just the difference is compared.
    const std::int64_t before = gf_intakeCount();
    fill({1.0, 2.0});
    g_rtTrafficClient.handBatch(6);
    fill({3.0});
    g_rtTrafficClient.handBatch(30);
    std::vector<std::uint32_t> order;
    for (const RtLiveRecord& r : delayed()) {
        order.push_back(r.hexid);
    }
    // The third id is the first of the second batch, which stands behind the earlier one.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{0x10001, 0x10002, 0x10001}));
    // The second batch was handed over while the main loop was not running: queued all the same.
    gf_setMainLoopRunning(false);
    fill({4.0});
    g_rtTrafficClient.handBatch(12);
    gf_takeDelayedTraffic();
    // All four are taken at tick 0, although their due ticks lie ahead: taking the queue does not
    // wait for them.
    EXPECT_EQ(gf_intakeCount() - before, 4);
    EXPECT_TRUE(delayed().empty());
    // A second call finds the queue empty and must not count the records again.
    gf_takeDelayedTraffic();
    EXPECT_EQ(gf_intakeCount() - before, 4);
}
