#pragma once
// The data-base tables of the parked-traffic decoding, set straight: types of
// every category, a few registrations, every class of aircraft allowed.

#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_dbase.h"

namespace ztest {

inline void setParkedTrafficTables()
{
    g_knownTypes = {"A20N", "A320", "A321", "A388", "B738", "B744", "B763", "B77W",
                    "B789", "C172", "C25C", "E175", "F16",  "R44"};
    g_largeTypes = {"A20N", "A320", "A321", "B738", "B763", "E175"};
    g_heavyTypes = {"A388", "B744", "B77W", "B789"};
    g_buzjetTypes = {"C25C"};
    g_rotorcraftTypes = {"R44"};
    g_highPerfTypes = {"F16"};
    g_regcodeTable = {
        {"PH-ZPA", {"KLM", "B738", "", false}},
        {"D-ABYA", {"DLH", "B744", "", true}},
        {"G-ZPEA", {"EZY", "A320", "EJU", false}},
    };
    g_parLightAircraft.value = true;
    g_parHelicopters.value = true;
    g_parHighPerfAircraft.value = true;
}

}  // namespace ztest
