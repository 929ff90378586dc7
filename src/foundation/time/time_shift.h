#pragma once
// The time shift: with a professional RealTraffic licence the traffic can be
// moved up to four weeks into the past. The shift lives in three places kept
// equal here: the settings TIME_SHIFT_DAYS/HOURS/MINS, g_timeShiftActive and
// the offset the RealTraffic clients send (g_timeShiftMinutes).

#include "foundation/time/traffic_clock.h"

#include <atomic>
#include <cstdint>

inline constexpr std::int32_t g_timeShiftLimitMinutes = 40320;  // 28 days
inline constexpr std::int32_t g_minutesPerDay = 1440;
inline constexpr std::int32_t g_minutesPerHour = 60;

// The shift in minutes; both RealTraffic clients send it as their time offset
// ("toffset") with their next request.
extern std::atomic<std::int32_t> g_timeShiftMinutes;
// The simulator's time (Unix seconds) at the last check of its clock.
extern std::atomic<std::int64_t> g_simTimeLastSeen;

// The simulator's zulu time as Unix seconds, installed by the simulator link.
using SimTimeSource = std::int64_t (*)();
void gf_setSimTimeSource(SimTimeSource source);

// Starts the traffic afresh at a new shift: removes the live and static
// aircraft and asks for a re-plan of the static parking. Installed by the
// traffic side, which runs it at once on the main-loop and start-up threads
// and hands it to the main loop from the GUI thread. Without one nothing runs.
using TimeShiftTrafficRestart = void (*)();
void gf_setTimeShiftTrafficRestart(TimeShiftTrafficRestart restart);

// Sets the shift (cut to 28 days; a negative one counts as 0), saves and shows
// the three settings, sets the offset, shows the status and, unless silent,
// starts the traffic afresh.
void gf_setTimeShift(std::int32_t minutes, bool silent);
// Writes the three settings from a number of minutes, saved and shown.
void gf_splitTimeShift(std::int32_t minutes);
// The reaction to the SIM_TIME check box (and its start-up application).
void gf_applySimTimeSetting();
// The three settings to 0 and saved; the boxes are left alone.
void gf_zeroTimeShift();
