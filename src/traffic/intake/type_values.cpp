/*
 * Decides whether a category is admitted and fills the part of a record that follows from its
 * type. gf_takeTypeValues copies size, ticks and pitches from a freshly built record, then leaves
 * the category and its motion values to gf_setCategoryMotion. The settings are read at each call
 * of gf_categoryAllowed, so a switched setting counts from the next call.
 */
#include "traffic/intake/type_values.h"

#include "foundation/geo.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_types.h"
#include "traffic/records/category_values.h"

bool gf_categoryAllowed(std::int32_t category)
{
    switch (category) {
    case g_categoryBuzjet:
    case g_categoryLarge:
    case g_categoryHeavy: return true;
    case g_categoryLight: return g_parLightAircraft.value;
    case g_categoryHighPerf: return g_parHighPerfAircraft.value;
    case g_categoryRotorcraft: return g_parHelicopters.value;
    // A number outside the named categories is refused whatever the settings are.
    default: return false;
    }
}

void gf_setCategoryMotion(AircraftRecord& record, std::int32_t category)
{
    const CategoryValues& values = gf_categoryValues(category);
    record.category = category;
    record.baseTurnRate = values.baseTurnRateDegPerTick * g_degToRad;
    // The working copy restarts at the base rate, so a turn rate changed since is lost.
    record.turnRate = record.baseTurnRate;
    record.climbStep = values.climbStepFtPerTick;
    record.taxiSpeed = values.taxiSpeedKt;
}

void gf_takeTypeValues(AircraftRecord& record)
{
    // The builder's own rules, so a retyped aircraft is as one seen with that type.
    const AircraftRecord fresh = gf_aircraftFromTraffic(record);
    record.halfSpan = fresh.halfSpan;
    record.flareTicks = fresh.flareTicks;
    record.touchdownTicks = fresh.touchdownTicks;
    record.runTicks = fresh.runTicks;
    record.rotationTicks = fresh.rotationTicks;
    record.rotationPitch = fresh.rotationPitch;
    record.climbPitch = fresh.climbPitch;
    gf_setCategoryMotion(record, gf_typeCategory(record.type));
}
