/*
 * Defines the shared atomic pressure, constant-initialised to 1013, which gf_applyWeatherQnh later
 * overwrites.
 */
#include "traffic/weather/qnh.h"

std::atomic<std::int32_t> g_qnh{1013};
