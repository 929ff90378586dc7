// Leaving a stand: which received positions of an aircraft on its stand (or
// taxiing to it) count, when it starts to leave, and what the stand and the
// learning are told when it does.

#include "airports/learning/option_learning.h"
#include "airports/learning/park_slots.h"
#include "foundation/geo.h"
#include "foundation/time/system_ticks.h"
#include "foundation/time/week_slot.h"
#include "liveries/aircraft_types.h"
#include "traffic/ground/ground_constants.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/records/held_stand.h"

namespace {

// A landed aircraft that moves again this soon after its data ended was towed, not flown in (ticks; none: never).
std::int32_t lf_towedWithinTicks(std::int32_t category)
{
    switch (category) {
        case g_categoryHeavy:
            return g_towedHeavyTicks;
        case g_categoryLarge:
            return g_towedLargeTicks;
        case g_categoryBuzjet:
            return g_towedBizjetTicks;
        default:
            return 0;
    }
}

}  // namespace

bool AiAircraft::checkStandPoint(TrackPoint& point)
{
    moving = true;
    const double d = gf_distanceNm(LatLon{standLat, standLon}, LatLon{point.lat, point.lon});
    const double jitterNm =
        previousMotionState == MotionState::taxiToStand ? g_standJitterAfterTaxiNm : g_standJitterNm;
    if (d <= jitterNm) {
        parkedSince = gf_systemTicksNow();
        if (standDistanceLast == 0) {
            standDistanceFirst = d;
            standDistanceLast = d;
            awayCount = 0;
            leavingStand = false;
            return false;
        }
        if (d < standDistanceLast + g_standStepNm) {
            if (d <= standDistanceLast - g_standStepNm) {
                awayCount = 0;
            }
            leavingStand = false;
            return false;
        }
        // At least 3 m farther out than the last counted position.
        ++awayCount;
        standDistanceLast = d;
        const double away = d - standDistanceFirst;
        if (!((awayCount >= g_awaySteps && away >= halfSpan / 2) || away > halfSpan)) {
            leavingStand = false;
            return false;
        }
    } else if (motionState == MotionState::taxiToStand) {
        setMotionState(MotionState::taxi);
        point.stopped = false;
        return true;
    } else if (d > g_standFarNm) {
        if (simStatus == SimStatus::inSim) {
            gf_removeAiAircraft(*this);
            return false;
        }
        return true;
    }
    point.stopped = false;
    leavingStand = true;
    if (previousMotionState == MotionState::parked) {
        return true;
    }
    leaveStand();
    setMotionState(MotionState::parked);
    return true;
}

void AiAircraft::leaveStand()
{
    const std::int32_t now = g_trafficTicks.load();
    if (extrapolationCount > 0) {
        if (motionState == MotionState::parked) {
            if (landedHere) {
                // The week point is due a week after the last received one: this is the time since then.
                const std::int64_t sinceData =
                    static_cast<std::int64_t>(now) + g_parkedExtraTicks - stream.front().dueTick;
                const std::int32_t within = lf_towedWithinTicks(category);
                if (sinceData < within) {
                    towed = true;
                }
            }
            landedHere = false;
            stream.front().dueTick = now + 1;
        }
        extrapolationCount = 0;
        openWindows();
    }
    if (gf_isKnownAirline(airline) && cargo == cargoStand) {
        const WeekSlot slot = WeekSlot::fromPacked(g_weekSlotNow.load());
        if (gf_addRealOption(standId, *this, true, slot, true)) {
            gf_storeParkSlot(key, slot.slot);
        }
    }
    gf_releaseHeldStand(*this);
}
