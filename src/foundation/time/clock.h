#pragma once
// The program's wall clock. Everything that asks for "now" comes through here,
// so tests can set and advance the time instead of sleeping.

#include <chrono>
#include <cstdint>
#include <optional>

using SystemTime = std::chrono::system_clock::time_point;

// The present time: the system clock, or the test clock while one is set.
SystemTime gf_systemNow();
// The present time as whole seconds since 1970 (UTC).
std::int64_t gf_nowUnixSeconds();

// Test seam: fix the clock at a moment (nullopt returns to the system clock).
void gf_setTestClock(std::optional<SystemTime> now);
// Test seam: move a set test clock forward.
void gf_advanceTestClock(std::chrono::system_clock::duration by);
