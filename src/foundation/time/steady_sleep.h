#pragma once
// The steady clock and the sleeps of the run phase, the main loop, the exit
// thread and the main loop's wait for a reader's answer. They go through here
// so a test can replace real time with a steady clock of its own that moves on
// as the program sleeps: a 10 ms cycle, a 3 s wait or a restart countdown then
// costs no real time at all.

#include <chrono>
#include <functional>
#include <optional>

using SteadyTime = std::chrono::steady_clock::time_point;

SteadyTime gf_steadyNow();
// Sleeps until the moment; returns at once when it has passed.
void gf_sleepUntil(SteadyTime deadline);
// Sleeps until the duration after now, the deadline saturated at the clock's largest value.
void gf_sleepFor(std::chrono::steady_clock::duration duration);
// now + duration, saturated at the clock's largest value.
SteadyTime gf_saturatedDeadline(SteadyTime now, std::chrono::steady_clock::duration duration);

// Test seam. While one is set, gf_steadyNow is a clock of the test's own that
// a sleep moves forward to its deadline (never back); a set test clock of
// clock.h moves on by the same amount. Each sleep first calls onSleep on the
// sleeping thread with the time now and the deadline, so the test can act at
// that moment (step the simulator, press the close box). realTimeDivisor > 0
// also sleeps the real time divided by it, so threads that run in real time
// (a reader, the SimConnect thread) keep up; 0 only yields.
struct TestSleeper {
    std::function<void(SteadyTime now, SteadyTime deadline)> onSleep;
    double realTimeDivisor = 0;
};
void gf_setTestSleeper(std::optional<TestSleeper> sleeper);
// Test seam: moves the test's steady clock on without sleeping, as slow work
// would (nothing while no test sleeper is set).
void gf_advanceTestSteadyClock(std::chrono::steady_clock::duration by);
