#pragma once
// The two seconds after the simulator created an object: the live aircraft's
// lights are toggled after 0.5 s and 1 s and, after 2 s, its lights, engines,
// spoilers, throttle and flaps are set and it is let move; a static aircraft
// is parked. Main-loop thread, inside the drain of the simulator messages.

#include "simlink/connection/sim_messages.h"

#include <cstdint>
#include <vector>

// Ticks after the creation message: the light toggles, and the end of the schedule.
inline constexpr std::int32_t g_firstLightsToggleTicks = 50;
inline constexpr std::int32_t g_secondLightsToggleTicks = 100;
inline constexpr std::int32_t g_postCreationTicks = 200;
// Height (feet) from which a created aircraft's landing lights stay off, and
// above ground from which its cabin lights go on.
inline constexpr double g_landingLightsUpToFt = 10000.0;
inline constexpr double g_cabinLightsFromAglFt = 2000.0;

// Copies of the creation messages (kinds 0 and 1); tries counts the ticks
// since each was added, -1 marks a finished entry.
extern std::vector<SimMessage> g_postCreation;

// A creation message joins the schedule.
void gf_addPostCreation(const SimMessage& message);
// One step of every entry, in order; finished entries leave, the others keep their order.
void gf_stepPostCreation();
// The object of a static the simulator has made that has not settled yet; 0 for none.
std::uint32_t gf_reportedStaticObject(std::int32_t key);
// The exit, once the main loop has ended: no entry will finish any more, so
// each aircraft the simulator has made counts as in it at once (a static with
// its object id), to be removed with the others; an object whose aircraft has
// left its list, or was marked to go once created, is handed to the removal
// queue. The schedule is emptied.
void gf_endPostCreationForExit();
