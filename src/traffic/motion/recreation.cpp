// Before an aircraft is created again (its identity changed), its stream starts
// where the aircraft is now, so the new object appears there and moves on.

#include "foundation/geo.h"
#include "foundation/log.h"
#include "foundation/time/utc_time.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/stand_label.h"

#include <fmt/format.h>

void AiAircraft::prepareRecreation()
{
    if (stream.empty()) {
        return;
    }
    TrackPoint here;
    if (motionState != MotionState::parked) {
        TrackPoint& front = stream.front();
        here = front;
        here.lat = lat;
        here.lon = lon;
        here.bank = bank;
        here.bankValid = true;
        here.altitude = altitude;
        front.stopped = front.lat == lat && front.lon == lon;
    } else {
        if (stream.size() > 1) {
            gf_logLine(fmt::format("{:8}: {} {} livery change stream.size: {} !", gf_standLabel(*this), callsign,
                                   gf_utcClock(), stream.size()));
            stream.resize(1);
        }
        TrackPoint& front = stream.front();
        front.stopped = true;
        front.track = heading * g_radToDeg;
        here = front;
    }
    here.dueTick = g_trafficTicks.load() + 1;
    stream.push_front(here);
    simStatus = SimStatus::recreating;
}
