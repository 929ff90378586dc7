#include "traffic/records/ai_aircraft.h"

// Hook (live traffic): the full intake of the motion (point tests, stopped runs,
// take-off detection, the states' own rules). Until then a point is appended and
// made due at least one tick after the last one.
void AiAircraft::addPosition(TrackPoint point)
{
    if (!stream.empty() && point.dueTick <= stream.back().dueTick) {
        point.dueTick = stream.back().dueTick + 1;
    }
    stream.push_back(point);
}

// Hook (live traffic): the motion's preparation of the stream for a re-creation.
void AiAircraft::prepareRecreation()
{
}
