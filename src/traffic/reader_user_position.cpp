/*
 * Keeps one shared user position and copies it whole under g_trafficBufferMutex, so latitude,
 * longitude and altitude belong together.
 */
#include "traffic/reader_user_position.h"

#include "traffic/traffic_buffer_mutex.h"

namespace {
ReaderUserPosition g_position;  // under g_trafficBufferMutex
}  // namespace

void gf_setReaderUserPosition(const ReaderUserPosition& position)
{
    std::lock_guard lock(g_trafficBufferMutex);
    g_position = position;
}

ReaderUserPosition gf_readerUserPosition()
{
    std::lock_guard lock(g_trafficBufferMutex);
    return g_position;
}
