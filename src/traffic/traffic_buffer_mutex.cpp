/*
 * Defines one mutex for the whole program, constant-initialised, so static initialisers can lock
 * it.
 */
#include "traffic/traffic_buffer_mutex.h"

std::mutex g_trafficBufferMutex;
