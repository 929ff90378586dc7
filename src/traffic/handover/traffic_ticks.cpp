/*
 * Defines the one atomic tick counter, which starts at zero.
 */
#include "traffic/handover/traffic_ticks.h"

std::atomic<std::int32_t> g_trafficTicks{0};
