#pragma once
// The program's only random generator: one Mersenne Twister per thread, seeded
// once per thread, on its first use, from the platform's random source. Tests
// make a thread's sequence repeatable with g_threadRng.seed(n).

#include <random>

extern thread_local std::mt19937 g_threadRng;
