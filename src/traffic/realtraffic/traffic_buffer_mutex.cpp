/*
 * Provides the single definition of the lock the header declares extern.
 */
#include "traffic/realtraffic/traffic_buffer_mutex.h"

std::mutex g_trafficBufferMutex;
