// One tick along the ground curve: the position comes from the curve, and the
// heading turns towards the curve's direction (tail first in the push back)
// at the turn rate.

#include "foundation/geo.h"
#include "foundation/log.h"
#include "traffic/motion/motion_angles.h"
#include "traffic/records/ai_aircraft.h"

#include <fmt/format.h>

#include <algorithm>

void AiAircraft::curveTick()
{
    curve.t = std::min(curve.t + curve.dt, g_curveShareEnd);
    const std::optional<CurvePoint> point = curve.pointAt(curve.parameterAtShare(curve.t));
    if (!point) {
        gf_logLine(fmt::format("{} error in curve at index: {:.2F}", callsign, curve.t));
        return;
    }
    lat = point->lat;
    lon = point->lon;
    turnTowards(motionState == MotionState::pushBack ? point->heading + g_pi : point->heading);
    heading = gf_wrapHeading(heading);
}
