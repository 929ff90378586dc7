#pragma once
// The live traffic's 10 ms heartbeat on the main-loop thread, run by the main
// loop once per cycle while a flight runs. One tick handles the simulator's
// messages, moves every live aircraft and fills the position batch, paces the
// removals (one per 100 ms) and creations (one per 500 ms, live before static),
// feeds the buffered traffic batch and the delayed batches into intake, turns
// one requested creation into a create request, and asks the simulator for the
// aircraft around the user (every 200 ms) and for the user aircraft (every second).

#include <cstdint>

inline constexpr std::int32_t g_removalEveryTicks = 10;
inline constexpr std::int32_t g_creationEveryTicks = 50;
inline constexpr std::int32_t g_aircraftAroundEveryTicks = 20;
inline constexpr std::int32_t g_userAircraftEveryTicks = 100;

void gf_trafficTick();

// Asks the simulator for the aircraft within the request radius, which also
// identifies the objects it has just made (the tick asks every 200 ms; the
// exit once more for the creations it still has to remove). Any thread.
void gf_requestAircraftAround();
