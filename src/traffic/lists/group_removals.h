#pragma once
// Removals of whole groups of aircraft (main-loop thread; the exit thread once
// the main loop has ended). Each walk visits every aircraft once: it decides
// first and erases after, so an erase never makes it skip or repeat one.

#include "traffic/records/ai_aircraft.h"

#include <cstddef>
#include <functional>
#include <string_view>

// Drops the waiting live create requests with that tail number (the others
// keep their order) and erases their aircraft from the live list, keeping the
// order of the rest; true when one was found.
bool gf_dropPendingCreations(std::string_view callsign);
// The same for the static create requests and the static list.
bool gf_dropPendingStaticCreations(std::string_view callsign);

// Removes every live aircraft the test picks (every one without a test): one in
// the simulator is removed; one whose creation was requested has its waiting
// request dropped (or its id, when the tick has not made a request of it yet)
// and is erased, or, when its request has already gone to the simulator, is
// marked to be removed as soon as the simulator reports it created.
void gf_removeLiveAircraft(const std::function<bool(const AiAircraft&)>& picks = {});
// The same for every static aircraft.
void gf_removeAllStatics();

// The window's "Flush static": every static aircraft removed, then
// INITIAL_LOAD_ONLY on for this run (its stored value unchanged).
void gf_flushStatics();
// The exit, once the main loop has ended: the simulator's waiting reports
// taken in first and the creations they report counted as done (an aircraft
// the simulator has made goes with the rest, even in its first two seconds),
// then every live and static
// aircraft removed, and every object id waiting in the removal queue, oldest
// first, handed to the simulator's removal queue.
void gf_removeEveryAiAircraft();
// The exit, after the removals' wait: every object the simulator reported
// created since (a creation still in flight at the removal, or one reported
// for lists a restart has emptied) handed to the removal queue at once, as no
// main loop will see the report any more. Returns how many.
std::size_t gf_removeLateCreations();
