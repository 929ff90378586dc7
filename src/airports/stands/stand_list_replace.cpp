/*
 * Changes the stand list and forgets the name cached from it under one lock, so no reader meets
 * the old name with the new list.
 */
#include "airports/stands/stand_list_replace.h"

#include "airports/files/stand_list.h"
#include "airports/stands/closest_stand_name.h"

#include <utility>

void gf_replaceStandsLocked(std::vector<Stand> stands)
{
    g_stands = std::move(stands);
    gf_forgetUserStandLocked();
}

void gf_clearStandsLocked()
{
    g_stands.clear();
    gf_forgetUserStandLocked();
}
