/*
 * Raises the shared count by one and shows the new value.
 */
#include "airports/learning/learn_changes.h"

#include "airports/park/park_airport_state.h"
#include "window_state/window_display.h"

std::int32_t gf_countLearnChange()
{
    const std::int32_t count = ++g_learnChanges;
    gf_showLearnUpdates(count);
    return count;
}
