#pragma once
// The periodic reply listing the aircraft around the user, one object per
// message: identifies the program's own creations by their ATC id and reports
// the ground contact of the others. SimConnect thread only.

#include "platform/simconnect/messages.h"

void gf_onAircraftAround(const simconnect::ObjectDataInfo& reply);

// Aircraft at most this high above the ground are reported near the user.
inline constexpr double g_nearUserMaxAboveGroundFt = 2500.0;
// Keys up to this are serials of static aircraft; live aircraft keys (hex ids) lie above.
inline constexpr std::int32_t g_maxStaticKey = 10000;
