#pragma once
// The clock of every due tick: the traffic tick's counter, one per 10 ms cycle
// of the main loop. Written by the main-loop thread only; the traffic reader
// reads it when it hands a batch over.

#include <atomic>
#include <cstdint>

inline constexpr std::int32_t g_ticksPerSecond = 100;

extern std::atomic<std::int32_t> g_trafficTicks;
