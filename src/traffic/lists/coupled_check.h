#pragma once
// The once-a-second duplicate check of newly seen live aircraft: the traffic
// side queues a live aircraft's hex id at its creation request, on its descent
// near the park airport, at landing and on arrival at a stand; each second the
// first one is taken, its coupled callsigns are searched once, and a static
// aircraft duplicating it is removed. Main-loop thread.

#include <cstdint>
#include <deque>

extern std::deque<std::int32_t> g_coupledCheckIds;

// Takes the first queued hex id; an id whose aircraft is no longer listed is dropped.
void gf_coupledCheck();
