/*
 * Copies the shared text before the lock is released, so later changes cannot reach the caller.
 */
#include "airports/stands/reserved_stand.h"

#include "airports/park/park_airport_state.h"

#include <mutex>

std::string gf_reservedStandCopy()
{
    const std::lock_guard lock(g_standsMutex);
    return g_reservedStand;
}
