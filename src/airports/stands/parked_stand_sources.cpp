/*
 * Registers two lookups that each take the stand lock, so they must be called without it.
 */
#include "airports/stands/parked_stand_sources.h"

#include "airports/stands/closest_stand_name.h"
#include "airports/stands/reserved_stand.h"
#include "traffic/parked/parked_traffic.h"

void gf_installParkedStandSources()
{
    gf_setParkedStandSources({&gf_reservedStandCopy, &gf_closestStandName});
}
