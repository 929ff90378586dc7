/*
 * Gives out keys in a circle, remembering the last one between calls.
 */
#include "airports/statics/creation/static_serial.h"

#include "traffic/tick/traffic_state.h"

#include <algorithm>

std::int32_t g_staticSerial = 0;

std::int32_t gf_nextStaticKey()
{
    // One full round at most, so the search ends even when every key is held.
    for (std::int32_t tries = g_firstStaticKey; tries <= g_lastStaticKey; ++tries) {
        // After 9999 comes 1, and a start value of 0 also leads to 1.
        g_staticSerial = g_staticSerial >= g_lastStaticKey ? g_firstStaticKey : g_staticSerial + 1;
        const std::int32_t key = g_staticSerial;
        if (std::none_of(g_staticAircraft.begin(), g_staticAircraft.end(),
                         [key](const SimAircraft& s) { return s.key == key; })) {
            return key;
        }
    }
    return 0;
}
