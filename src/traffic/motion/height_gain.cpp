#include "traffic/motion/height_gain.h"

#include "traffic/motion/motion_constants.h"

#include <algorithm>

bool gf_clearlyAboveAirborneEnd(const std::deque<TrackPoint>& stream, double altitudeFt)
{
    if (stream.empty() || !stream.back().airborne) {
        return false;
    }
    double lowestFt = stream.back().altitude;
    for (auto p = stream.rbegin(); p != stream.rend() && p->airborne; ++p) {
        lowestFt = std::min(lowestFt, p->altitude);
    }
    return altitudeFt - lowestFt >= g_clearClimbGainFt;
}
