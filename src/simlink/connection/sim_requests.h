#pragma once
// Direct requests to the simulator (made by the caller under g_simConnectMutex)
// and the failure counter that turns repeated failed requests into a restart.

#include "simlink/user/user_aircraft.h"

#include <atomic>
#include <cstdint>

// Failed requests since the last restart.
extern std::atomic<std::int32_t> g_simRequestErrors;
// Set at the third failure; cleared by the run phase at each start of a run.
extern std::atomic<bool> g_simConnectFailed;
inline constexpr std::int32_t g_simRequestErrorLimit = 3;
inline constexpr int g_simErrorRestartDelaySeconds = 10;

// Asks once for the user aircraft (unless the link has failed) and returns a copy
// of the last reply held, which is not yet the answer to this request.
UserAircraftData gf_requestUserAircraft();
// Asks once for the user's title and then its model.
void gf_requestUserTitleAndModel();
// Counts a failed request; from the third on shows the status and requests a
// restart. Returns the new count. Any thread, locks held or not.
std::int32_t gf_countSimConnectError();
