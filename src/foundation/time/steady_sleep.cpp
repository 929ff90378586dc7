/*
 * Routes waiting and steady time to the real clock or, while a test sleeper is set, to a counter
 * in a shared state. A sleep fetches that state once and keeps its reference to the end. In a test
 * it runs the callback, moves the counter, then moves the wall clock by the same distance.
 */
#include "foundation/time/steady_sleep.h"

#include "foundation/time/clock.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Duration = std::chrono::steady_clock::duration;

struct TestState {
    TestSleeper sleeper;
    std::atomic<Duration::rep> nowTicks{0};  // the test's steady time since the clock's epoch
};

// Replaced only while no program thread sleeps (a test's set-up and tear-down);
// a sleeping thread keeps its own reference.
std::mutex g_testMutex;
std::shared_ptr<TestState> g_test;

// The lock covers just the copying of the pointer and is released before onSleep runs, so the
// callback may read or advance the clock.
std::shared_ptr<TestState> lf_testState()
{
    const std::lock_guard lock(g_testMutex);
    return g_test;
}

// Moves the test's clock forward to the deadline; returns how far it moved.
Duration lf_advanceTo(TestState& state, SteadyTime deadline)
{
    const Duration::rep target = deadline.time_since_epoch().count();
    Duration::rep current = state.nowTicks.load();
    // A successful exchange leaves current at the old value, which the distance below needs; a
    // failed one reloads it, and a counter already at or past the target gives zero.
    while (current < target && !state.nowTicks.compare_exchange_weak(current, target)) {
    }
    return current < target ? Duration(target - current) : Duration::zero();
}

}  // namespace

SteadyTime gf_saturatedDeadline(SteadyTime now, Duration duration)
{
    // Subtracting from the maximum tests for overflow without causing it.
    if (duration > Duration::zero() && now > SteadyTime::max() - duration) {
        return SteadyTime::max();
    }
    return now + duration;
}

SteadyTime gf_steadyNow()
{
    if (const auto state = lf_testState()) {
        return SteadyTime(Duration(state->nowTicks.load()));
    }
    return std::chrono::steady_clock::now();
}

void gf_sleepUntil(SteadyTime deadline)
{
    const auto state = lf_testState();
    if (!state) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    const SteadyTime now(Duration(state->nowTicks.load()));
    if (state->sleeper.onSleep) {
        state->sleeper.onSleep(now, deadline);
    }
    // Measured after the callback: for a sleep from 100 to 110 whose callback advances the clock
    // by 4, 6 remain, so the wall clock gains 10 in all.
    const Duration moved = lf_advanceTo(*state, deadline);
    gf_advanceTestClock(std::chrono::duration_cast<std::chrono::system_clock::duration>(moved));
    const double divisor = state->sleeper.realTimeDivisor;
    // now predates the callback, so the real wait covers the whole span: 3 s with divisor 100
    // sleeps 30 ms.
    if (divisor > 0 && deadline > now) {
        std::this_thread::sleep_for(std::chrono::duration_cast<Duration>((deadline - now) / divisor));
    } else {
        std::this_thread::yield();
    }
}

void gf_sleepFor(Duration duration)
{
    gf_sleepUntil(gf_saturatedDeadline(gf_steadyNow(), duration));
}

void gf_setTestSleeper(std::optional<TestSleeper> sleeper)
{
    std::shared_ptr<TestState> state;
    if (sleeper) {
        state = std::make_shared<TestState>();
        state->sleeper = std::move(*sleeper);
        // Start where real time is, so deadlines computed before the switch stay sensible.
        state->nowTicks = std::chrono::steady_clock::now().time_since_epoch().count();
    }
    const std::lock_guard lock(g_testMutex);
    g_test = std::move(state);
}

void gf_advanceTestSteadyClock(Duration by)
{
    if (const auto state = lf_testState()) {
        const Duration moved = lf_advanceTo(*state, SteadyTime(Duration(state->nowTicks.load())) + by);
        gf_advanceTestClock(std::chrono::duration_cast<std::chrono::system_clock::duration>(moved));
    }
}
