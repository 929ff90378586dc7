/*
 * Gives each thread its own generator, so drawing needs no lock.
 */
#include "foundation/thread_rng.h"

thread_local std::mt19937 g_threadRng{std::random_device{}()};
