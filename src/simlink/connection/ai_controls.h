#pragma once
// Direct writes of an AI aircraft's controls definition: the spoilers handle
// and both throttle levers, in percent. Made from the main loop under
// g_simConnectMutex, which this takes itself: never call it holding the lock.

#include <cstdint>

struct AiControls {
    double spoilersPercent = 0;
    double throttle1Percent = 0;  // -100 is full reverse
    double throttle2Percent = 0;
};

// True when the simulator took the write; a failure is logged.
bool gf_setAiControls(std::uint32_t objectId, const AiControls& controls);
