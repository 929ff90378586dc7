#include "traffic/decoding/live_decode_inputs.h"

#include "airports/park/park_airport_state.h"
#include "foundation/settings/lateral_range.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/window_requests.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

#include <mutex>

void gf_setTrafficParkElevation(std::optional<double> elevationFt)
{
    std::lock_guard lock(g_trafficBufferMutex);
    g_rtTrafficClient.parkElevation = elevationFt;
}

AirportInfo gf_parkAirportCopy()
{
    std::lock_guard lock(g_standsMutex);
    return g_parkAirport;
}

void RtTrafficClient::takeDecodeInputs()
{
    LiveDecodeInputs in;
    {
        std::lock_guard lock(g_trafficBufferMutex);
        in.refPosition = refPosition;
        in.parkElevation = parkElevation;
    }
    // The stand lock on its own: it is never taken inside the traffic-buffer lock.
    in.parkAirport = gf_parkAirportCopy();
    in.rangeNm = g_lateralRangeNm.load();
    in.qnh = qnh.load();
    in.apfLoaded = g_apfLoaded.load();
    in.autoRangeAt10 = g_autoRangeAt10.load();
    // The text-settings lock is a leaf: taken on its own.
    in.blockCallsign = g_parBlockCallsign.valueCopy();
    decodeInputs = std::move(in);
}
