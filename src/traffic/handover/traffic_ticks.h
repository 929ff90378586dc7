#pragma once
// The clock of the live traffic: ticks of 10 ms counted by the traffic tick.
// Every due tick, time window and post-creation delay is counted in it. It only
// grows, also across restarts. Written by the main loop, read by the traffic
// reader when it gives a batch its due ticks.

#include <atomic>
#include <cstdint>

// At 100 ticks a second a signed 32-bit count lasts about 248 days of flight.
extern std::atomic<std::int32_t> g_trafficTicks;

inline constexpr std::int32_t g_ticksPerSecond = 100;
// A day of ticks: no due tick or travel time reaches further ahead.
inline constexpr std::int32_t g_ticksPerDay = 24 * 60 * 60 * g_ticksPerSecond;
