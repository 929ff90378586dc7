#pragma once
// The schedule of the main loop's periodic tasks: which of them are due at a
// value n of the seconds count (after the once-a-second task counted it).
// The tasks' own conditions (a reload half done, static aircraft present, the
// Callsign2ObjectId settings) are tested by the tasks, not here.

#include <cstdint>
#include <vector>

enum class LoopTask {
    every15Seconds,     // lights, refPosition, query box, reserved stand, re-read, reload step
    every30Seconds,     // no-match keys, automatic range, reader failure, log flush
    every60Seconds,     // minutes to the next 20-minute renewal
    every20Minutes,     // no-match log and the reload request
    every24Hours,       // livery summary, title cache, the count starts again
    parkAirport16,      // the park airport re-evaluated
    staticTwins61,      // static aircraft duplicating live ones removed
    callsignObjectIds62 // Callsign2ObjectId.txt written
};

inline constexpr std::int32_t g_secondsPer15 = 15;
inline constexpr std::int32_t g_secondsPer30 = 30;
inline constexpr std::int32_t g_secondsPerMinute = 60;
inline constexpr std::int32_t g_secondsPer20Minutes = 1200;
inline constexpr std::int32_t g_secondsPer24Hours = 86400;
inline constexpr std::int32_t g_parkAirportPeriodSeconds = 16;
inline constexpr std::int32_t g_staticTwinsPeriodSeconds = 61;
inline constexpr std::int32_t g_callsignObjectIdsPeriodSeconds = 62;

// The tasks due at n, in the order they run. A multiple of 15 runs the
// 15-second task and, by its multiples, the 30, 60, 1200 and 86400-second
// parts; any other n runs those of 16, 61 and 62 it is a multiple of.
std::vector<LoopTask> gf_loopTasksAt(std::int32_t n);
