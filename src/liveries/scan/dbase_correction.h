#pragma once
// A scanned livery corrected from the aircraft data base: what the data base
// knows of its registration (freighter or not, operating airline, type)
// replaces what the package declares. Each change is one line of
// output/info/AirlineModelConversions.txt.

#include "liveries/scan/livery_data.h"

// Nothing happens for a livery without a registration or one the data base
// does not know under any of its variants. An empty airline or type of the
// record never replaces the livery's.
void gf_applyDbaseToLivery(LiveryData& livery);
