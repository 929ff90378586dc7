// The settings an air segment sends by height: the lights above and below
// 10000 ft, and near the ground either the configuration well above it (flaps
// and throttle by height and vertical rate), the approach near the park airport
// or the climb-out.

#include "airports/park/park_airport_state.h"
#include "foundation/geo.h"
#include "liveries/aircraft_types.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/lists/coupled_check.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/held_stand.h"

namespace {

constexpr AiLights lf_allLights{1, 1, 1, 1, 1, 1, 1};
constexpr AiLights lf_highLights{1, 1, 0, 0, 0, 0, 1};
constexpr std::int32_t lf_approachThrottle = 1;
constexpr std::int32_t lf_descentThrottle = 2;
constexpr std::int32_t lf_approachFlaps = 3;

bool lf_largeCategory(std::int32_t category)
{
    return category == g_categoryBuzjet || category == g_categoryLarge || category == g_categoryHeavy;
}

}  // namespace

// The two sent flags clear each other, so each crossing of 10000 ft queues its lights once however
// often this runs. The height tested is the front point's altitude, not the aircraft's own. Below
// the limit the configuration is worked out again on each call; above it the settings go out once.
void AiAircraft::altitudeSettings()
{
    const TrackPoint& front = stream[0];
    if (front.altitude < g_highSettingsFt) {
        if (!lowLightsSent) {
            lowLightsSent = true;
            highSettingsSent = false;
            gf_queueLights(objectId, lf_allLights);
        }
        // At 1500 ft above the ground a Heavy (limit 2050) gets lowConfig, while a Light (limit
        // 625) still gets highConfig.
        const double highAglFt = lf_largeCategory(category) ? g_highConfigAglLargeFt : g_highConfigAglOtherFt;
        if (agl > highAglFt) {
            highConfig();
        } else {
            lowConfig();
        }
        return;
    }
    if (!highSettingsSent) {
        highSettingsSent = true;
        lowLightsSent = false;
        gf_queueLights(objectId, lf_highLights);
        setThrottle(isRotorcraft() ? g_throttleFull : g_throttleClimb);
        setGear(0);
        setFlaps(0);
    }
}

void AiAircraft::highConfig()
{
    shrinkWindows();
    gf_queueCabinLights(objectId, 1);
    takeoffRoll = false;
    approach = false;
    const double rate = stream[0].verticalRate;
    // Requiring the climb index makes this a single step: once the throttle is at 2, later calls
    // leave it alone.
    if (rate <= g_descentRateFpm && throttleIndex == g_throttleClimb) {
        setThrottle(isRotorcraft() ? g_throttleFull : lf_descentThrottle);
    }
    if (rate > g_reduceRateFpm && throttleIndex == g_throttleFull) {
        setThrottle(isRotorcraft() ? g_throttleFull : g_throttleClimb);
    }
    // Flaps go out one stage per call. A Light sinking at 800 ft/min gets flaps 1 at 2200 ft and
    // flaps 2 below 2000 ft. Buzjets, Large and Heavy come here from altitudeSettings only above
    // 2050 ft, so they stop at flaps 1.
    if (agl >= g_gearUpAglFt) {
        setGear(0);
        setFlaps(0);
    } else if (agl >= g_firstFlapsAglFt) {
        if (rate <= g_flapsLevelRateFpm && flapsIndex == 0) {
            setFlaps(1);
        }
    } else if (rate <= g_flapsLevelRateFpm && (flapsIndex == 0 || flapsIndex == 1)) {
        setFlaps(flapsIndex + 1);
    }
}

void AiAircraft::lowConfig()
{
    gf_queueCabinLights(objectId, 0);
    const double rate = stream[0].verticalRate;
    const bool parkAirportKnown = !g_parkAirport.code.empty();
    const bool nearParkAirport =
        parkAirportKnown &&
        gf_distanceNm({lat, lon}, {g_parkAirport.lat, g_parkAirport.lon}) <= g_approachRadiusNm;
    if (rate > g_descentRateFpm) {
        // Leaves the settings alone in near-level flight or a gentle climb, and on an approach
        // near the park airport. At 700 ft/min an approach within 10 nm is kept, but one farther
        // out turns into a climb-out.
        if ((rate <= g_climbOutRateFpm && !approach) || (approach && nearParkAirport)) {
            return;
        }
        if (!climbOut) {
            shrinkWindows();
            setThrottle(g_throttleFull);
            setGear(0);
            climbOut = true;
            approach = false;
            setFlaps(0);
            // airSegment plans the altitude and pitch steps only in phase 0, so a flare that was
            // broken off must be cleared for the climb to take effect.
            flarePhase = 0;
        }
        return;
    }
    // The approach flag makes this run once per approach; highConfig or a climb-out clears it, so
    // a later descent can start another.
    if (!approach && nearParkAirport) {
        setThrottle(isRotorcraft() ? g_throttleFull : lf_approachThrottle);
        setFlaps(lf_approachFlaps);
        setGear(1);
        g_coupledCheckIds.push_back(key);
        approach = true;
        climbOut = false;
        // The stand an aircraft was bound for is chosen anew after the landing.
        gf_releaseHeldStand(*this);
        standLat = 0;
        standLon = 0;
        standHeading = 0;
        standId = 0;
        cargoStand = false;
        takeoffRunTicks = 1;
        openWindows();
    }
}
