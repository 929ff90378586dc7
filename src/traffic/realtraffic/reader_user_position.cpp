/*
 * Passes the user's position from the snapshot to the readers through one stored copy. A write
 * also moves the traffic client's refPosition within the same lock, so the range filter's centre
 * and the readers' position change together.
 */
#include "traffic/realtraffic/reader_user_position.h"

#include "simlink/user/user_aircraft.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

namespace {
ReaderUserPosition g_position;  // under g_trafficBufferMutex
}  // namespace

void gf_setReaderUserPosition(const ReaderUserPosition& position)
{
    std::lock_guard lock(g_trafficBufferMutex);
    g_position = position;
    g_rtTrafficClient.refPosition = LatLon{position.lat, position.lon};
}

void gf_copyUserPositionForReaders()
{
    gf_setReaderUserPosition({g_userSnapshot.latitude, g_userSnapshot.longitude, g_userSnapshot.altitude});
}

ReaderUserPosition gf_readerUserPosition()
{
    std::lock_guard lock(g_trafficBufferMutex);
    return g_position;
}
