#pragma once
// Who keeps a stand when a live aircraft is to be created parked on a stand a
// parked live aircraft holds: by callsign and by the ghost marks ("_" at the
// end of a callsign marks a ghost of that flight). Main-loop thread; log
// lines with LOG on.

#include "traffic/records/ai_aircraft.h"

#include <cstdint>
#include <string>

// A test applied to each live aircraft in list order until it returns true;
// the caller sets ok to true first. False unless the holder is a parked live
// aircraft on the stand. Else the first rule that applies decides (H the
// holder's callsign, N the newcomer's, "minus its last character" whatever it
// is): H = N removes the holder; H = N minus its last refuses the newcomer
// (ok false); N = H minus its last removes the holder; H a ghost and N not
// removes the holder; N a ghost and H not refuses the newcomer; a holder still
// receiving positions (moving) refuses the newcomer; otherwise the holder is
// removed. Returns true.
bool gf_resolveStandHolder(AiAircraft& holder, bool& ok, std::int32_t standNumber,
                           const std::string& newcomerCallsign);
