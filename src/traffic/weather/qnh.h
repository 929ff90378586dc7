#pragma once
// The program's QNH for the landing code, published by the weather reader.

#include <atomic>
#include <cstdint>

extern std::atomic<std::int32_t> g_qnh;  // hPa, 1013 until the first reading
